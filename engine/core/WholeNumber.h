#pragma once

// Float to int conversions that are defined for every value: truncation toward zero, held
// within [low, high] (int's whole range by default); NaN gives 0.

#include <climits>

inline int TruncateToInt(double value, int low = INT_MIN, int high = INT_MAX)
{
    if (!(value == value))
        return 0;
    if (value <= double(low))
        return low;
    if (value >= double(high))
        return high;
    return static_cast<int>(value);
}

#include "game/board/RaceData.h"

#include "engine/core/XmlElement.h"
#include "engine/core/XmlReader.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char ca = *a >= 'a' && *a <= 'z' ? char(*a - 32) : *a;
        char cb = *b >= 'a' && *b <= 'z' ? char(*b - 32) : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

// Hundredths of the seconds in the text, truncated toward zero; 0 when it is no number, and held
// inside the int range so that absurd values cannot overflow.
int Hundredths(const char* text)
{
    double value = std::strtod(text, nullptr) * 100.0;
    if (!std::isfinite(value))
        return 0;
    if (value >= double(INT_MAX - RaceData::kReferenceMargin))
        return INT_MAX - RaceData::kReferenceMargin;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

struct TimeTag {
    const char* name;
    int RaceData::*field;
    int margin;
};

constexpr TimeTag kTimeTags[] = {
    {"TIME", &RaceData::timeLimit, 0},
    {"PAR", &RaceData::par, RaceData::kReferenceMargin},
    {"WEASEL", &RaceData::weaselTime, RaceData::kReferenceMargin},
    {"GOLD", &RaceData::goldTime, RaceData::kReferenceMargin},
    {"SILVER", &RaceData::silverTime, RaceData::kReferenceMargin},
    {"BRONZE", &RaceData::bronzeTime, RaceData::kReferenceMargin},
};

} // namespace

RaceData::Result RaceData::Load(const char* raceKey, const char* fileName)
{
    par = 0;
    weaselTime = 0;
    timeLimit = 0;

    XmlReader reader;
    if (!reader.OpenFile(fileName, kMaxFileBytes))
        return FileMissing;

    bool found = false;
    while (std::unique_ptr<XmlElement> race{reader.NextElement()}) {
        if (!SameIgnoringCase(race->Name(), raceKey ? raceKey : ""))
            continue;
        found = true;
        XmlReader times;
        times.OpenString(race->Content());
        while (std::unique_ptr<XmlElement> time{times.NextElement()}) {
            for (const TimeTag& tag : kTimeTags) {
                if (SameIgnoringCase(time->Name(), tag.name))
                    this->*tag.field = Hundredths(time->Content()) + tag.margin;
            }
        }
    }
    return found ? Loaded : RaceMissing;
}

int RaceData::TargetTime(bool bronzeHeld, bool silverHeld, bool goldHeld) const
{
    int target = bronzeTime;
    if (bronzeHeld)
        target = silverTime;
    if (silverHeld)
        target = goldTime;
    if (goldHeld)
        target = weaselTime;
    return target;
}

#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"

// A named path in the x-z plane: one cubic per coordinate and segment, over a parameter that
// counts points (s = 0 the first point, s = 1 the second, ...).
class PathSpline {
public:
    struct Cubic {
        float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    };

    PathSpline() = default;
    virtual ~PathSpline() = default;

    void AddPoint(float x, float z);
    // Fits both coordinates; called once every point has been added.
    void Fit();
    static void FitAxis(const std::vector<float>& values, std::vector<Cubic>& coefficients);
    // A path of one point stays at that point; an empty path at the origin.
    static float EvaluateAxis(float s, const std::vector<float>& values,
                              const std::vector<Cubic>& coefficients);
    Vector PointAt(float s) const;

    int PointCount() const { return int(xValues.size()); }

    std::vector<float> xValues;
    std::vector<float> zValues;
    std::vector<Cubic> xCoefficients;
    std::vector<Cubic> zCoefficients;
    std::string name;
};

// An n by (n + 1) system: coefficients and, in the last column, the right-hand sides.
class AugmentedMatrix {
public:
    explicit AugmentedMatrix(int n);
    virtual ~AugmentedMatrix() = default;

    float& At(int row, int column) { return cells[size_t(row) * (n + 1) + column]; }
    // Gaussian elimination with partial pivoting, then back substitution into solution.
    void Solve();

    int n;
    std::vector<float> cells;
    std::vector<float> solution;
};

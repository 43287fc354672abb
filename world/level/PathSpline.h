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

// An n by (n + 1) system whose coefficients lie in a band: row r holds nonzero coefficients
// only from column r - lower to column r + upper. Elimination with partial pivoting keeps
// that shape (the upper band widens to lower + upper), so the system is stored and solved
// in time and memory linear in n, with the results of the full elimination.
class AugmentedMatrix {
public:
    AugmentedMatrix(int n, int lower, int upper);
    virtual ~AugmentedMatrix() = default;

    // A coefficient inside the band (|column - row| within it).
    float& At(int row, int column);
    // The right-hand side of a row: the system's last column.
    float& Rhs(int row) { return rhs[size_t(row)]; }
    // Gaussian elimination with partial pivoting, then back substitution into solution.
    void Solve();

    int n;
    int lower;
    int upper;
    std::vector<float> cells; // per row: columns row - lower to row + lower + upper
    std::vector<float> rhs;
    std::vector<float> solution;

private:
    int Width() const { return 2 * lower + upper + 1; }
    int LastColumn(int row) const;
};

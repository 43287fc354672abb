/*
 * Fits smooth curves through a path's points and evaluates them. Points are added first; then Fit
 * writes one banded linear system per axis, and AugmentedMatrix solves it into four coefficients
 * per segment. PointAt afterwards picks the segment from the whole part of s and evaluates its
 * cubic at the fraction. Points added after Fit need another Fit, since the coefficient count must
 * match the segments.
 */
#include "world/level/PathSpline.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

void PathSpline::AddPoint(float x, float z)
{
    xValues.push_back(x);
    zValues.push_back(z);
}

void PathSpline::Fit()
{
    FitAxis(xValues, xCoefficients);
    FitAxis(zValues, zCoefficients);
}

void PathSpline::FitAxis(const std::vector<float>& y, std::vector<Cubic>& coefficients)
{
    coefficients.clear();
    const int n = int(y.size());
    if (n < 2) return;
    const int m = n - 1;
    // Unknowns a, b, c, d per segment: a row reaches at most four columns back (the second
    // derivative row) and three forward (the slope row's next c).
    AugmentedMatrix system(4 * m, 4, 3);
    // Segment k is a*t^3 + b*t^2 + c*t + d with t from 0 to 1. The equations number 1 + 3m + (m -
    // 1) = 4m, one per unknown.
    auto a = [](int k) { return 4 * k; };
    auto b = [](int k) { return 4 * k + 1; };
    auto c = [](int k) { return 4 * k + 2; };
    auto d = [](int k) { return 4 * k + 3; };

    int row = 0;
    system.At(row++, c(0)) = 1.0f; // the path starts with zero slope
    for (int k = 0; k < m; k++) {
        // At t = 0 the cubic equals d, so this row pins the segment to its first point.
        system.At(row, d(k)) = 1.0f;
        system.Rhs(row++) = y[k];

        // At t = 1 the cubic is a + b + c + d; with d = y[k] moved to the right, the segment ends
        // on the next point.
        system.At(row, a(k)) = 1.0f;
        system.At(row, b(k)) = 1.0f;
        system.At(row, c(k)) = 1.0f;
        system.Rhs(row++) = y[k + 1] - y[k];

        // The slope at t = 1 equals the next segment's slope at t = 0. For the values 0 and 10
        // alone, the rows give a = -20, b = 30, c = 0, d = 0, which passes 5 at t = 0.5.
        system.At(row, a(k)) = 3.0f;
        system.At(row, b(k)) = 2.0f;
        system.At(row, c(k)) = 1.0f;
        if (k < m - 1) system.At(row, c(k + 1)) = -1.0f; // the last segment ends with zero slope
        row++;

        if (k < m - 1) {
            // Equal second derivatives at the joint keep the curvature continuous.
            system.At(row, a(k)) = 6.0f;
            system.At(row, b(k)) = 2.0f;
            system.At(row++, b(k + 1)) = -2.0f;
        }
    }
    system.Solve();
    coefficients.resize(m);
    for (int k = 0; k < m; k++) {
        coefficients[k] = {system.solution[a(k)], system.solution[b(k)], system.solution[c(k)],
                           system.solution[d(k)]};
    }
}

float PathSpline::EvaluateAxis(float s, const std::vector<float>& values,
                               const std::vector<Cubic>& coefficients)
{
    const int n = int(values.size());
    if (n == 0) return 0.0f;
    // Without a fit for these points there are no cubics to read, so the first value stands in.
    if (n < 2 || int(coefficients.size()) < n - 1) return values[0];
    int k = int(std::floor(s));
    if (k < 0) {
        s = 0.0f;
        k = 0;
    }
    // The last point has no segment of its own. With three points, s = 2 or s = 5 both become
    // segment 1 at t = 1.
    if (k >= n - 1) {
        s = float(n - 1);
        k = n - 2;
    }
    const float t = s - float(k);
    const Cubic& q = coefficients[k];
    return q.a * t * t * t + q.b * t * t + q.c * t + q.d;
}

Vector PathSpline::PointAt(float s) const
{
    return Vector(EvaluateAxis(s, xValues, xCoefficients), 0.0f, EvaluateAxis(s, zValues, zCoefficients));
}

AugmentedMatrix::AugmentedMatrix(int n, int lower, int upper)
    : n(n), lower(lower), upper(upper), cells(size_t(n) * size_t(Width()), 0.0f), rhs(size_t(n), 0.0f),
      solution(size_t(n), 0.0f)
{
}

float& AugmentedMatrix::At(int row, int column)
{
    assert(column >= row - lower && column <= row + lower + upper);
    // With lower 4 and upper 3 a row is 12 cells wide, so row 3, column 6 lies at 36 + 7 = 43.
    return cells[size_t(row) * size_t(Width()) + size_t(column - row + lower)];
}

int AugmentedMatrix::LastColumn(int row) const
{
    return std::min(n - 1, row + lower + upper);
}

void AugmentedMatrix::Solve()
{
    for (int i = 0; i < n; i++) {
        // Rows below i + lower hold nothing in column i.
        const int lastRow = std::min(n - 1, i + lower);
        const int lastColumn = LastColumn(i);
        int pivot = i;
        for (int r = i + 1; r <= lastRow; r++) {
            if (std::fabs(At(r, i)) > std::fabs(At(pivot, i))) pivot = r;
        }
        if (pivot != i) {
            // Columns left of i are already eliminated in both rows, so the swap starts at i. A
            // row from up to lower rows below brings coefficients as far as i + lower + upper, the
            // reason for the extra width.
            for (int col = i; col <= lastColumn; col++) std::swap(At(i, col), At(pivot, col));
            std::swap(rhs[size_t(i)], rhs[size_t(pivot)]);
        }
        if (At(i, i) == 0.0f) continue; // singular column: its unknown stays 0
        for (int r = i + 1; r <= lastRow; r++) {
            float factor = At(r, i) / At(i, i);
            if (factor == 0.0f) continue;
            for (int col = i; col <= lastColumn; col++) At(r, col) -= factor * At(i, col);
            rhs[size_t(r)] -= factor * rhs[size_t(i)];
        }
    }
    for (int i = n - 1; i >= 0; i--) {
        float sum = rhs[size_t(i)];
        for (int col = i + 1; col <= LastColumn(i); col++) sum -= At(i, col) * solution[size_t(col)];
        solution[size_t(i)] = At(i, i) == 0.0f ? 0.0f : sum / At(i, i);
    }
}

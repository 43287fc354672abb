#include "game/board/PathFollower.h"

#include "world/level/PathSpline.h"

#include <algorithm>
#include <iterator>

namespace {

// Tried in this order; on equal distances the earlier one wins.
constexpr float kOffsets[] = {0.0f, -0.001f, 0.001f, -0.01f, 0.01f, -0.05f, 0.05f, -0.1f, 0.1f};
constexpr int kFineLeft = 1;
constexpr int kFineRight = 2;
constexpr int kLongSearchSteps = 100000;
// The long search may stop once the path is this close to the point and only fine steps help.
constexpr float kCloseEnough = 5.0f;

} // namespace

void PathFollower::Reset()
{
    t = 0.0f;
    firstPass = true;
}

Vector PathFollower::Position() const
{
    if (!path)
        return Vector();
    return Vector(PathSpline::EvaluateAxis(t, path->xValues, path->xCoefficients), 0.0f,
                  PathSpline::EvaluateAxis(t, path->zValues, path->zCoefficients));
}

void PathFollower::Track(float x, float y, float z)
{
    if (!path)
        return;
    int steps = 1;
    if (firstPass) {
        firstPass = false;
        steps = kLongSearchSteps;
    }
    const float last = float(std::max(path->PointCount() - 1, 0));

    for (int step = 0; step < steps; ++step) {
        const Vector before = Position();   // on the ground plane: height 0
        int winner = 0;
        float winnerT = t;
        float nearest = 0.0f;
        for (int i = 0; i < int(std::size(kOffsets)); ++i) {
            float candidate = std::clamp(t + kOffsets[i], 0.0f, last);
            float dx = PathSpline::EvaluateAxis(candidate, path->xValues, path->xCoefficients) - x;
            float dz = PathSpline::EvaluateAxis(candidate, path->zValues, path->zCoefficients) - z;
            float distance = dx * dx + dz * dz;
            if (i == 0 || distance < nearest) {
                nearest = distance;
                winner = i;
                winnerT = candidate;
            }
        }
        // The clamped parameter, so that a step past either end lands on the end.
        t = winnerT;

        // Nothing moved: every further step would find the same.
        if (winner == 0)
            break;
        const bool fine = winner == kFineLeft || winner == kFineRight;
        if (fine && steps == 1)
            break;
        if (fine && (before - Vector(x, y, z)).Length() < kCloseEnough)
            break;
    }
}

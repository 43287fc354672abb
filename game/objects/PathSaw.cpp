/*
 * Moves a saw along a spline while it cycles through Diving, Down, Surfacing and Up. Update either
 * counts out a pause, when nothing moves, or advances the path, then the height, then places the
 * mesh from both. The path sets only x and z; the vertical motion lives in height and is added at
 * placement, so position.y keeps its starting value.
 */
#include "game/objects/PathSaw.h"

#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"
#include "world/level/PathSpline.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kDiveStep = 2.75f;
constexpr float kSurfaceStep = 3.75f;
constexpr float kDivedHeight = -100.0f;
constexpr int kDownTicks = 2;
constexpr int kUpTicks = 1;

} // namespace

PathSaw* PathSaw::Create(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path)
{
    return path ? new PathSaw(board, position, geometry, path) : nullptr;
}

PathSaw::PathSaw(Board* owner, const Vector& at, MeshWorld* geometry, PathSpline* followed)
    : LevelObject(owner, geometry), path(followed), position(at)
{
    Matrix place;
    place.Translate(position.x, position.y, position.z);
    Place(place);
    BuildCollision();
}

bool PathSaw::Update()
{
    if (!active)
        return true;
    if (state == Down || state == Up) {
        Pause(Resources().soundSaw);
        return true;
    }
    Matrix rest;
    rest.RotateZ(180.0f);
    Follow(kStep);
    DiveOrSurface();
    Turn(rest, 0.0f);
    return true;
}

void PathSaw::Pause(Sound* riseSound)
{
    if (--timer > 0)
        return;
    // Down is entered with a timer of 2 and lasts two calls: the first leaves 1 and returns, the
    // second reaches 0 and starts the rise.
    state = state == Up ? Diving : Surfacing;
    if (state == Surfacing)
        PlayAt(riseSound, position, 1.0f);
}

bool PathSaw::Follow(float step)
{
    pathParameter += step;
    // At 0.02 a tick, one unit of the parameter takes 50 ticks. At the end, position and facing
    // stay as they were.
    if (pathParameter >= float(path->PointCount() - 1))
        return false;
    const Vector p = path->PointAt(pathParameter);
    // Must be taken before x and z are overwritten, as it points from the old spot to the new one.
    facing = Vector(p.x - position.x, 0.0f, p.z - position.z);
    facing.Normalize();
    position.x = p.x;
    position.z = p.z;
    return true;
}

void PathSaw::DiveOrSurface()
{
    if (state == Diving) {
        height -= kDiveStep;
        if (height <= kDivedHeight) {
            state = Down;
            timer = kDownTicks;
        }
    } else if (state == Surfacing) {
        // A PathSaw starts Surfacing at height 0, so one step to 3.75 ends its first rise; the
        // next, from -100.75, takes 27.
        height += kSurfaceStep;
        if (height > 0.0f) {
            state = Up;
            timer = kUpTicks;
        }
    }
}

void PathSaw::Turn(const Matrix& rest, float drop)
{
    Matrix place = rest;
    place.FaceDirection(facing.x, facing.y, facing.z);
    place.Translate(position.x, position.y, position.z);
    place.Translate(0.0f, height - drop, 0.0f);
    Place(place);
}

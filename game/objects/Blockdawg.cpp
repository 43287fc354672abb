/*
 * Drives a creature along a path until a ball comes near, then drops it to the floor and keeps it
 * there. Each update either walks or stamps, then places the mesh and shadow, looks for balls and
 * plays the steps. Nothing here clears stamping once it is set. Drawing adds the shoes in random
 * poses, around the position and facing that the last update left.
 */
#include "game/objects/Blockdawg.h"

#include <cmath>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"
#include "game/fx/StarRing.h"
#include "world/level/PathSpline.h"
#include "world/mesh/Model.h"
#include "world/physics/Geometry.h"

namespace {

constexpr float kHopFactor = 0.5f;
constexpr int kStepTicks = 15;
constexpr float kStepVolume = 0.25f;
constexpr float kBigLength = 1.75f;
constexpr float kShadowLift = 3.0f;
constexpr float kShoeSide = 15.0f;
constexpr float kShoeLift = 22.0f;
constexpr float kBigShoeAlong = 30.0f;

} // namespace

Blockdawg* Blockdawg::Create(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path)
{
    return path ? new Blockdawg(board, position, geometry, path) : nullptr;
}

Blockdawg::Blockdawg(Board* owner, const Vector& at, MeshWorld* geometry, PathSpline* walked)
    : LevelObject(owner, geometry), position(at), path(walked)
{
    const int points = path ? path->PointCount() : 0;
    // A random start spreads out dawgs that share a path. With 5 points this gives 0, 1 or 2; with
    // two or fewer, 0.
    pathParameter = points > 2 ? float(GlobalObjects::TheRandom().Get(points - 2)) : 0.0f;
    Matrix place;
    place.Translate(position.x, position.y, position.z);
    Place(place);
    BuildCollision();
}

bool Blockdawg::Update()
{
    Random& random = GlobalObjects::TheRandom();
    stepSpeed = float(random.Get(10)) / 40.0f + 0.03f;
    if (stamping)
        Stamp();
    else
        Walk();
    Turn();
    // Runs after the move, so a ball seen now starts the stamp at the next update, though Step
    // already falls silent in this one.
    WatchForBalls();
    Step();
    return true;
}

void Blockdawg::Stamp()
{
    // From 25 the hop goes 12.5, 6.25, 3.125, 1.56 and 0.78, so the blow lands on the fifth tick.
    hop *= kHopFactor;
    if (hop > 1.0f)
        return;
    hop = 0.0f;
    if (stamped)
        return;
    stamped = true;
    PlayAt(Resources().soundDawgsmash, position, 1.0f);
    AddStarRing(board->effects, &Resources(), position);
}

void Blockdawg::Walk()
{
    const float end = float(path->PointCount() - 1);
    pathParameter += direction * stepSpeed;
    // Past the last point the walk starts over and keeps the excess: with 5 points, 4.1 becomes
    // 0.1.
    if (pathParameter >= end)
        pathParameter -= end;
    const Vector next = path->PointAt(pathParameter);
    facing = Vector(next.x - position.x, 0.0f, next.z - position.z);
    facing.Normalize();
    position.x = next.x;
    position.z = next.z;
}

void Blockdawg::Turn()
{
    Matrix place;
    place.FaceDirection(facing.x, facing.y, facing.z);
    if (!stamping)
        place.RotateZ(RandomOffset(3));
    place.Translate(position.x, position.y, position.z);
    place.Translate(0.0f, hop + (stamping ? 0.0f : RandomOffset(3)), 0.0f);

    // Built without hop or wobble, so the shadow stays on the ground while the body is above it.
    shadowTransform.Identity();
    if (big)
        shadowTransform.Scale(1.0f, 1.0f, kBigLength);
    shadowTransform.FaceDirection(facing.x, facing.y, facing.z);
    shadowTransform.Translate(0.0f, kShadowLift, 0.0f);
    shadowTransform.Translate(position.x, position.y, position.z);

    Place(place);
}

void Blockdawg::WatchForBalls()
{
    for (int i = 0; i < board->balls.Count(); ++i) {
        const Vector d = static_cast<Ball*>(board->balls.Get(i))->position - position;
        // Height is left out, so a ball far above or below counts too.
        if (OctagonalDistance(int(d.x), int(d.z), 0, 0) <= unsigned(kStampReach))
            stamping = true;
    }
}

void Blockdawg::Step()
{
    // The timer passes through 0 before it plays, so a step sounds every 16 ticks, the first at
    // once.
    if (--stepTimer >= 0 || stamping)
        return;
    stepTimer = kStepTicks;
    const GlobalResources& res = Resources();
    PlayNear(foot ? res.soundDawgstep2 : res.soundDawgstep1, position, kStepVolume);
    foot = !foot;
}

void Blockdawg::Draw(bool rootPass, int mode)
{
    MeshWorld::Draw(rootPass, mode);
    const GlobalResources* res = &Resources();
    if (!graphics || !graphics->device)
        return;
    if (!stamping) {
        Random& random = GlobalObjects::TheRandom();
        for (float side : {kShoeSide, -kShoeSide}) {
            Model* shoe = random.Get(2) == 1 ? res->dawgShoe2Mesh : res->dawgShoeMesh;
            DrawShoe(shoe, side, big ? kBigShoeAlong : 0.0f);
        }
        if (big) {
            for (float side : {kShoeSide, -kShoeSide}) {
                Model* shoe = random.Get(2) == 1 ? res->dawgShoe2Mesh : res->dawgShoeMesh;
                DrawShoe(shoe, side, -kBigShoeAlong);
            }
        }
    }
    if (res->dawgShadowMesh) {
        graphics->BeginDepthBias();
        res->dawgShadowMesh->DrawMeshAt(&shadowTransform, nullptr);
        graphics->EndDepthBias();
    }
}

void Blockdawg::DrawShoe(Model* shoe, float side, float along) const
{
    // 1 to 10: the faster the step, the wilder the shoes.
    const int jitter = int(stepSpeed * 40.0f);
    Matrix place;
    // Moved out first and turned after, so the random turns swing the shoe about the body's
    // middle.
    place.Translate(side, 0.0f, RandomOffset(jitter) + along);
    place.RotateY(RandomOffset(30));
    place.RotateX(RandomOffset(45));
    place.FaceDirection(facing.x, facing.y, facing.z);
    place.Translate(0.0f, kShoeLift, 0.0f);
    const float x = RandomOffset(jitter), y = RandomOffset(jitter), z = RandomOffset(jitter);
    place.Translate(position.x + x, position.y + y, position.z + z);
    if (shoe)
        shoe->DrawMeshAt(&place, nullptr);
}

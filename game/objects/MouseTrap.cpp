/*
 * Throws a trap up with a simple ballistic step and draws its shadow apart from it. Spring starts
 * the flight, and Update moves lift and flip until lift falls below zero, then returns false to
 * leave the board's list.
 */
#include "game/objects/MouseTrap.h"

#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"
#include "world/mesh/Model.h"

namespace {

constexpr float kGravity = 2.0f;
constexpr float kFlipPerTick = 20.0f;
constexpr float kShadowOffset = 10.0f;
constexpr float kShadowPlaneShift = 0.1f;

} // namespace

MouseTrap::MouseTrap(Board* board) : LevelObject(board)
{
    const GlobalResources& res = Resources();
    if (res.mouseTrapWorld)
        CloneShared(res.mouseTrapWorld);
    CloneCollision(res.mouseTrapCollision);
}

void MouseTrap::Spring()
{
    snapping = true;
    liftSpeed = kSpringLift;
}

bool MouseTrap::Update()
{
    ResetTransform();
    bool stay = true;
    if (snapping) {
        // Lift moves before the speed drops, giving n * (51 - n) after n ticks from the floor: 50
        // at first, 650 at the peak, 0 at tick 51 and below zero at tick 52.
        lift += liftSpeed;
        liftSpeed -= kGravity;
        flipAngle += kFlipPerTick;
        if (lift < 0.0f) {
            lift = 0.0f;
            snapping = false;
            // The turn stops wherever it is in its circle, so it is set to zero to lay the trap
            // flat.
            flipAngle = 0.0f;
            stay = false;
        }
    }
    Matrix m;
    m.RotateX(flipAngle);
    m.RotateY(heading);
    m.Translate(position.x, position.y + lift, position.z);
    MultiplyTransform(m);
    return stay;
}

void MouseTrap::Draw(bool rootPass, int mode)
{
    MeshWorld::Draw(rootPass, mode);
    Model* shadow = Resources().mouseTrapShadowMesh;
    if (!shadow || !graphics)
        return;
    Matrix m;
    m.RotateY(heading);
    // Lift and flip are left out, which keeps the shadow on the floor.
    m.Translate(position.x - kShadowOffset, position.y, position.z - kShadowOffset);
    ShiftPlanes(kShadowPlaneShift);
    shadow->DrawMeshAt(&m, nullptr);
    ShiftPlanes(-kShadowPlaneShift);
}

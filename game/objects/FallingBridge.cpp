/*
 * Places the mesh on the first Update, then leaves it alone until KnockLoose starts a fall that
 * Update carries on without end.
 */
#include "game/objects/FallingBridge.h"

#include "engine/core/Matrix.h"

namespace {

constexpr float kGravity = 1.0f;

} // namespace

FallingBridge::FallingBridge(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position)
{
    BuildCollision();
}

void FallingBridge::KnockLoose(const Vector& v, float spin)
{
    velocity = v;
    tiltSpeed = spin;
    falling = true;
}

bool FallingBridge::Update()
{
    if (falling) {
        // The move comes before gravity, so the first tick uses the full given velocity; from a y
        // velocity of 0, three ticks drop 0, 1 and 2.
        position += velocity;
        velocity.y -= kGravity;
        tilt += tiltSpeed;
        dirty = true;
    }
    if (dirty) {
        Matrix m;
        m.RotateZ(tilt);
        m.Translate(position.x, position.y, position.z);
        Place(m);
        dirty = false;
    }
    return true;
}

/*
 * Keeps a floor section in place until Fall gives it a speed, then drops it ever faster and
 * returns false once it is below -50000.
 */
#include "game/objects/Fallout.h"

#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kFallGrowth = 1.05f;
constexpr float kGoneBelow = -50000.0f;
constexpr int kStepsPerTick = 2;

} // namespace

Fallout::Fallout(Board* owner, const Vector& at, MeshWorld* geometry)
    : LevelObject(owner, geometry), position(at)
{
    Matrix place;
    place.Translate(position.x, position.y, position.z);
    Place(place);
    BuildCollision();
}

void Fallout::Fall()
{
    PlayNear(Resources().soundCrack, position);
    fallSpeed = 1.0f;
}

bool Fallout::Update()
{
    if (fallSpeed == 0.0f)
        return true;
    for (int step = 0; step < kStepsPerTick; ++step) {
        // The first tick drops 1.05 + 1.1025 = 2.1525; the speed has no cap.
        fallSpeed *= kFallGrowth;
        position.y -= fallSpeed;
    }
    Matrix place;
    place.Translate(position.x, position.y, position.z);
    Place(place);
    return position.y >= kGoneBelow;
}

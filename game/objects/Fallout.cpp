#include "game/objects/Fallout.h"

#include "engine/core/Matrix.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BoardSounds.h"
#include "world/level/MeshCollision.h"

namespace {

constexpr float kFallGrowth = 1.05f;
constexpr float kGoneBelow = -50000.0f;
constexpr int kStepsPerTick = 2;

} // namespace

Fallout::Fallout(Board* owner, const Vector& at, MeshWorld* geometry)
    : MeshWorld(geometry ? geometry->graphics : nullptr), board(owner), position(at)
{
    if (geometry)
        CloneShared(geometry);
    Matrix place;
    place.Translate(position.x, position.y, position.z);
    ResetTransform();
    MultiplyTransform(place);
    collision = new MeshCollision(this);
}

void Fallout::Fall()
{
    PlayAtDistance(*board, board->host->resources->soundCrack, position);
    fallSpeed = 1.0f;
}

bool Fallout::Update()
{
    if (fallSpeed == 0.0f)
        return true;
    for (int step = 0; step < kStepsPerTick; ++step) {
        fallSpeed *= kFallGrowth;
        position.y -= fallSpeed;
    }
    Matrix place;
    place.Translate(position.x, position.y, position.z);
    ResetTransform();
    MultiplyTransform(place);
    return position.y >= kGoneBelow;
}

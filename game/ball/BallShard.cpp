/*
 * Moves and draws a piece of a broken ball in place of the ordinary ball update. Each Update takes
 * a little alpha away, and one in five also runs a physics step against the level meshes alone.
 * The piece reports itself finished once alpha runs out. Draw picks the mesh by shellMesh, which
 * the spawning ball sets.
 */
#include "game/ball/BallShard.h"

#include <memory>

#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "world/mesh/Model.h"
#include "world/physics/MeshAffector.h"
#include "world/physics/PhysicsBody.h"

namespace {

// A piece falls with an acceleration of 5 at the default radius.
constexpr float kShardAcceleration = 5.0f;
// One step stands for the five ticks since the last.
constexpr float kShardStepSeconds = 0.05f;

} // namespace

BallShard::BallShard(Board* board) : Ball(board)
{
    body->recordContacts = false;
    // Based on the default radius, not the piece's own, so the pieces of a shrunk ball get the
    // same gravity strength.
    body->gravityStrength = kShardAcceleration * kGravityPerAcceleration / kDefaultRadius;
}

void BallShard::Update()
{
    alpha -= kFadePerTick;
    // From an alpha of 1 the fade takes 134 ticks, as 133 steps of 0.0075 still leave 0.0025.
    if (alpha < 0.0f) {
        alpha = 0.0f;
        finished = true;
    }
    // The count starts at kStepEvery, so the very first Update already makes a physics step.
    if (++tickCount < kStepEvery)
        return;
    tickCount = 0;

    previousPosition = position;
    Vector pushTaken = push;
    push = Vector();
    body->ClearAffectors();
    List noMeshes;
    MeshAffector level(board ? &board->collisionMeshes : &noMeshes);
    level.response = 0.0f;
    level.landingTicks = kLandingTicks;
    if (noCollideTicks < 1)
        body->AddAffector(&level);
    body->radius = radius;
    Vector newPosition = body->Move(position, pushTaken, Vector(radius, radius, radius), kShardStepSeconds);
    AdvanceRunPhase(newPosition);
    // The affector is a local of this call, so the body must let go of it before returning.
    body->ClearAffectors();
    rollVolume *= 0.99f;
    dizziedThisTick = false;

    position = newPosition;
    transform.SetPosition(position.x, position.y, position.z, true);
    transform.SetUniformScale(radius / Board::kBallRadius * kShellScale);
    transform.Rebuild();
    UpdateSortKey();
}

void BallShard::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    if (shellMesh == ShellHalf1 || shellMesh == ShellHalf2) {
        if (Model* half = host ? host->BallMesh(shellMesh) : nullptr) {
            graphics->SetDepthWrite(false);
            graphics->SetTint(tint.r, tint.g, tint.b, alpha * 0.5f);
            half->DrawMeshAt(&transform, nullptr);
            // The second pass with the culling turned round adds the faces the first left out, so
            // the inside of the half shows too.
            graphics->SetCullSetting(Graphics::CullClockwise);
            half->DrawMeshAt(&transform, nullptr);
            graphics->SetCullSetting(Graphics::CullCounterClockwise);
            graphics->SetDepthWrite(true);
        }
    } else if (shellMesh == NoShell) {
        if (Model* rodent = RodentMesh(host ? host->resources : nullptr, runPhase)) {
            graphics->SetTint(tint.r, tint.g, tint.b, alpha * 0.5f);
            rodent->DrawMeshAt(&transform, nullptr);
        }
    }
    graphics->tint = false;
    transform.SetPosition(position.x, position.y, position.z, false);
    transform.Rebuild();
}

/*
 * Averages the positions of the touching balls with the tile's centre, turns that offset into a
 * target tilt for each axis and moves a fixed share of the way there per update. The same small
 * step sets the creak's volume and turns the balls, and the total tilt sets the tile's transform.
 * TouchList decides which balls count, so Touch must keep being called while a ball stays.
 */
#include "game/objects/WobblyTile.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundChannel.h"
#include "engine/core/Matrix.h"
#include "game/ball/Ball.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kStepShare = 1.0f / 25.0f;
constexpr float kCreakPerDegree = 2.0f;

} // namespace

WobblyTile::WobblyTile(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position)
{
    BuildCollision();
    if (Sound* sound = Resources().soundCreakyplatform) {
        creak = sound->NextChannel();
        // The loop runs silently from the start; Update only changes its volume, and the
        // destructor has to stop it.
        if (creak && creak->HasBuffer())
            creak->PlayLooping(0.0f);
    }
}

WobblyTile::~WobblyTile()
{
    if (creak)
        creak->Stop();
}

bool WobblyTile::Update()
{
    touches.CountDown();
    Vector sum = position;
    // The centre counts as one ball, which avoids a division by zero and levels an empty tile.
    float count = 1.0f;
    for (const BallTouch& touch : touches.Records()) {
        sum += touch.ball->position;
        count += 1.0f;
    }
    const Vector average = sum * (1.0f / count);

    // One ball 100 along z averages to 50, so the target is 50 / 150 * 10, about 3.33 degrees, and
    // the first step from level about 0.13.
    targetTiltX = std::clamp((average.z - position.z) / halfSize * largestTiltX, -largestTiltX, largestTiltX);
    targetTiltZ = std::clamp((position.x - average.x) / halfSize * largestTiltZ, -largestTiltZ, largestTiltZ);
    const float stepX = lockedX ? 0.0f : (targetTiltX - tiltX) * kStepShare;
    const float stepZ = lockedZ ? 0.0f : (targetTiltZ - tiltZ) * kStepShare;
    tiltX += stepX;
    tiltZ += stepZ;
    if (creak && creak->HasBuffer())
        creak->SetVolume(std::min(std::max(std::fabs(stepX), std::fabs(stepZ)) * kCreakPerDegree, 1.0f));

    if (stepX != 0.0f || stepZ != 0.0f) {
        Matrix turn;
        turn.RotateX(stepX);
        turn.RotateZ(stepZ);
        for (const BallTouch& touch : touches.Records()) {
            Ball* ball = touch.ball;
            // Balls turn by this tick's step, not the whole tilt, because earlier steps have
            // already moved them.
            ball->position = position + TurnedBy(turn, ball->position - position);
            ball->body->velocity = TurnedBy(turn, ball->body->velocity);
        }
        changed = true;
    }
    if (changed) {
        Matrix m;
        m.RotateX(tiltX);
        m.RotateZ(tiltZ);
        m.Translate(position.x, position.y, position.z);
        Place(m);
        changed = false;
    }
    return true;
}

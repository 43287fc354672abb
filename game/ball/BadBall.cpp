/*
 * Steers an enemy ball on top of the shared Ball physics. Draw arms it when a view sees it, and
 * Update does nothing until then except in arena mode. Each Update first runs the Ball step, then
 * picks an aim point (orbit, home, target or away from the target) and pushes toward it; that push
 * is used by the next step. The tick on which the ball stops reporting pays nearby player balls.
 */
#include "game/ball/BadBall.h"

#include <cmath>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/audio/Sound.h"
#include "engine/core/MathHelper.h"
#include "engine/graphics/Frustum.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/PlayerRecord.h"
#include "world/physics/Geometry.h"

namespace {

constexpr float kResponse = 0.5f;
constexpr float kBounce = 0.2f;
constexpr float kRadius = 35.0f;
constexpr float kStrength = 0.2f;
constexpr float kSpeedCap = 6.0f;
constexpr float kVisibleReach = 200.0f;
constexpr float kOrbitStep = 2.0f;
// Popped in a party race, a ball seen in one of two views stays armed while the other misses it.
constexpr int kArmedSolo = 1;
constexpr int kArmedParty = 2;
constexpr unsigned kFarAway = 999999;
// The pop reward before the difficulty's scaling (1000, 2000, 4000).
constexpr float kPopReward = 2000.0f;
constexpr int kPieces = 2;

// Height is ignored, and the coordinates are cut to whole units first.
unsigned GroundDistance(const Vector& a, const Vector& b)
{
    return OctagonalDistance(int(a.x), int(a.z), int(b.x), int(b.z));
}

} // namespace

BadBall::BadBall(Board* board) : Ball(board) {}

void BadBall::Init()
{
    // The base setup comes first, so the values below have the last word. The home spot is not set
    // here.
    Ball::Init();
    SetTint(Color(0.0f, 0.0f, 0.0f, 1.0f));
    orbitAngle = 0.0f;
    playerNumber = -1;
    response = kResponse;
    bounce = kBounce;
    radius = kRadius;
    strength = kStrength;
    speedCap = kSpeedCap;
    spinDistance = kDefaultSpin;
    chaseDistance = kDefaultChase;
    homeDistance = kDefaultHome;
}

void BadBall::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    graphics->SetWorld(nullptr);
    // Each view that misses the ball takes one count off. In a party race a ball seen by one view
    // and missed by the other goes from 2 to 1 and stays awake; missed by both, it reaches 0 and
    // sleeps.
    if (graphics->frustum && !graphics->frustum->IsSphereVisible(position.x, position.y, position.z, kVisibleReach)) {
        if (armedCount > 0)
            --armedCount;
        return;
    }
    armedCount = host && host->partyMode ? kArmedParty : kArmedSolo;
    DrawPlainBall(graphics, host ? host->resources->eightBallMesh : nullptr);
}

Ball* BadBall::FindTarget(unsigned* distance) const
{
    Ball* target = nullptr;
    unsigned best = kFarAway;
    // This return leaves *distance unwritten, so the caller must set it beforehand.
    if (!board || !board->raceStarted)
        return nullptr;
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        if (!ball->HasPlayer() || !ball->reports || ball->fadingIn || ball->fadingOut || ball->spawnGraceTicks > 0)
            continue;
        const unsigned d = GroundDistance(position, ball->position);
        // On a tie the ball earlier in the list wins.
        if (d < best) {
            best = d;
            target = ball;
        }
    }
    *distance = best;
    return target;
}

void BadBall::PayPopReward()
{
    // Needs both host and board, which Update checks before the call. Every player ball in reach
    // gets the full reward; it is not shared out.
    const float reward = host->ScaleScore(kPopReward);
    char text[24];
    std::snprintf(text, sizeof text, "+%d", int(reward));
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        if (!ball->HasPlayer() || GroundDistance(position, ball->position) >= unsigned(kRewardReach))
            continue;
        ball->SetPopupText(text);
        if (PlayerRecord* record = board->RecordOf(ball->playerNumber))
            record->score += reward;
    }
}

void BadBall::Update()
{
    if (armedCount == 0 && !(host && host->arenaMode))
        return;
    // Compared with the value after the step, so the reward is paid once, on the tick the flag
    // drops.
    const bool reported = reports;
    Ball::Update();
    if (reported && !reports && board && host)
        PayPopReward();

    const unsigned fromHome = GroundDistance(position, home);
    unsigned targetDistance = kFarAway;
    Ball* target = FindTarget(&targetDistance);
    Vector aim = home;
    if (fromHome <= unsigned(kOrbitReach)) {
        const float radians = MathHelper::Radians(orbitAngle);
        // The aim point runs ahead on a circle round home, 2 degrees a tick or 180 ticks a lap. At
        // 90 degrees with a spin distance of 50 it lies at home.x + 50. Beyond kOrbitReach the aim
        // is home itself.
        aim.x = home.x + std::sin(radians) * spinDistance;
        aim.z = home.z + std::cos(radians) * spinDistance;
    }
    orbitAngle += kOrbitStep;
    if (target && float(fromHome) < homeDistance && float(targetDistance) < chaseDistance) {
        aim = target->position;
        // Mirrors the target through the ball's own position: from x 100 with the target at 130,
        // the aim is 70. With a radius of 35 this happens for targets with a radius above 50.
        if (radius < kFleeShare * target->radius)
            aim = position + (position - target->position);
    }
    const Vector d = aim - position;
    const float length = d.Length();
    // Guards the division when the ball is already on its aim. Height counts in the length but is
    // not pushed, so for an offset of (30, 40, 0) the x push is 0.6 of the strength.
    if (length > 0.0f)
        Push(d.x / length, 0.0f, d.z / length, strength);
}

void BadBall::Break()
{
    if (fadingOut)
        return;
    popupText.reset();
    finished = true;
    if (host) {
        Sound* sound = shrunk ? host->resources->soundBallbreaksmall : host->resources->soundBallbreak;
        if (sound)
            sound->Play(1.0f);
    }
    SpawnPieces(kPieces, nullptr, gravityMode);
    StarBurst();
}

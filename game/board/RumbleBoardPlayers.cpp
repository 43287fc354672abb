#include "game/board/RumbleBoard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"

// Computer players: each chases a target ball, drawn at random now and then, and pushes its own
// ball toward it directly; the board's push for them stays empty.

namespace {

// A new target is drawn when this draw below kRetargetOdds comes up, or when there is none.
constexpr int kRetargetOdds = 20;
constexpr int kRetargetHit = 10;
constexpr int kTargetDraws = 20;
constexpr float kPushScale = 1.0f / 8.0f;
// The climbing chase: a ball counts as standing high this far above the lowest, and a person's
// ball as at the chaser's height within this much.
constexpr float kClimbHeight = 15.0f;
constexpr float kNoLowMark = 9999.0f;

bool Retarget(const Ball* ball)
{
    return GlobalObjects::TheRandom().Get(kRetargetOdds) == kRetargetHit || !ball->chaseTarget;
}

// Up to kTargetDraws random picks among count candidates until one is accepted; none after that.
template <typename At, typename Accept>
Ball* DrawTarget(int count, At at, Accept accept)
{
    Random& random = GlobalObjects::TheRandom();
    for (int draw = 0; draw < kTargetDraws && count > 0; ++draw) {
        Ball* target = at(random.Get(count));
        if (accept(target))
            return target;
    }
    return nullptr;
}

// The unit vector toward the chase target, or toward the world origin without one; zero when
// the ball is there already.
Vector TowardTarget(const Ball* ball)
{
    const Vector aim = ball->chaseTarget ? ball->chaseTarget->position : Vector();
    Vector d = aim - ball->position;
    const float length = d.Length();
    return length > 0.0f ? d * (1.0f / length) : Vector();
}

} // namespace

Vector RumbleBoard::GetPlayerInput(int playerNumber)
{
    return SteerPlayer(playerNumber, &RumbleBoard::ChaseAtRandom);
}

Vector RumbleBoard::SteerPlayer(int playerNumber, Chase chase)
{
    if (!IsComputerPlayer(playerNumber))
        return Board::GetPlayerInput(playerNumber);
    const PlayerRecord* record = RecordOf(playerNumber);
    Ball* ball = record ? record->ball : nullptr;
    if (ball && ball->noControlTicks <= 0)
        (this->*chase)(ball);
    return Vector();
}

Ball* RumbleBoard::DrawFromBalls(const Ball* ball, bool (*accept)(const RumbleBoard&, const Ball*, const Ball*))
{
    return DrawTarget(
        balls.Count(), [this](int i) { return static_cast<Ball*>(balls.Get(i)); },
        [&](const Ball* target) { return accept(*this, ball, target); });
}

void RumbleBoard::ChaseAtRandom(Ball* ball)
{
    if (Retarget(ball))
        ball->chaseTarget = DrawFromBalls(ball, [](const RumbleBoard&, const Ball* self, const Ball* target) {
            return target != self && target->position.y >= 0.0f;
        });
    const Vector u = TowardTarget(ball);
    ball->Push(Vector(u.x * kPushScale, 0.0f, u.z * kPushScale), ball->strength);
}

void RumbleBoard::ClimbingChase(Ball* ball)
{
    auto counts = [ball](const Ball* other) {
        return other != ball && other->noControlTicks == 0 && !other->respawnHold && other->reports;
    };
    auto person = [this](const Ball* other) {
        return other->HasPlayer() && other->playerNumber < BoardHost::kPlayerCount &&
               host->controllerChoice[other->playerNumber] < BoardHost::kComputerPlayer;
    };
    float lowMark = kNoLowMark;
    for (int i = 0; i < balls.Count(); ++i) {
        const auto* other = static_cast<const Ball*>(balls.Get(i));
        if (counts(other))
            lowMark = std::min(lowMark, other->position.y);
    }
    std::vector<Ball*>& candidates = chaseCandidates;
    candidates.clear();
    for (int i = 0; i < balls.Count(); ++i) {
        auto* other = static_cast<Ball*>(balls.Get(i));
        if (counts(other) && (other->position.y > lowMark + kClimbHeight ||
                              (person(other) && std::fabs(other->position.y - ball->position.y) < kClimbHeight)))
            candidates.push_back(other);
    }
    if (candidates.empty()) {
        // Every ball, this one too; the target stays.
        for (int i = 0; i < balls.Count(); ++i)
            candidates.push_back(static_cast<Ball*>(balls.Get(i)));
    } else if (std::find(candidates.begin(), candidates.end(), ball->chaseTarget) == candidates.end()) {
        ball->chaseTarget = nullptr;
    }
    if (Retarget(ball))
        ball->chaseTarget = DrawTarget(
            int(candidates.size()), [&](int i) { return candidates[size_t(i)]; },
            [ball](const Ball* target) { return target != ball && target->position.y >= 0.0f; });
    const Vector u = TowardTarget(ball);
    ball->Push(Vector(u.x * kPushScale, 0.0f, u.z * kPushScale), ball->strength);
}

void RumbleBoard::GravityChase(Ball* ball)
{
    if (Retarget(ball))
        ball->chaseTarget = DrawFromBalls(ball, [](const RumbleBoard& board, const Ball* self, const Ball* target) {
            const PlayerRecord* record = target->HasPlayer() ? board.RecordOf(target->playerNumber) : nullptr;
            return target != self && target->position.y >= 0.0f && !target->respawnHold && !(record && record->stopped);
        });
    Vector p = TowardTarget(ball) * kPushScale;
    // Pushed in the plane the ball rolls on.
    if (ball->gravityMode == 0)
        p.y = 0.0f;
    else
        p.x = 0.0f;
    ball->Push(p, ball->strength);
}

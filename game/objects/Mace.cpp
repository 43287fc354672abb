/*
 * Swings a mace through falling, resting, rising and waiting once triggered is set, and strikes
 * the balls near a fixed point when it lands. The strike point comes from the model's marker on
 * the first Update, so position and heading must be set before then. Only an angle that differs
 * from the last one placed rebuilds the transform, which the collision copy shares.
 */
#include "game/objects/Mace.h"

#include <vector>

#include "engine/core/Matrix.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kFallSeed = 0.05f;
constexpr float kFallGrowth = 1.15f;
constexpr int kDownSpread = 40;
constexpr int kDownTicks = 30;
constexpr int kUpSpread = 20;
constexpr int kUpTicks = 10;
constexpr float kRisePerTick = 1.0f;
constexpr int kStruckStartTimer = 50;
constexpr float kPieceSpread = 80.0f;

} // namespace

Mace::Mace(Board* board, MeshWorld* geometry) : LevelObject(board, geometry)
{
    BuildCollision();
}

void Mace::StartStruck()
{
    // Nothing is smashed by this start. The wait of 50 does not begin to run until triggered is
    // set.
    angle = kStruck;
    state = Down;
    timer = kStruckStartTimer;
}

void Mace::Smash()
{
    // Two pieces lie 80 units to either side of the strike point along z; the coin decides which
    // side gets the third.
    const float lastPiece = RandomBelow(2) == 0 ? kPieceSpread : -kPieceSpread;
    const std::vector<Vector> pieces = {breakerPoint + Vector(0, 0, kPieceSpread),
                                        breakerPoint - Vector(0, 0, kPieceSpread),
                                        breakerPoint + Vector(0, 0, lastPiece)};
    for (int i = 0; i < board->balls.Count(); ++i) {
        auto* ball = static_cast<Ball*>(board->balls.Get(i));
        // Distance is measured from the strike point, while the shake below starts from the mace's
        // own position.
        if ((ball->position - breakerPoint).Length() <= kSmashReach)
            ball->BreakWithPieces(pieces);
    }
    board->ShakeBalls(position.x, position.y, position.z);
}

bool Mace::Update()
{
    if (breakerPending) {
        // The swing angle is left out, so the point stays where the head lands and does not follow
        // the motion.
        Matrix m;
        m.RotateY(heading);
        m.Translate(position.x, position.y, position.z);
        breakerPoint = MovedBy(m, FindMarker("BREAKER"));
        breakerPending = false;
    }
    if (triggered) {
        switch (state) {
        case Falling:
            // Growth is by multiplication, so an angle of zero would never leave zero. From 0.05
            // at 1.15 a tick, the fall speeds up and passes 80 on the 53rd tick.
            if (angle == 0.0f)
                angle = kFallSeed;
            angle *= kFallGrowth;
            if (angle >= kStruck) {
                PlayAt(Resources().soundClink, position, 1.0f);
                angle = kStruck;
                state = Down;
                timer = RandomBelow(kDownSpread) + kDownTicks;
                Smash();
            }
            break;
        case Down:
            // The state changes when the timer goes below zero, so a timer of 30 lasts 31 ticks.
            if (--timer < 0)
                state = Rising;
            break;
        case Rising:
            angle -= kRisePerTick;
            if (angle <= 0.0f) {
                angle = 0.0f;
                state = Up;
                timer = RandomBelow(kUpSpread) + kUpTicks;
            }
            break;
        case Up:
            if (--timer < 0)
                state = Falling;
            break;
        }
    }
    // The initial lastAngle of -1 matches no angle used here, so the first Update places the mace
    // even before it is triggered.
    if (angle != lastAngle) {
        Matrix m;
        // Tilt comes before heading so that the mace swings in its own plane: 90 degrees when up,
        // 10 when struck.
        m.RotateZ(90.0f - angle);
        m.RotateY(heading);
        m.Translate(position.x, position.y, position.z);
        Place(m);
        lastAngle = angle;
    }
    return true;
}

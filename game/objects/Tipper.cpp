/*
 * Runs a four-state cycle on one shared countdown: rest, tip up, hold, fall back. The panel joins
 * the board's solids on leaving rest and is taken out on returning to it, so each add is paired
 * with one removal. The tilt drives the rest: a change to it rebuilds the transform, and a tilt of
 * exactly zero hides the panel.
 */
#include "game/objects/Tipper.h"

#include "engine/core/Matrix.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshCollision.h"

namespace {

constexpr int kFirstTipSpread = 100;
constexpr int kFirstTipDelay = 50;
constexpr int kTargetSpread = 25;
constexpr float kLowestTarget = 45.0f;
constexpr float kTipGrowth = 1.05f;
constexpr int kHoldTicks = 100;
constexpr float kFallDecay = 0.85f;
constexpr int kRestTicks = 55;
constexpr float kTickVolume = 0.5f;

} // namespace

Tipper::Tipper(Board* board, const Vector& position, const float markerAngles[3], MeshWorld* geometry,
               MeshCollision* shape)
    : LevelObject(board, geometry), position(position), angles{markerAngles[0], markerAngles[1], markerAngles[2]},
      timer(RandomBelow(kFirstTipSpread) + kFirstTipDelay)
{
    CloneCollision(shape);
}

bool Tipper::Update()
{
    switch (state) {
    case Resting:
        if (--timer <= 0) {
            PlayAt(Resources().soundPlatformtick, position, kTickVolume);
            board->AddSolid(collision);
            targetTilt = float(RandomBelow(kTargetSpread)) + kLowestTarget;
            state = TippingUp;
        }
        break;
    case TippingUp:
        // The added degree gets the tilt off zero, which growth alone could not: 0 gives 1.05,
        // then 2.1525.
        tilt = (tilt + 1.0f) * kTipGrowth;
        if (tilt >= targetTilt) {
            tilt = targetTilt;
            timer = kHoldTicks;
            state = Holding;
        }
        break;
    case Holding:
        if (--timer <= 0)
            state = FallingBack;
        break;
    case FallingBack:
        tilt *= kFallDecay;
        // Decay alone would only creep toward zero, so the last degree snaps to exactly 0, the
        // value Draw tests.
        if (tilt <= 1.0f) {
            board->RemoveSolid(collision);
            tilt = 0.0f;
            timer = kRestTicks;
            state = Resting;
        }
        break;
    }
    // lastTilt starts far outside the tilt's range, so the first tick places the panel even at
    // rest.
    if (tilt != lastTilt) {
        lastTilt = tilt;
        Matrix m;
        m.RotateZ(tilt);
        m.RotateY(360.0f - angles[1]);
        m.Translate(position.x, position.y, position.z);
        Place(m);
    }
    return true;
}

void Tipper::Draw(bool rootPass, int mode)
{
    if (tilt != 0.0f)
        MeshWorld::Draw(rootPass, mode);
}

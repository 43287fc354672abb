/*
 * Holds a bridge piece still until Break cracks it, then lets Update count down and drop it ever
 * faster. One timer carries the state: 100 is whole, 50 down to 1 is hanging, 0 is falling.
 */
#include "game/objects/BreakableBridge.h"

#include <algorithm>

#include "engine/core/Matrix.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr int kHangTicks = 50;
constexpr float kCrackTilt = -10.0f;
constexpr float kCrackDrop = 6.0f;
constexpr float kFallGrowth = 1.08f;
constexpr float kFastestFall = 50.0f;
constexpr float kGoneBelow = -20000.0f;
constexpr float kTiltPerTick = 0.25f;

} // namespace

BreakableBridge::BreakableBridge(Board* owner, const Vector& at, float markerHeading, MeshWorld* geometry)
    : LevelObject(owner, geometry), position(at), heading(markerHeading)
{
    Turn();
    BuildCollision();
}

void BreakableBridge::Turn()
{
    Matrix place;
    place.RotateZ(tilt);
    place.RotateY(360.0f - heading);
    place.Translate(position.x, position.y, position.z);
    Place(place);
}

void BreakableBridge::Break()
{
    // Later calls end here, so the object is not listed twice and the count does not restart.
    if (Cracked())
        return;
    board->ListObject(this);
    fallSpeed = 1.0f;
    timer = kHangTicks;
    tilt = kCrackTilt * tiltSign;
    position.y -= kCrackDrop;
    Turn();
    PlayNear(Resources().soundCrack, position);
}

bool BreakableBridge::Update()
{
    if (!Cracked())
        return true;
    if (timer > 0) {
        // The 49 ticks after the crack return early; the 50th plays the crumble and already falls.
        if (--timer > 0)
            return true;
        PlayAt(Resources().soundCrumble, position, 1.0f);
    }
    // From 1 the speed grows 8% a tick and meets the cap of 50 on the 51st.
    fallSpeed = std::min(fallSpeed * kFallGrowth, kFastestFall);
    position.y -= fallSpeed;
    if (position.y < kGoneBelow)
        return false;
    tilt -= tiltSign * kTiltPerTick;
    Turn();
    return true;
}

/*
 * Swings a door open after the first Open call, releases a ball at full opening and closes again.
 * Update makes all the motion by multiplying angle, with opened choosing growth or decay; before
 * Open the angle is 0 and growth leaves it there.
 */
#include "game/objects/SkyTrapdoor.h"

#include "engine/core/Matrix.h"
#include "game/ball/PathBall.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"
#include "world/level/MeshWorld.h"

namespace {

constexpr float kOpenGrowth = 1.5f;
constexpr float kCloseDecay = 0.95f;
constexpr int kGuideNoCollideTicks = 15;
const Vector kGuideLaunch(-3.0f, 10.0f, 0.0f);

} // namespace

SkyTrapdoor::SkyTrapdoor(Board* board, const Vector& position, float heading, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position), heading(heading)
{
    BuildCollision();
}

void SkyTrapdoor::Open()
{
    if (started)
        return;
    started = true;
    opened = false;
    // The angle must start above 0 for the 1.5 growth to act: 1.5, 2.25 and so on pass 120 on the
    // 12th tick.
    angle = 1.0f;
    PlayNear(Resources().soundTrapdoor, position);
}

void SkyTrapdoor::ReleaseGuideBall()
{
    MeshWorld* level = board->levelWorld;
    if (!level)
        return;
    auto* guide = new PathBall(board, level->FindPath("BallPath"));
    guide->Init();
    guide->position = level->FindMarker("FOLLOWBALLSPOT");
    guide->transform.SetPosition(guide->position.x, guide->position.y, guide->position.z, false);
    guide->body->velocity = kGuideLaunch;
    guide->noCollideTicks = kGuideNoCollideTicks;
    board->balls.Add(guide);
    PlayAt(Resources().soundPopout, guide->position, 1.0f);
}

bool SkyTrapdoor::Update()
{
    if (!opened) {
        angle *= kOpenGrowth;
        if (angle > kOpenAngle) {
            angle = kOpenAngle;
            opened = true;
            ReleaseGuideBall();
        }
    } else {
        // Closing is slower than opening: from 120 the angle drops below 1 after about 94 ticks
        // and is then set to 0.
        angle *= kCloseDecay;
        if (angle < 1.0f)
            angle = 0.0f;
    }
    // The dirty flag forces the first placement, when angle and lastAngle are both 0; later a door
    // at rest is not placed again.
    if (angle != lastAngle || dirty) {
        dirty = false;
        lastAngle = angle;
        Matrix m;
        m.RotateX(angle);
        m.RotateY(heading);
        m.Translate(position.x, position.y, position.z);
        Place(m);
    }
    return true;
}

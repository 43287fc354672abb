/*
 * Moves a platform through a cycle of four states that Drop starts and Update advances tick by
 * tick. Both directions work on drop, the distance below the top, and the mesh is placed again
 * after the switch if that has changed. lastDrop starts at -1, so the first Update places the
 * platform.
 */
#include "game/objects/DropLifter.h"

#include "engine/core/Matrix.h"
#include "game/board/GlobalResources.h"

namespace {

constexpr float kFallSeed = 0.25f;
constexpr float kFallGrowth = 0.5f;
constexpr int kBottomWait = 75;
constexpr int kJoltEvery = 20;
constexpr float kWindPerTick = 0.5f;
constexpr float kJolt = 3.0f;
constexpr float kClankVolume = 0.5f;
constexpr float kSlamScale = 0.75f;
constexpr int kRestWait = 50;

} // namespace

DropLifter::DropLifter(Board* board, const Vector& position) : LevelObject(board), position(position)
{
    if (MeshWorld* world = Resources().lifterWorld)
        CloneShared(world);
    BuildCollision();
}

void DropLifter::Drop()
{
    if (state != AtRest)
        return;
    state = Dropping;
    fallSpeed = kFallSeed;
    PlayNear(Resources().soundBridgeslam, position, kSlamScale);
}

bool DropLifter::Update()
{
    switch (state) {
    case Dropping:
        // After n ticks the drop is 0.25 * n * n: 90.25 on the 19th and 100 on the 20th, cut to
        // 95.
        drop += fallSpeed;
        fallSpeed += kFallGrowth;
        if (drop > kDropDepth) {
            drop = kDropDepth;
            timer = kBottomWait;
            joltCounter = kJoltEvery;
            state = Bottom;
        }
        break;
    case Bottom:
        if (--timer <= 0)
            state = WindingUp;
        break;
    case WindingUp:
        drop -= kWindPerTick;
        // Twenty ticks raise it 20 * 0.5 + 3 = 13, so the way up takes 148 ticks: seven rounds
        // make 91 and eight more ticks the last 4.
        if (--joltCounter == 0) {
            joltCounter = kJoltEvery;
            drop -= kJolt;
            PlayAt(Resources().soundGearclank, position, kClankVolume);
        }
        if (drop <= 0.0f) {
            drop = 0.0f;
            timer = kRestWait;
            state = AtRest;
        }
        break;
    case AtRest:
        break;
    }
    // The last drop is kept whole: truncated, a wind-up ending between 0 and 1 would leave the
    // platform short of its top.
    if (drop != lastDrop) {
        Matrix m;
        m.Translate(position.x, position.y - drop, position.z);
        Place(m);
        lastDrop = drop;
    }
    return true;
}

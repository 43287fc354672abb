/*
 * Runs a post through Sunk, PoppingUp, Up and SinkingBack by changing sink, the depth below its
 * place. Update places the mesh from the sink left by the tick before and then steps the state, so
 * the mesh follows one tick late.
 */
#include "game/objects/PopCylinder.h"

#include "engine/core/Matrix.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"

namespace {

constexpr float kFirstOffsetZ = 50.0f;
constexpr float kRiseShare = 0.75f;
constexpr int kUpTicks = 50;
constexpr int kArenaUpTicks = 200;
constexpr float kSinkPerTick = 2.0f;

} // namespace

PopCylinder::PopCylinder(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position)
{
    BuildCollision();
    Matrix m;
    // The z offset lasts until the first Update: lastSink starts at -1, so that call places the
    // post without it.
    m.Translate(position.x, position.y - kSunkDepth, position.z + kFirstOffsetZ);
    Place(m);
}

bool PopCylinder::Update()
{
    if (sink != lastSink) {
        Matrix m;
        m.Translate(position.x, position.y - sink, position.z);
        Place(m);
        lastSink = sink;
    }
    switch (state) {
    case PoppingUp:
        sink *= kRiseShare;
        if (sink < 1.0f) {
            sink = 0.0f;
            state = Up;
            timer = board && board->host && board->host->arenaMode ? kArenaUpTicks : kUpTicks;
        }
        break;
    case Up:
        if (--timer <= 0)
            state = SinkingBack;
        break;
    case SinkingBack:
        sink += kSinkPerTick;
        if (sink > kSunkDepth) {
            // From 0 this takes 23 ticks: 46 passes 45 and is cut to exactly 45, which RestsSunk
            // compares for equality.
            sink = kSunkDepth;
            state = Sunk;
        }
        break;
    default:
        break;
    }
    return true;
}

void PopCylinder::Draw(bool rootPass, int mode)
{
    if (hiddenWhenSunk && RestsSunk())
        return;
    LevelObject::Draw(rootPass, mode);
}

/*
 * Turns a table and carries touching balls round with it. The constructor fixes the mode: a race
 * keeps spinSpeed at -0.2 because spinChange is 0, while an arena starts from 0 and swings. Update
 * counts the touches down before it walks them.
 */
#include "game/objects/Spinny.h"

#include "engine/core/Matrix.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"

namespace {

constexpr int kStartAngles = 250;
constexpr float kRaceSpeed = -0.2f;
constexpr float kChangeStep = 0.004f;
constexpr float kFastest = 2.0f;

bool InArena(const Board* board) { return board && board->host && board->host->arenaMode; }

} // namespace

Spinny::Spinny(Board* board, const Vector& position, MeshWorld* geometry)
    : LevelObject(board, geometry), position(position), angle(float(RandomBelow(kStartAngles))),
      spinSpeed(InArena(board) ? 0.0f : kRaceSpeed), spinChange(InArena(board) ? 1.0f : 0.0f)
{
    BuildCollision();
}

bool Spinny::Update()
{
    // Saved before the speed changes, so table and balls turn by the same angle this tick.
    const float s = spinSpeed;
    spinSpeed += spinChange * kChangeStep;
    // At 0.004 a tick the first climb to 2 takes about 500 ticks, and each swing from one limit to
    // the other about 1000.
    if (spinSpeed > kFastest)
        spinChange = -1.0f;
    else if (spinSpeed < -kFastest)
        spinChange = 1.0f;
    touches.CountDown();
    angle += s;
    Matrix m;
    m.RotateY(angle);
    m.Translate(position.x, position.y, position.z);
    Place(m);
    Matrix turn;
    turn.RotateY(s);
    for (const BallTouch& touch : touches.Records()) {
        Ball* ball = touch.ball;
        ball->position = position + TurnedBy(turn, ball->position - position);
        // Velocity is turned too, so a ball keeps its course relative to the table.
        ball->body->velocity = TurnedBy(turn, ball->body->velocity);
    }
    return true;
}

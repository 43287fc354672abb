#include "game/board/Board.h"

#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Controller.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"

// Steering: the strongest controller's direction on the screen, projected onto a plane through
// the ball, becomes the push for the ball's next step.

namespace {

// How far off the screen centre a direction is projected, and how hard the ball is pushed.
constexpr float kMouseScale = 1.0f;
constexpr float kOtherScale = 10.0f;
constexpr float kMouseStrength = 0.1f;
constexpr float kMouseSensitivityStrength = 0.16f;
constexpr float kOtherStrength = 0.12f;

} // namespace

Vector Board::GetPlayerInput(int playerNumber)
{
    Graphics* graphics = app ? app->graphics : nullptr;
    int first = 0, last = BoardHost::kControllerCount - 1;
    if (host->partyMode) {
        // Only the player's own controller; a choice that names none (a computer player, or
        // nobody) steers nothing here.
        int choice = playerNumber >= 0 && playerNumber < BoardHost::kPlayerCount ? host->controllerChoice[playerNumber]
                                                                                 : -1;
        if (choice < 0 || choice >= BoardHost::kControllerCount)
            return Vector();
        first = last = choice;
    }

    Controller* winner = nullptr;
    float bestLength = 0.0f, wx = 0.0f, wy = 0.0f;
    for (int i = first; i <= last; ++i) {
        Controller* controller = host->controllers[i];
        if (!controller)
            continue;
        float dx = 0.0f, dy = 0.0f;
        controller->GetDirection(&dx, &dy);
        if (dx == 0.0f && dy == 0.0f)
            continue;
        float length = std::sqrt(dx * dx + dy * dy);
        if (!winner || length > bestLength) {
            winner = controller;
            bestLength = length;
            wx = dx;
            wy = dy;
        }
    }
    if (!winner || !graphics)
        return Vector();
    bool mouse = winner->type == Controller::MouseType;
    float s = mouse ? kMouseScale : kOtherScale;
    float k = mouse ? kMouseStrength + kMouseSensitivityStrength * host->mouseSensitivity : kOtherStrength;
    int cx = app->windowWidth / 2, cy = app->windowHeight / 2;
    Vector m = graphics->ScreenToPlane(float(cx), float(cy));
    Vector p = graphics->ScreenToPlane(float(int(float(cx) + s * wx)), float(int(float(cy) + s * wy)));
    Vector d = p - m;
    if (d.Length() > 0.0f)
        d.Normalize();
    return d * k;
}

void Board::ControlBall(PlayerRecord* record)
{
    Ball* ball = record ? record->ball : nullptr;
    if (!raceStarted || !ball || record->stopped)
        return;
    Graphics* graphics = app ? app->graphics : nullptr;
    if (host->arenaMode) {
        if (graphics)
            graphics->SetCamera(camera.get());
    } else {
        AimCamera(ball, false);
    }
    if (graphics) {
        Matrix world;
        world.Translate(ball->position.x, ball->position.y, ball->position.z);
        graphics->SetWorld(&world);
        // The plane the ball rolls on: level for gravity down, upright for gravity along x or z.
        const Vector& b = ball->position;
        switch (ball->gravityMode) {
        case 1: graphics->SetPickPlane({b.x, 0, 0}, {b.x, 0, 1}, {b.x, 1, 1}); break;
        case 2: graphics->SetPickPlane({0, 0, b.z}, {1, 0, b.z}, {1, 1, b.z}); break;
        default: graphics->SetPickPlane({0, b.y, 0}, {0, b.y, 1}, {1, b.y, 1}); break;
        }
    }
    Vector v = GetPlayerInput(record->number);
    if (ball->gravityMode == 2)
        v = -v;
    ball->Push(v, ball->strength);
    if ((v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) && ball->respawnHold && !ball->fadingIn) {
        ball->respawnHold = false;
        ball->body->velocity = Vector();
    }
}

/*
 * Answers two polls, a direction and a button state, from the keyboard, mouse or joystick that the
 * controller's type selects. A missing device or app gives a zero direction and no button down.
 * Reading the direction of a mouse also moves the cursor, so that poll has a side effect.
 */
#include "engine/input/Controller.h"

#include "engine/app/App.h"
#include "engine/core/Vector.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "platform/system/System.h"

namespace {

// Joystick axes are divided by this in whole numbers, which leaves a dead zone of +-99.
constexpr int AxisDeadZoneDivisor = 100;
// Only buttons 0 to 3 count for AnyButton on a joystick.
constexpr int JoystickAnyButtons = 4;

}  // namespace

// The range depends on the device, before sensitivity is applied: -1, 0 or 1 per axis for keys, so
// diagonals are longer than 1, and a pixel distance for the mouse.
void Controller::GetDirection(float* x, float* y)
{
    *x = 0.0f;
    *y = 0.0f;
    if (type == KeyboardType && keyboard) {
        if (keyboard->IsKeyDown(keyboard->KeyLeft))
            *x = -1.0f;
        // Tested after left, so right wins when both are held; down wins over up likewise.
        if (keyboard->IsKeyDown(keyboard->KeyRight))
            *x = 1.0f;
        if (keyboard->IsKeyDown(keyboard->KeyUp))
            *y = -1.0f;
        if (keyboard->IsKeyDown(keyboard->KeyDown))
            *y = 1.0f;
    } else if (type == MouseType) {
        App* app = inputSystem ? inputSystem->app : nullptr;
        if (app) {
            platform::System& system = platform::CurrentSystem();
            int cursorX = 0, cursorY = 0;
            system.GetCursorPos(cursorX, cursorY);
            int centreX = app->windowWidth / 2;
            int centreY = app->windowHeight / 2;
            *x = float(cursorX - centreX);
            *y = float(cursorY - centreY);
            // Recentring makes the next poll measure only new movement; a second poll straight
            // after this one finds almost none.
            system.SetCursorPos(centreX, centreY);
        }
    } else if (IsJoystick() && joystick) {
        // Normalizing drops how far the stick is pushed: axes 300 and 400 become 3 and 4, then 0.6
        // and 0.8.
        Vector direction(float(joystick->x / AxisDeadZoneDivisor), float(joystick->y / AxisDeadZoneDivisor), 0.0f);
        direction.Normalize();
        *x = direction.x;
        *y = direction.y;
    }
    *x *= sensitivity;
    *y *= sensitivity;
}

bool Controller::IsButtonDown(int kind)
{
    if (type == KeyboardType) {
        if (!keyboard)
            return false;
        if (kind == AnyButton) {
            for (int code = 0; code < Keyboard::KeyCount; ++code) {
                if (keyboard->state[code] != 0 && keyboard->IsGameKey(code))
                    return true;
            }
            return false;
        }
        // On a keyboard, 0 and 1 stand for the space key and the action check; other values are
        // used as key codes.
        if (kind == 0)
            return keyboard->KeyByte(Keyboard::SpaceKey) != 0;
        if (kind == 1)
            return keyboard->IsActionDown();
        return keyboard->KeyByte(kind) != 0;
    }
    if (type == MouseType) {
        App* app = inputSystem ? inputSystem->app : nullptr;
        if (!app)
            return false;
        auto down = [app](int button) { return app->buttonHeld[button] || app->buttonClicked[button]; };
        if (kind == AnyButton)
            return down(0) || down(1) || down(2);
        // The range check keeps kind inside the three buttons before it indexes the app's arrays.
        return kind >= 0 && kind < 3 && down(kind);
    }
    if (IsJoystick()) {
        if (!joystick)
            return false;
        if (kind == AnyButton) {
            for (int button = 0; button < JoystickAnyButtons; ++button) {
                if (joystick->IsButtonDown(button))
                    return true;
            }
            return false;
        }
        return joystick->IsButtonDown(kind);
    }
    return false;
}

// The game's four controllers and their press latches: a press counts once, until every
// button of its controller is up again.

#include "shell/app/GameApp.h"

#include "engine/input/Controller.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"

void GameApp::CreateControllers()
{
    static const char* const kControllerTrace[] = {
        "Initialize(15)", "Initialize(16)", "Initialize(17)", "Initialize(18)",
        "Initialize(19)", "Initialize(20)", "Initialize(21)", "Initialize(22)",
    };
    Keyboard* keyboard = inputSystem ? inputSystem->keyboard : nullptr;
    for (int i = 0; i < ControllerCount; ++i) {
        trace = kControllerTrace[2 * i];
        Controller* controller = new Controller();
        controller->name = "Not Connected";
        controller->inputSystem = inputSystem;
        controller->type = Controller::None;
        controller->sensitivity = 1.0f;
        bool connected = false;
        if (i == 0 || i == 1) {
            // The mouse holds the keyboard too, only as a mark that input exists.
            controller->type = i == 0 ? Controller::KeyboardType : Controller::MouseType;
            controller->name = i == 0 ? "Keyboard" : "Mouse/Trackball";
            controller->keyboard = keyboard;
            connected = keyboard != nullptr;
        } else {
            Joystick* joystick = inputSystem ? inputSystem->joysticks[i - 2] : nullptr;
            controller->type = Controller::FirstJoystick + (i - 2);
            controller->joystick = joystick;
            if (joystick)
                controller->name = joystick->name;
            connected = joystick != nullptr;
        }
        if (!connected) {
            controller->type = Controller::None;
            controller->name = "Not Connected";
        }
        controllers[i] = controller;
        trace = kControllerTrace[2 * i + 1];
    }
}

void GameApp::Update()
{
    App::Update();
    // After an Alt+Enter the keyboard's latch waits for a read of the keyboard itself (none is
    // had in the background) with every key up and none held back by a catch-up turn: the mode
    // change makes a slow frame, and its Enter must not show up as a new press after it.
    if (altEnterHeld) {
        Controller* keys = controllers[0];
        altEnterHeld = keys && keys->keyboard &&
                       (!keys->keyboard->deviceRead || keys->keyboard->anyWaiting || keys->IsButtonDown(Controller::AnyButton));
    }
    for (int i = 0; i < ControllerCount; ++i)
        if ((i != 0 || !altEnterHeld) && (!controllers[i] || !controllers[i]->IsButtonDown(Controller::AnyButton)))
            pressLatch[i] = 0;
}

bool GameApp::TakePress(int index)
{
    Controller* controller = controllers[index];
    if (!controller || pressLatch[index] != 0 || !controller->IsButtonDown(Controller::AnyButton))
        return false;
    pressLatch[index] = PressLatched;
    return true;
}

bool GameApp::AnyControllerPressed(int first)
{
    if (first == MenuControllers) {
        Keyboard* keyboard = inputSystem ? inputSystem->keyboard : nullptr;
        if (keyboard && pressLatch[0] == 0 &&
            (keyboard->IsKeyDown(keyboard->KeyAction1) || keyboard->IsKeyDown(keyboard->KeyAction2))) {
            pressLatch[0] = PressLatched;
            return true;
        }
    }
    for (int i = first < 0 ? 0 : first; i < ControllerCount; ++i)
        if (TakePress(i))
            return true;
    return false;
}

bool GameApp::HandleMessage(const platform::Message& message)
{
    if (message.kind == platform::MessageKind::SysKeyDown && message.key == platform::vk::Return) {
        LatchAllPresses();
        altEnterHeld = true;
    }
    return false;
}

void GameApp::LatchAllPresses()
{
    for (int32_t& latch : pressLatch)
        latch = PressLatched;
}

bool GameApp::AnyControllerPressedExceptMouse()
{
    return TakePress(0) || TakePress(2) || TakePress(3);
}

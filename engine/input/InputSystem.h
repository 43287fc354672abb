#pragma once

#include <memory>

#include "engine/core/List.h"
#include "platform/input/Input.h"

class App;
class Joystick;
class Keyboard;

// Owns the keyboard and the joysticks; polled once per update turn.
class InputSystem {
public:
    static constexpr int JoystickSlots = 4;

    // Uses the input device the environment picks.
    explicit InputSystem(App* app);
    // Uses the given device (null: no input at all).
    InputSystem(App* app, std::unique_ptr<platform::InputDevice> device);
    virtual ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // catchingUp: another update turn follows this one at once (Keyboard::ReadState).
    void Update(bool catchingUp = false);

    App* app;
    std::unique_ptr<platform::InputDevice> device;
    List joystickList;                      // Joystick*, owned
    Joystick* joysticks[JoystickSlots] = {};
    Keyboard* keyboard = nullptr;

private:
    void Create();
};

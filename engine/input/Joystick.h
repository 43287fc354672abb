#pragma once

#include <cstdint>

#include "platform/input/Input.h"

class InputSystem;

// One game controller: its axes (-1000 to 1000), sliders, point-of-view hats and buttons.
class Joystick {
public:
    static constexpr int ButtonCount = platform::kJoystickButtonCount;
    static constexpr int NameSize = 256;

    // index: the device's number on the input device.
    Joystick(InputSystem* inputSystem, platform::InputDevice* device, int index, const char* productName);
    virtual ~Joystick() = default;

    void Poll();
    // False for a button number outside the table.
    bool IsButtonDown(int button) const;

    InputSystem* inputSystem;
    platform::InputDevice* device;
    int index;
    char name[NameSize] = {};
    int32_t x = 0, y = 0, z = 0;
    int32_t sliders[platform::kJoystickSliderCount] = {};
    int32_t pov[platform::kJoystickPovCount] = {};
    uint8_t buttons[ButtonCount] = {};

private:
    void Clear();
};

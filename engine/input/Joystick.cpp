/*
 * Copies one joystick's state from the input device into plain fields, so that button tests
 * between two polls read the same snapshot, and zeroes those fields whenever no state can be read.
 */
#include "engine/input/Joystick.h"

#include <cstring>

namespace {

// Acquiring can report a lost device again and again; give up after this many tries.
constexpr int MaxAcquireTries = 16;

// The product name up to its second blank, at most NameSize - 1 characters.
void CopyShortName(char* out, const char* productName)
{
    // strncpy adds no terminator when it fills the whole count, hence the explicit one below.
    // "Twin Stick Pad" becomes "Twin Stick"; a name with fewer than two blanks stays whole.
    std::strncpy(out, productName ? productName : "", Joystick::NameSize - 1);
    out[Joystick::NameSize - 1] = '\0';
    char* firstBlank = std::strchr(out, ' ');
    if (!firstBlank)
        return;
    char* secondBlank = std::strchr(firstBlank + 1, ' ');
    if (secondBlank)
        *secondBlank = '\0';
}

}  // namespace

Joystick::Joystick(InputSystem* inputSystem, platform::InputDevice* device, int index, const char* productName)
    : inputSystem(inputSystem), device(device), index(index)
{
    CopyShortName(name, productName);
}

void Joystick::Poll()
{
    if (!device) {
        Clear();
        return;
    }
    if (device->PollJoystick(index) != platform::JoystickResult::kOk) {
        int tries = 0;
        // Only a lost device is worth another try; success or a different error ends the loop. The
        // state is read afterwards either way, and that read decides whether the fields are filled
        // or cleared.
        while (device->AcquireJoystick(index) == platform::JoystickResult::kInputLost && ++tries < MaxAcquireTries) {
        }
    }
    platform::JoystickState state;
    if (!device->GetJoystickState(index, &state)) {
        Clear();
        return;
    }
    x = state.x;
    y = state.y;
    z = state.z;
    std::memcpy(sliders, state.sliders, sizeof sliders);
    std::memcpy(pov, state.pov, sizeof pov);
    std::memcpy(buttons, state.buttons, sizeof buttons);
}

void Joystick::Clear()
{
    x = y = z = 0;
    std::memset(sliders, 0, sizeof sliders);
    std::memset(pov, 0, sizeof pov);
    std::memset(buttons, 0, sizeof buttons);
}

bool Joystick::IsButtonDown(int button) const
{
    return button >= 0 && button < ButtonCount && buttons[button] != 0;
}

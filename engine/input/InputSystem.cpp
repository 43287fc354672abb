/*
 * Wraps one platform input device in a Keyboard and Joystick objects at construction and has them
 * refresh their state on each Update, or does nothing at all when the device is null.
 */
#include "engine/input/InputSystem.h"

#include <string>

#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"

InputSystem::InputSystem(App* app) : InputSystem(app, platform::CreateInputDevice()) {}

InputSystem::InputSystem(App* app, std::unique_ptr<platform::InputDevice> inputDevice)
    : app(app), device(std::move(inputDevice))
{
    Create();
}

void InputSystem::Create()
{
    if (!device)
        return;
    keyboard = new Keyboard(this, device.get());
    int count = device->JoystickCount();
    for (int i = 0; i < count; ++i) {
        std::string productName = device->JoystickProductName(i);
        Joystick* joystick = new Joystick(this, device.get(), i, productName.c_str());
        if (!device->OpenJoystick(i)) {
            delete joystick;
            continue;
        }
        joystickList.Add(joystick);
    }
    // Slots follow the order in which joysticks opened, not the device numbers: if device 0 fails
    // to open, device 1 takes slot 0 but keeps index 1.
    for (int slot = 0; slot < JoystickSlots && slot < joystickList.Count(); ++slot)
        joysticks[slot] = static_cast<Joystick*>(joystickList.Get(slot));
}

InputSystem::~InputSystem()
{
    for (int i = 0; i < joystickList.Count(); ++i)
        delete static_cast<Joystick*>(joystickList.Get(i));
    // This runs the save of the key bindings, which reaches the registry through app, so app must
    // still be alive here.
    delete keyboard;
}

void InputSystem::Update(bool catchingUp)
{
    if (keyboard)
        keyboard->ReadState(catchingUp);
    for (Joystick* joystick : joysticks) {
        if (joystick)
            joystick->Poll();
    }
}

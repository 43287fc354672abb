#pragma once

#include <cstdint>

#include "platform/input/Input.h"

class InputSystem;

// The keyboard: the state of every key by DirectInput key code, the key names and the
// six bindings the player can remap.
class Keyboard {
public:
    static constexpr int KeyCount = platform::kKeyCount;
    static constexpr int DefaultUp = 200, DefaultDown = 208, DefaultLeft = 203, DefaultRight = 205;
    static constexpr int DefaultAction1 = 28, DefaultAction2 = 57;
    static constexpr int SpaceKey = 57;
    static constexpr int LeftAlt = 56, RightAlt = 184;

    // Reads the bindings from the settings.
    Keyboard(InputSystem* inputSystem, platform::InputDevice* device);
    // Writes the bindings back.
    virtual ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool IsActionDown() const;
    // A code outside the table is never down.
    bool IsKeyDown(int code) const;
    // The state byte of a key; 0 for a code outside the table.
    uint8_t KeyByte(int code) const;
    // Whether a key that is down counts as a press of the keyboard's "any key". The Alt keys are
    // the desktop's (Alt+Enter, Alt+Tab, a window manager's moves), not the game's, unless the
    // player bound one of them to a control.
    bool IsGameKey(int code) const;
    // "???" for codes without a name and for codes outside the table.
    const char* KeyName(int code) const;

    // Reads the device; all keys up when it cannot be read. A catch-up turn (one of the update
    // turns the loop runs back to back after a slow frame, while another is still due) stands
    // for a time before the read: a key let go counts as up at once, but a key that came down
    // waits until the loop has caught up (or for LongestWaitMs at most), so that the turns of
    // a slow frame do not make a short press a long one.
    void ReadState(bool catchingUp = false);
    void ClearState();

    InputSystem* inputSystem;
    platform::InputDevice* device;
    uint8_t state[KeyCount] = {};
    // The last read reached the device (false in the background, where every key reads up).
    bool deviceRead = false;
    // Keys that came down during catch-up turns, waiting since waitingSince (ms).
    uint8_t waiting[KeyCount] = {};
    bool anyWaiting = false;
    uint32_t waitingSince = 0;
    static constexpr int32_t LongestWaitMs = 150;
    const char* keyNames[KeyCount] = {};
    int KeyUp = DefaultUp;
    int KeyDown = DefaultDown;
    int KeyLeft = DefaultLeft;
    int KeyRight = DefaultRight;
    int KeyAction1 = DefaultAction1;
    int KeyAction2 = DefaultAction2;

private:
    void LoadBindings();
    void SaveBindings();
};

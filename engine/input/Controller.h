#pragma once

class InputSystem;
class Joystick;
class Keyboard;

// One player's input source turned into a direction and button tests.
class Controller {
public:
    enum Type { None = 0, KeyboardType = 1, MouseType = 2, FirstJoystick = 4, LastJoystick = 7 };
    static constexpr int AnyButton = -1;

    // Direction, each component times the sensitivity: keyboard and joystick from -1 to 1,
    // the mouse in pixels moved since the last read (the cursor is put back afterwards).
    void GetDirection(float* x, float* y);
    // kind -1: any button (of the keyboard, any game key: Keyboard::IsGameKey); keyboard 0 space,
    // 1 an action key, else a key code;
    // mouse 0 left, 1 right, 2 middle; joystick a button number.
    bool IsButtonDown(int kind);

    const char* name = "Not Connected";
    InputSystem* inputSystem = nullptr;
    int type = None;
    float sensitivity = 1.0f;
    // What it reads: the keyboard for type 1, a joystick for 4 to 7 (null when not connected).
    Keyboard* keyboard = nullptr;
    Joystick* joystick = nullptr;

private:
    bool IsJoystick() const { return type >= FirstJoystick && type <= LastJoystick; }
};

/*
 * Keeps a per-key snapshot of the keyboard, refreshed by ReadState, which the key tests read
 * without touching the device. Presses that arrive during catch-up turns are parked in a second
 * table and merged into the snapshot later. The six control bindings are loaded from the registry
 * at construction and written back at destruction, so the owning InputSystem and its app must
 * outlive the object.
 */
#include "engine/input/Keyboard.h"

#include <cstring>

#include "engine/app/App.h"
#include "engine/core/RegistryKey.h"
#include "engine/input/InputSystem.h"
#include "platform/system/System.h"

namespace {

const char* const UnnamedKey = "???";

struct KeyNameEntry {
    int code;
    const char* name;
};

// Each code is used as an index into keyNames, so a new entry must stay below KeyCount.
constexpr KeyNameEntry KeyNameTable[] = {
    {1, "ESC"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
    {10, "9"}, {11, "0"}, {12, "-"}, {13, "="}, {14, "BACKSPACE"}, {15, "TAB"}, {16, "Q"},
    {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"}, {24, "O"},
    {25, "P"}, {26, "["}, {27, "]"}, {28, "ENTER"}, {29, "LEFT CTRL"}, {30, "A"}, {31, "S"},
    {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"}, {38, "L"}, {39, ";"},
    {40, "'"}, {41, "`"}, {42, "LEFT SHIFT"}, {43, "\\"}, {44, "Z"}, {45, "X"}, {46, "C"},
    {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"}, {51, ","}, {52, "."}, {53, "/"},
    {54, "RIGHT SHIFT"}, {55, "* (KEYPAD)"}, {56, "LEFT ALT"}, {57, "SPACE"}, {58, "CAPS LOCK"},
    {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"},
    {66, "F8"}, {67, "F9"}, {68, "F10"}, {69, "NUMLOCK"}, {70, "SCROLL LOCK"},
    {71, "7 (KEYPAD)"}, {72, "8 (KEYPAD)"}, {73, "9 (KEYPAD)"}, {74, "- (KEYPAD)"},
    {75, "4 (KEYPAD)"}, {76, "5 (KEYPAD)"}, {77, "6 (KEYPAD)"}, {78, "+ (KEYPAD)"},
    {79, "1 (KEYPAD)"}, {80, "2 (KEYPAD)"}, {81, "3 (KEYPAD)"}, {82, "0 (KEYPAD)"},
    {83, ". (KEYPAD)"}, {87, "F11"}, {88, "F12"}, {100, "F13"}, {101, "F14"}, {102, "F15"},
    {141, "= (KEYPAD)"}, {144, "PREVIOUS"}, {153, "NEXT TRACK"}, {156, "ENTER (KEYPAD)"},
    {157, "RIGHT CTRL"}, {160, "MUTE"}, {161, "CALCULATOR"}, {162, "PAUSE"}, {164, "MEDIA STOP"},
    {174, "VOLUME DOWN"}, {176, "VOLUME UP"}, {178, "WEB HOME"}, {179, ", (KEYPAD)"},
    {181, "/ (KEYPAD)"}, {184, "RIGHT ALT"}, {197, "PAUSE"}, {199, "HOME"}, {200, "UP ARROW"},
    {201, "PAGE UP"}, {203, "LEFT ARROW"}, {205, "RIGHT ARROW"}, {207, "END"},
    {208, "DOWN ARROW"}, {209, "PAGE DOWN"}, {210, "INSERT"}, {211, "DELETE"},
    {219, "LEFT WIN"}, {220, "RIGHT WIN"}, {221, "APPLICATION"}, {222, "POWER"}, {223, "SLEEP"},
    {227, "WAKE"}, {229, "WEB SEARCH"}, {230, "FAVORITES"}, {231, "WEB REFRESH"},
    {232, "WEB STOP"}, {233, "WEB FORWARD"}, {234, "WEB BACK"}, {235, "MY COMPUTER"},
    {236, "MAIL"}, {237, "MEDIA SELECT"},
};

// Pairs a registry value name with the member that holds its key code, so loading, saving and
// IsGameKey all walk one list.
struct Binding {
    const char* valueName;
    int Keyboard::*field;
};

constexpr Binding Bindings[] = {
    {"KeyUp", &Keyboard::KeyUp},           {"KeyDown", &Keyboard::KeyDown},
    {"KeyLeft", &Keyboard::KeyLeft},       {"KeyRight", &Keyboard::KeyRight},
    {"KeyAction1", &Keyboard::KeyAction1}, {"KeyAction2", &Keyboard::KeyAction2},
};

// Null without an input system, an app or a registry key; loading then keeps the defaults and
// saving does nothing.
RegistryKey* RegistryOf(InputSystem* inputSystem)
{
    return inputSystem && inputSystem->app ? inputSystem->app->registryKey : nullptr;
}

}  // namespace

Keyboard::Keyboard(InputSystem* inputSystem, platform::InputDevice* device)
    : inputSystem(inputSystem), device(device)
{
    ClearState();
    for (const char*& name : keyNames)
        name = UnnamedKey;
    // Every slot already holds the placeholder, so codes missing from the table still have a
    // printable name.
    for (const KeyNameEntry& entry : KeyNameTable)
        keyNames[entry.code] = entry.name;
    LoadBindings();
}

Keyboard::~Keyboard()
{
    SaveBindings();
}

void Keyboard::LoadBindings()
{
    RegistryKey* key = RegistryOf(inputSystem);
    if (!key || !key->Open())
        return;
    for (const Binding& binding : Bindings) {
        if (!key->ValueExists(binding.valueName))
            continue;
        int32_t value = 0;
        if (!key->QueryValue(binding.valueName, &value, sizeof value))
            value = 0;
        // A code no key has would leave the control unusable: keep the default.
        if (value >= 0 && value < KeyCount)
            this->*binding.field = value;
    }
    key->Close();
}

void Keyboard::SaveBindings()
{
    RegistryKey* key = RegistryOf(inputSystem);
    if (!key || !key->Open())
        return;
    for (const Binding& binding : Bindings)
        key->SetWholeNumber(binding.valueName, this->*binding.field);
    key->Close();
}

void Keyboard::ReadState(bool catchingUp)
{
    uint8_t read[KeyCount];
    deviceRead = device && device->GetKeyboardState(read);
    if (!deviceRead) {
        // This drops waiting presses too, so a key pressed before the device was lost does not
        // show up once it is back.
        ClearState();
        return;
    }
    const uint32_t now = platform::CurrentSystem().GetTickCount();
    // The signed difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. After 150 ms this turn is treated as a normal one, which delivers the waiting presses
    // even if the loop never catches up.
    if (anyWaiting && static_cast<int32_t>(now - waitingSince) >= LongestWaitMs)
        catchingUp = false;
    bool waits = false;
    for (int code = 0; code < KeyCount; ++code) {
        if (catchingUp) {
            // Bits that are down now but not in state are new presses and are parked; the next
            // line clears released bits but adds none. A key held since before the slow frame
            // therefore stays down throughout.
            waiting[code] = static_cast<uint8_t>(waiting[code] | (read[code] & ~state[code]));
            state[code] &= read[code];
            waits = waits || waiting[code] != 0;
        } else {
            // A key tapped and let go during catch-up still reads down for this one turn, because
            // its parked bits are merged in; with waiting cleared, the next read shows it up.
            state[code] = read[code] | waiting[code];
            waiting[code] = 0;
        }
    }
    // Only the start of a wait sets the time. Restarting it for each later press would keep
    // pushing the limit back.
    if (waits && !anyWaiting)
        waitingSince = now;
    anyWaiting = waits;
}

void Keyboard::ClearState()
{
    std::memset(state, 0, sizeof state);
    std::memset(waiting, 0, sizeof waiting);
    anyWaiting = false;
}

uint8_t Keyboard::KeyByte(int code) const
{
    return code >= 0 && code < KeyCount ? state[code] : 0;
}

bool Keyboard::IsKeyDown(int code) const
{
    return (KeyByte(code) & platform::kKeyDown) != 0;
}

bool Keyboard::IsGameKey(int code) const
{
    if (code != LeftAlt && code != RightAlt)
        return true;
    // With KeyAction1 set to 56, the left Alt counts as a game key while the right one still does
    // not.
    for (const Binding& binding : Bindings)
        if (this->*binding.field == code)
            return true;
    return false;
}

bool Keyboard::IsActionDown() const
{
    return IsKeyDown(KeyAction1) || IsKeyDown(KeyAction2);
}

const char* Keyboard::KeyName(int code) const
{
    return code >= 0 && code < KeyCount ? keyNames[code] : UnnamedKey;
}

/*
 * Checks the key code lookups and the headless input device without real hardware. The lookups are
 * compared with fixed tables, the scancode one in both directions. The device is fed either by
 * script steps run at a given time or by direct calls, and then read back through the same calls
 * for keyboard and joystick state. Reads are not neutral: reading the keyboard uses up a short
 * press, and a failed read clears what the caller passed in.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/input/headless/HeadlessInputDevice.h"
#include "platform/input/sdl/SdlInputDevice.h"
#include "platform/system/Script.h"
#include "platform/system/headless/HeadlessSystem.h"

namespace {

// Every key code that has a name in the game's key table.
constexpr int NamedKeys[] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,
    21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,
    41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,
    61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
    81,  82,  83,  87,  88,  100, 101, 102, 141, 144, 153, 156, 157, 160, 161, 162, 164, 174, 176, 178,
    179, 181, 184, 197, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 219, 220, 221, 222, 223, 227,
    229, 230, 231, 232, 233, 234, 235, 236, 237,
};
constexpr int WakeKey = 227;  // no scancode stands for it
constexpr int ScancodeCount = 512;

TEST(InputDeviceTest, ScancodesCoverEveryNamedKey)
{
    std::set<int> mapped;
    for (int scancode = 0; scancode < ScancodeCount; ++scancode) {
        // Zero means that no key belongs to the scancode, so zeros pass the range check but stay
        // out of the set.
        int code = platform::KeyCodeFromScancode(scancode);
        EXPECT_GE(code, 0);
        EXPECT_LT(code, platform::kKeyCount);
        if (code)
            mapped.insert(code);
    }
    for (int code : NamedKeys) {
        if (code != WakeKey) {
            EXPECT_TRUE(mapped.count(code)) << code;
        }
    }
    // The reverse direction: a scancode that yields a code outside the table fails here, so a new
    // mapping needs its code added to NamedKeys as well.
    std::set<int> named(std::begin(NamedKeys), std::end(NamedKeys));
    for (int code : mapped)
        EXPECT_TRUE(named.count(code)) << "unnamed code " << code;
}

TEST(InputDeviceTest, ScriptedKeysAndJoystickSteps)
{
    platform::HeadlessSystem system;
    platform::HeadlessInputDevice device;
    device.AddJoystick("Game Pad Pro");
    ASSERT_TRUE(device.OpenJoystick(0));

    std::vector<platform::ScriptStep> steps;
    std::string error;
    // Each step starts with the time it falls due. The script counts joysticks from 1 and the
    // device from 0, so joystick 1 here is index 0 below, while button 3 and hat 0 keep their
    // numbers.
    ASSERT_TRUE(platform::ParseScript("0 keydown LEFT\n"
                                      "0 keydown A\n"
                                      "0 joyaxis 1 500 -1000\n"
                                      "0 joybutton 1 3 down\n"
                                      "0 joypov 1 0 9000\n"
                                      "10 keyup LEFT\n"
                                      "10 joystick 1 unplug\n",
                                      0, steps, error))
        << error;
    platform::ScriptRunner runner;
    runner.SetSteps(steps);
    // Runs the five steps due at 0 and leaves the two at 10 waiting. Only the system is passed,
    // yet the device sees the input.
    runner.RunDue(system, 0);

    uint8_t keys[platform::kKeyCount];
    ASSERT_TRUE(device.GetKeyboardState(keys));
    EXPECT_EQ(keys[203], platform::kKeyDown);
    EXPECT_EQ(keys[30], platform::kKeyDown);
    platform::JoystickState state;
    ASSERT_EQ(device.PollJoystick(0), platform::JoystickResult::kOk);
    ASSERT_TRUE(device.GetJoystickState(0, &state));
    EXPECT_EQ(state.x, 500);
    EXPECT_EQ(state.y, -1000);
    EXPECT_NE(state.buttons[3], 0);
    EXPECT_EQ(state.pov[0], 9000);
    EXPECT_EQ(state.pov[1], platform::kJoystickPovCentred);

    runner.RunDue(system, 10);
    ASSERT_TRUE(device.GetKeyboardState(keys));
    EXPECT_EQ(keys[203], 0);
    EXPECT_EQ(device.PollJoystick(0), platform::JoystickResult::kFailed);
    EXPECT_FALSE(device.GetJoystickState(0, &state));
    // The state still held 500 from the read above, so zero shows that the failed call cleared it.
    EXPECT_EQ(state.x, 0);
}

TEST(InputDeviceTest, AKeyPressedAndLetGoBetweenTwoReadsReadsDownOnce)
{
    platform::HeadlessInputDevice device;
    uint8_t keys[platform::kKeyCount];
    device.SetKey(57, true);
    device.SetKey(57, false);
    ASSERT_TRUE(device.GetKeyboardState(keys));
    EXPECT_EQ(keys[57], platform::kKeyDown);
    // The first read used up the remembered press, so the second shows the key as it now is,
    // released.
    ASSERT_TRUE(device.GetKeyboardState(keys));
    EXPECT_EQ(keys[57], 0);
}

TEST(InputDeviceTest, BackgroundReadsNothing)
{
    platform::HeadlessInputDevice device;
    device.AddJoystick("Pad");
    device.SetKey(57, true);
    device.Script().joysticks[0].state.x = 300;
    device.Script().foreground = false;
    uint8_t keys[platform::kKeyCount];
    // A leftover value, so that the zero below proves the refused read wiped the array and did not
    // just leave it alone.
    keys[57] = 1;
    EXPECT_FALSE(device.GetKeyboardState(keys));
    EXPECT_EQ(keys[57], 0);
    platform::JoystickState state;
    EXPECT_FALSE(device.GetJoystickState(0, &state));
    EXPECT_EQ(state.x, 0);
}

TEST(InputDeviceTest, VirtualKeysMapToKeyCodes)
{
    // Pairs of a Windows virtual key and the expected code: 37, the left arrow, gives 203, the
    // code that the LEFT step sets above. The last pair has no key and gives 0.
    struct {
        int virtualKey, code;
    } cases[] = {{13, 28}, {32, 57}, {37, 203}, {38, 200}, {39, 205}, {40, 208}, {27, 1}, {'Q', 16}, {'0', 11},
                 {112, 59}, {123, 88}, {7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::KeyCodeFromVirtualKey(c.virtualKey), c.code) << c.virtualKey;
}

}  // namespace

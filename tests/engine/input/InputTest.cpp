/*
 * Drives the keyboard, joysticks and mouse with scripted input and checks what Controller reports.
 * A test changes the script, calls InputSystem::Update to take it over, and then asks a controller
 * for a direction or a button. The mouse goes another way: its buttons come from App and its
 * position from the system cursor, so no input update is needed. Key bindings are read from
 * in-memory settings when the input system is built and written back when it is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/app/App.h"
#include "engine/core/RegistryKey.h"
#include "engine/input/Controller.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/TestPlatform.h"

namespace {

// The fixture gives RegistryKey the path without the leading SOFTWARE part, while direct access to
// the settings needs it in full.
const char* const KeyPath = "SOFTWARE\\Quorvane\\InputTest";

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test platform must be in place before the App is built. The App's own key is then
        // swapped for one over the in-memory settings, so bindings come from the test and not from
        // the machine.
        testPlatform.Install();
        app = std::make_unique<App>();
        delete app->registryKey;
        app->registryKey = new RegistryKey(&settings);
        app->registryKey->SetPath("Quorvane\\InputTest");
    }

    // An input system over a scripted device; the device stays reachable through `script`.
    std::unique_ptr<InputSystem> MakeInput(int joysticks = 0)
    {
        // The raw pointer has to be taken before the move hands the device to the input system. It
        // is valid while the returned object lives, and joysticks must be added first because the
        // constructor fills the slots.
        auto device = std::make_unique<platform::HeadlessInputDevice>();
        script = device.get();
        for (int i = 0; i < joysticks; ++i)
            device->AddJoystick("Pad " + std::to_string(i + 1));
        return std::make_unique<InputSystem>(app.get(), std::move(device));
    }

    // A controller of the given type reading input's keyboard or its first joystick.
    static Controller ControllerOf(InputSystem* input, int type)
    {
        // The controller borrows its device pointers from input and must not outlive it. Any
        // joystick type reads slot 0, whatever its number, and without a device the pointer stays
        // null.
        Controller controller;
        controller.inputSystem = input;
        controller.type = type;
        if (type == Controller::KeyboardType)
            controller.keyboard = input->keyboard;
        else if (type >= Controller::FirstJoystick && type <= Controller::LastJoystick)
            controller.joystick = input->joysticks[0];
        return controller;
    }

    void PutBinding(const char* name, platform::ValueType type, const void* data, uint32_t size)
    {
        settings.Put(platform::SettingsScope::User, KeyPath, name, type, data, size);
    }

    // Members are destroyed in reverse order, so the App goes before the settings and the platform
    // it was built on.
    tw_test::TestPlatform testPlatform;
    platform::MemorySettings settings;
    std::unique_ptr<App> app;
    platform::HeadlessInputDevice* script = nullptr;
};

TEST_F(InputTest, KeyboardDirectionLetsRightAndDownWinTies)
{
    auto input = MakeInput();
    Controller controller = ControllerOf(input.get(), Controller::KeyboardType);

    // The keys are scan codes, with 0 filling unused places. Two opposite keys do not cancel out:
    // right and down win. Left with up gives a full -1 on both axes, since keyboard diagonals are
    // not shortened to unit length.
    struct Case {
        int keys[4];
        float x, y;
    } cases[] = {
        {{203, 205, 0, 0}, 1.0f, 0.0f},    // left and right
        {{200, 208, 0, 0}, 0.0f, 1.0f},    // up and down
        {{203, 200, 0, 0}, -1.0f, -1.0f},  // left and up
        {{0, 0, 0, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        std::memset(script->Script().keys, 0, sizeof script->Script().keys);
        for (int key : c.keys) {
            if (key)
                script->SetKey(key, true);
        }
        input->Update();
        // The outputs start at 9 so that a call which leaves them unwritten fails the zero cases.
        float x = 9, y = 9;
        controller.GetDirection(&x, &y);
        EXPECT_EQ(x, c.x) << c.keys[0] << "+" << c.keys[1];
        EXPECT_EQ(y, c.y) << c.keys[0] << "+" << c.keys[1];
    }

    // Sensitivity multiplies the result: the full step of 1 to the right becomes 2.5.
    controller.sensitivity = 2.5f;
    script->SetKey(205, true);
    input->Update();
    float x = 0, y = 0;
    controller.GetDirection(&x, &y);
    EXPECT_EQ(x, 2.5f);
}

TEST_F(InputTest, JoystickDirectionHasDeadZoneAndUnitLength)
{
    auto input = MakeInput(1);
    ASSERT_NE(input->joysticks[0], nullptr);
    Controller controller = ControllerOf(input.get(), Controller::FirstJoystick);

    // The dead zone ends at exactly 100. Beyond it the deflection no longer matters: 100 gives the
    // same full 1 as 1000 would, since the vector is brought to unit length.
    struct Case {
        int axisX, axisY;
        float x, y;
    } cases[] = {
        {99, -99, 0.0f, 0.0f},
        {100, 0, 1.0f, 0.0f},
        {0, -100, 0.0f, -1.0f},
        {-1000, 0, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        script->Script().joysticks[0].state.x = c.axisX;
        script->Script().joysticks[0].state.y = c.axisY;
        input->Update();
        float x = 9, y = 9;
        controller.GetDirection(&x, &y);
        EXPECT_EQ(x, c.x) << c.axisX << "," << c.axisY;
        EXPECT_EQ(y, c.y) << c.axisX << "," << c.axisY;
    }

    // A full diagonal is divided by its length: 1000 / 1414.2 gives about 0.7071 on each axis.
    script->Script().joysticks[0].state.x = 1000;
    script->Script().joysticks[0].state.y = 1000;
    input->Update();
    float x = 0, y = 0;
    controller.GetDirection(&x, &y);
    EXPECT_NEAR(std::sqrt(x * x + y * y), 1.0f, 1e-6f);
    EXPECT_NEAR(x, 0.70710678f, 1e-6f);

    // A controller whose joystick is missing must still write both outputs, replacing the 0.7071
    // left from the call above.
    controller.joystick = nullptr;  // not connected
    controller.GetDirection(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(InputTest, JoystickButtons)
{
    auto input = MakeInput(1);
    Controller controller = ControllerOf(input.get(), 5);
    // This refers to the script itself, so a change made here reaches the controller at the next
    // Update.
    platform::JoystickState& state = script->Script().joysticks[0].state;

    state.buttons[4] = 0x80;
    state.buttons[127] = 0x80;
    input->Update();
    EXPECT_FALSE(controller.IsButtonDown(-1));  // only buttons 0 to 3 count as "any"
    EXPECT_TRUE(controller.IsButtonDown(4));
    EXPECT_TRUE(controller.IsButtonDown(127));
    // The valid buttons run from 0 to 127. An index past them, or a negative one other than -1,
    // reads as up instead of reaching outside the array.
    EXPECT_FALSE(controller.IsButtonDown(128));
    EXPECT_FALSE(controller.IsButtonDown(-2));

    state.buttons[3] = 0x80;
    input->Update();
    EXPECT_TRUE(controller.IsButtonDown(-1));
}

TEST_F(InputTest, UnpluggedJoystickKeepsItsSlotAndReadsZero)
{
    auto input = MakeInput(2);
    Joystick* second = input->joysticks[1];
    script->Script().joysticks[1].state.x = 700;
    script->Script().joysticks[1].state.buttons[0] = 0x80;
    input->Update();
    EXPECT_EQ(second->x, 700);

    // The slots do not close up when a pad disappears: the same object stays in slot 1, so
    // controllers holding it remain valid and read zeros instead of the last values.
    script->Script().joysticks[1].plugged = false;
    input->Update();
    EXPECT_EQ(input->joysticks[1], second);
    EXPECT_EQ(second->x, 0);
    EXPECT_EQ(second->buttons[0], 0);
}

TEST_F(InputTest, LostJoystickIsAcquiredAgainWithoutHanging)
{
    auto input = MakeInput(1);
    script->Script().joysticks[0].state.y = 500;
    // Three polls in a row report lost input, and a single Update gets past them and reads the 500
    // in the same turn.
    script->Script().joysticks[0].inputLostPolls = 3;
    input->Update();
    EXPECT_EQ(input->joysticks[0]->y, 500);

    script->Script().joysticks[0].inputLostPolls = 1000000;  // never comes back
    input->Update();
    // Polls left over show that Update gave up after a limited number of tries instead of using up
    // the million.
    EXPECT_GT(script->Script().joysticks[0].inputLostPolls, 0);
}

TEST_F(InputTest, JoysticksFillFourSlotsAndFailuresAreDropped)
{
    auto device = std::make_unique<platform::HeadlessInputDevice>();
    device->AddJoystick("Alpha Beta Gamma Delta");
    device->AddJoystick("Broken");
    device->Script().joysticks[1].failOpen = true;
    device->AddJoystick("Solo");
    device->AddJoystick("Two Words");
    device->AddJoystick("Four");
    device->AddJoystick("Five");
    InputSystem input(app.get(), std::move(device));

    // Six pads are added and one fails to open, so five are listed, but just four have a slot. The
    // failed pad leaves no hole: Solo moves up to slot 1, and Five is listed without a slot.
    EXPECT_EQ(input.joystickList.Count(), 5);
    ASSERT_NE(input.joysticks[3], nullptr);
    // A name is cut after its second word.
    EXPECT_STREQ(input.joysticks[0]->name, "Alpha Beta");
    EXPECT_STREQ(input.joysticks[1]->name, "Solo");
    EXPECT_STREQ(input.joysticks[2]->name, "Two Words");
    EXPECT_STREQ(input.joysticks[3]->name, "Four");
}

TEST_F(InputTest, KeyboardButtonKinds)
{
    auto input = MakeInput();
    Controller controller = ControllerOf(input.get(), Controller::KeyboardType);

    input->Update();
    EXPECT_FALSE(controller.IsButtonDown(-1));
    script->SetKey(30, true);  // A
    input->Update();
    EXPECT_TRUE(controller.IsButtonDown(-1));
    EXPECT_TRUE(controller.IsButtonDown(30));
    // Numbers 0 and 1 ask for action keys, while 30 is taken as a key code; -1 means any key. With
    // A held, the first two must therefore stay false.
    EXPECT_FALSE(controller.IsButtonDown(0));
    EXPECT_FALSE(controller.IsButtonDown(1));
    // Values outside the key table and unknown negative ones read as up.
    EXPECT_FALSE(controller.IsButtonDown(256));
    EXPECT_FALSE(controller.IsButtonDown(-7));

    script->SetKey(57, true);  // space: kind 0 and the second action key
    input->Update();
    EXPECT_TRUE(controller.IsButtonDown(0));
    EXPECT_TRUE(controller.IsButtonDown(1));
}

TEST_F(InputTest, KeysReadUpWhileInTheBackground)
{
    auto input = MakeInput();
    script->SetKey(28, true);
    input->Update();
    EXPECT_TRUE(input->keyboard->IsActionDown());
    // The script still holds key 28 down; losing the foreground alone makes it read as up, so a
    // key cannot stay stuck while another window is in use.
    script->Script().foreground = false;
    input->Update();
    EXPECT_FALSE(input->keyboard->IsActionDown());
}

// The update turns that catch up after a slow frame stand for times before the keyboard was
// read: a release counts at once, a press waits for the turn that has caught up, or at most
// LongestWaitMs; a press too short for any read of its own is still read once.
TEST_F(InputTest, CatchUpTurnsTakeReleasesAtOnceAndPressesWhenCaughtUp)
{
    auto input = MakeInput();
    Keyboard& keyboard = *input->keyboard;
    constexpr int A = 30, B = 48;
    script->SetKey(A, true);
    input->Update();
    ASSERT_TRUE(keyboard.IsKeyDown(A));

    // One key is let go and another pressed before the same read, to show both rules at once: A is
    // up in the first catch-up turn, while B waits through both and appears in the plain Update.
    script->SetKey(A, false);
    script->SetKey(B, true);
    input->Update(true);
    EXPECT_FALSE(keyboard.IsKeyDown(A)) << "let go before the read";
    EXPECT_FALSE(keyboard.IsKeyDown(B)) << "the turn is due before the press was read";
    input->Update(true);
    EXPECT_FALSE(keyboard.IsKeyDown(B));
    input->Update();
    EXPECT_TRUE(keyboard.IsKeyDown(B)) << "the turn that caught up";
    script->SetKey(B, false);

    // The key is already up again when the keyboard is read, so its state alone would miss the
    // tap. It must be kept through the catch-up turns and shown for exactly one turn.
    script->SetKey(A, true);
    script->SetKey(A, false);
    input->Update(true);
    input->Update(true);
    EXPECT_FALSE(keyboard.IsKeyDown(A));
    input->Update();
    EXPECT_TRUE(keyboard.IsKeyDown(A)) << "a tap between two reads counts once";
    input->Update();
    EXPECT_FALSE(keyboard.IsKeyDown(A));

    script->SetKey(B, true);
    auto& clock = static_cast<platform::HeadlessSystem&>(platform::CurrentSystem()).GetClock();
    // The waiting time is counted from this read. One millisecond short of the limit the press
    // still waits; the next one lets it through even though the turn is again a catch-up turn.
    input->Update(true);
    clock.Advance(Keyboard::LongestWaitMs - 1);
    input->Update(true);
    EXPECT_FALSE(keyboard.IsKeyDown(B));
    clock.Advance(1);
    input->Update(true);
    EXPECT_TRUE(keyboard.IsKeyDown(B)) << "a loop that cannot catch up keeps a press waiting only so long";
    input->Update(true);
    EXPECT_TRUE(keyboard.IsKeyDown(B)) << "and holds it from then on";
}

TEST_F(InputTest, MouseButtonsComeFromTheApp)
{
    auto input = MakeInput();
    Controller controller = ControllerOf(input.get(), Controller::MouseType);
    EXPECT_FALSE(controller.IsButtonDown(-1));
    // The button is set directly in the App, and the controller sees it without an Update of the
    // input system.
    app->buttonHeld[2] = true;
    EXPECT_TRUE(controller.IsButtonDown(-1));
    EXPECT_TRUE(controller.IsButtonDown(2));
    EXPECT_FALSE(controller.IsButtonDown(0));
    // Index 3 lies past the mouse buttons and reads as up.
    EXPECT_FALSE(controller.IsButtonDown(3));
    app->buttonHeld[2] = false;

    // A click whose press and release both came before the turn is down for that turn.
    app->MouseDown(10, 10, 0);
    app->MouseUp(10, 10, 0);
    EXPECT_TRUE(controller.IsButtonDown(0));
    EXPECT_TRUE(controller.IsButtonDown(-1));
    // The App's update ends the turn, and with it the click that was kept although the button is
    // already released.
    app->Update();
    EXPECT_FALSE(controller.IsButtonDown(-1)) << "the turn after it";
}

TEST_F(InputTest, MouseDirectionIsTheCursorOffsetAndRecentres)
{
    auto input = MakeInput();
    Controller controller = ControllerOf(input.get(), Controller::MouseType);
    // The odd width shows the rounding: 801 / 2 gives 400, so a cursor at 410 is 10 to the right,
    // and 290 is 10 above the middle of 300.
    app->windowWidth = 801;
    app->windowHeight = 600;
    platform::CurrentSystem().SetCursorPos(410, 290);
    float x = 0, y = 0;
    controller.GetDirection(&x, &y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, -10.0f);
    // The first call moved the cursor back to the middle, so a second one without mouse movement
    // reads zero. Reading the direction twice in a turn would lose the movement for the second
    // reader.
    controller.GetDirection(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(InputTest, NoDeviceMeansNoKeyboardAndNoJoysticks)
{
    InputSystem input(app.get(), nullptr);
    EXPECT_EQ(input.keyboard, nullptr);
    EXPECT_EQ(input.joysticks[0], nullptr);
    // Updating without a device must do nothing rather than fail, and a controller with a null
    // keyboard reports no movement and no buttons.
    input.Update();
    Controller controller = ControllerOf(&input, Controller::KeyboardType);
    float x = 1, y = 1;
    controller.GetDirection(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(controller.IsButtonDown(-1));
}

TEST_F(InputTest, BindingsComeFromAndGoBackToTheSettings)
{
    // The bindings must be stored before MakeInput, since the keyboard reads them while it is
    // built. KeyDown is left out on purpose and keeps its default of 208.
    int32_t up = 17;  // W
    PutBinding("KeyUp", platform::ValueType::WholeNumber, &up, 4);
    const char garbage[] = "not a number";
    PutBinding("KeyLeft", platform::ValueType::Text, garbage, sizeof garbage);
    int32_t huge = 5000;
    PutBinding("KeyRight", platform::ValueType::WholeNumber, &huge, 4);
    {
        auto input = MakeInput();
        Keyboard* keyboard = input->keyboard;
        EXPECT_EQ(keyboard->KeyUp, 17);
        EXPECT_EQ(keyboard->KeyDown, 208);
        EXPECT_EQ(keyboard->KeyLeft, 0);  // exists but unreadable
        EXPECT_STREQ(keyboard->KeyName(keyboard->KeyLeft), "???");
        EXPECT_EQ(keyboard->KeyRight, 205) << "a code no key has keeps the default";
        EXPECT_STREQ(keyboard->KeyName(-1), "???");

        Controller controller = ControllerOf(input.get(), Controller::KeyboardType);
        // Every key but W is held. W is bound to up, so down is free to give y = 1, and the
        // unreadable binding 0 for left never matches a held key.
        for (int code = 1; code < 256; ++code)
            script->SetKey(code, code != 17);
        input->Update();
        float x = 0, y = 0;
        controller.GetDirection(&x, &y);
        EXPECT_EQ(x, 1.0f);  // KeyLeft 0 is up, KeyRight the right arrow
        EXPECT_EQ(y, 1.0f);
        keyboard->KeyAction2 = 44;
    }
    // KeyAction2 had no stored value before, so finding one here shows that the changed binding
    // was written out, as a whole number like those read in.
    const platform::MemorySettings::Value* written =
        settings.Find(platform::SettingsScope::User, KeyPath, "KeyAction2");
    ASSERT_NE(written, nullptr);
    int32_t value = 0;
    std::memcpy(&value, written->bytes.data(), 4);
    EXPECT_EQ(written->type, platform::ValueType::WholeNumber);
    EXPECT_EQ(value, 44);
}

TEST_F(InputTest, KeyNames)
{
    auto input = MakeInput();
    // Two codes may share a name, as 162 and 197 do. Codes without a name give the same
    // placeholder as an invalid code, so the result can be shown as it is.
    struct {
        int code;
        const char* name;
    } cases[] = {{1, "ESC"}, {41, "`"}, {43, "\\"}, {156, "ENTER (KEYPAD)"}, {162, "PAUSE"}, {197, "PAUSE"},
                 {237, "MEDIA SELECT"}, {0, "???"}, {84, "???"}, {255, "???"}};
    for (const auto& c : cases)
        EXPECT_STREQ(input->keyboard->KeyName(c.code), c.name) << c.code;
}

}  // namespace

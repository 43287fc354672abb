/*
 * Drives an App through a headless platform whose clock moves only in virtual time, and checks its
 * loop, window, mouse, cursor, activation and settings. The fixture installs the platform first
 * and then builds a LoopApp on it. Loop tests call BeginRun and then step RunPass until a virtual
 * end time, while input tests push a Message straight into WindowProc. Effects are read back from
 * the app's fields, from the headless system, or from the events a Recorder gadget logs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/RegistryKey.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/gadget/SliderThumb.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/engine/app/LoopApp.h"
#include "tests/support/TestPlatform.h"

using platform::Message;
using platform::MessageKind;

namespace {

// Kept apart from the gadget that fills it, so a test can still read the events after the gadget
// has been removed.
struct Record {
    std::vector<std::string> events;
};

// Logs each callback as a name and three numbers, for example "down 100,100,0". Coordinates arrive
// relative to the gadget's own corner, and callbacks without a use for a number log 0 there, so
// that whole event lists can be compared as text.
class Recorder : public Gadget {
public:
    Recorder(App* app, Record* record, float px, float py, float w, float h) : Gadget(app), record(record)
    {
        x = px;
        y = py;
        width = w;
        height = h;
    }
    void MouseDown(int mx, int my, int button) override { Log("down", mx, my, button); }
    void MouseUp(int mx, int my, int button) override { Log("up", mx, my, button); }
    void MouseDrag(int mx, int my, int button) override { Log("drag", mx, my, button); }
    void KeyDown(int key) override { Log("key", key, 0, 0); }
    void OnActivate(bool active) override { Log(active ? "active" : "inactive", 0, 0, 0); }

    void Log(const char* what, int a, int b, int c)
    {
        record->events.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b) + "," +
                                 std::to_string(c));
    }
    Record* record;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The platform has to be in place before the app is built; the two pointers are borrowed
        // from testPlatform, which outlives the app.
        testPlatform.Install();
        system = testPlatform.headless;
        settings = testPlatform.settings;
        app = std::make_unique<LoopApp>();
    }
    void TearDown() override { app.reset(); }

    // Runs loop passes for ms virtual milliseconds (each pass yields one).
    void RunFor(uint32_t ms)
    {
        // The end time may wrap past 0, so the loop tests the signed difference between now and
        // end instead of comparing the two counts directly.
        const uint32_t end = system->GetTickCount() + ms;
        while (static_cast<int32_t>(system->GetTickCount() - end) < 0)
            ASSERT_TRUE(app->RunPass());
    }

    // One set of arguments serves every kind of message: the first is the key code, the x position
    // and the active flag all at once, so Send(Activate, 0) means "deactivated" and Send(KeyDown,
    // 65) carries the key 65.
    void Send(MessageKind kind, int a = 0, int b = 0, int c = 0)
    {
        Message m;
        m.kind = kind;
        m.key = a;
        m.x = a;
        m.y = b;
        m.button = c;
        m.active = a != 0;
        app->WindowProc(m);
    }

    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
    platform::MemorySettings* settings = nullptr;
    std::unique_ptr<LoopApp> app;
};

}  // namespace

TEST_F(AppTest, EightyEightUpdatesASecondRunEveryElevenMilliseconds)
{
    app->updateRate = 88;
    app->BeginRun();
    RunFor(1000);
    // 1000 / 88 is 11.36, cut to whole milliseconds. Steps of 11 ms then give 1000 / 11, about 91
    // updates a second rather than 88.
    EXPECT_EQ(app->updateInterval, 11);
    EXPECT_NEAR(app->updates, 91, 1);
    EXPECT_EQ(app->updateCount, static_cast<uint32_t>(app->updates));
    // Draws come when more than 13 - 5 ms have passed since the previous draw turn.
    EXPECT_NEAR(app->draws, 1000 / 9, 2);
}

// Between due times the loop waits instead of spinning, and a message that comes due while it
// waits is taken at its time.
TEST_F(AppTest, TheLoopWaitsForTheNextDueTimeOrMessageInsteadOfSpinning)
{
    std::vector<uint32_t> stepTimes;
    // The step notes the virtual time at which it runs. It holds stepTimes by reference, so it may
    // run only while this test's locals exist.
    platform::RegisterScriptStep("mark", [&](platform::System& s, const platform::ScriptStep&, std::string&) {
        stepTimes.push_back(s.GetTickCount());
        return true;
    });
    std::vector<platform::ScriptStep> steps;
    std::string error;
    const uint32_t start = system->GetTickCount();
    // A plain number counts from start and a "+" number from the step before it, so the second
    // mark is due at 503 + 250 = 753.
    ASSERT_TRUE(platform::ParseScript("503 mark\n+250 mark\n", start, steps, error)) << error;
    system->Script().SetSteps(std::move(steps));
    app->updateRate = 88;
    app->BeginRun();
    int passes = 0;
    const uint32_t end = start + 1000;
    while (static_cast<int32_t>(system->GetTickCount() - end) < 0) {
        ASSERT_TRUE(app->RunPass());
        ++passes;
    }
    EXPECT_NEAR(app->updates, 91, 1);
    EXPECT_NEAR(app->draws, 1000 / 9, 2);
    // About 91 updates and 111 draws allow some 404 passes. A loop that woke every millisecond
    // would need about 1000 and fail here.
    EXPECT_LE(passes, 2 * (app->updates + app->draws));
    // Neither time is a multiple of the 11 ms update step, so exact equality shows that a wait
    // ends for a message as well as for a turn.
    EXPECT_EQ(stepTimes, (std::vector<uint32_t>{start + 503, start + 753}));
}

TEST_F(AppTest, AfterAStallAboutOneSecondOfUpdatesCatchesUpNineAtATime)
{
    app->updateRate = 88;
    app->BeginRun();
    RunFor(500);
    // The clock jumps without a single pass being run, which is how the loop sees a stall.
    system->GetClock().Advance(5000);
    const int before = app->updates;
    // run counts passes in a row that made an update; a pass without one must have been a draw
    // turn, and it starts the count again.
    int run = 0, longestRun = 0, catchUp = 0;
    const uint32_t end = system->GetTickCount() + 2000;
    while (static_cast<int32_t>(system->GetTickCount() - end) < 0) {
        const int count = app->updates;
        app->RunPass();
        if (app->updates > count) {
            longestRun = std::max(longestRun, ++run);
        } else {
            EXPECT_STREQ(app->currentOperation, "Draw");
            run = 0;
        }
    }
    // Two seconds of normal running account for 2000 / 11 = 181 updates. What is left over is the
    // catch-up: about 91, one second's worth, although the stall lasted five.
    catchUp = app->updates - before - 2000 / 11;
    EXPECT_NEAR(catchUp, 91, 2);
    // Even with updates overdue, a draw turn comes after nine of them, so the picture doesn't
    // freeze during the catch-up.
    EXPECT_EQ(longestRun, 9);
}

// Only the pair fullscreen and inactive stops the drawing; a window that is merely inactive is
// still drawn.
TEST_F(AppTest, InactiveFullscreenDrawsNothingWhileUpdatesGoOn)
{
    const struct {
        bool fullscreen;
        bool active;
        bool draws;
    } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
    for (const auto& c : cases) {
        // Each case starts with an app of its own, so the draw and update counters begin at 0.
        app = std::make_unique<LoopApp>();
        app->fullscreen = c.fullscreen;
        app->active = c.active;
        app->BeginRun();
        RunFor(300);
        EXPECT_EQ(app->draws > 0, c.draws) << c.fullscreen << c.active;
        // 300 ms at 11 ms a step is about 27 updates, with or without drawing.
        EXPECT_GT(app->updates, 25);
        EXPECT_GE(app->lastDraw, system->GetTickCount() - 10);  // the draw turns still count
    }
}

TEST_F(AppTest, ClosingEndsTheLoopAndLaterMessagesAreNotDispatched)
{
    Record record;
    Recorder* gadget = new Recorder(app.get(), &record, 0, 0, 10, 10);
    app->gadgetManager->Add(gadget);
    // Key messages go to the gadget with the focus, so the recorder must take it before the loop
    // starts.
    gadget->SetFocus(true);
    Message close, key;
    close.kind = MessageKind::Close;
    key.kind = MessageKind::KeyDown;
    key.key = 'A';
    // The same key is posted on both sides of the close. Only the first may reach the gadget, so
    // exactly one "key 65,0,0" is expected.
    system->PostMessage(key);
    system->PostMessage(close);
    system->PostMessage(key);
    app->Run();
    EXPECT_TRUE(app->quit);
    EXPECT_EQ(record.events, std::vector<std::string>{"key 65,0,0"});
}

TEST_F(AppTest, HeldAltEnterTogglesOnceUntilReleased)
{
    app->CreateMainWindow();
    EXPECT_FALSE(system->Window().fullscreen);
    EXPECT_EQ(system->Window().x, 64);
    // Holding the keys down repeats the key-down message with no key-up in between.
    for (int repeat = 0; repeat < 3; ++repeat)
        Send(MessageKind::SysKeyDown, platform::vk::Return);
    EXPECT_TRUE(app->fullscreen);
    EXPECT_TRUE(system->Window().fullscreen);
    EXPECT_EQ(system->Window().x, 0);
    Send(MessageKind::SysKeyDown, 'X');
    // The release of Return makes the next press a new one, and that press switches back to a
    // window.
    Send(MessageKind::SysKeyUp, platform::vk::Return);
    Send(MessageKind::SysKeyDown, platform::vk::Return);
    EXPECT_FALSE(app->fullscreen);
    EXPECT_FALSE(system->Window().fullscreen);
    EXPECT_EQ(system->Window().x, 63);
}

TEST_F(AppTest, ClicksAndDragsReachTheLogicalScreen)
{
    // The window is larger than the logical screen, so positions shrink by 800 / 1024 and 600 /
    // 768: 512,384 becomes 400,300. The recorder's corner is at 300,200, which leaves 100,100 in
    // its events.
    app->windowWidth = 1024;
    app->windowHeight = 768;
    app->SetLogicalResolution(800, 600);
    Record record;
    app->gadgetManager->Add(new Recorder(app.get(), &record, 300, 200, 200, 200));
    Send(MessageKind::MouseDown, 512, 384, 0);
    // The mouse stays captured from press to release, so a drag that leaves the window is still
    // reported.
    EXPECT_TRUE(system->IsMouseCaptured());
    Send(MessageKind::MouseMove, 512, 384);  // a button is held: a drag
    Send(MessageKind::MouseUp, 512, 384, 0);
    EXPECT_FALSE(system->IsMouseCaptured());
    EXPECT_EQ(record.events, (std::vector<std::string>{"down 100,100,0", "drag 100,100,0", "up 100,100,0"}));
    EXPECT_EQ(app->mouseX, 400);
    EXPECT_EQ(app->mouseY, 300);
}

TEST_F(AppTest, DraggingASliderLeftOfTheWindowHoldsItAtZero)
{
    // Window positions are signed: a captured pointer left of the window is negative.
    app->windowWidth = 800;
    app->windowHeight = 600;
    app->SetLogicalResolution(800, 600);
    SliderThumb slider(app.get(), 0, 0, 200, 20, 20, 0.5f);
    Gadget* owner = new Gadget(app.get());
    owner->width = 800;
    owner->height = 600;
    owner->regions.Add(&slider);
    app->gadgetManager->Add(owner);
    Send(MessageKind::MouseMove, 100, 10);
    Send(MessageKind::MouseDown, 100, 10, 0);
    // The press must have landed on the slider's drag region; otherwise the move below would prove
    // nothing about dragging.
    ASSERT_EQ(app->mouseInterceptor, &slider.drag);
    // A position read as unsigned would turn -30 into a huge number and throw the slider to its
    // far end instead of holding it at 0.
    Send(MessageKind::MouseMove, -30, 10);
    EXPECT_EQ(slider.value, 0.0f);
    Send(MessageKind::MouseUp, -30, 10, 0);
    EXPECT_EQ(app->mouseInterceptor, nullptr);
}

// Removing a pressed gadget has to undo the whole press: the pressed pointer, the mouse capture
// and the held button. Otherwise the later release would be sent to a gadget that is gone.
TEST_F(AppTest, GadgetRemovedWhilePressedGetsNoMouseUp)
{
    Record record;
    Recorder* gadget = new Recorder(app.get(), &record, 0, 0, 100, 100);
    app->gadgetManager->Add(gadget);
    Send(MessageKind::MouseDown, 10, 10, 0);
    ASSERT_EQ(app->pressedGadget, gadget);
    // The checks follow both Kill and the manager's Update; the gadget pointer is not used again
    // after them.
    gadget->Kill();
    app->gadgetManager->Update();
    EXPECT_EQ(app->pressedGadget, nullptr);
    EXPECT_FALSE(system->IsMouseCaptured());
    EXPECT_FALSE(app->buttonHeld[0]);
    Record later;
    // A second gadget in the same place shows that the stray release isn't handed to whatever now
    // lies under the pointer.
    app->gadgetManager->Add(new Recorder(app.get(), &later, 0, 0, 100, 100));
    Send(MessageKind::MouseUp, 10, 10, 0);
    EXPECT_EQ(record.events, std::vector<std::string>{"down 10,10,0"});
    EXPECT_TRUE(later.events.empty());
    // The press was already taken back on removal, so the late release must not lower the count to
    // -1.
    EXPECT_EQ(app->buttonsHeld, 0);
}

TEST_F(AppTest, BusyCountForcesTheWaitCursor)
{
    app->SetBusy(true);
    // The requested hand cursor is overridden for as long as the busy count is above 0.
    app->SetCursor(app->handCursor);
    EXPECT_EQ(system->GetCursor(), platform::Cursor::Wait);
    Send(MessageKind::MouseMove, 5, 5);  // over no gadget
    EXPECT_EQ(app->currentCursor, platform::Cursor::Wait);
    app->SetBusy(false);
    // One call more than there were SetBusy(true) calls: the count stops at 0. At -1, the next
    // SetBusy(true) would only bring it back to 0 and show no wait cursor.
    app->SetBusy(false);
    EXPECT_EQ(app->busyCount, 0);
    app->SetCursor(app->handCursor);
    EXPECT_EQ(system->GetCursor(), platform::Cursor::Hand);
    Send(MessageKind::SetCursor);
    EXPECT_EQ(system->GetCursor(), platform::Cursor::Hand);
}

TEST_F(AppTest, ActivationCancelsTheMouseAndReachesEveryGadget)
{
    Record record;
    app->gadgetManager->Add(new Recorder(app.get(), &record, 0, 0, 100, 100));
    Send(MessageKind::MouseDown, 10, 10, 0);
    // Losing activation drops the press without sending a mouse-up: the recorder logs "down" and
    // then "inactive", with no "up" between them.
    Send(MessageKind::Activate, 0);
    EXPECT_FALSE(app->active);
    EXPECT_EQ(app->pressedGadget, nullptr);
    app->quit = true;
    Send(MessageKind::Activate, 1);  // ignored once quitting
    EXPECT_FALSE(app->active);
    EXPECT_EQ(record.events, (std::vector<std::string>{"down 10,10,0", "inactive 0,0,0"}));
}

TEST_F(AppTest, WindowSettingsRoundTripAndUnusableSizesKeepTheSizeBefore)
{
    // The key path is given without its "SOFTWARE\" prefix, but the stored values are found under
    // the full path.
    std::strcpy(app->registrySubKey, "Quorvane\\Test");
    app->registryKey->SetPath(app->registrySubKey);
    app->fullscreen = true;
    app->windowWidth = 1024;
    app->windowHeight = 768;
    app->SaveSettings();
    const auto* flag = settings->Find(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Test", "Fullscreen");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->bytes, std::vector<uint8_t>{1});

    // A second app reading the same path shows that the values come from the settings and not from
    // the first app's fields.
    auto fresh = std::make_unique<LoopApp>();
    fresh->registryKey->SetPath(app->registrySubKey);
    fresh->LoadSettings();
    EXPECT_TRUE(fresh->fullscreen);
    EXPECT_EQ(fresh->windowWidth, 1024);
    EXPECT_EQ(fresh->windowHeight, 768);

    // A stored byte of 2 does not count as true: the flag goes from on to off instead of staying
    // as it was.
    const uint8_t two = 2;
    settings->Put(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Test", "Fullscreen", platform::ValueType::Binary, &two, 1);
    fresh->LoadSettings();
    EXPECT_FALSE(fresh->fullscreen);

    // Unreadable (too long), zero and negative widths: nothing could be seen at such a size.
    const std::vector<uint8_t> widths[] = {std::vector<uint8_t>(8, 0), {0, 0, 0, 0}, {0x80, 0x01, 0x99, 0x99}};
    // Each bad width must leave the 1024 by 768 loaded earlier untouched, the height included.
    for (const std::vector<uint8_t>& width : widths) {
        settings->Put(platform::SettingsScope::User, "SOFTWARE\\Quorvane\\Test", "Screen Width", platform::ValueType::WholeNumber,
                      width.data(), uint32_t(width.size()));
        fresh->LoadSettings();
        EXPECT_EQ(fresh->windowWidth, 1024) << width.size() << " bytes from " << int(width[0]);
        EXPECT_EQ(fresh->windowHeight, 768);
    }
}

TEST_F(AppTest, CommandLineCopyAndLogicalScale)
{
    app->SetCommandLine("game -hires");
    EXPECT_STREQ(app->commandLine.get(), "game -hires");
    // Passing null drops the stored text and leaves a null pointer, not an empty string.
    app->SetCommandLine(nullptr);
    EXPECT_EQ(app->commandLine, nullptr);
    // With no usable window size there is nothing to scale by, so both factors fall back to 1 and
    // mouse positions pass through unchanged.
    app->windowWidth = -1;
    app->windowHeight = -1;
    app->SetLogicalResolution(800, 600);
    EXPECT_EQ(app->mouseScaleX, 1.0f);
    EXPECT_EQ(app->mouseScaleY, 1.0f);
}

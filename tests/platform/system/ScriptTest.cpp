/*
 * Takes input scripts from text to messages on a headless system whose clock the tests move by
 * hand. Parsing turns a line into a step with a due time; PeekMessage then carries out the steps
 * that have come due and hands over the messages they post. A test therefore loads the script,
 * advances the clock and drains the queue, in that order. Syntax errors come back from the parse,
 * while an unknown step or a bad argument shows up when the step runs, as an exit request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/Script.h"
#include "platform/system/headless/HeadlessSystem.h"

using platform::HeadlessSystem;
using platform::Message;
using platform::MessageKind;
using platform::ScriptStep;

namespace {

// Peeking is also what runs the due steps, so a drain after the clock has moved both runs them and
// collects their messages.
std::vector<Message> Drain(HeadlessSystem& system)
{
    std::vector<Message> messages;
    Message m;
    while (system.PeekMessage(m))
        messages.push_back(m);
    return messages;
}

// Script times count from the system's tick at the moment of loading. A failed ASSERT leaves this
// helper only, and the calling test goes on without steps.
void Load(HeadlessSystem& system, const std::string& text)
{
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(platform::ParseScript(text, system.GetTickCount(), steps, error)) << error;
    system.Script().SetSteps(std::move(steps));
}

}  // namespace

TEST(ScriptParse, TimesAreAbsoluteOrRelativeAndCommentsAreSkipped)
{
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(platform::ParseScript("# a session\n\n100 key RETURN\n+50 type hello world\r\n  30 close\n",
                                      1000, steps, error));
    ASSERT_EQ(steps.size(), 3u);
    // With the start at 1000, 100 gives 1100, +50 adds to the step before it for 1150, and the
    // plain 30 counts from the start again.
    EXPECT_EQ(steps[0].time, 1100u);
    EXPECT_EQ(steps[0].name, "key");
    EXPECT_EQ(steps[0].args, std::vector<std::string>{"RETURN"});
    EXPECT_EQ(steps[1].time, 1150u);
    EXPECT_EQ(steps[1].rest, "hello world");
    EXPECT_EQ(steps[2].time, 1030u);  // earlier than its predecessor: runs right after it
    EXPECT_EQ(steps[2].line, 5);
}

TEST(ScriptParse, SyntaxErrorsNameTheLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 key A\nabc key A\n", "line 2: bad time 'abc'"},
        {"-5 close\n", "line 1: bad time '-5'"},
        {"+ close\n", "line 1: bad time '+'"},
        {"100\n", "line 1: no step after the time"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(platform::ParseScript(c.text, 0, steps, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptRun, StepsWaitForTheirTimeAndPostTheirMessages)
{
    HeadlessSystem system;
    system.CreateMainWindow({"t", 64, 64, 640, 480, false});
    Load(system, "10 key A\n20 click 5 -7 right\n20 type ok\n30 wheel -120\n30 deactivate\n30 close\n");
    EXPECT_TRUE(Drain(system).empty());
    system.GetClock().Advance(10);
    auto m = Drain(system);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(m[0].key, 'A');

    system.GetClock().Advance(20);
    m = Drain(system);
    // At 30 ms the click has given a move, a press and a release, the typed text one message per
    // letter, and wheel, deactivate and close one each: 3 + 2 + 3 = 8. The release of A is not
    // among them, as it is due at 10 + 50 = 60.
    ASSERT_EQ(m.size(), 8u);
    EXPECT_EQ(m[0].kind, MessageKind::MouseMove);
    EXPECT_EQ(m[1].kind, MessageKind::MouseDown);
    EXPECT_EQ(m[1].button, 1);
    EXPECT_EQ(m[1].x, 5);
    EXPECT_EQ(m[1].y, -7);
    EXPECT_EQ(m[2].kind, MessageKind::MouseUp);
    EXPECT_EQ(m[3].key, 'o');
    EXPECT_EQ(m[4].key, 'k');
    EXPECT_EQ(m[5].delta, -120);
    EXPECT_EQ(m[6].kind, MessageKind::Activate);
    EXPECT_FALSE(m[6].active);
    EXPECT_EQ(m[7].kind, MessageKind::Close);
    int x = 0, y = 0;
    system.GetCursorPos(x, y);
    // The cursor is read in screen coordinates, so the window's 64, 64 is added to the client
    // position of the click.
    EXPECT_EQ(x, 64 + 5);
    EXPECT_EQ(y, 64 - 7);
    EXPECT_FALSE(system.Script().Finished());

    // The key's release, 50 ms after its press.
    system.GetClock().Advance(30);
    m = Drain(system);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, MessageKind::KeyUp);
    EXPECT_EQ(m[0].key, 'A');
    EXPECT_TRUE(system.Script().Finished());
}

// Pointer positions are given in the program's virtual screen and arrive in client pixels.
TEST(ScriptRun, PointerPositionsAreVirtualScreenUnits)
{
    HeadlessSystem system;
    system.CreateMainWindow({"t", 64, 64, 640, 480, false});
    system.SetVirtualScreen(800, 600);
    Load(system, "0 click 400 575\n");
    const auto m = Drain(system);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].kind, MessageKind::MouseDown);
    // The client is 640 x 480 for a virtual 800 x 600: 400 * 640 / 800 = 320 and 575 * 480 / 600 =
    // 460.
    EXPECT_EQ(m[1].x, 320);
    EXPECT_EQ(m[1].y, 460);
    int x = 0, y = 0;
    system.GetCursorPos(x, y);
    EXPECT_EQ(x, 64 + 320);
    EXPECT_EQ(y, 64 + 460);
}

TEST(ScriptRun, KeysPressedWhileAltIsHeldAreSystemKeys)
{
    HeadlessSystem system;
    Load(system, "0 keydown ALT\n0 keydown RETURN\n0 keyup RETURN\n0 keyup ALT\n0 key RETURN\n");
    auto m = Drain(system);
    // A key step's release comes 50 ms after its press, so that a keyboard poll sees the key down.
    EXPECT_FALSE(system.Script().Finished());
    system.GetClock().Advance(49);
    EXPECT_TRUE(Drain(system).empty());
    system.GetClock().Advance(1);
    for (const Message& release : Drain(system))
        m.push_back(release);
    EXPECT_TRUE(system.Script().Finished());
    // ALT's own press and release count as system keys too. The last RETURN comes after ALT is up,
    // so it is an ordinary key; its release is the one message that had to wait.
    const MessageKind expected[] = {MessageKind::SysKeyDown, MessageKind::SysKeyDown, MessageKind::SysKeyUp,
                                    MessageKind::SysKeyUp,   MessageKind::KeyDown,    MessageKind::KeyUp};
    ASSERT_EQ(m.size(), std::size(expected));
    for (size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(m[i].kind, expected[i]) << i;
}

TEST(ScriptRun, RegisteredStepsAndKeyListenersFollowTheScript)
{
    std::vector<std::string> seen;
    // Registered as Shot but written as shot in the script: the name is matched without regard to
    // case.
    platform::RegisterScriptStep("Shot", [&](platform::System&, const ScriptStep& step, std::string&) {
        seen.push_back(step.rest);
        return true;
    });
    std::vector<std::pair<int, bool>> keys;
    const int listener = platform::AddScriptKeyListener([&](int key, bool down) { keys.emplace_back(key, down); });
    HeadlessSystem system;
    Load(system, "5 shot frame one.png\n5 key ESCAPE\n");
    system.GetClock().Advance(5);
    Drain(system);
    system.GetClock().Advance(50);
    Drain(system);
    // The listener writes to the local keys, so it has to be gone before the test returns.
    platform::RemoveScriptKeyListener(listener);
    EXPECT_EQ(seen, std::vector<std::string>{"frame one.png"});
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{27, true}, {27, false}}));
}

TEST(ScriptRun, BadStepsEndTheSessionWithCodeTwo)
{
    for (const char* text : {"0 frobnicate\n", "0 key NOSUCHKEY\n", "0 move 1\n", "0 click 1 2 fourth\n"}) {
        HeadlessSystem system;
        // Makes the exit arrive as a thrown ExitRequest that the test can catch, so it has to be
        // set before the peek that runs the step.
        system.InterceptExit(true);
        Load(system, text);
        Message m;
        try {
            system.PeekMessage(m);
            ADD_FAILURE() << text;
        } catch (const platform::ExitRequest& request) {
            EXPECT_EQ(request.code, 2) << text;
        }
    }
}

TEST(ScriptRun, QuitEndsTheProcessWithCodeZero)
{
    HeadlessSystem system;
    system.InterceptExit(true);
    Load(system, "0 quit\n");
    Message m;
    try {
        system.PeekMessage(m);
        ADD_FAILURE();
    } catch (const platform::ExitRequest& request) {
        EXPECT_EQ(request.code, 0);
    }
}

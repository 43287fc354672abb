/*
 * Runs the game from timed scripts and checks how each session ends: by a closed window, a quit
 * step or a refused script. The longest script runs twice, so that log and settings can be
 * compared for exact repetition.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2eSession.h"

using e2e::RunScripted;
using e2e::Session;

namespace {

// A plus counts from the step before, so the click comes at 300 and ALT goes down at 600.
const char* const kSession =
    "# some input, an Alt+Enter, a trip to the background, then the window is closed\n"
    "100 move 320 240\n"
    "+200 click 400 300\n"
    "+300 keydown ALT\n"
    "+10 keydown RETURN\n"
    "+50 keydown RETURN\n"
    "+100 keyup RETURN\n"
    "+10 keyup ALT\n"
    "+500 type hello\n"
    "+500 deactivate\n"
    "+500 activate\n"
    "+1500 close\n";

}  // namespace

TEST(ScriptedSession, RunsByItselfAndRepeatsExactly)
{
    const Session first = RunScripted("first", kSession);
    const Session second = RunScripted("second", kSession);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_NE(first.log.find("close"), std::string::npos) << first.log;
    // The held Alt+Enter toggled once: from full screen to a window.
    EXPECT_NE(first.log.find("window windowed"), std::string::npos) << first.log;
    // The second RETURN keydown has no keyup before it, as when a held key repeats; toggling again
    // would log this line.
    EXPECT_EQ(first.log.find("window fullscreen"), std::string::npos) << first.log;
    EXPECT_EQ(first.log, second.log);
    EXPECT_FALSE(first.settings.empty());
    EXPECT_EQ(first.settings, second.settings);
}

TEST(ScriptedSession, QuitStepEndsTheProcessCleanly)
{
    const Session session = RunScripted("quit", "+300 key SPACE\n+700 quit\n");
    EXPECT_EQ(session.exitCode, 0);
    EXPECT_NE(session.log.find("exit 0"), std::string::npos) << session.log;
}

TEST(ScriptedSession, BrokenScriptIsRefusedWithAMessage)
{
    // The script has no quit step, so the session's end rests on the refusal.
    const Session session = RunScripted("broken", "100 key NOSUCHKEY\n");
    EXPECT_EQ(session.exitCode, 2);
    const std::string err = session.err;
    EXPECT_NE(err.find("unknown key 'NOSUCHKEY'"), std::string::npos) << err;
}

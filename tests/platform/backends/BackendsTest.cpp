/*
 * Sets the TUMBLEWICK_* environment variables and checks which backends the Chosen functions then
 * report, so what a test sees depends on state shared by the whole process. The fixture clears
 * those variables before and after a test, which keeps the settings of one test, or of the shell
 * that started the run, out of the next. Accepted values and defaults go through the environment,
 * while the wording of errors is checked by handing values straight to DecodeChoice. The cases
 * that end the program run in a child process.
 */
#include "platform/backends/Backends.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using platform::BackendVariable;

// A backend variable missing here would keep its value from one test to the next, so a new one
// belongs in this list too.
constexpr const char* Variables[] = {"TUMBLEWICK_VIDEO", "TUMBLEWICK_CLOCK", "TUMBLEWICK_AUDIO", "TUMBLEWICK_INPUT",
                                     "TUMBLEWICK_SETTINGS"};

class BackendsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* variable : Variables)
            unsetenv(variable);
    }
    void TearDown() override { SetUp(); }
};

// What each accepted value picks, the enum's order following the table's.
TEST_F(BackendsTest, EachValuePicksItsBackend)
{
    using namespace platform;
    struct Case {
        const char* variable;
        const char* value;
        // Lambdas without captures convert to this plain pointer, and the casts to int let
        // different enum types share one table.
        int (*chosen)();
        int expected;
    };
    const Case cases[] = {
        {"TUMBLEWICK_VIDEO", "sdl", [] { return int(ChosenVideo()); }, int(VideoBackend::Sdl)},
        {"TUMBLEWICK_VIDEO", "offscreen", [] { return int(ChosenVideo()); }, int(VideoBackend::Offscreen)},
        {"TUMBLEWICK_VIDEO", "headless", [] { return int(ChosenVideo()); }, int(VideoBackend::Headless)},
        {"TUMBLEWICK_CLOCK", "real", [] { return int(ChosenClock()); }, int(ClockBackend::Real)},
        {"TUMBLEWICK_CLOCK", "virtual", [] { return int(ChosenClock()); }, int(ClockBackend::Virtual)},
        {"TUMBLEWICK_AUDIO", "sdl", [] { return int(ChosenAudio()); }, int(AudioBackend::Sdl)},
        {"TUMBLEWICK_AUDIO", "null", [] { return int(ChosenAudio()); }, int(AudioBackend::Null)},
        {"TUMBLEWICK_INPUT", "sdl", [] { return int(ChosenInput()); }, int(InputBackend::Sdl)},
        {"TUMBLEWICK_INPUT", "headless", [] { return int(ChosenInput()); }, int(InputBackend::Headless)},
        {"TUMBLEWICK_SETTINGS", "file", [] { return int(ChosenSettings()); }, int(SettingsBackend::File)},
        {"TUMBLEWICK_SETTINGS", "memory", [] { return int(ChosenSettings()); }, int(SettingsBackend::Memory)},
    };
    for (const Case& c : cases) {
        setenv(c.variable, c.value, 1);
        EXPECT_EQ(c.chosen(), c.expected) << c.variable << "=" << c.value;
        // Cleared per row, so that each row is judged with only its own variable set.
        unsetenv(c.variable);
    }
}

TEST_F(BackendsTest, UnsetOrEmptyGivesTheRealBackendsAndTheInputFollowsTheVideo)
{
    using namespace platform;
    EXPECT_EQ(ChosenVideo(), VideoBackend::Sdl);
    EXPECT_EQ(ChosenClock(), ClockBackend::Real);
    EXPECT_EQ(ChosenAudio(), AudioBackend::Sdl);
    EXPECT_EQ(ChosenSettings(), SettingsBackend::File);
    EXPECT_EQ(ChosenInput(), InputBackend::Sdl);
    // Set but empty counts as no choice, the same as unset.
    setenv("TUMBLEWICK_AUDIO", "", 1);
    EXPECT_EQ(ChosenAudio(), AudioBackend::Sdl);
    // TUMBLEWICK_INPUT is still unset here, so the input is derived from the video value alone.
    for (const char* displayless : {"headless", "offscreen"}) {
        setenv("TUMBLEWICK_VIDEO", displayless, 1);
        EXPECT_EQ(ChosenInput(), InputBackend::Headless) << displayless;
    }
    // The video is still offscreen from the loop's last round, so this shows an explicit input
    // winning over the derived one.
    setenv("TUMBLEWICK_INPUT", "sdl", 1);
    EXPECT_EQ(ChosenInput(), InputBackend::Sdl);
}

TEST_F(BackendsTest, AnUnknownValueIsNamedWithTheValuesAccepted)
{
    struct Case {
        BackendVariable variable;
        const char* value;
        const char* said;
    };
    // Near misses, a cut word, a capital and a trailing space, show that matching is exact. The
    // space stays in the message, hence the two before "is" in the last row.
    const Case cases[] = {
        {BackendVariable::Audio, "nul", "TUMBLEWICK_AUDIO=nul is not sdl or null"},
        {BackendVariable::Settings, "mem", "TUMBLEWICK_SETTINGS=mem is not file or memory"},
        {BackendVariable::Input, "headles", "TUMBLEWICK_INPUT=headles is not sdl or headless"},
        {BackendVariable::Video, "Headless", "TUMBLEWICK_VIDEO=Headless is not sdl, offscreen or headless"},
        {BackendVariable::Clock, "virtual ", "TUMBLEWICK_CLOCK=virtual  is not real or virtual"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::DecodeChoice(platform::BackendChoice(c.variable), c.value, error)) << c.value;
        EXPECT_EQ(error, c.said);
    }
}

// The program ends at once, as with a broken script, not on a backend nobody asked for.
TEST_F(BackendsTest, AnUnknownValueEndsTheProgramWithCodeTwo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TUMBLEWICK_AUDIO", "nul", 1);
    EXPECT_EXIT(platform::ChosenAudio(), testing::ExitedWithCode(2),
                "^tumblewick: TUMBLEWICK_AUDIO=nul is not sdl or null\n$");
    // The child's exit leaves this process's environment as it was; with the audio value still
    // set, the check below could stop on that instead of on the input.
    unsetenv("TUMBLEWICK_AUDIO");
    // Checked all at once, a misspelt input stops the program before its input is asked for.
    setenv("TUMBLEWICK_INPUT", "headles", 1);
    EXPECT_EXIT(platform::CheckBackendVariables(), testing::ExitedWithCode(2), "TUMBLEWICK_INPUT=headles");
}

}  // namespace

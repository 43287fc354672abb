// A time trial in the game: a fast run earns its medals and a best time, which the
// settings keep, and the program started again reads them back unchanged.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/menus/MenuShots.h"

namespace {

using e2e::Press;

// The bytes of a binary setting as its hexadecimal text; empty when absent.
std::string SettingHex(const std::string& settings, const std::string& name)
{
    const size_t end = settings.find(" " + name + "\n");
    if (end == std::string::npos)
        return {};
    const size_t start = settings.rfind("binary ", end);
    return start == std::string::npos ? std::string() : settings.substr(start + 7, end - start - 7);
}

}  // namespace

TEST(TimeTrialSession, MedalsAndTheBestTimeOfAFastRunSurviveARestart)
{
    e2e::SessionOptions options;
    options.video = "offscreen";
    // LET'S PLAY!, TIME TRIALS, the Warm-Up race; the goal a moment after GO, then the medals'
    // panel is let go of.
    const std::string toTrials = e2e::kPastLoading + Press("RETURN", 1, 1500) + Press("DOWN") + Press("RETURN");
    const e2e::Session first = e2e::RunScripted(
        "timetrial-kept",
        toTrials + Press("RETURN", 1, 800) + "+6100 goal\n+9000 screenshot medals.png\n" + Press("RETURN") +
            Press("RETURN", 1, 1500) + "+4000 screenshot chooser.png\n+100 quit\n",
        options);
    ASSERT_EQ(first.exitCode, 0) << first.log << first.err;
    ASSERT_FALSE(first.settings.empty());
    const std::string settings = first.settings.begin()->second;
    const std::string medals = SettingHex(settings, "Medals"), best = SettingHex(settings, "BestTime");
    ASSERT_EQ(medals.size(), 20u * 4 * 2) << settings;
    ASSERT_EQ(best.size(), 20u * 4 * 2) << settings;
    EXPECT_EQ(medals.substr(8, 6), "010101") << "bronze, silver and gold of race 1: " << medals;
    EXPECT_NE(best.substr(8, 8), "9ce0f505") << "race 1 has a best time: " << best;
    EXPECT_EQ(best.substr(16, 8), "9ce0f505") << "race 2 has none";
    EXPECT_TRUE(e2e::ChooserShown(e2e::LoadShot(first, "chooser.png"))) << "the trial ends at its chooser";

    options.restart = true;
    const e2e::Session again =
        e2e::RunScripted("timetrial-kept", toTrials + "+800 screenshot chooser-again.png\n+100 quit\n", options);
    ASSERT_EQ(again.exitCode, 0) << again.log << again.err;
    EXPECT_EQ(again.settings, first.settings) << "read back and written again unchanged";
}

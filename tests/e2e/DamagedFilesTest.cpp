// The real game on damaged copies of what it keeps between runs: it starts without a stall,
// keeps every saved value and is never locked out by what it stored.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/e2e/E2eSession.h"

namespace {

using e2e::LogLines;
using e2e::Session;

constexpr const char* kSettings = "Quorvane/Tumblewick/settings.txt";
constexpr const char* kCloseSoon = "500 close\n";
constexpr size_t kHighScoreRecord = 260;

std::string Setting(const std::string& type, const std::string& hex, const std::string& name)
{
    return type + " " + hex + " " + name + "\n";
}

// The number of a process that has ended.
std::string EndedProcess()
{
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return std::to_string(child);
}

}  // namespace

// A stored screen size no device can make: the first start says so once and runs in a safe
// window, which is what it stores; the next start has nothing to say.
TEST(DamagedFiles, AScreenSizeThatCannotBeMadeGivesWayOnce)
{
    e2e::SessionOptions options;
    options.video = "offscreen";
    options.settings[kSettings] = Setting("dword", "a0860100", "Screen Width") + Setting("dword", "a0860100", "Screen Height") +
                                  Setting("binary", "00", "Fullscreen");
    const Session first = e2e::RunScripted("damaged-screen-1", kCloseSoon, options);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const auto boxes = LogLines(first.log, "message box");
    ASSERT_EQ(boxes.size(), 1u) << first.log;
    EXPECT_NE(boxes[0].find("[Screen Size] The screen size 100000 x 100000 could not be used"), std::string::npos);
    const std::string saved = first.settings.at(kSettings);
    EXPECT_NE(saved.find(Setting("dword", "80020000", "Screen Width")), std::string::npos) << saved;
    EXPECT_NE(saved.find(Setting("dword", "e0010000", "Screen Height")), std::string::npos) << saved;

    options.settings = first.settings;
    const Session second = e2e::RunScripted("damaged-screen-2", kCloseSoon, options);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(LogLines(second.log, "message box").empty()) << second.log;
}

// A settings file of a million bytes, with lines this version cannot read, another that is too
// large to read whole, a high-score file cut short and a temporary a killed writer left: the
// game starts at once, and every value stored is still there afterwards.
TEST(DamagedFiles, SettingsAndScoresSurviveDamagedFiles)
{
    std::string many = Setting("binary", "01", "DizzyRace") + Setting("4294967295", "0102", "From A Later Version") +
                       "not a setting at all\n";
    for (int i = 0; i < 60000; i++) many += Setting("binary", "00", "Extra" + std::to_string(i));
    e2e::SessionOptions options;
    options.settings[kSettings] = many;
    const std::string stale = "DATA/HS.CFG.tmp" + EndedProcess();
    options.replace["DATA/HS.CFG"] = std::string(kHighScoreRecord - 1, 'x');
    options.replace[stale] = "half-written";
    const Session session = e2e::RunScripted("damaged-settings", kCloseSoon, options);
    EXPECT_EQ(session.exitCode, 0) << session.err;
    const std::string saved = session.settings.at(kSettings);
    for (const std::string& line : {Setting("binary", "01", "DizzyRace"), Setting("4294967295", "0102", "From A Later Version"),
                                   std::string("not a setting at all\n"), Setting("binary", "00", "Extra59999")})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    // The default table came back in place of the one cut short.
    EXPECT_EQ(e2e::fs::file_size(session.dir / "DATA/HS.CFG"), 5 * kHighScoreRecord);
    EXPECT_FALSE(e2e::fs::exists(session.dir / stale));

    // Too large to read whole: what its start holds is read, and the whole file is kept aside.
    std::string huge = Setting("binary", "01", "TowerRace");
    huge += std::string(17 << 20, '#') + "\n" + Setting("binary", "01", "MasterRace");
    options.settings[kSettings] = huge;
    options.replace.clear();
    const Session large = e2e::RunScripted("damaged-settings-large", kCloseSoon, options);
    EXPECT_EQ(large.exitCode, 0) << large.err;
    EXPECT_NE(large.settings.at(kSettings).find(Setting("binary", "01", "TowerRace")), std::string::npos);
    ASSERT_EQ(large.settings.count(std::string(kSettings) + ".damaged"), 1u);
    EXPECT_EQ(large.settings.at(std::string(kSettings) + ".damaged"), huge);
}

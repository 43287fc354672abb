// What the report mode is handed: its environment, the report file, the request to run.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/crash/ReportProcess.h"

namespace fs = std::filesystem;

namespace {

// The list ends at a null pointer, as environ does; a null list gives an empty vector.
std::vector<std::string> Strings(char* const* list)
{
    std::vector<std::string> out;
    for (; list && *list; ++list)
        out.emplace_back(*list);
    return out;
}

bool Has(const std::vector<std::string>& list, const std::string& entry)
{
    for (const std::string& e : list)
        if (e == entry)
            return true;
    return false;
}

// Given "NAME=", this finds a variable whatever its value. The equals sign matters: without it
// TUMBLEWICK_SCRIPT would also match TUMBLEWICK_SCRIPT_LOG.
bool HasPrefix(const std::vector<std::string>& list, const std::string& prefix)
{
    for (const std::string& e : list)
        if (e.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

}  // namespace

TEST(ReportProcess, TheReportModeRunsItsOwnScriptAndLogAndLeavesTheDebugChannelOut)
{
    setenv("TUMBLEWICK_SCRIPT", "game.script", 1);
    setenv("TUMBLEWICK_SCRIPT_LOG", "game.log", 1);
    setenv("TUMBLEWICK_REPORT_SCRIPT", "report.script", 1);
    setenv("TUMBLEWICK_REPORT_SCRIPT_LOG", "report.log", 1);
    setenv("TUMBLEWICK_DEBUG_SOCKET", "/tmp/viewer", 1);
    setenv("TW_KEPT", "yes", 1);
    platform::PrepareReportProcess();
    const std::vector<std::string> environment = Strings(platform::ReportEnvironment(11));
    // The request comes first and has the form signal:path, which ReportModeRequested reads back.
    EXPECT_EQ(environment.front(), std::string("TUMBLEWICK_CRASH_REPORT=11:") + platform::ReportFilePath());
    EXPECT_TRUE(Has(environment, "TUMBLEWICK_SCRIPT=report.script"));
    EXPECT_TRUE(Has(environment, "TUMBLEWICK_SCRIPT_LOG=report.log"));
    // The game's entries have to be gone, not just joined by the new ones: with a name listed
    // twice, which value counts would depend on who reads it.
    EXPECT_FALSE(Has(environment, "TUMBLEWICK_SCRIPT=game.script"));
    EXPECT_FALSE(Has(environment, "TUMBLEWICK_SCRIPT_LOG=game.log"));
    EXPECT_FALSE(HasPrefix(environment, "TUMBLEWICK_DEBUG_SOCKET="));
    EXPECT_TRUE(Has(environment, "TW_KEPT=yes"));

    // Without a report script the crashed run's script is not run again.
    unsetenv("TUMBLEWICK_REPORT_SCRIPT");
    // No second PrepareReportProcess comes between, so ReportEnvironment has to notice by itself
    // that the variable is gone.
    EXPECT_FALSE(HasPrefix(Strings(platform::ReportEnvironment(6)), "TUMBLEWICK_SCRIPT="));
    for (const char* name : {"TUMBLEWICK_SCRIPT", "TUMBLEWICK_SCRIPT_LOG", "TUMBLEWICK_REPORT_SCRIPT_LOG",
                             "TUMBLEWICK_DEBUG_SOCKET", "TW_KEPT"})
        unsetenv(name);
}

TEST(ReportProcess, TheReportFileGoesToTheStateFolderWhichIsMadeWhenMissing)
{
    // The process id keeps runs at the same time apart, and the removal clears what an earlier run
    // with the same id left.
    const fs::path state = fs::temp_directory_path() / ("tw-report-" + std::to_string(getpid()));
    fs::remove_all(state);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    // The tests set the environment, then prepare, then ask for the path; keep to that order when
    // adding one.
    platform::PrepareReportProcess();
    const fs::path file = platform::ReportFilePath();
    EXPECT_EQ(file, state / platform::ProgramName() / "crash-report.xml");
    const std::string report = "<MODULE>m</MODULE>";
    // The test made neither the state folder nor the program's folder in it, so a successful write
    // means that both levels were created.
    ASSERT_TRUE(platform::WriteReportFile(report.data(), report.size()));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), report);
    // Exactly read and write for the owner and nothing for anyone else.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    unsetenv("XDG_STATE_HOME");
    fs::remove_all(state);
}

TEST(ReportProcess, AReportThatCannotBeWrittenWholeLeavesNoEarlierOneBehind)
{
    const fs::path state = fs::temp_directory_path() / ("tw-report-full-" + std::to_string(getpid()));
    fs::remove_all(state);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    platform::PrepareReportProcess();
    const fs::path file = platform::ReportFilePath();
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the earlier report is on disk
    // before the limit applies.
    std::ofstream(file) << "<MODULE>an earlier crash</MODULE>";
    // Every write now stops short: the disk is as good as full.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Passing the size limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, since an ordinary process could not raise the hard one
    // again. Four bytes let "<MOD" through, so the failure comes in the middle of the report.
    const rlimit tiny{4, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tiny);
    const std::string report = "<MODULE>m</MODULE>";
    EXPECT_FALSE(platform::WriteReportFile(report.data(), report.size()));
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, SIG_DFL);
    // symlink_status looks at the name itself, so even a link that leads nowhere would count as
    // left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    EXPECT_TRUE(fs::is_empty(file.parent_path())) << "nor the part written aside";
    unsetenv("XDG_STATE_HOME");
    fs::remove_all(state);
}

// Whoever planted a link at the report's path, or in place of its folder, or can write to its
// folder, cannot have the report written anywhere else.
TEST(ReportProcess, APlantedLinkOrAnOpenFolderCannotRedirectTheReport)
{
    const fs::path scratch = fs::temp_directory_path() / ("tw-report-planted-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "elsewhere");
    const fs::path victim = scratch / "victim.txt";
    std::ofstream(victim) << "keep me";
    const std::string report = "<MODULE>m</MODULE>";
    // Without a home folder the report goes to a folder of this user's own in /tmp.
    const char* home = std::getenv("HOME");
    // Copied, because the setenv below may invalidate the pointer getenv returned.
    const std::string keptHome = home ? home : "";
    unsetenv("XDG_STATE_HOME");
    // A relative path does not count as a home folder, which brings about the fallback to /tmp.
    setenv("HOME", "relative/home", 1);
    platform::PrepareReportProcess();
    const fs::path file = platform::ReportFilePath();
    // The only folder this test ever removes, named from here, never from what it tests.
    const fs::path folder = fs::path("/tmp") / (platform::ProgramName() + "-" + std::to_string(geteuid()));
    // This must stop the test on failure: the loop deletes the folder and plants things at the
    // file's path, so the two have to belong together.
    ASSERT_EQ(file, folder / "crash-report.xml");

    struct Case {
        const char* what;
        std::function<void()> plant;
        bool written;
    };
    // A link or an old file at the report's path is replaced and the report written. A folder that
    // is itself a link, or that others can write to, is refused, and nothing is written.
    const Case cases[] = {
        {"a link at the report's path", [&] { fs::create_directories(folder); fs::create_symlink(victim, file); }, true},
        {"a file at the report's path", [&] { fs::create_directories(folder); std::ofstream(file) << "old"; }, true},
        {"a link in place of the folder", [&] { fs::create_directory_symlink(scratch / "elsewhere", folder); }, false},
        {"a folder anyone can write to",
         [&] {
             fs::create_directories(folder);
             // Set explicitly, because the umask would take write permission away from a newly
             // created folder.
             fs::permissions(folder, fs::perms::all);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For a link, remove_all removes the link and not what it leads to, so the folder
        // elsewhere survives the third case.
        fs::remove_all(folder);
        c.plant();
        EXPECT_EQ(platform::WriteReportFile(report.data(), report.size()), c.written);
        if (c.written) {
            // A link still standing here would mean that the report was written through it.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), report);
        }
        // Checked after refused cases as well as written ones: neither the linked folder nor the
        // linked file may change.
        EXPECT_TRUE(fs::is_empty(scratch / "elsewhere"));
        std::ifstream in(victim);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), "keep me");
    }
    fs::remove_all(folder);
    if (keptHome.empty())
        unsetenv("HOME");
    else
        setenv("HOME", keptHome.c_str(), 1);
    fs::remove_all(scratch);
}

TEST(ReportProcess, OnlyAWellFormedRequestStartsTheReportMode)
{
    struct Case {
        const char* value;  // null: unset
        bool requested;
        int signal;
        const char* file;
    };
    // A request needs a signal number, a colon and a path, which may be relative. 0 and 200 are
    // refused although they are numbers, as Linux signals run from 1 to 64.
    const Case cases[] = {
        {nullptr, false, 0, ""},
        {"11:/tmp/r.xml", true, 11, "/tmp/r.xml"},
        {"6:relative.xml", true, 6, "relative.xml"},
        {"11", false, 0, ""},
        {"11:", false, 0, ""},
        {"x:/tmp/r.xml", false, 0, ""},
        {"0:/tmp/r.xml", false, 0, ""},
        {"200:/tmp/r.xml", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("TUMBLEWICK_CRASH_REPORT", c.value, 1);
        else
            unsetenv("TUMBLEWICK_CRASH_REPORT");
        std::string file;
        int signal = 0;
        EXPECT_EQ(platform::ReportModeRequested(file, signal), c.requested);
        if (c.requested) {
            EXPECT_EQ(signal, c.signal);
            EXPECT_EQ(file, c.file);
        }
    }
    unsetenv("TUMBLEWICK_CRASH_REPORT");
}

TEST(ReportProcessDeathTest, ARunInReportModeNeverRestarts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With the request already set when PrepareReportProcess runs, RestartForReport has to return,
    // and the child reaches its exit with 42. Otherwise a crash while reporting could start one
    // report run after another.
    EXPECT_EXIT(
        {
            setenv("TUMBLEWICK_CRASH_REPORT", "11:/tmp/none.xml", 1);
            platform::PrepareReportProcess();
            platform::RestartForReport(11);
            std::_Exit(42);
        },
        testing::ExitedWithCode(42), "");
}

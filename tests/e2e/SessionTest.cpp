#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Session {
    int exitCode = -1;
    std::string log;
    std::map<std::string, std::string> settings;  // every file under the settings folder
};

// Each session runs in a folder of its own that links to the generated sample data, so its
// DATA folder and settings are its own.
void LinkSampleData(const fs::path& dir)
{
    const fs::path data = fs::path(TW_BINARY_DIR) / "data";
    ASSERT_TRUE(fs::is_directory(data)) << "no sample data in " << data << ": run scripts/data";
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name != "DATA" && name[0] != '.')
            fs::create_symlink(entry.path(), dir / name);
    }
}

// Runs the game headless on the virtual clock with a script; nothing here is user input.
Session RunScripted(const std::string& name, const std::string& script)
{
    const fs::path dir = fs::path(TW_BINARY_DIR) / "e2e" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    LinkSampleData(dir);
    std::ofstream(dir / "session.script") << script;
    const std::string command = "cd '" + dir.string() + "' && TUMBLEWICK_VIDEO=headless TUMBLEWICK_CLOCK=virtual "
                                "TUMBLEWICK_AUDIO=null TUMBLEWICK_SCRIPT=session.script TUMBLEWICK_SCRIPT_LOG=session.log "
                                "XDG_CONFIG_HOME='" + (dir / "config").string() + "' "
                                "timeout 120 '" TW_BINARY_DIR "/tumblewick' > stdout.txt 2> stderr.txt";
    Session session;
    const int status = std::system(command.c_str());
    session.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    session.log = ReadFile(dir / "session.log");
    for (const auto& entry : fs::recursive_directory_iterator(dir / "config"))
        if (entry.is_regular_file())
            session.settings[fs::relative(entry.path(), dir / "config").string()] = ReadFile(entry.path());
    return session;
}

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
    const Session session = RunScripted("broken", "100 key NOSUCHKEY\n");
    EXPECT_EQ(session.exitCode, 2);
    const std::string err = ReadFile(fs::path(TW_BINARY_DIR) / "e2e" / "broken" / "stderr.txt");
    EXPECT_NE(err.find("unknown key 'NOSUCHKEY'"), std::string::npos) << err;
}

#pragma once

// Helpers for end-to-end sessions: the game runs as a child process on the generated
// sample data, driven by a script, in a folder of its own.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "BuildPaths.h"
#include "tests/support/PlayerDataFolder.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of type T stored at offset in a file's bytes (zero when the file is shorter).
template <class T>
T At(const std::string& bytes, size_t offset)
{
    T value{};
    if (bytes.size() >= offset + sizeof value)
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

inline fs::path SessionFolder(const std::string& name)
{
    return fs::path(TW_BINARY_DIR) / "e2e" / name;
}

// The session name of a suite whose cases share one session, made in the suite's set-up. ctest
// runs each case in a process of its own, side by side with the others, so each process gets a
// folder of its own: the name carries a short mark of the process's test filter.
inline std::string SharedSessionName(const std::string& name)
{
    const std::string filter = GTEST_FLAG_GET(filter);
    if (filter.empty() || filter == "*")
        return name;
    char mark[17];
    std::snprintf(mark, sizeof mark, "%016zx", std::hash<std::string>{}(filter));
    return name + "-" + mark;
}

// Links the entries of the data folder from into dir, leaving out the files named in leaveOut
// (paths relative to the data folder): folders on their way are made real, their other
// entries linked.
inline void LinkFolder(const fs::path& from, const fs::path& dir, const std::vector<fs::path>& leaveOut,
                       const fs::path& relative = {})
{
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        const fs::path path = relative / name;
        // A DATA folder, in any spelling, that an older layout left in the sample data is no
        // session's.
        if (relative.empty() && (strcasecmp(name.c_str(), "DATA") == 0 || name[0] == '.'))
            continue;
        bool omitted = false, onTheWay = false;
        for (const fs::path& left : leaveOut) {
            omitted = omitted || left == path;
            const auto [end, unused] = std::mismatch(path.begin(), path.end(), left.begin(), left.end());
            (void)unused;
            onTheWay = onTheWay || (end == path.end() && left != path);
        }
        if (omitted)
            continue;
        if (onTheWay) {
            fs::create_directory(dir / name);
            LinkFolder(entry.path(), dir / name, leaveOut, path);
        } else {
            fs::create_symlink(entry.path(), dir / name);
        }
    }
}

// Each session runs in a folder of its own that links to the generated sample data, and keeps
// its settings and player's folders there.
inline void LinkSampleData(const fs::path& dir, const std::vector<fs::path>& leaveOut = {})
{
    const fs::path data = fs::path(TW_BINARY_DIR) / "data";
    ASSERT_TRUE(fs::is_directory(data)) << "no sample data in " << data << ": run scripts/data";
    LinkFolder(data, dir, leaveOut);
}

// The player's folders of a session, below its folder: the game's DATA folder (high scores, the
// saved tournament) and, for a session with a cache of its own, the vertex caches.
inline fs::path PlayerDataFolder(const fs::path& dir) { return PlayerDataFolderIn(dir); }
inline fs::path PlayerCacheFolder(const fs::path& dir) { return dir / "cache" / "Quorvane" / "Tumblewick"; }
// The vertex caches that sessions share: the game builds them once for every session.
inline fs::path SharedCacheHome() { return fs::path(TW_BINARY_DIR) / "test-cache"; }

struct Session {
    int exitCode = -1;
    fs::path dir;
    std::string log;
    std::string err;
    std::map<std::string, std::string> settings;  // every file under the settings folder
};

struct SessionOptions {
    // headless (no drawing at all) or offscreen (OpenGL on SDL's offscreen driver)
    std::string video = "headless";
    // extra NAME=VALUE assignments for the game's environment
    std::vector<std::string> environment;
    // sample files the session goes without, relative to the data folder
    std::vector<fs::path> leaveOut;
    // sample files replaced by other contents (left out and written in the session's folder)
    std::map<fs::path, std::string> replace;
    // files the player's DATA folder holds at the start, by their name in it
    std::map<fs::path, std::string> playerData;
    // the vertex caches in the session's own folder (PlayerCacheFolder) rather than the shared one
    bool cacheOfItsOwn = false;
    // the program to run: the build's game by default
    fs::path program = fs::path(TW_BINARY_DIR) / "tumblewick";
    // the tick count: virtual (exactly repeatable) or real
    std::string clock = "virtual";
    // false: the session's folder holds no data and the game is not told where it lies
    bool linkData = true;
    // files a previous run left in the settings folder, by their path below it
    std::map<std::string, std::string> settings;
    // the program starts again in the folder of an earlier session of the same name, with its
    // settings, DATA folder and own cache as that session left them
    bool restart = false;
    // > 0: the game is killed with SIGKILL after this many seconds of real time (else it gets
    // stopAfterSeconds before it is stopped)
    int killAfterSeconds = 0;
    // the real time a session that hangs is given before it is stopped: only a guard against a
    // hang, far past what a loaded two-core machine takes (a long script on the virtual clock
    // draws every frame of it, which software OpenGL on a busy machine makes slow), and under
    // the test command's time-out, so that a hang still ends with the session's log
    int stopAfterSeconds = 1000;
    // the settings folder and its files cannot be written; the game runs as a user to whom
    // that applies (a session started by root runs it as nobody)
    bool readOnlySettings = false;
    // the game runs as a user other than root, to whom file permissions apply: a session started
    // by root runs it as nobody, and gives nobody the session's folder (not what it links to)
    bool asOtherUser = false;
    // > 0: the game's address space is capped at this many megabytes
    int addressSpaceMb = 0;
    // run on the session's folder once it is laid out, just before the game starts
    std::function<void(const fs::path&)> prepare;
    // 0, 1 or 2: the game starts with that standard stream closed (its output is then not kept)
    int closedStream = -1;
};

// Gives dir and everything below it to the user, without following links.
inline void GiveTo(const fs::path& dir, uid_t user, gid_t group)
{
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        lchown(entry.path().c_str(), user, group);
    lchown(dir.c_str(), user, group);
}

// Every folder below dir, and dir itself, gets perms; every file fileperms.
inline void SetPermissions(const fs::path& dir, fs::perms folders, fs::perms files)
{
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        fs::permissions(entry.path(), entry.is_directory() ? folders : files);
    fs::permissions(dir, folders);
}

// Files under the settings folder larger than this are not read into the session's settings.
constexpr uintmax_t kMostSettingsBytes = uintmax_t(16) << 20;

// Runs the game on the virtual clock with a script; nothing here is user input.
inline Session RunScripted(const std::string& name, const std::string& script, const SessionOptions& options = {})
{
    Session session;
    session.dir = SessionFolder(name);
    const fs::path& dir = session.dir;
    if (!options.restart || !fs::is_directory(dir / "config")) {
        if (fs::is_directory(dir / "config"))
            SetPermissions(dir / "config", fs::perms::owner_all, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        std::vector<fs::path> leaveOut = options.leaveOut;
        for (const auto& [path, contents] : options.replace)
            leaveOut.push_back(path);
        if (options.linkData)
            LinkSampleData(dir, leaveOut);
        for (const auto& [path, contents] : options.replace) {
            fs::create_directories((dir / path).parent_path());
            std::ofstream(dir / path, std::ios::binary) << contents;
        }
        for (const auto& [path, contents] : options.playerData) {
            fs::create_directories((PlayerDataFolder(dir) / path).parent_path());
            std::ofstream(PlayerDataFolder(dir) / path, std::ios::binary) << contents;
        }
    }
    for (const auto& [path, contents] : options.settings) {
        fs::create_directories((dir / "config" / path).parent_path());
        std::ofstream(dir / "config" / path, std::ios::binary) << contents;
    }
    std::ofstream(dir / "session.script") << script;
    if (options.prepare)
        options.prepare(dir);
    std::string user;
    if (options.asOtherUser && geteuid() == 0) {
        GiveTo(dir, 65534, 65534);
        user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    if (options.readOnlySettings) {
        const fs::perms read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const fs::perms enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        SetPermissions(dir / "config", read | enter, read);
        fs::permissions(dir, fs::perms::all);
        if (geteuid() == 0)
            user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    std::string environment = "TUMBLEWICK_VIDEO=" + options.video + " ";
    if (options.linkData)
        environment += "TUMBLEWICK_DATA='" + dir.string() + "' ";
    // The driver named in the environment wins over the one the game asks for.
    if (options.video == "offscreen")
        environment += "SDL_VIDEODRIVER=offscreen ";
    for (const std::string& assignment : options.environment) {
        const size_t equals = assignment.find('=');
        environment += assignment.substr(0, equals + 1) + "'" + assignment.substr(equals + 1) + "' ";
    }
    const std::string addressSpace =
        options.addressSpaceMb > 0 ? "ulimit -v " + std::to_string(options.addressSpaceMb * 1024) + " && " : "";
    const std::string limit = options.killAfterSeconds > 0
                                  ? "timeout -s KILL " + std::to_string(options.killAfterSeconds) + " "
                                  : "timeout " + std::to_string(options.stopAfterSeconds) + " ";
    const std::string command = "cd '" + dir.string() + "' && " + addressSpace + environment +
                                "TUMBLEWICK_CLOCK=" + options.clock + " TUMBLEWICK_AUDIO=null TUMBLEWICK_SCRIPT=session.script "
                                "TUMBLEWICK_SCRIPT_LOG=session.log XDG_CONFIG_HOME='" + (dir / "config").string() + "' " +
                                "XDG_DATA_HOME='" + (dir / "share").string() + "' XDG_CACHE_HOME='" +
                                (options.cacheOfItsOwn ? dir / "cache" : SharedCacheHome()).string() + "' " + limit + user +
                                "'" + options.program.string() + "' > stdout.txt 2> stderr.txt" +
                                (options.closedStream >= 0 ? " " + std::to_string(options.closedStream) + ">&-" : "");
    const int status = std::system(command.c_str());
    session.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    session.log = ReadFile(dir / "session.log");
    session.err = ReadFile(dir / "stderr.txt");
    for (const auto& entry : fs::recursive_directory_iterator(dir / "config"))
        if (entry.is_regular_file() && entry.file_size() <= kMostSettingsBytes)
            session.settings[fs::relative(entry.path(), dir / "config").string()] = ReadFile(entry.path());
    return session;
}

// Lines of the session log that contain text.
inline std::vector<std::string> LogLines(const std::string& log, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    return lines;
}

// Window size from the log's first "window" line ("... 640x480 ..."); 0x0 when absent.
inline void WindowSize(const std::string& log, int& width, int& height)
{
    width = height = 0;
    for (const std::string& line : LogLines(log, " window \"")) {
        std::istringstream words(line);
        for (std::string word; words >> word;)
            if (std::sscanf(word.c_str(), "%dx%d", &width, &height) == 2)
                return;
    }
}

// Stands in for the debug viewer: a datagram socket that collects the game's lines while a
// session runs. A datagram holds one line with its terminator; an empty one opens a session.
class DebugListener {
public:
    explicit DebugListener(const fs::path& socketPath) : path(socketPath.string())
    {
        sockaddr_un address{};
        if (path.size() >= sizeof address.sun_path)
            return;
        fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        unlink(path.c_str());
        timeval timeout{0, 50 * 1000};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            fd = -1;
            return;
        }
        reader = std::thread([this] { Read(); });
    }

    ~DebugListener() { Stop(); }

    bool Listening() const { return fd >= 0; }

    // Ends listening after the queue is drained; the lines are complete afterwards.
    const std::vector<std::string>& Stop()
    {
        if (reader.joinable()) {
            stopping = true;
            reader.join();
        }
        if (fd >= 0) {
            close(fd);
            unlink(path.c_str());
            fd = -1;
        }
        return lines;
    }

    // Every datagram as text; "" for an empty one, "<no terminator>" marks a line sent without it.
    std::vector<std::string> lines;

private:
    void Read()
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n < 0) {
                if (stopping)
                    return;
                continue;
            }
            if (n == 0)
                lines.emplace_back();
            else if (buffer[n - 1] != '\0')
                lines.push_back(std::string(buffer, static_cast<size_t>(n)) + "<no terminator>");
            else
                lines.emplace_back(buffer, static_cast<size_t>(n - 1));
        }
    }

    std::string path;
    int fd = -1;
    std::atomic<bool> stopping{false};
    std::thread reader;
};

// A session with a debug viewer listening; its datagrams land in debugLines.
inline Session RunWithDebugChannel(const std::string& name, const std::string& script, SessionOptions options,
                                   std::vector<std::string>& debugLines)
{
    const fs::path socket = SessionFolder(name + ".sock");
    fs::create_directories(socket.parent_path());
    DebugListener viewer(socket);
    EXPECT_TRUE(viewer.Listening()) << socket;
    options.environment.push_back("TUMBLEWICK_DEBUG_SOCKET=" + socket.string());
    Session session = RunScripted(name, script, options);
    debugLines = viewer.Stop();
    return session;
}

}  // namespace e2e

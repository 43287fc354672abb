/*
 * Finds and keeps the one folder that relative paths start from. UseGameDataFolder tries the
 * environment variable, then places near the executable, and stores the outcome through
 * SetDataFolder. DataFolder returns a reference to that same string, so a later change shows
 * through it.
 */
#include "platform/files/DataFolder.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* DataVariable = "TUMBLEWICK_DATA";
// Beside the program: a build tree's "data", then an installed game's PREFIX/share/tumblewick
// seen from PREFIX/bin.
constexpr const char* DataBesideProgram[] = {"data", "../share/tumblewick"};

std::string& Folder()
{
    static std::string folder;
    return folder;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Absolute(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminator, so the length it returned bounds the string.
    std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

} // namespace

void SetDataFolder(const std::string& folder)
{
    std::string& kept = Folder();
    kept = folder;
    // "/srv/game//" is kept as "/srv/game", but a lone "/" stays, since an empty string would mean
    // the current folder.
    while (kept.size() > 1 && kept.back() == '/')
        kept.pop_back();
}

const std::string& DataFolder()
{
    return Folder();
}

bool UseGameDataFolder()
{
    // An empty variable counts as unset; one that names no folder fails instead of falling back to
    // the places below.
    if (const char* named = std::getenv(DataVariable); named && *named) {
        if (!IsFolder(named)) {
            std::fprintf(stderr, "tumblewick: %s=%s is not a folder\n", DataVariable, named);
            return false;
        }
        SetDataFolder(Absolute(named));
        return true;
    }
    const std::string program = ProgramFolder();
    // The first match wins: for /opt/bin/game, /opt/bin/data is tried before
    // /opt/share/tumblewick.
    for (const char* beside : DataBesideProgram)
        if (!program.empty() && IsFolder(program + "/" + beside)) {
            SetDataFolder(Absolute(program + "/" + beside));
            return true;
        }
    SetDataFolder({});
    return true;
}

} // namespace platform

#include "platform/files/PlayerFolders.h"

#include "platform/files/DataFolder.h"
#include "platform/files/Files.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace platform {
namespace {

// A path below a device: every open, creation and write below it fails at once (ENOTDIR).
constexpr const char* Nowhere = "/dev/null";

struct Roots {
    bool inUse = false;
    std::string data;
    std::string cache;
};

Roots& Current()
{
    // Never destroyed: the game's global objects write their files while the program exits.
    static Roots* roots = new Roots;
    return *roots;
}

std::string Below(const std::string& folder, std::string_view name)
{
    if (folder.empty())
        return Nowhere;
    std::string path = folder;
    for (char c : name)
        path += c == '\\' ? '/' : c;
    return path;
}

// The game data folder as an absolute host path, whatever folder the program runs in.
std::string AbsoluteDataFolder()
{
    const std::string& folder = DataFolder();
    if (!folder.empty() && folder[0] == '/')
        return folder;
    char current[PATH_MAX];
    if (!getcwd(current, sizeof current))
        return Nowhere;
    return folder.empty() ? std::string(current) : std::string(current) + "/" + folder;
}

} // namespace

std::string UserFolder(const char* variable, const char* belowHome)
{
    const char* own = std::getenv(variable);
    if (own && own[0] == '/')
        return own;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/" + belowHome;
    return {};
}

void UsePlayerFolders(std::string_view name)
{
    Roots& roots = Current();
    const std::string below = "/" + std::string(name);
    roots.data = Below(UserFolder("XDG_DATA_HOME", ".local/share"), below);
    roots.cache = Below(UserFolder("XDG_CACHE_HOME", ".cache"), below);
    roots.inUse = true;
    ForgetResolvedFolders();
}

bool PlayerFoldersInUse()
{
    return Current().inUse;
}

const std::string& PlayerDataRoot()
{
    static const std::string none;
    return Current().inUse ? Current().data : none;
}

std::string CachePath(std::string_view path)
{
    const Roots& roots = Current();
    if (!roots.inUse)
        return std::string(path);
    // The folders are spelt as the data folder spells them.
    std::string relative = ResolvePath(path);
    const std::string& data = DataFolder();
    if (!data.empty() && relative.compare(0, data.size() + 1, data + "/") == 0)
        relative.erase(0, data.size() + 1);
    while (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    // ".." could reach out of the cache folder; such a path gets no cache file.
    if (!StaysInsideFolder(relative))
        return std::string(Nowhere) + "/" + relative;
    return Below(roots.cache, "/" + relative);
}

void TakeOverOlderPlayerFiles(std::initializer_list<std::string_view> paths)
{
    if (!PlayerFoldersInUse())
        return;
    // Anything there already was taken over before, or played since: it is the player's.
    for (std::string_view path : paths)
        if (PathExists(path))
            return;
    const std::string older = AbsoluteDataFolder() + "/";
    for (std::string_view path : paths) {
        const std::string from = older + std::string(path);
        if (FileExists(from))
            KeepCopy(from, path);
    }
}

} // namespace platform

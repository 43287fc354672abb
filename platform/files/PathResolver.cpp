// The one path resolver: program paths use backslashes and ignore case; the host's names
// do neither.

#include "platform/files/Files.h"

#include "platform/files/DataFolder.h"
#include "platform/files/PlayerFolders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace platform {
namespace {

constexpr size_t MaxCachedFolders = 64;

std::string Fold(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// A folder's names by their folded spelling, valid while the folder is unchanged.
struct FolderListing {
    struct timespec modified;
    std::map<std::string, std::string> names;
};

class FolderCache {
public:
    // The existing name in folder that matches component regardless of case, or "" when none.
    std::string Match(const std::string& folder, std::string_view component)
    {
        struct stat info;
        if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return {};
        std::lock_guard<std::mutex> lock(mutex);
        const auto id = std::make_pair(info.st_dev, info.st_ino);
        auto it = listings.find(id);
        if (it == listings.end() || it->second.modified.tv_sec != info.st_mtim.tv_sec ||
            it->second.modified.tv_nsec != info.st_mtim.tv_nsec) {
            if (listings.size() >= MaxCachedFolders)
                listings.clear();
            FolderListing listing;
            listing.modified = info.st_mtim;
            if (!Read(folder, listing))
                return {};
            it = listings.insert_or_assign(id, std::move(listing)).first;
        }
        auto found = it->second.names.find(Fold(component));
        return found == it->second.names.end() ? std::string() : found->second;
    }

    void Forget()
    {
        std::lock_guard<std::mutex> lock(mutex);
        listings.clear();
    }

private:
    static bool Read(const std::string& folder, FolderListing& listing)
    {
        DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
        if (!dir)
            return false;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // Several spellings of one name: the first in byte order wins, so the choice is stable.
            auto [it, inserted] = listing.names.emplace(Fold(name), name);
            if (!inserted && name < it->second)
                it->second = name;
        }
        closedir(dir);
        return true;
    }

    std::mutex mutex;
    std::map<std::pair<dev_t, ino_t>, FolderListing> listings;
};

// Whether a relative path (slashes only) starts in the program's folder "DATA", in any spelling.
bool StartsInDataFolder(std::string_view path)
{
    return Fold(path.substr(0, path.find('/'))) == "data";
}

FolderCache& Cache()
{
    // Never destroyed: the game's global objects write their files while the program exits,
    // after function-local statics made later than them are gone.
    static FolderCache* cache = new FolderCache;
    return *cache;
}

} // namespace

std::string ResolvePath(std::string_view path)
{
    std::string given(path);
    std::replace(given.begin(), given.end(), '\\', '/');

    std::string resolved;
    size_t start = 0;
    if (!given.empty() && given[0] == '/') {
        resolved.push_back('/');
        start = 1;
    } else if (!PlayerDataRoot().empty() && StartsInDataFolder(given)) {
        // The player's files are the player's own, apart from the game's data.
        resolved = PlayerDataRoot() + "/";
    } else if (!DataFolder().empty()) {
        // The data folder's own spelling is exact.
        resolved = DataFolder() + "/";
    }
    bool parentExists = true;
    while (start <= given.size()) {
        size_t end = given.find('/', start);
        if (end == std::string::npos)
            end = given.size();
        std::string_view component(given.data() + start, end - start);
        const bool last = end == given.size();
        if (!component.empty()) {
            std::string name(component);
            if (parentExists && component != "." && component != "..") {
                std::string candidate = resolved + name;
                struct stat info;
                if (lstat(candidate.c_str(), &info) != 0) {
                    std::string match = Cache().Match(resolved, component);
                    if (match.empty())
                        parentExists = false;
                    else
                        name = match;
                }
            }
            resolved += name;
            if (!last)
                resolved += '/';
        } else if (!last && !resolved.empty() && resolved.back() != '/') {
            resolved += '/';
        }
        start = end + 1;
    }
    return resolved;
}

void ForgetResolvedFolders()
{
    Cache().Forget();
}

bool StaysInsideFolder(std::string_view path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace platform

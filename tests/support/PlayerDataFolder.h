#pragma once
// The player's folders of the games a test or a benchmark starts.

#include <cstdlib>
#include <filesystem>

#include "BuildPaths.h"

// The DATA folder (high scores, the saved tournament) of a game whose player's folders are kept
// below `folder`.
inline std::filesystem::path PlayerDataFolderIn(const std::filesystem::path& folder)
{
    return folder / "share" / "Quorvane" / "Tumblewick" / "Data";
}

// The games this process starts from here on keep their player's files below `folder`, so that
// tests side by side never share them and none reaches the user's own; their vertex caches go to
// the build tree's test cache, which every test shares.
inline void KeepPlayerFoldersIn(const std::filesystem::path& folder)
{
    setenv("XDG_DATA_HOME", (folder / "share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::filesystem::path(TW_BINARY_DIR) / "test-cache").c_str(), 1);
}

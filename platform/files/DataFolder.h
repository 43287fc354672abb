#pragma once

#include <string>

namespace platform {

// The folder that the program's relative paths start from. Empty (the default): the current
// folder. Absolute paths are never changed.
void SetDataFolder(const std::string& folder);
const std::string& DataFolder();

// Finds the game's data folder and makes it the one relative paths start from:
// TUMBLEWICK_DATA when set, else the folder "data" beside the program, else
// "../share/tumblewick" from the program's folder (an installed game), else the current folder.
// False, with a message on stderr, when TUMBLEWICK_DATA names no folder.
bool UseGameDataFolder();

}  // namespace platform

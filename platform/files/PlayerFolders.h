#pragma once

// The player's own folders, apart from the game's data (which may be shared and read-only).

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// A folder of the user's by the desktop's convention: the variable's value (XDG_DATA_HOME), else
// belowHome inside HOME (".local/share"). A relative value of either names a place below wherever
// the program was started, so it counts as unset; empty when neither gives a folder.
std::string UserFolder(const char* variable, const char* belowHome);

// From this call on, the program's folder "DATA" (the first component of a relative program
// path, in any spelling) lies in the player's data folder, <XDG_DATA_HOME>/<name>, and vertex
// caches in the player's cache folder, <XDG_CACHE_HOME>/<name> ("Quorvane\\Tumblewick" gives
// ~/.local/share/Quorvane/Tumblewick/DATA). Without a home folder both lie nowhere: every read
// there finds nothing and every write fails at once. Until it is called, both stay in the game's
// data folder.
void UsePlayerFolders(std::string_view name);
bool PlayerFoldersInUse();
// The host folder that "DATA" lies in; empty while the player's folders are not in use.
const std::string& PlayerDataRoot();

// The program path of a vertex cache file: the cache's own path (relative to the data folder, or
// absolute) mirrored below the player's cache folder, its folders spelt as the data spells them.
// The path itself while the player's folders are not in use; nowhere for a path that climbs out
// with "..".
std::string CachePath(std::string_view path);

// The files named (program paths below "DATA") that a game data folder of an older layout kept
// in its own DATA folder, in any spelling, are copied to the player's when the player's holds
// none of them yet; the old ones are left where they are, and a copy is whole or not there.
void TakeOverOlderPlayerFiles(std::initializer_list<std::string_view> paths);

} // namespace platform

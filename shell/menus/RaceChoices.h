#pragma once

class GameApp;
class SimpleMenu;
class Sprite;

// The twelve races or arenas of the tournament order as a chooser's items: ids "0" to "11",
// four groups of three, the entries from the fourth on locked until unlocked, then
// PREVIOUS MENU. A locked entry's id is "LOCKED " and its upper-case name.
struct RaceChoices {
    static constexpr int Count = 12;
    // Entries before this one are always open.
    static constexpr int FirstLockable = 3;

    static void Add(SimpleMenu& menu, GameApp& game, bool arenas);
    // True for the id of a locked entry.
    static bool IsLocked(const char* id);
    // The message for a locked id, shown in the chooser.
    static void ShowLockedMessage(GameApp& game, const char* id, bool arenas);
    // The preview picture of race choice i (0-11) in the sample folders.
    static const char* PreviewPicture(int i);
};

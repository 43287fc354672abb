/*
 * Supplies the race and arena choosers with their items, lock messages and preview paths from one
 * table. Whether an entry is open is encoded in the item's id: an open one gets its number, a
 * locked one an id that starts with LOCKED. The choosers need only the id to tell the two apart,
 * and the locked id also holds the name for the message.
 */
#include "shell/menus/RaceChoices.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/gadget/GadgetManager.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/SimpleMenu.h"

namespace {

struct Choice {
    // Must be the row's own index as text, because PracticeMenu turns it into the index for
    // previews and races.
    const char* id;
    const char* raceText;
    const char* arenaText;
    float colour[3];
    const char* preview;
    // Null for the rows before FirstLockable, which are open from the start. The name after
    // "LOCKED " appears in the message.
    const char* lockedId;
};

const Choice kChoices[RaceChoices::Count] = {
    {"0", "WARM-UP RACE", "WARM-UP ARENA", {1, 0.75f, 1}, "Textures\\practice-level1.png", nullptr},
    {"1", "BEGINNER RACE", "BEGINNER ARENA", {1, 0.75f, 0.25f}, "Textures\\practice-cascade.png", nullptr},
    {"2", "INTERMEDIATE RACE", "INTERMEDIATE ARENA", {0.75f, 0.75f, 1}, "Textures\\practice-level2.png", nullptr},
    {"3", "DIZZY RACE", "DIZZY ARENA", {0.75f, 1, 0.75f}, "Textures\\practice-level3.png", "LOCKED DIZZY"},
    {"4", "TOWER RACE", "TOWER ARENA", {1, 0.9f, 0.45f}, "Textures\\practice-level4.png", "LOCKED TOWER"},
    {"5", "UP RACE", "UP ARENA", {0.75f, 0.45f, 1}, "Textures\\practice-up.png", "LOCKED UP"},
    {"6", "EXPERT RACE", "EXPERT ARENA", {1, 0.25f, 0.25f}, "Textures\\practice-level5.png", "LOCKED EXPERT"},
    {"7", "ODD RACE", "ODD ARENA", {1, 0.75f, 0}, "Textures\\practice-level6.png", "LOCKED ODD"},
    {"8", "TOOB RACE", "TOOB ARENA", {0.75f, 0.75f, 1}, "Textures\\practice-level8.png", "LOCKED TOOB"},
    {"9", "WOBBLY RACE", "WOBBLY ARENA", {0.61f, 0.94f, 0.29f}, "Textures\\practice-level7.png", "LOCKED WOBBLY"},
    {"10", "SKY RACE", "SKY ARENA", {0.25f, 0.75f, 1}, "Textures\\practice-level9.png", "LOCKED SKY"},
    {"11", "MASTER RACE", "MASTER ARENA", {0.85f, 0.72f, 0.27f}, "Textures\\practice-level10.png", "LOCKED MASTER"},
};

// Sets the gaps in the list: one before each of the entries 3, 6 and 9.
constexpr int kGroupSize = 3;
constexpr const char* kLockedPrefix = "LOCKED";
constexpr float kMessageWidth = 600.0f;
constexpr const char* kLockedTitle = "NOT UNLOCKED!";
// Takes the name once; the arena message below takes it twice, and the snprintf calls must match.
constexpr const char* kRaceMessage =
    "THIS RACE ISN'T UNLOCKED YET!  TO UNLOCK %s RACE, YOU NEED TO REACH IT WHILE PLAYING A NORMAL OR FRENZIED "
    "TOURNAMENT GAME!";
constexpr const char* kArenaMessage =
    "THIS ARENA ISN'T UNLOCKED YET!  TO UNLOCK %s ARENA, YOU NEED TO FIND THE SECRET UNLOCK SPOT IN THE %s RACE "
    "DURING A NORMAL OR FRENZIED TOURNAMENT GAME!";

}  // namespace

void RaceChoices::Add(SimpleMenu& menu, GameApp& game, bool arenas)
{
    const bool* unlocked = arenas ? game.arenaUnlocked : game.raceUnlocked;
    for (int i = 0; i < Count; ++i) {
        if (i > 0 && i % kGroupSize == 0)
            menu.AddGap(SimpleMenu::GapHeight);
        const Choice& choice = kChoices[i];
        const char* text = arenas ? choice.arenaText : choice.raceText;
        // The unlock arrays leave out the entries that are always open, so they are indexed from
        // FirstLockable: with a value of 3, entry 5 reads element 2. The first test also keeps the
        // index from going negative.
        if (i >= FirstLockable && !unlocked[i - FirstLockable])
            menu.AddItem(text, choice.lockedId, MenuColours::Grey, game.lockSprite);
        else
            menu.AddItem(text, choice.id, Color(choice.colour[0], choice.colour[1], choice.colour[2], 1.0f));
    }
    menu.AddGap(SimpleMenu::GapHeight);
    menu.AddItem("PREVIOUS MENU", "BACK", MenuColours::Pink);
}

// Compares the six letters of the prefix without regard to case; null counts as not locked.
bool RaceChoices::IsLocked(const char* id) { return id && strncasecmp(id, kLockedPrefix, 6) == 0; }

void RaceChoices::ShowLockedMessage(GameApp& game, const char* id, bool arenas)
{
    // The name follows "LOCKED ".
    const char* name = std::strlen(id) > 7 ? id + 7 : "";
    char message[OkayDialog::WrapBufferSize];
    if (arenas)
        std::snprintf(message, sizeof message, kArenaMessage, name, name);
    else
        std::snprintf(message, sizeof message, kRaceMessage, name);
    game.gadgetManager->Add(new OkayDialog(&game, kLockedTitle, message, kMessageWidth));
}

// An index outside the table gives null instead of reading past it.
const char* RaceChoices::PreviewPicture(int i) { return i >= 0 && i < Count ? kChoices[i].preview : nullptr; }

/*
 * Routes the choice of a game type to the next menu. Both tournaments pass through
 * ChooseTournament, which asks about a saved tournament first if there is one; the answer comes
 * back through OnDialogResult. The other choices close this menu at once, except the locked one,
 * which shows a message over it.
 */
#include "shell/menus/GameMenu.h"

#include <cstring>

#include "engine/gadget/GadgetManager.h"
#include "platform/files/Files.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/dialogs/ContinueTournamentDialog.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/menus/DifficultyMenu.h"
#include "shell/menus/MainMenu.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/PartyMenu.h"
#include "shell/menus/PracticeMenu.h"
#include "shell/menus/TimeTrialMenu.h"

namespace {

constexpr const char* kMirrorLockedMessage =
    "THE MIRROR TOURNAMENT ISN'T UNLOCKED YET!  TO UNLOCK THE MIRROR TOURNAMENT, YOU NEED TO WIN A TOURNAMENT AT "
    "NORMAL OR FRENZIED DIFFICULTY!";

}  // namespace

GameMenu::GameMenu(GameApp* game) : SimpleMenu(game)
{
    name = "Game Menu";
    heading = "CHOOSE A GAME!";
    AddItem("TOURNAMENT", "1PT", MenuColours::Green);
    AddItem("TIME TRIALS", "1PTT", MenuColours::Green);
    AddItem("PRACTICE", "1PP", MenuColours::Green);
    // The lock is decided here once. A locked item carries the id "LOCKED" instead of "1PMT",
    // which is what keeps OnSelect from starting the mirror tournament.
    if (game->mirrorUnlocked)
        AddItem("MIRROR TOURNAMENT", "1PMT", MenuColours::Green);
    else
        AddItem("MIRROR TOURNAMENT", "LOCKED", MenuColours::Grey, game->lockSprite);
    AddGap(GapHeight);
    AddItem("PARTY GAMES", "PARTY", MenuColours::Yellow);
    AddItem("PREVIOUS", "BACK", MenuColours::Pink);
}

void GameMenu::ChooseTournament(bool mirrored)
{
    game->playerRecords[0].inactive = false;
    // Set before the branch, since DifficultyMenu draws its mirror picture by it.
    game->mirrorMode = mirrored;
    if (platform::FileExists(Tournament::SaveFile)) {
        // The menu stays open as the dialog's parent, because it has to receive the answer.
        Open(new ContinueTournamentDialog(game, this));
        return;
    }
    CloseAndOpen<DifficultyMenu>();
}

void GameMenu::OnSelect(const char* id)
{
    // The lambdas capture nothing and get the menu as an argument, which lets the table be
    // constexpr and shared by all calls.
    static constexpr Choice<GameMenu> kChoices[] = {
        {"1PT", [](GameMenu& menu) { menu.ChooseTournament(false); }},
        {"1PMT", [](GameMenu& menu) { menu.ChooseTournament(true); }},
        {"1PTT", [](GameMenu& menu) { menu.CloseAndOpen<TimeTrialMenu>(); }},
        {"1PP", [](GameMenu& menu) { menu.CloseAndOpen<PracticeMenu>(); }},
        {"PARTY", [](GameMenu& menu) { menu.CloseAndOpen<PartyMenu>(); }},
        {"LOCKED", [](GameMenu& menu) { menu.Open(new OkayDialog(menu.game, "NOT UNLOCKED!", kMirrorLockedMessage, 600.0f)); }},
        {"BACK",
         [](GameMenu& menu) {
             menu.Kill();
             menu.game->ShowMainMenu();
             // currentMenu is read after ShowMainMenu(), so that it names the menu just shown.
             menu.game->gadgetManager->exclusive = menu.game->currentMenu;
         }},
    };
    // Cleared for every id, even a locked one; ArenaMenu sets it again when a rumble starts.
    game->partyMode = false;
    Choose(*this, kChoices, id);
}

void GameMenu::OnDialogResult(const char* answer)
{
    // A null answer is allowed and counts as continuing, hence the test before strcmp.
    if (answer && std::strcmp(answer, "NO") == 0)
        game->gadgetManager->Add(new DifficultyMenu(game));
    else
        game->ContinueTournament();
    Kill();
}

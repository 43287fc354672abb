/*
 * Builds the items common to the pause menus and carries out their choices, leaving Restart and
 * OnBack to the derived menus. The paused flag belongs to the tournament's board, so resuming
 * means clearing it there.
 */
#include "shell/menus/PauseMenu.h"

#include "engine/gadget/GadgetManager.h"
#include "game/board/Board.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/OptionsMenu.h"

// The tag has to be one that OptionsMenu knows, or its BACK would not return to this menu. The
// pointer is kept, so the string must outlive the menu.
PauseMenu::PauseMenu(GameApp* game, const char* optionsTag, bool restartable, const char* backText)
    : SimpleMenu(game), optionsTag(optionsTag)
{
    name = "Pause Menu";
    AddItem("RESUME", "RESUME", MenuColours::Green);
    if (restartable)
        AddItem("RESTART RACE", "RESTART", MenuColours::Green);
    AddItem("OPTIONS", "OP", MenuColours::White);
    AddGap(GapHeight);
    AddItem(backText, "BACK", MenuColours::Pink);
}

int PauseMenu::RaceIndex() const { return game->tournament ? game->tournament->raceIndex : 0; }

void PauseMenu::UnpauseBoard()
{
    if (game->tournament && game->tournament->board)
        game->tournament->board->paused = false;
}

void PauseMenu::OnBack()
{
    Kill();
    game->ShowChooser();
}

void PauseMenu::OnSelect(const char* id)
{
    // The actions go on using the menu after Kill, so they rely on it not being deleted at once.
    // RESTART unpauses the old board before Restart begins a new race.
    static constexpr Choice<PauseMenu> kChoices[] = {
        {"RESUME", [](PauseMenu& menu) { menu.Kill(); menu.UnpauseBoard(); }},
        {"RESTART", [](PauseMenu& menu) { menu.Kill(); menu.UnpauseBoard(); menu.Restart(); }},
        // The options menu brings this pause menu back by its tag; the board stays paused.
        {"OP", [](PauseMenu& menu) { menu.Kill(); menu.game->gadgetManager->Add(new OptionsMenu(menu.game, menu.optionsTag)); }},
        {"BACK", [](PauseMenu& menu) { menu.OnBack(); }},
    };
    Choose(*this, kChoices, id);
}

#include "shell/menus/PauseMenu.h"

#include <cstring>

#include "engine/gadget/GadgetManager.h"
#include "game/board/Board.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/OptionsMenu.h"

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
    if (std::strcmp(id, "RESUME") == 0) {
        Kill();
        UnpauseBoard();
    } else if (std::strcmp(id, "RESTART") == 0) {
        Kill();
        UnpauseBoard();
        Restart();
    } else if (std::strcmp(id, "OP") == 0) {
        // The options menu brings this pause menu back by its tag; the board stays paused.
        Kill();
        game->gadgetManager->Add(new OptionsMenu(game, optionsTag));
    } else if (std::strcmp(id, "BACK") == 0) {
        OnBack();
    }
}

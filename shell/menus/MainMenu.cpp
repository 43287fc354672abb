#include "shell/menus/MainMenu.h"

#include <cstring>

#include "engine/gadget/GadgetManager.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/QuitDialog.h"
#include "shell/menus/GameMenu.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/OptionsMenu.h"
#include "shell/screens/CreditsGadget.h"
#include "shell/screens/HighScoreScreen.h"

namespace {

constexpr int kEscapeKey = 27;

}  // namespace

MainMenu::MainMenu(GameApp* game) : SimpleMenu(game)
{
    name = "Main Menu";
    const Row rows[] = {
        {"LET'S PLAY!", "PLAY", MenuColours::Green},
        {nullptr, nullptr, {}},
        {"HIGH SCORES", "HS", MenuColours::White},
        {"OPTIONS", "OP", MenuColours::White},
        {"CREDITS", "CR", MenuColours::White},
        {nullptr, nullptr, {}},
        {"EXIT TO DESKTOP", "EXIT", MenuColours::Pink},
    };
    AddRows(rows);
}

MainMenu::~MainMenu()
{
    if (game->currentMenu == this)
        game->currentMenu = nullptr;
}

void MainMenu::OnSelect(const char* id)
{
    if (std::strcmp(id, "PLAY") == 0) {
        Kill();
        auto* menu = new GameMenu(game);
        game->gadgetManager->Add(menu);
        game->gadgetManager->exclusive = menu;
    } else if (std::strcmp(id, "HS") == 0) {
        Kill();
        game->gadgetManager->Add(new HighScoreScreen(game, false));
    } else if (std::strcmp(id, "OP") == 0) {
        Kill();
        game->gadgetManager->Add(new OptionsMenu(game, "MAIN"));
    } else if (std::strcmp(id, "CR") == 0) {
        Kill();
        game->gadgetManager->Add(new CreditsGadget(game));
    } else if (std::strcmp(id, "EXIT") == 0) {
        game->gadgetManager->Add(new QuitDialog(game));
    }
}

void MainMenu::KeyDown(int key)
{
    if (key == kEscapeKey && !killed)
        OnSelect("EXIT");
    else
        SimpleMenu::KeyDown(key);
}

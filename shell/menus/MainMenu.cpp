#include "shell/menus/MainMenu.h"

#include <cstring>

#include "engine/gadget/GadgetManager.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/QuitDialog.h"
#include "shell/menus/GameMenu.h"
#include "shell/menus/MenuColours.h"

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
    // The high-score table, the options and the credits open from HS, OP and CR once their
    // screens exist.
    if (std::strcmp(id, "PLAY") == 0) {
        Kill();
        auto* menu = new GameMenu(game);
        game->gadgetManager->Add(menu);
        game->gadgetManager->exclusive = menu;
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

/*
 * Builds the top menu and maps each item's id to the screen it opens. Most choices replace this
 * menu; the exit question opens over it, so answering no returns here.
 */
#include "shell/menus/MainMenu.h"

#include "engine/gadget/GadgetManager.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/QuitDialog.h"
#include "shell/menus/GameMenu.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/OptionsMenu.h"
#include "shell/screens/CreditsGadget.h"
#include "shell/screens/HighScoreScreen.h"

MainMenu::MainMenu(GameApp* game) : SimpleMenu(game)
{
    name = "Main Menu";
    // The ids must match those in OnSelect's table. Rows without text or id separate the groups.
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
    // Another menu may already be current when this one is destroyed, so the pointer is cleared
    // only if it still names this one.
    if (game->currentMenu == this)
        game->currentMenu = nullptr;
}

void MainMenu::OnSelect(const char* id)
{
    static constexpr Choice<MainMenu> kChoices[] = {
        {"PLAY", [](MainMenu& menu) { menu.game->gadgetManager->exclusive = menu.CloseAndOpen<GameMenu>(); }},
        {"HS", [](MainMenu& menu) { menu.CloseAndOpen<HighScoreScreen>(false); }},
        {"OP", [](MainMenu& menu) { menu.CloseAndOpen<OptionsMenu>("MAIN"); }},
        {"CR", [](MainMenu& menu) { menu.CloseAndOpen<CreditsGadget>(); }},
        {"EXIT", [](MainMenu& menu) { menu.Open(new QuitDialog(menu.game)); }},
    };
    Choose(*this, kChoices, id);
}

/*
 * Sets up PauseMenu for an arena fight with its own quit text.
 */
#include "shell/menus/RumblePauseMenu.h"

RumblePauseMenu::RumblePauseMenu(GameApp* game) : PauseMenu(game, "PAUSERR", false, "QUIT THIS FIGHT")
{
    name = "Pause Rumble Menu";
}

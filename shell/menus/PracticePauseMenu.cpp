/*
 * Restarts the practice race; RaceIndex runs one ahead of StartPractice's number, so 3 restarts
 * race 2.
 */
#include "shell/menus/PracticePauseMenu.h"

#include "shell/app/GameApp.h"

PracticePauseMenu::PracticePauseMenu(GameApp* game) : PauseMenu(game, "PAUSEPRACTICE", true, "QUIT THIS RACE") {}

void PracticePauseMenu::Restart() { game->StartPractice(RaceIndex() - 1); }

/*
 * Gives the pause menu a restart that clears mirrorMode before it starts the trial anew.
 */
#include "shell/menus/TimeTrialPauseMenu.h"

#include "shell/app/GameApp.h"

TimeTrialPauseMenu::TimeTrialPauseMenu(GameApp* game) : PauseMenu(game, "PAUSETT", true, "QUIT THIS RACE") {}

void TimeTrialPauseMenu::Restart()
{
    game->mirrorMode = false;
    // RaceIndex counts from one and StartTimeTrial from zero, so index 5 restarts race 4.
    game->StartTimeTrial(RaceIndex() - 1);
}

/*
 * Answers the back choice by adding an AbortDialog, which is handed this menu, instead of leaving
 * the race at once.
 */
#include "shell/menus/TournamentPauseMenu.h"

#include "engine/gadget/GadgetManager.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/AbortDialog.h"

TournamentPauseMenu::TournamentPauseMenu(GameApp* game) : PauseMenu(game, "PAUSETOURNEY", false, "ABORT RACE") {}

void TournamentPauseMenu::OnBack() { game->gadgetManager->Add(new AbortDialog(game, this)); }

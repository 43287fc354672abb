/*
 * Fills the shared quit dialog with the abort warning and acts on the answer. No only closes the
 * dialog; Yes also closes the pause menu, fades the music and opens a rolled-back tournament
 * screen.
 */
#include "shell/dialogs/AbortDialog.h"

#include "engine/gadget/GadgetManager.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/screens/TourneyMenu.h"

namespace {

const QuitDialog::Text kAbortText = {
    "REALLY ABORT?",
    Rect(113, 150, 575, 350),
    true,
    3.0f,
    35.0f,
    {{"BY ABORTING THIS RACE, YOU WILL GO BACK TO", 0, 78},
     {"THE TOURNAMENT SCREEN.  HOWEVER, ABORTING A", 1, 73},
     {"RACE WILL RESET YOUR SCORE TO ZERO, AND", 2, 68},
     {"DISQUALIFIES YOU FROM POSTING A HIGH SCORE", 3, 63},
     {"AFTER YOU WIN OR LOSE A TOURNAMENT!", 4, 58},
     {"ARE YOU SURE THIS IS WHAT YOU WANT TO DO?", 6, 48}},
    6,
    7, 1, 30,
};

}  // namespace

AbortDialog::AbortDialog(GameApp* game, Gadget* parent) : QuitDialog(game, kAbortText), parent(parent) {}

void AbortDialog::OnYes()
{
    // parent and game are still read after this, so the object has to outlive its own Kill call.
    Kill();
    parent->Kill();
    game->FadeOutMusic(game->loadingMusic, 1.0f);
    game->FadeOutMusic(game->gameMusic, 0.5f);
    auto* screen = new TourneyMenu(game, true);
    game->gadgetManager->Add(screen);
    // Runs before raceIndex is read below, so RestartFrom gets the index as RollBack leaves it.
    screen->RollBack();
    // The aborted race was recorded at its start.
    if (game->tournament)
        screen->RestartFrom(game->tournament->raceIndex);
}

void AbortDialog::OnNo() { Kill(); }

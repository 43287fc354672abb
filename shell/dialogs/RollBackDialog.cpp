/*
 * Supplies the text and the answers for the roll-back question and leaves layout and input to
 * QuitDialog. Yes closes the dialog and has the parent screen roll back and then restart; no only
 * closes it.
 */
#include "shell/dialogs/RollBackDialog.h"

#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/screens/TourneyMenu.h"

namespace {

// The offsets drop by 5 a line to tighten the spacing: with a 14-point line height of 20 the lines
// start at 78, 93, 108, 123 and 138. The last skips a line, to 168.
const QuitDialog::Text kRollBackText = {
    "REALLY ROLL BACK?",
    Rect(113, 150, 575, 350),
    true,
    3.0f,
    35.0f,
    {{"YOU CAN ROLL BACK A RACE TO UNDO YOUR", 0, 78},
     {"MISTAKES.  HOWEVER, ROLLING BACK WILL RESET", 1, 73},
     {"YOUR SCORE TO ZERO AND DISQUALIFIES YOU FROM", 2, 68},
     {"POSTING HIGH SCORES WHEN YOU WIN OR LOSE THE", 3, 63},
     {"TOURNAMENT!", 4, 58},
     {"ARE YOU SURE THIS IS WHAT YOU WANT TO DO?", 6, 48}},
    6,
    7, 1, 30,
};

}  // namespace

RollBackDialog::RollBackDialog(GameApp* game, TourneyMenu* parent) : QuitDialog(game, kRollBackText), parent(parent) {}

void RollBackDialog::OnYes()
{
    // parent and game are still used after Kill(), so the dialog has to outlive that call.
    Kill();
    parent->RollBack();
    // The race to be played again starts on the clock it had when it was first played.
    if (game->tournament)
        parent->RestartFrom(game->tournament->raceIndex - 1);
}

void RollBackDialog::OnNo() { Kill(); }

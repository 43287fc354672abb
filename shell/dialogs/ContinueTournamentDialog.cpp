/*
 * Puts the saved-tournament question to the player through the shared quit dialog, closes, and
 * hands the answer to the parent menu as "YES" or "NO".
 */
#include "shell/dialogs/ContinueTournamentDialog.h"

#include "platform/files/Files.h"
#include "shell/app/Tournament.h"
#include "shell/menus/SimpleMenu.h"

namespace {

const QuitDialog::Text kContinueText = {
    "CONTINUE TOURNAMENT?",
    Rect(113, 150, 600, 350),
    false,
    3.0f,
    35.0f,
    {{"WOULD YOU LIKE TO", 0, 78}, {"CONTINUE YOUR PREVIOUSLY", 1, 73}, {"SAVED TOURNAMENT?", 2, 68}},
    3,
    0, 4, 50,
};

}  // namespace

ContinueTournamentDialog::ContinueTournamentDialog(GameApp* game, SimpleMenu* parent)
    : QuitDialog(game, kContinueText), parent(parent)
{
}

void ContinueTournamentDialog::OnYes()
{
    Kill();
    parent->OnDialogResult("YES");
}

void ContinueTournamentDialog::OnNo()
{
    Kill();
    // Comes before OnDialogResult, so the menu does its work for "NO" after the deletion was
    // tried.
    platform::DeleteFile(Tournament::SaveFile);
    parent->OnDialogResult("NO");
}

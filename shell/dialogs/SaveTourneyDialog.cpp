#include "shell/dialogs/SaveTourneyDialog.h"

#include "shell/screens/TourneyMenu.h"

SaveTourneyDialog::SaveTourneyDialog(GameApp* game, TourneyMenu* parent, const char* title, const char* message,
                                     float wrapWidth)
    : OkayDialog(game, title, message, wrapWidth), parent(parent)
{
    name = "SaveTourneyDialog";
}

void SaveTourneyDialog::Close()
{
    if (killed)
        return;
    // Killed first, the parent's result next; the latches keep the closing press from the menu.
    OkayDialog::Close();
    parent->OnDialogResult(nullptr);
}

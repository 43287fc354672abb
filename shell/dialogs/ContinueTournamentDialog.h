#pragma once

#include "shell/dialogs/QuitDialog.h"

class SimpleMenu;

// Asks whether to continue the saved tournament. No deletes the save file first; the menu
// that asked gets the answer.
class ContinueTournamentDialog : public QuitDialog {
public:
    ContinueTournamentDialog(GameApp* game, SimpleMenu* parent);

    void OnYes() override;
    void OnNo() override;

    SimpleMenu* parent;   // not owned
};

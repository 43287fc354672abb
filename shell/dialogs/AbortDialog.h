#pragma once

#include "shell/dialogs/QuitDialog.h"

// Asks before a tournament race is aborted from its pause menu. Yes goes back to the
// tournament screen with the race rolled back and the score at zero.
class AbortDialog : public QuitDialog {
public:
    AbortDialog(GameApp* game, Gadget* parent);

    void OnYes() override;
    void OnNo() override;

    Gadget* parent;   // the pause menu; not owned
};

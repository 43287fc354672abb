#pragma once

#include "shell/dialogs/QuitDialog.h"

class TourneyMenu;

// Asks before the tournament screen rolls the tournament back one race.
class RollBackDialog : public QuitDialog {
public:
    RollBackDialog(GameApp* game, TourneyMenu* parent);

    void OnYes() override;
    void OnNo() override;

    TourneyMenu* parent;   // not owned
};

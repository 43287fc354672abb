#pragma once

#include "shell/dialogs/OkayDialog.h"

class TourneyMenu;

// The message that a running tournament was saved; closing it closes the tournament screen that
// opened it.
class SaveTourneyDialog : public OkayDialog {
public:
    SaveTourneyDialog(GameApp* game, TourneyMenu* parent, const char* title, const char* message, float wrapWidth);

    void Close() override;

    TourneyMenu* parent;   // not owned
};

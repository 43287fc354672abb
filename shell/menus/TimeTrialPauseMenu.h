#pragma once

#include "shell/menus/PauseMenu.h"

// The pause menu of a time trial or party race; a restart runs unmirrored.
class TimeTrialPauseMenu : public PauseMenu {
public:
    explicit TimeTrialPauseMenu(GameApp* game);

protected:
    void Restart() override;
};

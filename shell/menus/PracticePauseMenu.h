#pragma once

#include "shell/menus/PauseMenu.h"

// The pause menu of a practice race.
class PracticePauseMenu : public PauseMenu {
public:
    explicit PracticePauseMenu(GameApp* game);

protected:
    void Restart() override;
};

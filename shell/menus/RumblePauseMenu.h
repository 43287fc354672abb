#pragma once

#include "shell/menus/PauseMenu.h"

// The pause menu of an arena fight.
class RumblePauseMenu : public PauseMenu {
public:
    explicit RumblePauseMenu(GameApp* game);
};

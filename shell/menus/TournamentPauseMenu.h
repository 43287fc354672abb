#pragma once

#include "shell/menus/PauseMenu.h"

// The pause menu of a tournament race: aborting asks first.
class TournamentPauseMenu : public PauseMenu {
public:
    explicit TournamentPauseMenu(GameApp* game);

protected:
    void OnBack() override;
};

#pragma once

#include "shell/menus/SimpleMenu.h"

// What the four pause menus share: RESUME lets the paused board run on, RESTART RACE (where
// there is one) starts the race again, OPTIONS opens the options with the tag that brings the
// same pause menu back, and the last item leaves the game for its chooser.
class PauseMenu : public SimpleMenu {
public:
    PauseMenu(GameApp* game, const char* optionsTag, bool restartable, const char* backText);

    void OnSelect(const char* id) override;

    const char* optionsTag;

protected:
    virtual void Restart() {}
    virtual void OnBack();
    // The race number of the paused game's board.
    int RaceIndex() const;
    void UnpauseBoard();
};

#pragma once

#include "shell/menus/SimpleMenu.h"

// Which kind of game: the tournament, the time trials, practice, the mirror tournament or the
// party games.
class GameMenu : public SimpleMenu {
public:
    explicit GameMenu(GameApp* game);

    void OnSelect(const char* id) override;
    // The continue question's answer: NO (the save is gone) chooses a difficulty for a new
    // tournament, anything else continues the saved one.
    void OnDialogResult(const char* answer) override;

private:
    void ChooseTournament(bool mirrored);
};

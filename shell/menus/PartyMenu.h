#pragma once

#include "shell/menus/SimpleMenu.h"

// The party games and who plays them: a row per player shows the controller it uses (or the
// computer, or off) and turns red when another player has chosen the same one.
class PartyMenu : public SimpleMenu {
public:
    explicit PartyMenu(GameApp* game);

    void OnSelect(const char* id) override;
    // The four player rows from the game's controller choices.
    void RefreshRows();

private:
    // The next choice of player i in its cycle.
    int NextChoice(int player) const;
    bool Connected(int controller) const;
    // 2 PLAYER RACE: the race chooser, or why it needs a second player.
    void ChooseRace();
    // RUMBLE: the arena chooser, or why it needs another player.
    void ChooseArena();
};

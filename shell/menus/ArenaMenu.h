#pragma once

#include "shell/menus/SimpleMenu.h"

// The arena chooser; the score balls count the wins of the players taking part.
class ArenaMenu : public SimpleMenu {
public:
    explicit ArenaMenu(GameApp* game);

    void Draw(Graphics* graphics) override;
    void OnSelect(const char* id) override;
};

#pragma once

#include "shell/menus/SimpleMenu.h"

// The tournament's difficulty, over a page that tells the three apart.
class DifficultyMenu : public SimpleMenu {
public:
    explicit DifficultyMenu(GameApp* game);

    void Draw(Graphics* graphics) override;
    void OnSelect(const char* id) override;
};

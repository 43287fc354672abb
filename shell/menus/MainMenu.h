#pragma once

#include "shell/menus/SimpleMenu.h"

// The first menu after the loading screen: play, high scores, options, credits, exit.
class MainMenu : public SimpleMenu {
public:
    explicit MainMenu(GameApp* game);
    ~MainMenu() override;

    void OnSelect(const char* id) override;
};

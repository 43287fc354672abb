#pragma once

#include "shell/menus/SimpleMenu.h"

class OptionsMenu;

// Binds the keyboard's six keys. Choosing a key's item shows a prompt on it, waits until every
// key is up and takes the next key pressed. It writes straight into the keyboard's bindings,
// which reach the settings when the keyboard goes at exit.
class RemapMenu : public SimpleMenu {
public:
    RemapMenu(GameApp* game, OptionsMenu* options);

    void Update() override;
    void OnSelect(const char* id) override;
    void KeyDown(int key) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void RefreshKeyTexts();

    OptionsMenu* options;     // not owned
    bool capturing = false;
    int* binding = nullptr;   // one of the keyboard's six
    bool waitingForRelease = false;
};

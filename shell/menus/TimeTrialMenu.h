#pragma once

#include "shell/menus/PracticeMenu.h"

// The time-trial chooser: each open race shows the medals won on it.
class TimeTrialMenu : public PracticeMenu {
public:
    explicit TimeTrialMenu(GameApp* game);

protected:
    void DrawBackground(Graphics* graphics) override;
    void Start(int race) override;
};

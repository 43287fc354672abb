#pragma once

#include "shell/menus/PracticeMenu.h"

// The party race chooser: two players race in split screen, mirrored half of the time; the
// score balls count their wins.
class PartyRaceMenu : public PracticeMenu {
public:
    explicit PartyRaceMenu(GameApp* game);

protected:
    void DrawBackground(Graphics* graphics) override;
    void Start(int race) override;
    SimpleMenu* PreviousMenu() override;
};

#pragma once

#include "shell/menus/SimpleMenu.h"

// The five best scores over a purple screen, the rows sliding in one after another from
// alternate sides. DONE goes back to the main menu, or to the tournament screen when the
// table was opened from a tournament.
class HighScoreScreen : public SimpleMenu {
public:
    static constexpr int kRows = 5;

    HighScoreScreen(GameApp* game, bool fromTournament);

    void Update() override;
    void Draw(Graphics* graphics) override;
    void OnSelect(const char* id) override;

    bool fromTournament;
    float fade = 0.0f;
    float counter = 0.0f;
    float rowOffset[kRows] = {1800.0f, 2000.0f, 2200.0f, 2400.0f, 2600.0f};
};

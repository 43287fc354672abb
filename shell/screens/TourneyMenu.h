#pragma once

#include "shell/menus/SimpleMenu.h"

// The screen before every tournament race. For now a plain screen with PLAY alone, which
// starts the next race; it saves the tournament each time it opens.
class TourneyMenu : public SimpleMenu {
public:
    TourneyMenu(GameApp* game, bool firstTime);

    void Update() override;
    void Draw(Graphics* graphics) override;
    void OnSelect(const char* id) override;

    // A lost tournament is no longer lost; otherwise back one race. Marks the tournament
    // rolled back and opens the screen again.
    void RollBack();
    // Player 1's clock and score as they were when race index + 1 started.
    void RestoreRaceStart(int index);

    bool leaving = false;
    float fade = 0.0f;
};

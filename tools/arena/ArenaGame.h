#pragma once

#include "shell/app/GameApp.h"
#include "shell/app/GlobalResourceQueue.h"

class Board;

// The game as a fight started straight into an arena uses it: every global resource loaded at
// once in place of the loading screen, and the end of a fight counted.
class ArenaGame : public GameApp {
public:
    void LoadResources() override { LoadGlobalResourcesAtOnce(*this, this); }

    // The main loop's two turns: the world transform is reset before each, as it is there.
    void UpdateTurn()
    {
        ResetWorld();
        Update();
    }
    void DrawTurn()
    {
        ResetWorld();
        BeginDraw();
        Draw();
        EndDraw();
        Present();
    }

    void OnRaceOver(Board* board) override
    {
        ++raceOverCount;
        GameApp::OnRaceOver(board);
    }

    int raceOverCount = 0;
};

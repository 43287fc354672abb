#pragma once

#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "shell/app/GlobalResourceQueue.h"

class Board;

// The game as a fight started straight into an arena uses it: every global resource loaded at
// once in place of the loading screen, and the end of a fight counted.
class ArenaGame : public GameApp {
public:
    void LoadResources() override { LoadGlobalResourcesAtOnce(*this, this); }

    // The main loop's two turns: the world transform is reset before each, as it is there. In a
    // window the update turn first takes the window's messages, as each pass of the loop does.
    void UpdateTurn()
    {
        if (windowed) {
            platform::Message message;
            while (platform::CurrentSystem().PeekMessage(message))
                WindowProc(message);
        }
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
    bool windowed = false;   // a real window, whose messages are taken
};

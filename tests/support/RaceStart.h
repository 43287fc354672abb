#pragma once
// The game started straight into a race: a GameApp on the headless backends and the recording
// device, over the generated sample data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/RegistryKey.h"
#include "engine/gadget/GadgetManager.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/courses/races/RaceBoard.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "shell/app/GameApp.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/SampleDataGameTest.h"

class RaceStart : public SampleDataGameTest<DirectStartGame> {
protected:
    // A tournament race at NORMAL for player 1 alone, listed with the gadget manager.
    Board& StartRace(int race, int playerCount = 1)
    {
        game->difficulty = GameApp::Normal;
        game->practice = false;
        game->untimed = false;
        game->raceIndex = race;
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            game->playerRecords[i].inactive = i >= playerCount;
        board = ListRaceBoard(*game, race);
        return *board;
    }

    Ball* PlayerBall(int i = 0) { return game->playerRecords[i].ball; }

    Board* board = nullptr;  // owned by the gadget manager
};

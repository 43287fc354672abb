#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "shell/app/GameApp.h"

class Board;

// The game as a race run needs it: every global resource loaded at once in place of the
// loading screen. Run it from the data folder on the headless backends.
class PilotGame : public GameApp {
public:
    void LoadResources() override;
};

// How a piloted race went.
struct RaceRun {
    bool reached = false;      // player 1 reached the goal
    int ticks = 0;             // update ticks from GO to the goal (or to the end of the run)
    int raceTime = 0;          // hundredths of a second the race took
    int brokenBalls = 0;
    bool outOfTime = false;
    int ticksInGravity[3] = {};  // ticks ridden with gravity down, toward -x and toward +z
    std::string title;
};

// Frames to keep for a look: at these race ticks after GO (in order), the next drawn frame is
// saved as prefix + tick + ".png". Needs a real drawing device (the SDL video, offscreen).
struct RaceShots {
    std::vector<int> ticks;
    std::string prefix;
};

// Plays race `race` (1-12, tournament order) of a tournament at NORMAL (or the difficulty
// given) for player 1 alone, steered by a RacePilot from its start to its goal, with its
// obstacles running: at most tickLimit ticks after GO. A frame is drawn at the game's draw
// rate, as the game would. With a trace file, the ball's place is written there once a second
// of race. afterTick, when given, runs after every update tick from the countdown on (a run
// that listens to the mix waits there for the sound output to catch up with the game).
RaceRun FinishRace(GameApp& game, int race, int tickLimit, std::FILE* trace = nullptr,
                   int difficulty = GameApp::Normal, const RaceShots& shots = {},
                   const std::function<void()>& afterTick = {});

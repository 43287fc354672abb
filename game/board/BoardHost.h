#pragma once

#include <cstdint>

#include "game/board/GlobalResources.h"

class App;
class Ball;
class Board;
class Controller;
class Gadget;
class GameApp;
class PlayerRecord;

// What a board reads and changes of the game application: the mode of play, the players and
// their controllers. The game's application object derives from it, so each field exists once;
// tests derive their own. The shared sounds, fonts and meshes are reached through resources.
// What the game keeps beyond the board (the screens a race opens, the music, the time trial's
// ghost runs) is reached through the virtual hooks, which do nothing here.
class BoardHost {
public:
    enum Difficulty { Pipsqueak = 0, Normal = 1, Frenzied = 2 };
    static constexpr int kPlayerCount = 4;
    static constexpr int kControllerCount = 4;
    // Controller choices besides an index into controllers: a computer player, and no player.
    static constexpr int kComputerPlayer = 99;
    static constexpr int kPlayerOff = 100;
    static constexpr int kUnlockCount = 9;        // races and arenas 4 to 12
    static constexpr int kRaceSlots = 20;         // best times and medals, by race number
    static constexpr int kMedalKinds = 4;         // bronze, silver, gold, weasel
    enum Medal { Bronze = 0, Silver = 1, Gold = 2, Weasel = 3 };
    static constexpr int32_t kNoBestTime = 99999900;

    BoardHost();
    virtual ~BoardHost() = default;
    BoardHost(const BoardHost&) = delete;
    BoardHost& operator=(const BoardHost&) = delete;

    // A new press of the keyboard's action keys or a joystick button, once per hold.
    virtual bool AnyControllerPressed(int firstController) { (void)firstController; return false; }
    // Every score award passes through here: half on PIPSQUEAK, double on FRENZIED.
    virtual float ScaleScore(float points) const;
    // The pause menu of the current mode, or null; the board adds it to the gadget manager.
    virtual Gadget* CreatePauseMenu(Board* board) { (void)board; return nullptr; }
    // The race is over and the veil is white: open what the mode shows next (the next race, a
    // chooser with the menu backdrop) and let the board go.
    virtual void OnRaceOver(Board* board) { (void)board; }
    // The last tournament race is over: the board has paused itself; add the winner screen.
    virtual void OpenWinnerScreen(Board* board) { (void)board; }
    // The high-score table's entry or screen for player 1 after a tournament.
    virtual void OpenHighScoreScreen(Board* board) { (void)board; }
    // The race song, the goal jingle and the like, on the game-music module.
    virtual void PlaySong(const char* name, bool loop, float fadeSeconds)
    {
        (void)name; (void)loop; (void)fadeSeconds;
    }
    // Fades the game-music module out as the race ends.
    virtual void FadeOutSong(float seconds) { (void)seconds; }
    virtual void SetBreadcrumb(const char* text);

    // The time trial's ghost runs, which the game keeps between trials. At a board's start:
    // whether a recorded run plays back (rewound to its first frame). Each tick: one frame of
    // player 1's ball into the recording, and the playback one frame on. Each draw: the ghost
    // ball put on the played-back frame (false: nothing to show). At the goal: the run's time.
    virtual bool StartGhostPlayback() { return false; }
    virtual void RecordGhostFrame(const Ball& ball) { (void)ball; }
    virtual bool PlaceGhostBall(Ball& ghost) { (void)ghost; return false; }
    virtual void SetGhostBestTime(int hundredths) { (void)hundredths; }

    // The ball's shell and its two halves, by Ball's shell index; null when not loaded.
    Model* BallMesh(int shell) const;

    App* app = nullptr;                   // not owned
    GameApp* gameApp = nullptr;           // not owned; null outside the game
    GlobalResources* resources = nullptr; // not owned; must be set before a board is made
    PlayerRecord* players[kPlayerCount] = {};         // not owned
    // Keyboard, mouse/trackball, joystick 1, joystick 2; not owned here; null: not connected.
    Controller* controllers[kControllerCount] = {};
    int32_t controllerChoice[kPlayerCount] = {0, 1, 2, 3};
    float mouseSensitivity = 0.5f;
    bool rightButtonPause = true;

    int32_t difficulty = Normal;
    bool arenaMode = false;
    bool partyMode = false;
    // The running game's mode; the game's tournament reads and changes these same fields.
    bool untimed = false;            // time trial, party race, arena
    bool practice = false;
    bool twoPlayerGame = false;
    bool tournamentLost = false;
    bool firstRaceOfTournament = true;
    bool mirrorMode = false;         // a mirrored tournament
    int raceIndex = 1;               // the current race (arena in the arena game), 1-12; 0 before a tournament's first
    bool raceUnlocked[kUnlockCount] = {};             // races 4 to 12, unlocked by playing them
    bool arenaUnlocked[kUnlockCount] = {};            // arenas 4 to 12, unlocked by their secret
    uint8_t medals[kRaceSlots][kMedalKinds] = {};     // 1: held, by race number
    int32_t bestTime[kRaceSlots] = {};                // time trials, hundredths, by race number
    int32_t arenaPoints[kPlayerCount] = {};           // by player number
};

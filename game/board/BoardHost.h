#pragma once

#include <cstdint>

#include "shell/app/GlobalResources.h"

class App;
class Board;
class Controller;
class Gadget;
class GameApp;
class PlayerRecord;

// What a board reads and changes of the game application: the mode of play, the players and
// their controllers. The game's application object derives from it, so each field exists once;
// tests derive their own. The shared sounds, fonts and meshes are reached through resources.
// Screens a race opens (pause menus, what follows a race) are reached through the virtual
// hooks, which do nothing here.
class BoardHost {
public:
    enum Difficulty { Pipsqueak = 0, Normal = 1, Frenzied = 2 };
    static constexpr int kPlayerCount = 4;
    static constexpr int kControllerCount = 4;
    static constexpr int kUnlockCount = 9;        // races and arenas 4 to 12
    static constexpr int kRaceSlots = 20;         // best times and medals, by race number
    static constexpr int kMedalKinds = 4;         // bronze, silver, gold, weasel

    BoardHost() = default;
    virtual ~BoardHost() = default;
    BoardHost(const BoardHost&) = delete;
    BoardHost& operator=(const BoardHost&) = delete;

    // A new press of the keyboard's action keys or a joystick button, once per hold.
    virtual bool AnyControllerPressed(int firstController) { (void)firstController; return false; }
    // Every score award passes through here: half on PIPSQUEAK, double on FRENZIED.
    virtual float ScaleScore(float points) const;
    // The pause menu of the current mode, or null; the board adds it to the gadget manager.
    virtual Gadget* CreatePauseMenu(Board* board) { (void)board; return nullptr; }
    // The race is over and the veil is white: open what the mode shows next.
    virtual void OnRaceOver(Board* board) { (void)board; }
    // The race song, the goal jingle and the like.
    virtual void PlaySong(const char* name, bool loop, float fadeSeconds)
    {
        (void)name; (void)loop; (void)fadeSeconds;
    }
    virtual void SetBreadcrumb(const char* text);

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
    bool untimed = false;            // time trial, party race, arena
    bool practice = false;
    bool twoPlayerGame = false;
    bool tournamentLost = false;
    bool firstRaceOfTournament = true;
    int raceIndex = 1;               // the tournament's current race, 1-12
    bool raceUnlocked[kUnlockCount] = {};             // races 4 to 12, unlocked by playing them
    uint8_t medals[kRaceSlots][kMedalKinds] = {};     // 1: held, by race number
};

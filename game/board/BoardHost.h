#pragma once

class App;
class Board;
class Controller;
class Font;
class Gadget;
class GameApp;
class Model;
class PlayerRecord;
class Sound;
class Sprite;
class Texture;

// What a board reads and changes of the game application: the mode of play, the players and
// their controllers, and the shared sounds, fonts and meshes. The game's application object
// fills it in; tests fill in their own. Screens a race opens (pause menus, what follows a
// race) are reached through the virtual hooks, which do nothing here.
class BoardHost {
public:
    enum Difficulty { Pipsqueak = 0, Normal = 1, Frenzied = 2 };
    static constexpr int kPlayerCount = 4;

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

    App* app = nullptr;              // not owned
    GameApp* gameApp = nullptr;      // not owned; null outside the game
    PlayerRecord* players[kPlayerCount] = {};      // not owned
    Controller* controllers[kPlayerCount] = {};    // not owned; null: not connected
    int controllerChoice[kPlayerCount] = {0, 1, 2, 3};
    float mouseSensitivity = 0.5f;
    bool rightButtonPause = false;

    int difficulty = Normal;
    bool arenaMode = false;
    bool partyMode = false;
    bool untimed = false;            // time trial, party race, arena
    bool practice = false;
    bool mirrored = false;
    bool twoPlayerGame = false;
    bool tournamentLost = false;
    bool firstRaceOfTournament = true;
    int raceIndex = 1;               // the tournament's current race, 1-12
    bool medalHeld[3][13] = {};      // bronze, silver, gold by race number
    bool raceUnlocked[13] = {};      // by race number; races 4-12 are unlocked by playing them

    // Shared resources; any may be null and is then left out.
    Sound* rollSound = nullptr;
    Sound* sizzleSound = nullptr;
    Sound* collideSound = nullptr;
    Sound* tweetSound = nullptr;
    Sound* ballBreakSound = nullptr;
    Sound* ballBreakSmallSound = nullptr;
    Sound* explodeSound = nullptr;
    Sound* shrinkSound = nullptr;
    Sound* whistleSound = nullptr;
    Sound* fwingSound = nullptr;
    Model* ballMeshes[3] = {};       // shell, two shell halves
    Texture* shadowTexture = nullptr;
    Sprite* timerSprite = nullptr;
    Font* fontShowcard72 = nullptr;
    Font* fontShowcard28 = nullptr;
    Font* fontShowcard14 = nullptr;
};

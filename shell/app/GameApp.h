#pragma once

#include <cstdint>

#include "engine/app/App.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/board/GlobalResources.h"

class Controller;
class Gadget;
class HighScoreTable;
class Music;
class SimpleMenu;
class TimeTrialGhost;
class Tournament;

// The game's application object; one global instance, built after every other global object.
// The global resources are its own fields (through GlobalResources), and so are the mode of
// play, the players and the controllers the boards read (through BoardHost).
class GameApp : public App, public GlobalResources, public BoardHost {
public:
    static constexpr int ControllerCount = kControllerCount;
    static constexpr int PlayerCount = kPlayerCount;
    static constexpr int UnlockCount = kUnlockCount;
    static constexpr int RaceSlots = kRaceSlots;
    static constexpr int MedalKinds = kMedalKinds;
    static constexpr int NoBestTime = kNoBestTime;
    // Party controller choices besides an index into controllers.
    static constexpr int ComputerPlayer = kComputerPlayer;
    static constexpr int PlayerOff = kPlayerOff;
    // A counted press is held: no further press of that controller counts.
    static constexpr int PressLatched = 50;
    // The first controller that menus test for a press (the joysticks; the keyboard's
    // action keys are tested besides).
    static constexpr int MenuControllers = 2;
    // The high-score table's file, read at construction and written when it changes and at exit.
    static constexpr const char* HighScoreFile = "DATA\\HS.CFG";

    GameApp();
    ~GameApp() override;

    void Initialize(void* instance, const char* commandLine) override;
    void SaveSettings() override;
    void LoadSettings() override;
    void Update() override;
    void CreateExtraSystem() override {}
    void FinishLoad() override;
    void OnLogoDone() override;
    void OnDeviceReset() override;
    // Creates the loading screen and queues every global resource on it.
    virtual void LoadResources();

    void ShowBackdrop(bool withIntro);
    void ShowMainMenu();

    // The game modes. Each start first tears down whatever game or menu is running.
    void StopGame(bool fadeLoadingMusic);
    // Graphics unmirrored with counter-clockwise culling, as the menus draw.
    void ClearMirror();
    // A new tournament at the chosen difficulty and mirroring, from its tournament screen.
    void StartTournament();
    // The saved tournament; a file that cannot be read is reported and a new tournament starts.
    void ContinueTournament();
    // race: the chooser's 0-11.
    void StartPractice(int race);
    // A time trial, or the party race in party mode.
    void StartTimeTrial(int race);
    // arena: 1-12.
    void StartRumble(int arena);
    // The chooser of the mode that just ended, under a new backdrop.
    void ShowChooser();
    // Writes the game's own values (unlocks, records, controllers) to the settings.
    void SaveProgress();

    // A new press on the keyboard's action keys or a controller from first on; true at most
    // once per press.
    bool AnyControllerPressed(int first) override;
    // A new press on the keyboard or a joystick, never the mouse.
    bool AnyControllerPressedExceptMouse();
    // Every controller's press is taken: the press that closes a screen does not reach the next.
    void LatchAllPresses();
    // Starts a fade of the player to silence over length seconds (at 100 updates a second).
    void FadeOutMusic(Music* music, float length);
    // Every score award passes through this: half on PIPSQUEAK, double on FRENZIED.
    float ScaleScore(float points) const override;
    // The song from the game music's jukebox, faded in over fadeSeconds when above zero.
    void PlaySong(const char* name, bool loop, float fadeSeconds) override;
    void SetBreadcrumb(const char* text) override;
    // The Enter of an Alt+Enter switches the screen mode only: it is no press for the menus.
    bool HandleMessage(const platform::Message& message) override;
    // The race's end fades the game music out.
    void FadeOutSong(float seconds) override;
    Gadget* CreatePauseMenu(Board* board) override;
    void OnRaceOver(Board* board) override;
    // The winner screen over the final race of a won tournament.
    void OpenWinnerScreen(Board* board) override;
    // A score for the table gets its name typed, unless the tournament was rolled back;
    // otherwise the table is shown.
    void OpenHighScoreScreen(Board* board) override;
    bool StartGhostPlayback() override;
    void RecordGhostFrame(const Ball& ball) override;
    bool PlaceGhostBall(Ball& ghost) override;
    void SetGhostBestTime(int hundredths) override;

    Tournament* tournament = nullptr;
    Gadget* currentMenu = nullptr;     // not owned
    Gadget* backdrop = nullptr;        // not owned
    Gadget* loadingScreen = nullptr;   // not owned
    HighScoreTable* highScores = nullptr;
    platform::Cursor blankCursor = platform::Cursor::Blank;
    Music* loadingMusic = nullptr;     // the music system owns the players
    Music* menuMusic = nullptr;
    Music* gameMusic = nullptr;
    int32_t pressLatch[ControllerCount] = {};   // the controllers are owned here
    bool altEnterHeld = false;   // the keys of an Alt+Enter are not yet all seen up
    PlayerRecord playerRecords[PlayerCount];    // what players points at
    bool mirrorUnlocked = false;
    TimeTrialGhost* ghostRecording = nullptr;
    TimeTrialGhost* ghostPlayback = nullptr;

private:
    bool TakePress(int controller);
    void CreateControllers();
    void TakePart(int player, bool takesPart);
    // Graphics' mirror flag and the sign and arrow pictures that read the right way round.
    void SetMirror(bool mirrored);
    void DeleteGhosts();
    // Which ghost the next time trial races against.
    void ChooseGhost();
    SimpleMenu* CreateChooser();
};

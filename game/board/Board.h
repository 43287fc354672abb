#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/ObjectList.h"
#include "engine/core/Vector.h"
#include "engine/gadget/Gadget.h"
#include "game/board/PathFollower.h"
#include "game/board/RaceData.h"

class Ball;
class BoardHost;
class Camera;
class ClothFlag;
class MeshCollision;
class MeshMarker;
class MeshWorld;
class Model;
class PathSpline;
class PlayerRecord;
struct TriggerHit;

// One race or arena on screen: owns the level, the balls, the objects placed from the
// level's markers, the result popups and the effects; runs one tick of the race per update.
class Board : public Gadget {
public:
    // A flag that flips every period ticks; flipped tells whether it did in the last advance.
    struct BlinkTimer {
        int period;
        int count = 0;
        bool on = false;
        bool flipped = false;
        void Advance();
    };
    // Finish states of a player record.
    enum { Racing = 0, GoalReached = 1, FinishWait = 2, ShowResult = 3, WaitPopups = 4, FinishDone = 5 };
    static constexpr int kFinishWaitTicks = 150;
    static constexpr float kBallRadius = 26.0f;
    static constexpr int kBonusPopupTick = 25;
    // The virtual screen a board covers.
    static constexpr float kScreenWidth = 800.0f;
    static constexpr float kScreenHeight = 600.0f;
    // A clock turns red when time runs short (hundredths), blinking first.
    static constexpr int kClockRed = 600;
    static constexpr int kClockBlinkRed = 1100;
    // Countdown pictures by countdown index.
    enum { CountdownReady = 0, CountdownSet = 1, CountdownGo = 2 };

    explicit Board(BoardHost* host);
    ~Board() override;

    // Gadget
    void Update() override;
    void Draw(Graphics* graphics) override;
    void MouseDown(int x, int y, int button) override;
    void KeyDown(int key) override;
    void OnAdded(GadgetManager* manager) override;

    // Common start after the level world and collision mesh exist.
    virtual void Load();
    virtual void UpdateLevel();
    virtual void UpdateBalls();
    virtual void UpdateCamera() {}
    virtual void UpdateRaceEnd();
    virtual void UpdatePlayerFinish(PlayerRecord* record);
    virtual void DrawProps(Graphics* graphics);
    virtual void DrawBalls(Graphics* graphics);
    virtual void DrawWorld(Graphics* graphics);
    virtual void DrawHud(Graphics* graphics);
    virtual void DrawClock(Graphics* graphics);
    virtual void OnBallEvent(Ball* ball, const TriggerHit& hit);
    virtual void OnBallBroken(Ball* ball) { (void)ball; }
    virtual void ControlBall(PlayerRecord* record);
    virtual void SetupLevel();
    virtual void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker* marker);
    virtual void OnObjectEvent(const char* text) { (void)text; }
    virtual Vector GetPlayerInput(int playerNumber);

    // Loads the level world and builds its collision mesh; a level that cannot be loaded
    // ends the program with "COULD NOT LOAD".
    void LoadLevel(const char* levelName);
    // Reads the race's times; a missing file or race entry ends the program with "COULD NOT LOAD".
    void LoadRaceData(const char* raceKey, const char* fileName = RaceData::kFileName);
    void OpenPauseMenu(bool show);
    void ShakeBalls(float x, float y, float z);
    void AimCamera(Ball* ball, bool useLocus);
    // After a tournament: the high-score entry or table (the winner screen calls it as it closes).
    void ShowHighScoreScreen();
    // The secret unlock spot of a tournament race was found: its arena is unlocked.
    void UnlockArena();
    // The lock tile shows whether the arena of this race is unlocked.
    void ApplyArenaLockTile();
    // Hook for the arena score: a player's ball fell out past the limit.
    virtual void ScoreArenaFall(Ball* ball) { (void)ball; }
    // The record of a player number, or null.
    PlayerRecord* RecordOf(int playerNumber) const;
    // The ball has reached the goal (the "N:GOAL" reaction; test sessions call it directly).
    void GoalReaction(Ball* ball);

    // Whether a list holds the item.
    static bool Listed(const List& list, const void* item);
    // Marker objects. An object is attached once: the board owns it and the level world draws
    // it. A collider is placed once: the board owns it and the balls collide with it.
    void AttachObject(MeshWorld* object);
    void AttachCollider(MeshCollision* collider);
    // Makes a collision mesh solid or pass-through without changing who owns it.
    void AddSolid(MeshCollision* collision);
    void RemoveSolid(MeshCollision* collision);
    // A placed collider taken out of play for good: out of the level and deleted.
    void DeleteCollider(MeshCollision* collider);
    // Puts an object into the per-tick update list when it is not there yet.
    void ListObject(MeshWorld* object);
    // A level object a binder built from a marker: listed for its tick and handed back as the
    // marker's object, with its collision copy (if it has one) as the collider. Nothing for null.
    template <class T>
    T* KeepObject(T* built, MeshWorld** object, MeshCollision** collider)
    {
        if (!built)
            return nullptr;
        ListObject(built);
        *object = built;
        *collider = built->collision;
        return built;
    }
    // The attached level object whose collision mesh a trigger hit touched, or null.
    MeshWorld* ObjectOf(const TriggerHit& hit) const;
    // The same, only when it is of the asked class (a checked lookup).
    template <class T>
    T* TouchedObject(const TriggerHit& hit) const
    {
        return dynamic_cast<T*>(ObjectOf(hit));
    }
    // The board is about to delete a ball: every object, list and field lets go of it. Boards
    // that keep balls in records of their own extend it.
    virtual void ForgetBall(Ball* ball);

    BoardHost* host;                           // not owned
    std::unique_ptr<Camera> camera;
    bool noPause = false;
    BlinkTimer blinkFast{25};
    BlinkTimer blinkSlow{50};
    MeshWorld* levelWorld = nullptr;           // owned
    MeshCollision* levelCollision = nullptr;   // owned
    int activePopupCount = 0;
    List popups;                               // Popup*, owned
    bool goalReached = false;
    List attachedObjects;                      // MeshWorld*, owned
    List colliders;                            // MeshCollision*, owned; children of levelCollision
    Color raceColour{0.0f, 0.0f, 0.0f, 255.0f};
    List safeSpots;                            // MeshMarker*, the level world's
    List mouseTraps;
    List flagMarkers;                          // MeshMarker*, the level world's
    List levelObjects;                         // MeshWorld*, owned through attachedObjects
    RaceData raceData;                         // par starts at 100, the rest at 0
    int targetTime = 0;
    bool firstTick = true;
    const char* titleText = "";
    int introScroll = 800;
    float cameraHeading = 135.0f;
    float cameraDistance = 1100.0f;
    Ball* viewBall = nullptr;
    List balls;                                // Ball*, owned; collide with each other
    List extraBalls;                           // Ball*, owned; pieces of broken balls
    Ball* ghostBall = nullptr;
    int tickCount = 0;
    float fade = 1.0f;
    int playerCount = 0;
    List players;                              // PlayerRecord*, not owned
    List drawList;                             // Ball*, sorted by sort key, descending
    bool raceStarted = false;
    int countdownIndex = 0;
    float countdownPhase = 0.0f;
    bool whistlePending = true;
    Color playerColours[4] = {{1, 1, 1, 1}, {0, 0.5f, 1, 1}, {1, 0.25f, 0.25f, 1}, {1, 1, 0, 1}};
    ObjectList effects;
    ClothFlag* clothFlag = nullptr;            // owned
    PathSpline* cameraLocus = nullptr;         // the level world's
    PathFollower locusFollower;
    float hudAlpha = 1.0f;
    const char* songName = "";
    bool finalRace = false;
    Vector cameraOffset{0.0f, -150.0f, 0.0f};
    // The collision meshes a ball's mesh affector walks: the level's (marker objects' colliders
    // are its children).
    List collisionMeshes;

protected:
    // Level set-up from markers.
    void PlaceBadBalls();
    void PlaceMouseTraps();
    void PlaceSecrets();
    void PlaceFlags();
    void PlaceSigns();
    void PlaceMarkerObjects();
    void PlacePlayerBall(PlayerRecord* record, int position);
    void CreateGhostBall();

    void AdvanceCountdown();
    void TickClocks();
    void UpdateBallList(List& list, bool respawnAnyInArena);
    void DeleteBall(List& list, Ball* ball);
    void DeletePopups();

    // Trigger reactions that need the board.
    // A touched secret is found; a touched mouse trap springs.
    void MarkSecretFound(const TriggerHit& hit);
    void SpringMouseTrap(const TriggerHit& hit);
    // The goal signs show the plain or lit picture, mirrored in a mirrored tournament.
    void ShowGoalSigns(bool lit);
    // The model drawn unturned at the position of every marker of the list (MeshMarker*).
    static void DrawModelAtMarkers(Model& model, const List& markers);

    bool TournamentRace() const;
    bool TimeTrial() const;
    bool PartyRace() const;
    // Player 1's record, active or not.
    PlayerRecord* FirstRecord() const;
    // The only player's record when there is exactly one, else null.
    PlayerRecord* OnlyPlayer() const;
    // The tournament scores or the time trial's target, over the views.
    void DrawScores();
    // The timer picture in the race colour, and a time in seconds and tenths over it, red or
    // white; both centred on a view of logical width viewWidth.
    void DrawTimerPicture(float viewWidth);
    void DrawTimerDigits(float viewWidth, int hundredths, bool red);
    // Red below 6 seconds, and on the slow blink below 11.
    bool TimeRunsShort(int hundredths) const;

private:
    struct TriggerTable;   // the trigger reactions, in the events source
};

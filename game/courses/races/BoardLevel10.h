#pragma once

#include "engine/core/List.h"
#include "game/courses/parts/BumperSet.h"
#include "game/courses/races/RaceBoard.h"
#include "game/courses/parts/SwingingBridge.h"
#include "game/courses/parts/TarAndGlue.h"

class BonkHammer;
class FallingBridge;
class MasterPopCylinder;

// The Master race, the last of a tournament: pieces of the earlier races (the Intermediate
// bridge, the Dizzy tipper and gluebies, the Tower catapult, the Sky cylinders, the Toob
// blockdawgs), several of them gilded, four bumpers, a launch pad, a hammer whose strikes knock
// nearby posts down and two falling bridges that it knocks away when it pops up. Its race end
// opens the winner screen in a tournament.
class BoardLevel10 : public RaceBoard {
public:
    static constexpr int kBumperCount = 4;
    static constexpr float kCameraDistance = 1250.0f;
    // A strike puts down the posts whose estimated distance from its impact is at most this.
    static constexpr int kBashReach = 80;

    explicit BoardLevel10(BoardHost* host);
    ~BoardLevel10() override;

    void Load() override;
    void Update() override;
    void DrawProps(Graphics* graphics) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;
    void OnObjectEvent(const char* text) override;

    // The bridge cycle, every tick; nothing sets a ball's ride flag here, so it carries none.
    void UpdateDrawbridge();
    void FadeBumpers();
    // The launch pad: the ball is put on the launch point and fired straight up.
    void Launch(Ball& ball);
    // A world's floor tiles become the grey outline checker and its plain colours gold.
    void Gild(MeshWorld& world);

    SwingingBridge bridge;
    BumperSet bumpers;
    TarAndGlue tarAndGlue;
    BonkHammer* hammer = nullptr;                  // the binder's objects, owned through
    FallingBridge* fallingBridges[2] = {};          // the attached objects
    List popCylinders;                             // MasterPopCylinder*, standing ones
    List catapults;                                // Catapult*
    // The board's pieces.
    MeshWorld* bridgeWorld = nullptr;
    MeshCollision* bridgeCollision = nullptr;
    MeshWorld* partyBridgeWorld = nullptr;
    MeshCollision* partyBridgeCollision = nullptr;
    MeshWorld* tipperWorld = nullptr;
    MeshCollision* tipperCollision = nullptr;
    MeshWorld* fallingBridgeWorlds[2] = {};
    MeshWorld* cylinderWorlds[2] = {};
    MeshWorld* dawgWorlds[2] = {};
    MeshWorld* catapultWorld = nullptr;
    MeshWorld* gluebieWorld = nullptr;

private:
    // The hammer struck: the posts near its impact go down.
    void Bash();
    void AttachPartyBridge();
};

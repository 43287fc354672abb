#pragma once

#include <memory>

#include "engine/core/List.h"
#include "engine/core/Vector.h"
#include "game/courses/parts/Chomper.h"
#include "game/courses/races/RaceBoard.h"

class Model;

// The Tower race: a castle course with catapults, trapdoors, a drawbridge, maces (off
// PIPSQUEAK), a windmill whose sails sweep the track and a chomper in a pit.
class BoardLevel4 : public RaceBoard {
public:
    static constexpr float kPennantWidth = 125.0f;
    static constexpr float kPennantHeight = 75.0f;

    explicit BoardLevel4(BoardHost* host);
    ~BoardLevel4() override;

    void Load() override;
    void Update() override;
    void DrawProps(Graphics* graphics) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;

    List catapults;     // the binder's objects, owned through the attached objects
    List trapdoors;
    List drawbridges;
    List maces;
    // The board's pieces: the obstacles share the first three; the windmill and its collision
    // mesh are attached by their marker, each turret is an instance of the turret world.
    MeshWorld* catapultWorld = nullptr;
    MeshWorld* drawbridgeWorld = nullptr;
    MeshWorld* maceWorld = nullptr;
    MeshWorld* windmillWorld = nullptr;
    MeshCollision* windmillCollision = nullptr;
    MeshWorld* turretWorld = nullptr;
    std::unique_ptr<Model> chainLink;
    std::unique_ptr<Model> chomperModel;
    Vector windmillPosition;
    float windmillAngle = 0.0f;
    Chomper chomper;

private:
    void TurnWindmill();
    // The touched trapdoor opens (or stays open) under the ball.
    void OpenTrapdoors(const TriggerHit& hit);
    bool FallingMaceTouched(const TriggerHit& hit) const;
};

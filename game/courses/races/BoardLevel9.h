#pragma once

#include <memory>

#include "engine/core/List.h"
#include "engine/core/Vector.h"
#include "game/courses/races/RaceBoard.h"

class Magnifier;
class Model;
class PopCylinder;
class SkyTrapdoor;
class Sprite;

// The Sky race: a track on pillars high over a cloudscape, with a trapdoor that lets out a blue
// guide ball and, off PIPSQUEAK, a magnifying glass that chases a ball and heats it and a 4 by 4
// field of pop cylinders that pop up in patterns while balls are in the peg area.
class BoardLevel9 : public RaceBoard {
public:
    static constexpr int kCylinderCount = 16;
    static constexpr int kPopTicks = 75;
    // The ball board values: counted into and out of the peg area (never cleared).
    static constexpr int kCountedInValue = 0;
    static constexpr int kCountedOutValue = 1;

    explicit BoardLevel9(BoardHost* host);
    ~BoardLevel9() override;

    void Load() override;
    void UpdateLevel() override;
    void DrawProps(Graphics* graphics) override;
    void DrawBalls(Graphics* graphics) override;
    void OnBallEvent(Ball* ball, const TriggerHit& hit) override;
    void ForgetBall(Ball* ball) override;

    // The cylinders of one of the six patterns pop up (a pattern of random picks draws them).
    void PopPattern(int pattern);
    // Cylinder n (1-16), or null where the level has none.
    PopCylinder* Cylinder(int n) const;

    List pillars;                          // MeshMarker*, the level world's
    std::unique_ptr<Magnifier> magnifier;  // off PIPSQUEAK; its targets are the balls it heats
    Vector cloudPosition;
    PopCylinder* cylinders[kCylinderCount] = {};   // row by row; owned through the attached objects
    SkyTrapdoor* trapdoor = nullptr;               // owned through the attached objects
    int pegsCount = 0;
    int popTimer = 0;
    // The board's pieces.
    std::unique_ptr<Model> pillarModel;
    std::unique_ptr<Model> magnifierModel;
    MeshWorld* cylinderWorlds[2] = {};
    MeshWorld* trapdoorWorld = nullptr;
    std::unique_ptr<Sprite> clouds;

private:
    // The cloud sprite; at the far plane, so that it shows only where nothing is drawn yet.
    void DrawClouds(Graphics* graphics, bool atFarPlane);
    // The states the frame goes on with after the clouds.
    void EndClouds(Graphics* graphics);
    void UpdatePegs();
    // The far plane the race's view reaches with the graphics' view distance factor.
    float NormalReach(const Graphics* graphics) const;
};

#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"

class PathSpline;

// A block creature that walks its level path on two (a big one on four) shoes and stamps down
// for good once a ball comes near.
class Blockdawg : public LevelObject {
public:
    static constexpr int kStampReach = 200;

    // Null without its path: a dawg with no path to walk is not built.
    static Blockdawg* Create(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path);

    Blockdawg(Board* board, const Vector& position, MeshWorld* geometry, PathSpline* path);

    bool Update() override;
    void Draw(bool rootPass, int mode) override;

    Vector position;
    Vector facing;
    PathSpline* path;          // the level's
    Matrix shadowTransform;
    float pathParameter;
    float direction = 1.0f;
    float stepSpeed = 0.0f;
    bool stamping = false;
    bool stamped = false;
    bool big = false;
    bool foot = false;
    int stepTimer = 0;
    float hop = 25.0f;

private:
    void Stamp();
    void Walk();
    void Turn();
    void WatchForBalls();
    void Step();
    void DrawShoe(class Model* shoe, float side, float along) const;
};

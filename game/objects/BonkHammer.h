#pragma once

#include "engine/core/Vector.h"
#include "game/objects/LevelObject.h"
#include "world/mesh/MeshTriangle.h"

// A giant hammer that waits under the floor, pops up when called and, once chasing, picks the
// nearest ball in its area, leads it and smashes down on it.
class BonkHammer : public LevelObject {
public:
    enum AttackState { Lifting = 0, Swinging = 1, Recoiling = 2 };
    static constexpr int kHiddenDepth = 1000;

    BonkHammer(Board* board, const Vector& position);

    bool Update() override;
    // Pops up (once) and tells the board "BONKPOPUP".
    void CallHammer();
    // Starts the chase (once): the first blow falls where the hammer stands.
    void Chase();

    Vector head;
    Vector handle;
    Vector impact;
    bool alertPending = true;
    bool chasing = false;
    int depth = kHiddenDepth;
    int attackState = Lifting;
    Vector headTarget;
    Vector handleTarget;
    Vector safeSmack;
    float swingAngle = 0.0f;
    int recoilTimer = 0;
    MeshTriangle area[2];

private:
    bool InArea(const Vector& p) const;
    void ChooseTarget();
    void Strike();
    void Turn();
};

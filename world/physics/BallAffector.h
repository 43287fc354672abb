#pragma once

#include "world/physics/Affector.h"

// Bumps a body into the other balls of a board, which count as standing still during the
// step. The bump hands motion over by design rather than conserving momentum.
class BallAffector : public Affector {
public:
    static constexpr float kDefaultBounce = 0.1f;

    // balls: a list of PhysicsBall.
    explicit BallAffector(const List* balls);

    void Reset() override;
    void FindContact(PhysicsBody& body, Sweep& sweep, Contact& best) override;
    Vector Respond(PhysicsBody& body, Sweep& sweep, Contact& contact, float dt) override;

    // A sphere of radius a moving from start by motion touches a resting sphere of radius b
    // at centre; distance is negative when they already overlap.
    static bool SweepSphere(const Vector& start, float a, const Vector& motion, const Vector& centre, float b,
                            float& distance);
    static bool SweepMovingSphere(const Vector& start, float a, const Vector& motion, const Vector& centre, float b,
                                  const Vector& otherMotion, float& distance);

    float bounce = kDefaultBounce;
};

#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "world/physics/Contact.h"
#include "world/physics/TriggerHit.h"

class Affector;

// Moves one sphere (in general an ellipsoid of three radii) by one fixed step, sweeping it
// against what its affectors know. Velocity is a displacement per step.
class PhysicsBody {
public:
    static constexpr float kDefaultDamping = 0.555f;
    static constexpr float kDefaultSpeedCap = 1000.0f;
    static constexpr float kDefaultRadius = 25.0f;
    static constexpr int kDefaultIterations = 3;
    // 3.28 x 4 x 12: the gravity scale that, over the radius, gives the strength.
    static constexpr float kGravityScale = 157.44f;
    static constexpr float kGravityFactor = 4.25f;
    // Below this a displacement or remaining sweep counts as no motion.
    static constexpr float kMinMotion = 0.0001f;

    explicit PhysicsBody(void* owner);
    virtual ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    virtual Vector Move(const Vector& position, const Vector& push, const Vector& radii, float dt);
    virtual void ResetMotion();
    virtual void SetDefaults();
    virtual void ClearDamping() { damping = 0.0f; }
    virtual void AddAffector(Affector* affector);
    virtual void ClearAffectors() { affectors.clear(); }
    virtual Vector Collide(const Vector& position, const Vector& displacement, const Vector& radii, float dt,
                           bool& hit);

    void SetGravityStrength(float strength) { gravityStrength = strength; }
    void SetVelocity(const Vector& v) { velocity = v; }

    // Starts at zero, so a body's first touch of a surface counts as an impact.
    Vector lastNormal;
    void* owner;
    bool recordContacts = true;
    std::vector<Contact> contacts;
    std::vector<Affector*> affectors; // not owned
    std::vector<TriggerHit> triggerHits;
    int iterations = kDefaultIterations;
    float gravityStrength = 0.0f;
    float damping = kDefaultDamping;
    float speedCap = kDefaultSpeedCap;
    float airborneTime = 0.0f;
    float radius = kDefaultRadius;
    bool collide = true;
    Vector gravityDirection;
    Vector velocity;
};

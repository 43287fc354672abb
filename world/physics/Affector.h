#pragma once

#include "engine/core/Vector.h"
#include "world/physics/Contact.h"
#include "world/physics/Sweep.h"

class List;
class PhysicsBody;

// Something a body collides with. The source list (not owned) holds what it tests.
class Affector {
public:
    explicit Affector(const List* source) : source(source) {}
    virtual ~Affector() = default;
    Affector(const Affector&) = delete;
    Affector& operator=(const Affector&) = delete;

    // Restores the default parameters.
    virtual void Reset() {}
    // Replaces best when it finds a strictly nearer touch, and then names itself in it.
    virtual void FindContact(PhysicsBody& body, Sweep& sweep, Contact& best) = 0;
    // Resolves the touch; returns the new position in scaled space and leaves in the sweep
    // whatever motion is left for the next pass.
    virtual Vector Respond(PhysicsBody& body, Sweep& sweep, Contact& contact, float dt) = 0;

    const List* source;
    PhysicsBody* ownerBody = nullptr;
};

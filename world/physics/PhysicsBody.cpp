/*
 * Advances a body by one step. Move applies the push and damping to the velocity, passes it to
 * Collide as a displacement, then adds gravity. Collide sweeps in coordinates divided by the radii
 * and lets the affector that owns the found contact redirect the rest of the motion. Affectors get
 * the body itself, so velocity can change while Collide runs.
 */
#include "world/physics/PhysicsBody.h"

#include <algorithm>

#include "world/physics/Affector.h"
#include "world/physics/Geometry.h"
#include "world/physics/Sweep.h"

PhysicsBody::PhysicsBody(void* owner) : owner(owner) { SetDefaults(); }

PhysicsBody::~PhysicsBody() = default;

Vector PhysicsBody::Move(const Vector& position, const Vector& push, const Vector& radii, float dt)
{
    if (recordContacts)
        contacts.clear();
    triggerHits.clear();

    if (push.x != 0.0f || push.y != 0.0f || push.z != 0.0f) {
        float before = velocity.Length();
        velocity = velocity + push;
        if (velocity.Length() > speedCap)
            velocity.SetLength(std::max(speedCap, before));
    }

    // The factor equals 1 - damping * dt: with damping 0.555 it is 0.445 at dt 1 and 0.7225 at dt
    // 0.5.
    velocity = velocity * ((1.0f - damping) * dt + (1.0f - dt));

    bool hit = false;
    Vector moved = collide ? Collide(position, velocity, radii, dt, hit) : position + velocity;

    // Added after the move, so this gravity first shifts the body in the next step.
    velocity = velocity + gravityDirection * (1.5f * dt * gravityStrength);

    if (!hit) {
        airborneTime += dt;
        if (recordContacts) {
            Contact airborne;
            airborne.kind = ContactAirborne;
            airborne.velocity = velocity;
            airborne.airborneTime = airborneTime;
            contacts.push_back(airborne);
        }
    } else {
        // Cleared only after Collide, since a response and the contact records still need the time
        // in the air before the touch.
        airborneTime = 0.0f;
    }
    return moved;
}

void PhysicsBody::ResetMotion()
{
    velocity = Vector();
    airborneTime = 0.0f;
}

void PhysicsBody::SetDefaults()
{
    iterations = kDefaultIterations;
    damping = kDefaultDamping;
    speedCap = kDefaultSpeedCap;
    radius = kDefaultRadius;
    collide = true;
    gravityDirection = Vector(0.0f, -1.0f, 0.0f);
    recordContacts = true;
    // Needs radius set first: 157.44 * 4.25 / 25 gives 26.7648. Changing radius later leaves the
    // strength as it was.
    gravityStrength = kGravityScale * kGravityFactor / radius;
}

void PhysicsBody::AddAffector(Affector* affector)
{
    affectors.push_back(affector);
    // Mesh affectors report trigger hits to ownerBody, so one added to two bodies reports to the
    // later.
    affector->ownerBody = this;
}

Vector PhysicsBody::Collide(const Vector& position, const Vector& displacement, const Vector& radii, float dt,
                            bool& hit)
{
    // hit stays false here, so Move counts the step as airborne.
    if (displacement.Length() < kMinMotion)
        return position;

    Sweep sweep;
    SweptBounds(radii, position, displacement, sweep.boundsMin, sweep.boundsMax);
    sweep.position = DivideComponents(position, radii);
    sweep.Set(DivideComponents(displacement, radii));
    sweep.radii = radii;
    Vector current = sweep.position;

    // Motion still left after the last pass is dropped.
    for (int pass = 0; pass < iterations; ++pass) {
        Contact contact;
        for (Affector* affector : affectors)
            affector->FindContact(*this, sweep, contact);
        if (contact.feature == FeatureNone) {
            current = sweep.position + sweep.displacement;
            break;
        }
        if (!contact.affector)
            break;

        hit = true;
        current = contact.affector->Respond(*this, sweep, contact, dt);

        contact.airborneTime = airborneTime;
        contact.point = MultiplyComponents(contact.point, radii);
        contact.spherePoint = MultiplyComponents(contact.spherePoint, radii);
        contact.velocityAtImpact = MultiplyComponents(contact.velocityAtImpact, radii);
        contact.velocityAfter = MultiplyComponents(contact.velocityAfter, radii);
        contact.velocity = MultiplyComponents(contact.velocity, radii);
        if (recordContacts)
            contacts.push_back(contact);

        if (contact.feature == FeatureBall || sweep.length < kMinMotion)
            break;
    }
    return MultiplyComponents(current, radii);
}

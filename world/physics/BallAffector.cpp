/*
 * Finds the nearest ball a moving body hits and sets both velocities after the bump. FindContact
 * works in space divided by the body's radius, where the body is a sphere of radius 1, and records
 * the touch with this affector named in it. Respond reads that record, so it needs a contact whose
 * other object is a ball. The static sweep tests keep no state.
 */
#include "world/physics/BallAffector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/List.h"
#include "world/physics/Geometry.h"
#include "world/physics/PhysicsBall.h"
#include "world/physics/PhysicsBody.h"

namespace {

constexpr float kBoxMargin = 0.01f;
constexpr float kSeparation = 0.0001f;
constexpr float kHalfTurn = 3.14159f;

} // namespace

BallAffector::BallAffector(const List* balls) : Affector(balls) {}

void BallAffector::Reset() { bounce = kDefaultBounce; }

void BallAffector::FindContact(PhysicsBody& body, Sweep& sweep, Contact& best)
{
    if (!source)
        return;
    for (int i = 0; i < source->Count(); ++i) {
        PhysicsBall* ball = static_cast<PhysicsBall*>(source->Get(i));
        PhysicsBody* other = ball->Body();
        // This also skips the body's own ball; two bodies without an owner count as the same
        // owner.
        if (other && other->owner == body.owner)
            continue;

        Vector c = ball->BallPosition();
        float reach = std::max(body.radius, ball->BallRadius()) + kBoxMargin;
        if (c.x + reach < sweep.boundsMin.x || c.x - reach > sweep.boundsMax.x || c.y + reach < sweep.boundsMin.y ||
            c.y - reach > sweep.boundsMax.y || c.z + reach < sweep.boundsMin.z || c.z - reach > sweep.boundsMax.z)
            continue;

        Vector scaledCentre = Vector(c.x / body.radius, c.y / body.radius, c.z / body.radius);
        float b = ball->BallRadius() / body.radius;
        float t;
        if (!SweepSphere(sweep.position, 1.0f, sweep.displacement, scaledCentre, b, t))
            continue;
        if (best.feature != FeatureNone && !(best.distance > t))
            continue;

        Vector m = sweep.position + sweep.direction * t;
        Vector u = UnitVector(scaledCentre - m);
        Contact touch;
        touch.distance = t;
        touch.affector = this;
        touch.feature = FeatureBall;
        touch.other = ball;
        touch.spherePoint = sweep.position + u;
        touch.normal = -u;
        touch.point = m + u;
        best = touch;
    }
}

Vector BallAffector::Respond(PhysicsBody& body, Sweep& sweep, Contact& contact, float)
{
    const Vector& n = contact.normal;
    const Vector& d = sweep.direction;
    Vector q = sweep.position + d * contact.distance + n * kSeparation;

    PhysicsBall* ball = static_cast<PhysicsBall*>(contact.other);
    PhysicsBody* other = ball->Body();
    // Both velocities are copied, because body.velocity is overwritten before the other ball's is
    // worked out.
    Vector vs = body.velocity;
    Vector vo = other ? other->velocity : Vector();

    // Rounding can take the cosine just outside [-1, 1], where acos gives NaN.
    float cosine = std::clamp(-DotProduct(n, d), -1.0f, 1.0f);
    // h falls evenly with the angle off the normal: 1 head-on, 0.5 at 45 degrees, about 0 when
    // grazing.
    float h = 1.0f - 2.0f * std::acos(cosine) / kHalfTurn;

    contact.kind = ContactImpact;
    contact.directness = h;
    contact.velocityAtImpact = vs;

    float speed = vs.Length();
    // The sideways part keeps its direction but is given the full speed. Head-on there is none,
    // which leaves the body only vo * h, less the bounce.
    Vector along = d - n * DotProduct(d, n);
    if (along.Length() > 0.0f)
        along.SetLength(speed);
    else
        along = Vector();

    body.velocity = (along + vo * h) * (1.0f - bounce);

    Vector push = (-n) * speed * h;
    float pushLength = push.Length();
    Vector axes;
    if (pushLength > 0.0f) {
        Vector a = AbsComponents(push);
        // Holds each axis's share in the push: a push along x gives (1, 0, 0), so vo loses its x
        // part and keeps y and z.
        axes = Vector(a.x / pushLength, a.y / pushLength, a.z / pushLength);
    }
    if (other)
        other->velocity = (push + vo - MultiplyComponents(axes, vo) + vs * h) * (1.0f - ball->BallBounce());
    return q;
}

bool BallAffector::SweepSphere(const Vector& start, float a, const Vector& motion, const Vector& centre, float b,
                               float& distance)
{
    Vector w = centre - start;
    // No motion, or motion away from the centre, is no hit even when the spheres overlap.
    if (DotProduct(w, motion) <= 0.0f)
        return false;
    float reach = motion.Length();
    if (reach < w.Length() - (a + b))
        return false;
    Vector x = ClosestPointOnLine(centre, start, start + motion);
    float e = (centre - x).Length();
    if (a + b < e)
        return false;
    // Steps back from the nearest point on the line to where the centres are a + b apart. With
    // both radii 1, motion along x from the origin and a centre at (4, 1.2, 0), e is 1.2 and d is
    // 1.6, so t is 2.4.
    float d = std::sqrt((a + b) * (a + b) - e * e);
    float t = (x - start).Length() - d;
    if (reach < t)
        return false;
    distance = t;
    return true;
}

bool BallAffector::SweepMovingSphere(const Vector& start, float a, const Vector& motion, const Vector& centre, float b,
                                     const Vector& otherMotion, float& distance)
{
    Vector relative = motion - otherMotion;
    if (!SweepSphere(start, a, relative, centre, b, distance))
        return false;
    // Converts relative travel back to the sphere's own: a hit at 3 with motion 2 and relative
    // motion 4 gives 1.5. SweepSphere refuses zero motion, so the divisor is not 0.
    distance = distance * (motion.Length() / relative.Length());
    return true;
}

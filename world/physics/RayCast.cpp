/*
 * Finds a ray's end by pushing a temporary sphere body against a list holding just the one mesh.
 */
#include "world/physics/RayCast.h"

#include "engine/core/List.h"
#include "world/physics/MeshAffector.h"
#include "world/physics/PhysicsBody.h"

namespace {

// Far enough that the speed cap, not the push, decides the travel.
constexpr float kProbeLength = 99999.0f;
constexpr float kProbeStep = 0.01f;

} // namespace

Vector RayCast(MeshCollision* mesh, const Vector& origin, const Vector& direction, float radius)
{
    PhysicsBody body(nullptr);
    body.recordContacts = false;
    body.radius = radius;
    List meshes;
    meshes.Add(mesh);
    MeshAffector affector(&meshes);
    affector.stopAtContact = true;
    body.AddAffector(&affector);

    Vector push = direction;
    // The length of direction is replaced here, so (0, 0, 2) and (0, 0, 50) give the same push.
    push.SetLength(kProbeLength);
    return body.Move(origin, push, Vector(radius, radius, radius), kProbeStep);
}

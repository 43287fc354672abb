#include "world/physics/MeshAffector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/List.h"
#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "world/level/MeshCollision.h"
#include "world/physics/Geometry.h"
#include "world/physics/PhysicsBody.h"

namespace {

// How far past the surface a resolved sphere is put back (in radii).
constexpr float kClearance = 1.0001f;
// Below this many airborne ticks a bounce takes its full strength.
constexpr float kShortHopTicks = 4.0f;

Vector ToScaledWorld(const MeshVertex& v, const Matrix* transform, const Vector& radii)
{
    Vector p = v.Position();
    if (transform)
        TransformPoint(p, transform->m);
    return DivideComponents(p, radii);
}

// The sweep's box lies wholly to one side of a mesh's box (which may be stored inverted).
bool Outside(const MeshAffector::LocalBox& sweep, const BoundingBox& box)
{
    return sweep.max.x < std::min(box.minX, box.maxX) || sweep.min.x > std::max(box.minX, box.maxX) ||
           sweep.max.y < std::min(box.minY, box.maxY) || sweep.min.y > std::max(box.minY, box.maxY) ||
           sweep.max.z < std::min(box.minZ, box.maxZ) || sweep.min.z > std::max(box.minZ, box.maxZ);
}

// The sweep's box (min, max) misses a box in the same coordinates: nothing in it is within reach.
bool Misses(const Vector& min, const Vector& max, const BoundingBox& box)
{
    return box.maxX < min.x || box.minX > max.x || box.maxY < min.y || box.minY > max.y || box.maxZ < min.z ||
           box.minZ > max.z;
}

bool Nearer(const Contact& best, const Contact& found)
{
    return best.feature == FeatureNone || best.distance > found.distance;
}

} // namespace

MeshAffector::MeshAffector(const List* meshes) : Affector(meshes) {}

void MeshAffector::Reset()
{
    response = kDefaultResponse;
    landingTicks = kDefaultLandingTicks;
    sameSurfaceCosine = kDefaultSameSurfaceCosine;
    slide = false;
    stopAtContact = false;
    meshBoxTest = true;
    triangleBoxTest = true;
    vertexTest = true;
    edgeTest = true;
    faceTest = true;
}

void MeshAffector::FindContact(PhysicsBody&, Sweep& sweep, Contact& best)
{
    if (!source)
        return;
    LocalBox local;
    for (int i = 0; i < source->Count(); ++i)
        TestTree(static_cast<MeshCollision*>(source->Get(i)), sweep, best, local);
}

void MeshAffector::TestMesh(MeshCollision* node, Sweep& sweep, Contact& best)
{
    LocalBox local;
    TestTree(node, sweep, best, local);
}

// Only the leaves that hold triangles can be touched; they are taken in the order a walk of the
// tree meets them, so that of two touches at the same distance the same one wins.
void MeshAffector::TestTree(MeshCollision* tree, Sweep& sweep, Contact& best, LocalBox& local)
{
    if (!tree)
        return;
    for (MeshCollision* leaf : tree->SolidLeaves())
        TestLeaf(leaf, sweep, best, local);
}

void MeshAffector::FindLocalBox(MeshCollision* node, const Matrix* transform, const Sweep& sweep, LocalBox& local)
{
    float identity[16];
    const float* inverse = identity;
    if (transform)
        inverse = node->InverseOf(*transform);
    else
        MatrixIdentity(identity);
    Vector localStart = MultiplyComponents(sweep.position, sweep.radii);
    TransformPoint(localStart, inverse);
    Vector localMotion = Vec3TransformNormal(MultiplyComponents(sweep.displacement, sweep.radii), inverse);
    SweptBounds(sweep.radii, localStart, localMotion, local.min, local.max);
    local.transform = transform;
    local.known = true;
}

// A leaf goes on to its triangles only when the sweep's box reaches its mesh's box.
void MeshAffector::TestLeaf(MeshCollision* node, Sweep& sweep, Contact& best, LocalBox& local)
{
    if (!node->mesh)
        return;
    const Matrix* transform = node->root ? node->root->transform : node->transform;
    if (!local.known || local.transform != transform) {
        // The first leaf under another transform, as a level object's mesh usually is: when the
        // sweep is far from it in world coordinates, it is passed over before the sweep is taken
        // into its own (a course holds many objects, few of them near a ball).
        if (transform && meshBoxTest) {
            if (!local.worldKnown) {
                SweptBounds(sweep.radii, MultiplyComponents(sweep.position, sweep.radii),
                            MultiplyComponents(sweep.displacement, sweep.radii), local.worldMin, local.worldMax);
                local.worldKnown = true;
            }
            if (Misses(local.worldMin, local.worldMax, node->PlacedBox(*transform)))
                return;
        }
        FindLocalBox(node, transform, sweep, local);
    }
    if (meshBoxTest && Outside(local, node->mesh->box))
        return;
    TestTriangles(node, sweep, best, local);
}

void MeshAffector::TestTriangles(MeshCollision* node, Sweep& sweep, Contact& best, const LocalBox& swept)
{
    const Matrix* transform = node->root ? node->root->transform : node->transform;
    const Vector& boxMin = swept.min;
    const Vector& boxMax = swept.max;

    TriangleRecord record;
    record.position = sweep.position;
    record.displacement = sweep.displacement;
    record.direction = sweep.direction;
    record.length = sweep.length;
    const Vector& z = sweep.position;
    const Vector& d = sweep.direction;
    const std::vector<MeshCollision::PartBounds>& cached = node->Bounds();
    bool partBoundsKnown = cached.size() == node->mesh->parts.size();
    auto missed = [&boxMin, &boxMax](const BoundingBox& box) { return Misses(boxMin, boxMax, box); };

    for (size_t p = 0; p < node->mesh->parts.size(); ++p) {
        MeshPart* part = node->mesh->parts[p].get();
        // Every vertex of a part (or a run of its triangles) lies in its box, so a box the sweep
        // misses holds only triangles the per-triangle test would skip.
        const MeshCollision::PartBounds* bounds = partBoundsKnown ? &cached[p] : nullptr;
        if (triangleBoxTest && bounds && missed(bounds->box))
            continue;
        // An event zone only reports: it works on a copy so it never stops the body.
        Contact eventCopy;
        if (part->event)
            eventCopy = best;
        Contact& held = part->event ? eventCopy : best;
        bool found = false;

        const size_t count = part->triangles.size();
        const size_t run = MeshCollision::kChunkTriangles;
        bool chunksKnown = bounds && bounds->chunks.size() == (count + run - 1) / run;
        for (size_t i = 0; i < count; ++i) {
            if (triangleBoxTest && chunksKnown && i % run == 0 && missed(bounds->chunks[i / run])) {
                i += run - 1;
                continue;
            }
            const MeshTriangle& triangle = part->triangles[i];
            const MeshVertex* v = triangle.vertices;
            if (triangleBoxTest) {
                if ((v[0].x < boxMin.x && v[1].x < boxMin.x && v[2].x < boxMin.x) ||
                    (v[0].y < boxMin.y && v[1].y < boxMin.y && v[2].y < boxMin.y) ||
                    (v[0].z < boxMin.z && v[1].z < boxMin.z && v[2].z < boxMin.z) ||
                    (v[0].x > boxMax.x && v[1].x > boxMax.x && v[2].x > boxMax.x) ||
                    (v[0].y > boxMax.y && v[1].y > boxMax.y && v[2].y > boxMax.y) ||
                    (v[0].z > boxMax.z && v[1].z > boxMax.z && v[2].z > boxMax.z))
                    continue;
            }

            record.a = ToScaledWorld(v[0], transform, sweep.radii);
            record.b = ToScaledWorld(v[1], transform, sweep.radii);
            record.c = ToScaledWorld(v[2], transform, sweep.radii);
            record.normal = UnitVector(CrossProduct(record.b - record.a, record.c - record.a));
            // Without a surface a triangle would count as embedded for any nearby sphere.
            if (record.normal.x == 0.0f && record.normal.y == 0.0f && record.normal.z == 0.0f)
                continue;

            auto take = [&](Contact& touch) {
                touch.other = part;
                touch.mesh = node;
                touch.affector = this;
                held = touch;
                found = true;
            };

            Vector q;
            if (!part->event && TestEmbedded(record, z, q)) {
                Contact touch;
                touch.feature = FeatureFace;
                touch.distance = (q - z).Length() - 1.0f;
                touch.point = q;
                // A centre lying exactly in the plane gives no direction of its own.
                touch.normal = q == z ? record.normal : UnitVector(z - q);
                take(touch);
            }

            if (DotProduct(record.normal, d) > 0.0f)
                continue;

            // A touch inside the face comes before any touch of the triangle's own rim; testing
            // the rim anyway only lets rounding pick a tilted normal at a flat seam.
            bool faceTouched = false;
            if (faceTest) {
                Contact touch;
                faceTouched = TestFace(record, touch);
                if (faceTouched && Nearer(held, touch))
                    take(touch);
            }
            if (faceTouched)
                continue;
            // A test that finds no touch leaves the contact as it was, so one blank contact
            // serves every test until one fills it.
            Contact touch;
            auto consider = [&](bool touched) {
                if (!touched)
                    return;
                if (Nearer(held, touch))
                    take(touch);
                touch = Contact();
            };
            if (vertexTest) {
                const Vector* corners[3] = {&record.a, &record.b, &record.c};
                for (const Vector* corner : corners)
                    consider(TestVertex(record, *corner, touch));
            }
            if (edgeTest) {
                const Vector* edges[3][3] = {{&record.a, &record.b, &record.c},
                                             {&record.b, &record.c, &record.a},
                                             {&record.c, &record.a, &record.b}};
                for (const auto& edge : edges)
                    consider(TestEdge(record, *edge[0], *edge[1], *edge[2], touch));
            }
        }

        if (found && part->trigger && ownerBody) {
            TriggerHit hit;
            hit.mesh = node;
            hit.part = part;
            hit.point = held.point;
            hit.normal = held.normal;
            ownerBody->triggerHits.push_back(hit);
        }
    }
}

bool MeshAffector::TestFace(const TriangleRecord& record, Contact& contact)
{
    Vector s = record.position - record.normal;
    float t;
    if (!RayPlaneDistance(record.direction, record.normal, record.a, s, t))
        return false;
    if (t < 0.0f || t > record.length)
        return false;
    Vector q = s + record.direction * t;
    if (!PointInTriangle(record.a, record.b, record.c, q))
        return false;
    contact.feature = FeatureFace;
    contact.distance = t;
    contact.point = q;
    contact.normal = record.normal;
    contact.spherePoint = s;
    return true;
}

bool MeshAffector::TestVertex(const TriangleRecord& record, const Vector& vertex, Contact& contact)
{
    float t;
    if (!RayUnitSphere(record.position, vertex, -record.direction, t))
        return false;
    if (t < 0.0f || t > record.length)
        return false;
    Vector s = vertex - record.direction * t;
    Vector n = record.position - s;
    if (DotProduct(n, record.normal) < 0.0f)
        return false;
    contact.feature = FeatureVertex;
    contact.distance = t;
    contact.point = vertex;
    contact.normal = n;
    contact.spherePoint = s;
    return true;
}

bool MeshAffector::TestEdge(const TriangleRecord& record, const Vector& start, const Vector& end,
                            const Vector& opposite, Contact& contact)
{
    const Vector& z = record.position;
    Vector e = end - start;
    Vector m = CrossProduct(e, -record.displacement);
    if (m.Length() == 0.0f)
        return false;
    Vector mHat = UnitVector(m);

    if (std::fabs(DotProduct(mHat, z) - DotProduct(mHat, start)) > 1.0f)
        return false;

    Vector c1 = ProjectOntoPlane(mHat, z, start);
    Vector c2 = ClosestPointOnLine(c1, start, end);
    Vector w = c2 - c1;
    if (w.Length() == 0.0f)
        return false;
    Vector wHat = UnitVector(w);

    float t1;
    if (!RayUnitSphere(z, c2, -wHat, t1))
        return false;
    Vector s = c2 - wHat * t1;
    Vector n = z - s;

    // The rim is touched only where the triangle lies beyond it as seen from the sphere; with
    // the opposite corner on the sphere's side the face or the neighbouring triangle owns it.
    if (DotProduct(n, start) - DotProduct(n, opposite) < 0.0f || DotProduct(record.normal, n) < 0.0f)
        return false;

    float t;
    if (!RayPlaneDistance(record.direction, n, start, s, t))
        return false;
    if (t < 0.0f || t > record.length)
        return false;

    Vector y = s + record.direction * t;
    if (DotProduct(y - end, y - start) > 0.0f)
        return false;

    contact.feature = FeatureEdge;
    contact.distance = t;
    contact.point = y;
    contact.normal = n;
    contact.spherePoint = s;
    return true;
}

bool MeshAffector::TestEmbedded(const TriangleRecord& record, const Vector& centre, Vector& outPoint)
{
    const Vector& n = record.normal;
    float h = std::fabs(DotProduct(n, centre) - DotProduct(n, record.a));
    if (h > 1.0f)
        return false;
    outPoint = centre - n * h;
    if (PointInTriangle(record.a, record.b, record.c, outPoint))
        return true;
    outPoint = ClosestEdgePoint(outPoint, record.a, record.b, record.c);
    return (outPoint - centre).Length() <= 1.0f;
}

Vector MeshAffector::ClosestEdgePoint(const Vector& point, const Vector& a, const Vector& b, const Vector& c)
{
    Vector candidates[3] = {ClosestPointOnSegment(point, a, b), ClosestPointOnSegment(point, b, c),
                            ClosestPointOnSegment(point, c, a)};
    Vector nearest = candidates[0];
    float nearestDistance = (candidates[0] - point).Length();
    for (int i = 1; i < 3; ++i) {
        float distance = (candidates[i] - point).Length();
        if (distance < nearestDistance) {
            nearest = candidates[i];
            nearestDistance = distance;
        }
    }
    return nearest;
}

Vector MeshAffector::Respond(PhysicsBody& body, Sweep& sweep, Contact& contact, float dt)
{
    if (stopAtContact)
        return contact.point;
    if (slide)
        return RespondSlide(body, sweep, contact, dt);

    const Vector& p = contact.point;
    const Vector& n = contact.normal;
    const Vector& d = sweep.direction;
    Vector q = p + n * kClearance;

    float ticks = body.airborneTime / dt;
    float fall = ticks < kShortHopTicks ? 1.0f : kShortHopTicks / ticks;
    float strength = std::fabs(DotProduct(body.gravityDirection, n)) * fall + response;

    contact.kind = ContactTouch;
    contact.directness = -DotProduct(n, d);
    contact.velocityAtImpact = body.velocity;
    if (ticks > float(landingTicks) || DotProduct(n, body.lastNormal) < sameSurfaceCosine)
        contact.kind = ContactImpact;
    body.lastNormal = n;

    // A sphere already inside a surface and moving away from it has a negative directness; a
    // negative cut would speed it up at every touch, so it only ever slows the ball.
    Vector cut = AbsComponents(n) * (strength * std::max(contact.directness, 0.0f));
    Vector mirrored = d - n * (2.0f * DotProduct(n, d));
    float speed = body.velocity.Length();
    float remaining = sweep.length - contact.distance;
    Vector velocity(mirrored.x * speed * (1.0f - cut.x), mirrored.y * speed * (1.0f - cut.y),
                    mirrored.z * speed * (1.0f - cut.z));
    Vector displacement(mirrored.x * remaining * (1.0f - cut.x), mirrored.y * remaining * (1.0f - cut.y),
                        mirrored.z * remaining * (1.0f - cut.z));

    body.velocity = velocity;
    contact.velocityAfter = velocity;
    sweep.position = q;
    sweep.Set(displacement);
    return q;
}

Vector MeshAffector::RespondSlide(PhysicsBody& body, Sweep& sweep, Contact& contact, float)
{
    contact.kind = ContactSlide;
    const Vector& n = contact.normal;
    Vector along = sweep.displacement - n * DotProduct(n, sweep.displacement);
    Vector q = contact.point + n * kClearance;
    sweep.position = q;
    sweep.Set(along);
    float speed = body.velocity.Length();
    body.velocity = UnitVector(along) * speed;
    return q;
}

#pragma once

#include "world/physics/Affector.h"

class Matrix;
class MeshCollision;

// Collides a body with collision meshes: faces, edges, vertices and triangles the sphere is
// already inside, all in the sweep's scaled space where the body is a unit sphere.
class MeshAffector : public Affector {
public:
    static constexpr float kDefaultResponse = 0.1f;
    static constexpr int kDefaultLandingTicks = 6;
    static constexpr float kDefaultSameSurfaceCosine = 0.9f;

    // What the contact tests see of one triangle.
    struct TriangleRecord {
        Vector position;
        Vector displacement;
        Vector direction;
        float length = 0.0f;
        Vector a, b, c;
        Vector normal; // unit; zero for a degenerate triangle
    };

    // meshes: a list of MeshCollision.
    explicit MeshAffector(const List* meshes);

    void Reset() override;
    void FindContact(PhysicsBody& body, Sweep& sweep, Contact& best) override;
    Vector Respond(PhysicsBody& body, Sweep& sweep, Contact& contact, float dt) override;
    virtual Vector RespondSlide(PhysicsBody& body, Sweep& sweep, Contact& contact, float dt);
    // The feature tests fill the contact only when they find a touch.
    virtual bool TestFace(const TriangleRecord& record, Contact& contact);
    virtual bool TestVertex(const TriangleRecord& record, const Vector& vertex, Contact& contact);
    virtual bool TestEdge(const TriangleRecord& record, const Vector& start, const Vector& end,
                          const Vector& opposite, Contact& contact);
    virtual void TestMesh(MeshCollision* mesh, Sweep& sweep, Contact& best);
    virtual Vector ClosestEdgePoint(const Vector& point, const Vector& a, const Vector& b, const Vector& c);
    virtual bool TestEmbedded(const TriangleRecord& record, const Vector& centre, Vector& outPoint);

    // The sweep's box in the coordinates of the meshes under one transform: every leaf under
    // that transform would work out the same box, so within a pass it is worked out again only
    // where the next leaf's transform differs. Its box in world coordinates is worked out once.
    struct LocalBox {
        const Matrix* transform = nullptr;
        bool known = false;
        Vector min, max;
        bool worldKnown = false;
        Vector worldMin, worldMax;
    };

    float response = kDefaultResponse;
    int landingTicks = kDefaultLandingTicks;
    float sameSurfaceCosine = kDefaultSameSurfaceCosine;
    bool slide = false;
    bool stopAtContact = false;
    bool meshBoxTest = true;
    bool triangleBoxTest = true;
    bool vertexTest = true;
    bool edgeTest = true;
    bool faceTest = true;

private:
    void TestTree(MeshCollision* tree, Sweep& sweep, Contact& best, LocalBox& local);
    void TestLeaf(MeshCollision* node, Sweep& sweep, Contact& best, LocalBox& local);
    void TestTriangles(MeshCollision* node, Sweep& sweep, Contact& best, const LocalBox& swept);
    static void FindLocalBox(MeshCollision* node, const Matrix* transform, const Sweep& sweep, LocalBox& local);
};

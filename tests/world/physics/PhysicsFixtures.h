#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/writers/CollisionWriter.h"
#include "engine/core/List.h"
#include "platform/files/ByteReader.h"
#include "world/level/MeshCollision.h"
#include "world/physics/BallAffector.h"
#include "world/physics/Geometry.h"
#include "world/physics/MeshAffector.h"
#include "world/physics/PhysicsBall.h"
#include "world/physics/PhysicsBody.h"

namespace physics_test {

using content::Vec3;

// The ball's own gravity at acceleration 1: 3.28 x 12 x 4.25 over the radius.
inline float BallGravity(float radius) { return 167.28f / radius; }

inline content::CollisionPart Part(const std::string& name, std::vector<std::array<Vec3, 3>> triangles)
{
    content::CollisionPart part;
    part.name = name;
    part.triangles = std::move(triangles);
    return part;
}

// Two triangles over the corners in order; the face normal follows (p1 - p0) x (p2 - p0).
inline std::vector<std::array<Vec3, 3>> Quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3)
{
    return {{p0, p1, p2}, {p0, p2, p3}};
}

// A collision mesh read from the bytes the content writer produces.
inline std::unique_ptr<MeshCollision> Collision(const content::CollisionNode& node)
{
    content::Bytes bytes = content::EncodeMeshCollision(node);
    platform::ByteReader reader(bytes);
    auto mesh = std::make_unique<MeshCollision>(static_cast<Graphics*>(nullptr));
    EXPECT_TRUE(mesh->Read(reader));
    return mesh;
}

inline std::unique_ptr<MeshCollision> Collision(std::vector<content::CollisionPart> parts)
{
    content::CollisionNode node;
    node.parts = std::move(parts);
    return Collision(node);
}

// One large floor triangle at height y, facing up, holding the square of +-5000 around the origin.
inline content::CollisionPart Floor(float y = 0.0f, const std::string& name = "")
{
    return Part(name, {{Vec3{-5000, y, -5000}, Vec3{-5000, y, 15000}, Vec3{15000, y, -5000}}});
}

// A ball as the ball affector sees it: a position, a radius, a bounce and its own body.
class TestBall : public PhysicsBall {
public:
    explicit TestBall(Vector at, float r = 26.0f) : body(this), position(at), radius(r) { body.radius = r; }
    Vector BallPosition() const override { return position; }
    float BallRadius() const override { return radius; }
    float BallBounce() const override { return bounce; }
    PhysicsBody* Body() override { return &body; }

    PhysicsBody body;
    Vector position;
    float radius;
    float bounce = 0.1f;
};

// A body stepped as the ball steps it: a mesh affector (and optionally a ball affector) made
// fresh every tick, step 0.01.
struct Roller {
    explicit Roller(MeshCollision* level, Vector start, float r = 26.0f) : ball(start, r)
    {
        if (level)
            meshes.Add(level);
        ball.body.SetGravityStrength(BallGravity(r));
    }

    void Step(Vector push = Vector())
    {
        MeshAffector mesh(&meshes);
        mesh.response = response;
        mesh.landingTicks = 10;
        ball.body.ClearAffectors();
        ball.body.AddAffector(&mesh);
        float r = ball.radius;
        ball.position = ball.body.Move(ball.position, push, Vector(r, r, r), 0.01f);
        ball.body.ClearAffectors();
    }

    // The first contact of the last step that is not the Airborne record, or null.
    const Contact* FirstTouch() const
    {
        for (const Contact& c : ball.body.contacts)
            if (c.kind != ContactAirborne)
                return &c;
        return nullptr;
    }

    List meshes;
    TestBall ball;
    float response = 0.1f;
};

inline void ExpectNear(const Vector& a, const Vector& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace physics_test

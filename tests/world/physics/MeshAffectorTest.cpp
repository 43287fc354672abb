#include "PhysicsFixtures.h"
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"

#include <algorithm>

using namespace physics_test;

namespace {

// One sweep of a gravity-free body with velocity v (before damping) from p.
struct Shot {
    Shot(std::vector<content::CollisionPart> parts, Vector p, Vector v, float r = 26.0f)
        : level(Collision(std::move(parts))), body(nullptr)
    {
        meshes.Add(level.get());
        body.radius = r;
        body.SetGravityStrength(0.0f);
        body.velocity = v;
        affector = std::make_unique<MeshAffector>(&meshes);
        body.AddAffector(affector.get());
        end = body.Move(p, Vector(), Vector(r, r, r), 0.01f);
    }
    const Contact& First() const { return body.contacts.front(); }

    std::unique_ptr<MeshCollision> level;
    PhysicsBody body;
    List meshes;
    std::unique_ptr<MeshAffector> affector;
    Vector end;
};

TEST(MeshAffector, DropOntoAFloorInOneStep)
{
    auto level = Collision({Floor()});
    Roller roller(level.get(), Vector(0, 27, 0));
    roller.ball.body.SetGravityStrength(26.7648f);
    roller.ball.body.velocity = Vector(0, -3, 0);
    roller.ball.body.airborneTime = 0.40f;
    MeshAffector mesh(&roller.meshes);
    roller.ball.body.AddAffector(&mesh);
    Vector end = roller.ball.body.Move(roller.ball.position, Vector(), Vector(26, 26, 26), 0.01f);

    ASSERT_EQ(roller.ball.body.contacts.size(), 1u);
    const Contact& c = roller.ball.body.contacts[0];
    EXPECT_EQ(c.kind, ContactImpact);
    EXPECT_EQ(c.feature, FeatureFace);
    EXPECT_NEAR(c.distance, 1.0f / 26.0f, 1e-5f);
    ExpectNear(c.point, Vector(0, 0, 0), 1e-4f);
    ExpectNear(c.normal, Vector(0, 1, 0), 1e-6f);
    EXPECT_FLOAT_EQ(c.directness, 1.0f);
    // After 40 airborne ticks: f = 0.1, so the bounce keeps 1 - 0.2 of the impact speed.
    ExpectNear(c.velocityAfter, Vector(0, 2.98335f * 0.8f * 26.0f, 0), 1e-3f);
    ExpectNear(c.velocityAtImpact, Vector(0, -2.98335f * 26.0f, 0), 1e-3f);
    EXPECT_NEAR(end.y, 27.5893f, 1e-3f);
    EXPECT_NEAR(roller.ball.body.velocity.y, 2.98335f * 0.8f - 1.5f * 0.01f * 26.7648f, 1e-5f);
    EXPECT_FLOAT_EQ(roller.ball.body.airborneTime, 0.0f);
    EXPECT_EQ(roller.ball.body.lastNormal, c.normal);
}

TEST(MeshAffector, NewSurfaceOrLongFallMakesAnImpact)
{
    struct Case {
        float tilt;       // between the last surface and this one, degrees
        float airborne;   // time
        int kind;
    } cases[] = {
        {0, 0.05f, ContactTouch},
        {20, 0.05f, ContactTouch},
        {30, 0.05f, ContactImpact},
        {0, 0.115f, ContactImpact}, // more than 10 landing ticks in the air
    };
    for (const Case& c : cases) {
        PhysicsBody body(nullptr);
        body.lastNormal = Vector(0, 1, 0);
        body.airborneTime = c.airborne;
        body.velocity = Vector(1, -1, 0);
        MeshAffector affector(nullptr);
        affector.landingTicks = 10;
        Sweep sweep;
        sweep.position = Vector(0, 1, 0);
        sweep.Set(Vector(0.1f, -0.1f, 0));
        Contact contact;
        contact.normal = Vector(std::sin(c.tilt * kRadiansPerDegree), std::cos(c.tilt * kRadiansPerDegree), 0);
        affector.Respond(body, sweep, contact, 0.01f);
        EXPECT_EQ(contact.kind, c.kind) << c.tilt << " " << c.airborne;
        EXPECT_EQ(body.lastNormal, contact.normal);
    }
}

TEST(MeshAffector, SlideKeepsTheSpeedAlongTheSurface)
{
    auto level = Collision({Floor()});
    List meshes;
    meshes.Add(level.get());
    MeshAffector affector(&meshes);
    affector.slide = true;
    PhysicsBody body(nullptr);
    body.radius = 26;
    body.SetGravityStrength(0);
    body.velocity = Vector(3, -4, 0);
    body.AddAffector(&affector);
    Vector end = body.Move(Vector(0, 28, 0), Vector(), Vector(26, 26, 26), 0.01f);
    ASSERT_EQ(body.contacts[0].kind, ContactSlide);
    ExpectNear(body.velocity, Vector(5 * 0.99445f, 0, 0), 1e-4f);
    EXPECT_NEAR(end.y, 26.0026f, 1e-3f);
}

TEST(MeshAffector, DroppedBallBouncesLowerAndComesToRest)
{
    auto level = Collision({Floor()});
    Roller roller(level.get(), Vector(0, 200, 0));
    const Contact* first = nullptr;
    Contact firstCopy;
    std::vector<float> peaks;
    float peak = 200.0f, lowest = 200.0f;
    bool rising = false;
    for (int step = 0; step < 3000; ++step) {
        float before = roller.ball.position.y;
        roller.Step();
        float y = roller.ball.position.y;
        lowest = std::min(lowest, y);
        if (!first && (first = roller.FirstTouch()))
            firstCopy = *first;
        if (y > before) {
            rising = true;
            peak = y;
        } else if (rising && y < before) {
            rising = false;
            peaks.push_back(peak);
        }
    }
    EXPECT_GE(lowest, 26.0f - 1e-3f);
    ASSERT_TRUE(first);
    EXPECT_EQ(firstCopy.kind, ContactImpact);
    EXPECT_EQ(firstCopy.feature, FeatureFace);
    ASSERT_GE(peaks.size(), 2u);
    for (size_t i = 1; i < peaks.size(); ++i)
        EXPECT_LT(peaks[i], peaks[i - 1]);
    EXPECT_LT(peaks[0], 200.0f);
    // At rest it touches the floor every step.
    for (int step = 0; step < 20; ++step) {
        roller.Step();
        const Contact* touch = roller.FirstTouch();
        ASSERT_TRUE(touch);
        EXPECT_EQ(touch->kind, ContactTouch);
        EXPECT_NEAR(roller.ball.position.y, 26.0026f, 0.01f);
    }
}

// A ball rolled by a steady push, its trail of positions and velocities.
std::vector<std::pair<Vector, Vector>> Roll(MeshCollision* level, Vector start, Vector push, int steps)
{
    Roller roller(level, start);
    roller.ball.body.speedCap = 5.0f;
    std::vector<std::pair<Vector, Vector>> trail;
    for (int step = 0; step < steps; ++step) {
        roller.Step(push);
        trail.push_back({roller.ball.position, roller.ball.body.velocity});
    }
    return trail;
}

TEST(MeshAffector, RollingAcrossASeamMatchesOneTriangle)
{
    auto whole = Collision({Floor()});
    auto halves = Collision({Part("", Quad({-3000, 0, -3000}, {-3000, 0, 3000}, {3000, 0, 3000}, {3000, 0, -3000}))});
    Vector start(-600, 26.0026f, -300);
    for (Vector push : {Vector(0.05f, 0, 0), Vector(0.04f, 0, 0.03f)}) {
        auto a = Roll(whole.get(), start, push, 400);
        auto b = Roll(halves.get(), start, push, 400);
        ASSERT_GT(a.back().first.x, 0.0f); // crossed the diagonal
        for (size_t i = 0; i < a.size(); ++i) {
            ExpectNear(b[i].first, a[i].first, 1e-4f);
            ExpectNear(b[i].second, a[i].second, 1e-4f);
            ASSERT_GE(b[i].first.y, 26.0f - 1e-3f);
        }
    }
}

TEST(MeshAffector, BallRollsDownAThirtyDegreeSlopeAndItsMirror)
{
    const float s = 0.5f, c = std::sqrt(3.0f) / 2.0f;
    // Falls toward +x: the plane y = -x tan 30, normal (s, c, 0).
    auto height = [&](float x) { return -x * s / c; };
    Vec3 p0{-3000, height(-3000), -3000}, p1{-3000, height(-3000), 3000}, p2{3000, height(3000), 3000},
        p3{3000, height(3000), -3000};
    auto down = Collision({Part("", Quad(p0, p1, p2, p3))});
    auto mirror = [](Vec3 p) { return Vec3{-p.x, p.y, p.z}; };
    // Mirroring turns the winding, so the corners go the other way round.
    auto mirrored = Collision({Part("", Quad(mirror(p0), mirror(p3), mirror(p2), mirror(p1)))});

    Vector start(-100 + 26.001f * s, height(-100) + 26.001f * c, 0);
    Roller a(down.get(), start);
    Roller b(mirrored.get(), Vector(-start.x, start.y, start.z));
    float previousX = start.x;
    for (int step = 0; step < 300; ++step) {
        a.Step();
        b.Step();
        Vector p = a.ball.position;
        float gap = s * p.x + c * p.y; // distance of the centre from the plane
        ASSERT_GE(gap, 26.0f - 1e-3f) << "step " << step;
        ASSERT_GE(p.x, previousX - 1e-4f);
        previousX = p.x;
        ExpectNear(b.ball.position, Vector(-p.x, p.y, p.z), 1e-4f);
    }
    EXPECT_GT(a.ball.position.x, start.x + 50.0f);
    EXPECT_LT(a.ball.position.y, start.y - 25.0f);
}

TEST(MeshAffector, WallBouncesCutEachWorldAxisByItsShareOfTheNormal)
{
    const float k = std::sqrt(0.5f);
    auto wallAtX30 = Part("", Quad({30, -500, -500}, {30, -500, 500}, {30, 500, 500}, {30, 500, -500}));
    // x + z = 60, facing (-1, 0, -1) / sqrt 2.
    auto turned =
        Part("", Quad({60 + 500, -500, -500}, {60 - 500, -500, 500}, {60 - 500, 500, 500}, {60 + 500, 500, -500}));
    struct Case {
        content::CollisionPart wall;
        Vector start, velocity;
        Vector expected; // velocity after the bounce, before gravity (there is none)
    } cases[] = {
        {wallAtX30, {3, 0, 0}, {3, 0, 0}, {-2.98335f * 0.9f, 0, 0}},
        {wallAtX30, {3, 0, 0}, {3, 0, 3}, {-2.98335f * (1 - 0.1f * k), 0, 2.98335f}},
        // Head-on, yet each world axis loses only 0.1 x its share of the normal.
        {turned, {10.2f, 0, 10.2f}, {3, 0, 3}, {-2.98335f * (1 - 0.1f * k), 0, -2.98335f * (1 - 0.1f * k)}},
    };
    for (const Case& c : cases) {
        Shot shot({c.wall}, c.start, c.velocity);
        ASSERT_FALSE(shot.body.contacts.empty());
        EXPECT_EQ(shot.First().kind, ContactImpact); // the first touch of a body is an impact
        EXPECT_EQ(shot.First().feature, FeatureFace);
        ExpectNear(shot.body.velocity, c.expected, 1e-4f);
    }
    Shot headOn({wallAtX30}, Vector(3, 0, 0), Vector(3, 0, 0));
    EXPECT_NEAR(headOn.end.x, 2.2124f, 1e-3f);
}

// A raised block: its top at y = 0, its near side facing -x at x = 0, ending at z = -100 and 100.
std::vector<content::CollisionPart> Block()
{
    return {
        Part("", Quad({0, 0, -100}, {0, 0, 100}, {200, 0, 100}, {200, 0, -100})),
        Part("", Quad({0, -200, -100}, {0, 0, -100}, {0, 0, 100}, {0, -200, 100})),
        Part("", Quad({0, -200, -100}, {200, -200, -100}, {200, 0, -100}, {0, 0, -100})),
    };
}

TEST(MeshAffector, OuterEdgeAndCornerContactsPointFromTheTouchToTheCentre)
{
    struct Case {
        Vector start, velocity;
        int feature;
    } cases[] = {
        {{-30, 15, 0}, {20, -10, 0}, FeatureEdge},
        {{-30, 15, -120}, {20, -10, 20}, FeatureVertex},
    };
    for (const Case& c : cases) {
        Shot shot(Block(), c.start, c.velocity);
        ASSERT_FALSE(shot.body.contacts.empty());
        const Contact& touch = shot.First();
        EXPECT_EQ(touch.feature, c.feature);
        // The centre at the touch, in world units: start plus the distance along the motion.
        Vector direction = UnitVector(c.velocity);
        Vector centre = c.start + direction * (touch.distance * 26.0f);
        ExpectNear(touch.normal, UnitVector(centre - touch.point), 1e-4f);
        EXPECT_NEAR((centre - touch.point).Length(), 26.0f, 1e-3f);
        // Nothing of the block comes nearer than the radius after the step.
        EXPECT_GE((shot.end - touch.point).Length(), 26.0f - 1e-3f);
    }
}

TEST(MeshAffector, SphereWithinReachOfACornerIsEmbedded)
{
    // Outside the triangle, 0.9 radius from its corner B, the centre in the triangle's plane.
    auto corner = Part("", {{Vec3{-100, 0, 0}, Vec3{0, 0, 0}, Vec3{-100, 0, -100}}});
    Shot shot({corner}, Vector(0.9f * 26 * std::sqrt(0.5f), 0, 0.9f * 26 * std::sqrt(0.5f)), Vector(0, 0, 0.5f));
    ASSERT_FALSE(shot.body.contacts.empty());
    const Contact& c = shot.First();
    EXPECT_EQ(c.feature, FeatureFace);
    EXPECT_NEAR(c.distance, 0.9f - 1.0f, 1e-4f);
    ExpectNear(c.point, Vector(0, 0, 0), 1e-3f);
    ExpectNear(c.normal, UnitVector(Vector(1, 0, 1)), 1e-4f);
}

TEST(MeshAffector, BackFacingTrianglePassesAMovingSphereButPushesOutAnEmbeddedOne)
{
    // Faces +x, so a sphere moving +x meets its back.
    auto wall = Part("", Quad({30, -500, -500}, {30, 500, -500}, {30, 500, 500}, {30, -500, 500}));
    Shot through({wall}, Vector(3, 0, 0), Vector(3, 0, 0));
    EXPECT_EQ(through.First().kind, ContactAirborne);
    EXPECT_NEAR(through.end.x, 3 + 2.98335f, 1e-4f);

    Shot inside({wall}, Vector(20, 0, 0), Vector(3, 0, 0));
    ASSERT_NE(inside.First().kind, ContactAirborne);
    EXPECT_LT(inside.First().distance, 0.0f);
    ExpectNear(inside.First().normal, Vector(1, 0, 0), 1e-5f);
}

TEST(MeshAffector, TriggerPartsReportAndOnlyNStops)
{
    auto wall = [](float x, const std::string& name) {
        return Part(name, Quad({x, -500, -500}, {x, -500, 500}, {x, 500, 500}, {x, 500, -500}));
    };
    // "N:" is solid and reports.
    Shot goal({wall(30, "N:GOAL")}, Vector(3, 0, 0), Vector(3, 0, 0));
    ASSERT_EQ(goal.body.triggerHits.size(), 1u);
    EXPECT_EQ(goal.body.triggerHits[0].part->name, "N:GOAL");
    EXPECT_EQ(goal.body.triggerHits[0].mesh, goal.level.get());
    ExpectNear(goal.body.triggerHits[0].point, Vector(30.0f / 26.0f, 0, 0), 1e-5f); // scaled space
    EXPECT_LT(goal.body.velocity.x, 0.0f);

    // "e:" (any case) only reports: the sphere goes on and has touched nothing.
    Shot zone({wall(30, "e:jump")}, Vector(3, 0, 0), Vector(3, 0, 0));
    ASSERT_EQ(zone.body.triggerHits.size(), 1u);
    EXPECT_TRUE(zone.body.triggerHits[0].part->event);
    EXPECT_NEAR(zone.end.x, 3 + 2.98335f, 1e-4f);
    EXPECT_EQ(zone.First().kind, ContactAirborne);
    EXPECT_GT(zone.body.airborneTime, 0.0f);

    // An event zone in front of a wall reports, and the wall still stops the sphere.
    Shot both({wall(30, "E:ZONE"), wall(31, "")}, Vector(3, 0, 0), Vector(3, 0, 0));
    EXPECT_EQ(both.body.triggerHits.size(), 1u);
    EXPECT_LT(both.body.velocity.x, 0.0f);
    EXPECT_NEAR(both.First().point.x, 31.0f, 1e-3f);
}

TEST(MeshAffector, CentreExactlyInAFloorIsPushedOutAlongTheFloor)
{
    Shot shot({Floor()}, Vector(0, 0, 0), Vector(0, -1, 0));
    ASSERT_NE(shot.First().kind, ContactAirborne);
    EXPECT_FLOAT_EQ(shot.First().distance, -1.0f);
    EXPECT_EQ(shot.First().normal, Vector(0, 1, 0));
    EXPECT_GE(shot.end.y, 26.0f - 1e-3f);
}

TEST(MeshAffector, DegenerateTriangleIsIgnored)
{
    // All three corners on one line through the sphere's reach.
    auto sliver = Part("", {{Vec3{-100, 0, 0}, Vec3{0, 0, 0}, Vec3{100, 0, 0}}});
    Shot shot({sliver}, Vector(0, 10, 0), Vector(0, -1, 0));
    EXPECT_EQ(shot.First().kind, ContactAirborne);
    EXPECT_NEAR(shot.end.y, 10 - 0.99445f, 1e-4f);
}

// A mesh under its own transform is found where the transform puts it, even at the corner of its
// box, the same as the same triangles placed by hand; moved away it is passed over, and found
// again when it comes back.
TEST(MeshAffector, APlacedMeshIsFoundWhereItsTransformPutsIt)
{
    const std::vector<std::array<Vec3, 3>> wall = Quad({-50, 0, 0}, {-50, 100, 0}, {50, 100, 0}, {50, 0, 0});
    Matrix placing;
    placing.RotateY(30.0f);
    placing.Translate(200.0f, 0.0f, 100.0f);
    std::vector<std::array<Vec3, 3>> placedByHand = wall;
    for (auto& triangle : placedByHand)
        for (Vec3& corner : triangle) {
            Vector p(corner.x, corner.y, corner.z);
            TransformPoint(p, placing.m);
            corner = {p.x, p.y, p.z};
        }
    auto shape = Collision({Part("", wall)});
    auto placed = std::make_unique<MeshCollision>(static_cast<Graphics*>(nullptr));
    placed->CloneShared(shape.get());
    placed->MultiplyTransform(placing);
    auto byHand = Collision({Part("", placedByHand)});

    // A ball rolling past the wall's far end, grazing its corner.
    Vector corner(50, 50, 0);
    TransformPoint(corner, placing.m);
    const Vector start = corner + Vector(-30.0f, 0.0f, -60.0f), velocity(0.0f, 0.0f, 50.0f);
    auto shoot = [&](MeshCollision* mesh, Contact& first) {
        List meshes;
        meshes.Add(mesh);
        PhysicsBody body(nullptr);
        body.radius = 26.0f;
        body.SetGravityStrength(0.0f);
        body.velocity = velocity;
        MeshAffector affector(&meshes);
        body.AddAffector(&affector);
        body.Move(start, Vector(), Vector(26, 26, 26), 0.01f);
        const bool touched = !body.contacts.empty() && body.contacts.front().feature != FeatureNone;
        if (touched)
            first = body.contacts.front();
        return touched;
    };
    Contact expected, found;
    ASSERT_TRUE(shoot(byHand.get(), expected));
    ASSERT_TRUE(shoot(placed.get(), found));
    EXPECT_EQ(found.feature, expected.feature);
    EXPECT_NEAR(found.distance, expected.distance, 1e-4f);
    ExpectNear(found.point, expected.point, 1e-2f);

    Matrix away;
    away.Translate(0.0f, 0.0f, 3000.0f);
    placed->MultiplyTransform(away);
    EXPECT_FALSE(shoot(placed.get(), found));
    placed->ResetTransform();
    placed->MultiplyTransform(placing);
    EXPECT_TRUE(shoot(placed.get(), found));
}

TEST(MeshAffector, WithEveryTestOffNothingIsFound)
{
    auto level = Collision({Floor()});
    List meshes;
    meshes.Add(level.get());
    MeshAffector affector(&meshes);
    affector.meshBoxTest = affector.triangleBoxTest = affector.vertexTest = affector.edgeTest =
        affector.faceTest = false;
    PhysicsBody body(nullptr);
    body.radius = 26;
    body.AddAffector(&affector);
    Sweep sweep;
    sweep.position = Vector(0, 2, 0);
    sweep.Set(Vector(0, -3, 0));
    sweep.radii = Vector(26, 26, 26);
    SweptBounds(sweep.radii, Vector(0, 52, 0), Vector(0, -78, 0), sweep.boundsMin, sweep.boundsMax);
    Contact best;
    affector.FindContact(body, sweep, best);
    EXPECT_EQ(best.feature, FeatureNone);
    affector.Reset();
    affector.FindContact(body, sweep, best);
    EXPECT_EQ(best.feature, FeatureFace);
}

} // namespace

// A box the ball only just fits in, its faces turned inward: the ball stays embedded in its
// walls, so it is pushed out of one while it moves away from another, tick after tick.
TEST(MeshAffector, BallHeldInsideABoxNeverGainsSpeed)
{
    const float h = 26.0f;
    auto inward = [](Vec3 a, Vec3 b, Vec3 c, Vec3 d) { return Quad(d, c, b, a); };
    auto box = Collision({
        Part("", inward({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h})),
        Part("", inward({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h})),
        Part("", inward({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h})),
        Part("", inward({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h})),
        Part("", inward({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h})),
        Part("", inward({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h})),
    });
    Roller roller(box.get(), Vector(0, 0, 0));
    roller.ball.body.velocity = Vector(2, 1, 0.5f);
    float fastest = 0.0f;
    for (int step = 0; step < 2000; ++step) {
        roller.Step(step % 50 == 0 ? Vector(0.5f, 0, 0) : Vector());
        const Vector& v = roller.ball.body.velocity;
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "step " << step;
        fastest = std::max(fastest, v.Length());
    }
    // Gravity alone, never a growing bounce.
    EXPECT_LT(fastest, 50.0f);
}

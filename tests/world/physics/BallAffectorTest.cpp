#include "PhysicsFixtures.h"

using namespace physics_test;

namespace {

// Steps ball a once with only a ball affector over the given balls; gravity off.
Vector StepAmongBalls(TestBall& a, List& balls)
{
    BallAffector affector(&balls);
    affector.bounce = a.bounce;
    a.body.AddAffector(&affector);
    float r = a.radius;
    Vector moved = a.body.Move(a.position, Vector(), Vector(r, r, r), 0.01f);
    a.body.ClearAffectors();
    return moved;
}

struct TwoBalls : ::testing::Test {
    TwoBalls() : a(Vector(0, 26, 0)), b(Vector(53, 26, 0))
    {
        for (TestBall* ball : {&a, &b})
            ball->body.SetGravityStrength(0.0f);
        balls.Add(&a);
        balls.Add(&b);
    }
    TestBall a, b;
    List balls;
};

TEST_F(TwoBalls, HeadOnTheMoverStopsAndTheOtherLeavesFaster)
{
    a.body.velocity = Vector(3, 0, 0);
    Vector moved = StepAmongBalls(a, balls);

    ASSERT_EQ(a.body.contacts.size(), 1u);
    const Contact& bump = a.body.contacts[0];
    EXPECT_EQ(bump.kind, ContactImpact);
    EXPECT_EQ(bump.feature, FeatureBall);
    EXPECT_EQ(bump.other, &b);
    EXPECT_EQ(bump.mesh, nullptr);
    EXPECT_NEAR(bump.distance, 1.0f / 26.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bump.directness, 1.0f);
    ExpectNear(bump.normal, Vector(-1, 0, 0), 1e-6f);
    // The step ends at the touch; the rest of its motion is dropped.
    EXPECT_NEAR(moved.x, 1.0f + 0.0001f * -26.0f, 1e-4f);
    ExpectNear(a.body.velocity, Vector(0, 0, 0), 1e-6f);
    // Push plus the full share, less the other's bounce: not momentum-conserving.
    ExpectNear(b.body.velocity, Vector(2.98335f * 2.0f * 0.9f, 0, 0), 1e-4f);
    EXPECT_FLOAT_EQ(a.body.airborneTime, 0.0f);
}

TEST_F(TwoBalls, OwnBallIsSkippedAndAMissPassesBy)
{
    List self;
    self.Add(&a);
    a.body.velocity = Vector(3, 0, 0);
    StepAmongBalls(a, self);
    ASSERT_EQ(a.body.contacts.size(), 1u);
    EXPECT_EQ(a.body.contacts[0].kind, ContactAirborne);

    b.position = Vector(53, 26, 60); // beside the path
    StepAmongBalls(a, balls);
    EXPECT_EQ(a.body.contacts[0].kind, ContactAirborne);
}

TEST_F(TwoBalls, OffCentreBumpIsPartlyDirect)
{
    b.position = Vector(53, 26, 30);
    a.body.velocity = Vector(30, 0, 0);
    StepAmongBalls(a, balls);
    ASSERT_EQ(a.body.contacts[0].feature, FeatureBall);
    float h = a.body.contacts[0].directness;
    EXPECT_GT(h, 0.0f);
    EXPECT_LT(h, 1.0f);
    EXPECT_GT(b.body.velocity.x, 0.0f);
    EXPECT_GT(b.body.velocity.z, 0.0f); // pushed along the line of centres, toward +z
    EXPECT_LT(a.body.velocity.z, 0.0f); // this one glances off the other way
}

TEST_F(TwoBalls, OverlappingBallsTouchBehindTheStart)
{
    b.position = Vector(40, 26, 0);
    a.body.velocity = Vector(3, 0, 0);
    Vector moved = StepAmongBalls(a, balls);
    ASSERT_EQ(a.body.contacts[0].feature, FeatureBall);
    EXPECT_LT(a.body.contacts[0].distance, 0.0f);
    EXPECT_LT(moved.x, 0.0f);
}

TEST_F(TwoBalls, RespondAtRightAnglesAndOnARoundedHeadOnCosine)
{
    BallAffector affector(&balls);
    auto respond = [&](Vector normal) {
        a.body.velocity = Vector(2, 0, 0);
        b.body.velocity = Vector(0, 1, 0);
        Sweep sweep;
        sweep.position = Vector(0, 1, 0);
        sweep.Set(Vector(0.1f, 0, 0));
        Contact contact;
        contact.feature = FeatureBall;
        contact.other = &b;
        contact.normal = normal;
        affector.Respond(a.body, sweep, contact, 0.01f);
        return contact;
    };

    // Grazing at right angles: each ball keeps its own motion, less its bounce.
    respond(Vector(0, 0, -1));
    ExpectNear(a.body.velocity, Vector(2 * 0.9f, 0, 0), 1e-5f);
    ExpectNear(b.body.velocity, Vector(0, 0.9f, 0), 1e-5f);

    // Rounding puts -(n . d) just past 1; acos must not turn both velocities into NaN.
    Contact headOn = respond(Vector(-1.0000001f, 0, 0));
    EXPECT_FLOAT_EQ(headOn.directness, 1.0f);
    for (const Vector& v : {a.body.velocity, b.body.velocity}) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    EXPECT_NEAR(b.body.velocity.x, 2 * 2 * 0.9f, 1e-4f);
}

TEST(BallAffectorSweep, SweepSphereCases)
{
    float t = 0.0f;
    EXPECT_TRUE(BallAffector::SweepSphere(Vector(0, 0, 0), 1, Vector(10, 0, 0), Vector(5, 0, 0), 1, t));
    EXPECT_FLOAT_EQ(t, 3.0f);
    EXPECT_FALSE(BallAffector::SweepSphere(Vector(0, 0, 0), 1, Vector(-10, 0, 0), Vector(5, 0, 0), 1, t));
    EXPECT_FALSE(BallAffector::SweepSphere(Vector(0, 0, 0), 1, Vector(2, 0, 0), Vector(5, 0, 0), 1, t));
    EXPECT_FALSE(BallAffector::SweepSphere(Vector(0, 0, 0), 1, Vector(10, 0, 0), Vector(5, 2.5f, 0), 1, t));
    // Against a sphere coming the other way the touch comes sooner along this motion.
    EXPECT_TRUE(BallAffector::SweepMovingSphere(Vector(0, 0, 0), 1, Vector(2, 0, 0), Vector(5, 0, 0), 1,
                                                Vector(-2, 0, 0), t));
    EXPECT_FLOAT_EQ(t, 1.5f);
}

} // namespace

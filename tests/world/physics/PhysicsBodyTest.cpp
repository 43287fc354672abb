/*
 * Checks how Move turns velocity, push, damping and gravity into a displacement when nothing is in
 * the way. The bodies get no ball and no affectors, so the results follow from the body's own
 * fields alone. Position and velocity carry over from one Move to the next, and the free-fall test
 * repeats that arithmetic beside the body. The other tests make a single call and set gravity to
 * zero, to see one effect at a time.
 */
#include "PhysicsFixtures.h"

using namespace physics_test;

namespace {

const Vector kRadii(26, 26, 26);

TEST(PhysicsBody, Defaults)
{
    PhysicsBody body(nullptr);
    EXPECT_EQ(body.iterations, 3);
    EXPECT_FLOAT_EQ(body.damping, 0.555f);
    EXPECT_FLOAT_EQ(body.speedCap, 1000.0f);
    EXPECT_FLOAT_EQ(body.radius, 25.0f);
    EXPECT_FLOAT_EQ(body.gravityStrength, 26.7648f);
    EXPECT_EQ(body.gravityDirection, Vector(0, -1, 0));
    EXPECT_EQ(body.lastNormal, Vector());
}

TEST(PhysicsBody, FreeFallFollowsTheStepFormulaPastTheSpeedCap)
{
    PhysicsBody body(nullptr);
    body.speedCap = 5.0f;
    const float g = BallGravity(26.0f);
    body.SetGravityStrength(g);

    Vector position(0, 1000, 0);
    // At rest the displacement is below the motion threshold: no move, but airborne.
    position = body.Move(position, Vector(), kRadii, 0.01f);
    EXPECT_EQ(position, Vector(0, 1000, 0));
    ASSERT_EQ(body.contacts.size(), 1u);
    EXPECT_EQ(body.contacts[0].kind, ContactAirborne);
    EXPECT_FLOAT_EQ(body.airborneTime, 0.01f);

    // With a step of 0.01 this is 0.00445 + 0.99 = 0.99445, the factor by which each step scales
    // the velocity.
    const float damp = (1.0f - 0.555f) * 0.01f + (1.0f - 0.01f);
    const float fall = 1.5f * 0.01f * g;
    float vy = -fall;
    float y = 1000.0f;
    // The first Move left the position alone but still stored gravity's gain, so the second starts
    // out falling.
    EXPECT_EQ(body.velocity.y, vy);
    for (int step = 0; step < 200; ++step) {
        position = body.Move(position, Vector(), kRadii, 0.01f);
        // The order matters: damp, move by the damped velocity, then add gravity for the next
        // step. The velocity is compared exactly, so the float operations must keep this form too.
        vy = vy * damp;
        y = y + vy;
        vy = vy + -1.0f * fall;
        ASSERT_EQ(body.velocity.y, vy) << "step " << step;
        ASSERT_NEAR(position.y, y, 1e-3f) << "step " << step;
    }
    // Gravity is not held to speedCap: damping would balance it only near 17.4, and the body has
    // passed 5 well before that.
    EXPECT_GT(body.velocity.Length(), 5.0f);
    EXPECT_EQ(body.contacts.back().kind, ContactAirborne);
    EXPECT_EQ(body.contacts.back().velocity, body.velocity);
}

TEST(PhysicsBody, PushIsCappedButNeverSlowsAFasterBody)
{
    struct Case {
        float cap;
        Vector velocity, push;
        float speedBeforeDamping;
    } cases[] = {
        {1000, {0, 0, 0}, {5000, 0, 0}, 1000.0f},
        {1000, {1200, 0, 0}, {0, 0, 300}, 1200.0f},
        {1000, {1200, 0, 0}, {-100, 0, 0}, 1200.0f}, // above the cap any push keeps the old speed
        {5, {0, 0, 3}, {6, 0, 0}, 5.0f},
        {5, {0, 0, 3}, {0, 0, 1}, 4.0f},
    };
    // A sum above the cap gets the larger of the cap and the old speed: 3 and 6 at right angles
    // make about 6.7, cut to 5, while 3 + 1 = 4 stays under the cap. Zero gravity leaves damping
    // as the only other change, so 1000 ends as 994.45.
    for (const Case& c : cases) {
        PhysicsBody body(nullptr);
        body.speedCap = c.cap;
        body.SetGravityStrength(0.0f);
        body.velocity = c.velocity;
        body.Move(Vector(), c.push, kRadii, 0.01f);
        EXPECT_NEAR(body.velocity.Length(), c.speedBeforeDamping * 0.99445f, 1e-3f);
    }
}

TEST(PhysicsBody, SwitchesThatStopTheSweep)
{
    PhysicsBody still(nullptr);
    still.SetGravityStrength(0.0f);
    // Without iterations even a moving body stays where it is.
    still.iterations = 0;
    still.velocity = Vector(3, 0, 0);
    EXPECT_EQ(still.Move(Vector(1, 2, 3), Vector(), kRadii, 0.01f), Vector(1, 2, 3));

    PhysicsBody free(nullptr);
    free.SetGravityStrength(0.0f);
    // Without collision the whole damped step is taken at once: x goes from 1 to 1 + 3 * 0.99445 =
    // 3.98335.
    free.collide = false;
    free.velocity = Vector(3, 0, 0);
    Vector moved = free.Move(Vector(1, 2, 3), Vector(), kRadii, 0.01f);
    EXPECT_EQ(moved, Vector(1, 2, 3) + Vector(3, 0, 0) * ((1.0f - 0.555f) * 0.01f + (1.0f - 0.01f)));
}

} // namespace

/*
 * Exercises the link between a board and its level objects: attaching and listing them, tying a
 * collision mesh to an object's transform, finding the object again from a trigger hit, and
 * dropping balls that get deleted. A small plate class takes the part of a real object; it is
 * attached, given its collision and moved through its transform, and rays cast straight down then
 * show where the solid surface lies. The last test drives the touch list alone, with no board.
 */
#include "game/objects/LevelObject.h"

#include "engine/core/Matrix.h"
#include "game/objects/TouchList.h"
#include "tests/game/objects/ObjectFixture.h"
#include "world/physics/RayCast.h"

#include <gtest/gtest.h>

namespace {

// The smallest level object: a plate that counts its ticks and keeps the balls on it.
class Plate : public LevelObject {
public:
    Plate(Board* board, MeshWorld* geometry, int ticksListed = 1000) : LevelObject(board, geometry), ticksListed(ticksListed) {}
    bool Update() override
    {
        ++updates;
        touches.CountDown();
        // Returning false takes the object off the board's update list. With ticksListed 3 the
        // calls return true, true, false, so the third tick still runs and updates ends at 3.
        return updates < ticksListed;
    }
    void ForgetBall(Ball* ball) override { touches.Forget(ball); }
    void MoveTo(const Vector& p)
    {
        Matrix m;
        m.Translate(p.x, p.y, p.z);
        Place(m);
    }
    using LevelObject::BuildCollision;
    using LevelObject::CloneCollision;
    int ticksListed;
    int updates = 0;
    TouchList touches;
};

class OtherObject : public LevelObject {
public:
    using LevelObject::LevelObject;
};

class LevelObjectTest : public ObjectFixture {};

} // namespace

TEST_F(LevelObjectTest, ABuiltCollisionCopyMovesWithItsObjectAndLeadsBackToIt)
{
    MeshWorld* geometry = PlateWorld();
    ObjectBoard& made = MakeObjectBoard();
    auto* plate = new Plate(&made, geometry);
    made.AttachObject(plate);
    made.AttachCollider(plate->BuildCollision());
    made.AttachObject(plate);   // a second time changes nothing
    made.AttachCollider(plate->collision);
    EXPECT_EQ(made.attachedObjects.Count(), 1);
    EXPECT_EQ(made.colliders.Count(), 1);
    EXPECT_EQ(plate->collision->transform, plate->transform);
    // The copy shares the plate's own matrix, so it must not own it; this sharing is also why
    // MoveTo carries the solid surface along with no further call.
    EXPECT_FALSE(plate->collision->ownsTransform);

    plate->MoveTo(Vector(0, 100, 250));
    EXPECT_NEAR(Ground(0, 250), 100.0f, 0.05f);
    plate->MoveTo(Vector(0, 60, 250));
    EXPECT_NEAR(Ground(0, 250), 60.0f, 0.05f) << "the copy moves in the same moment";

    EXPECT_EQ(made.ObjectOf(HitOn("N:PLATE", plate->collision)), plate);
    EXPECT_EQ(made.TouchedObject<Plate>(HitOn("N:PLATE", plate->collision)), plate);
    EXPECT_EQ(made.TouchedObject<OtherObject>(HitOn("N:PLATE", plate->collision)), nullptr) << "a checked lookup";
    EXPECT_EQ(made.ObjectOf(HitOn("N:PLATE", made.levelCollision)), nullptr);
    EXPECT_EQ(made.ObjectOf(TriggerHit()), nullptr);

    // A ball rolling onto the plate reports its part with the plate's collision.
    Ball* ball = AddBall(Vector(0, 140, 250));
    // The ball starts with its underside at 114, which is 54 above the plate's top at 60, so it
    // needs some ticks to fall. The loop stops at the first report and gives up after 30 ticks.
    for (int i = 0; i < 30 && made.hits.empty(); ++i)
        ball->Update();
    ASSERT_FALSE(made.hits.empty());
    EXPECT_EQ(made.hits[0].part->name, "N:PLATE");
    EXPECT_EQ(made.ObjectOf(made.hits[0]), plate);
}

TEST_F(LevelObjectTest, SharedClonesMoveApartAndAreFoundByTheirStoredCopy)
{
    MeshWorld* geometry = PlateWorld();
    MeshCollision* shape = CollisionOf(geometry);
    // Taken before any clone moves, so the last check can show that moving the clones leaves the
    // shared mesh data where it was.
    const Vector corner(geometry->mesh->box.minX, geometry->mesh->box.minY, geometry->mesh->box.minZ);
    ObjectBoard& made = MakeObjectBoard();
    auto* left = new Plate(&made, geometry);
    auto* right = new Plate(&made, geometry);
    for (Plate* plate : {left, right}) {
        made.AttachObject(plate);
        made.AttachCollider(plate->CloneCollision(shape));
        // Each clone is its own root, although both come from one shape, so a hit that carries the
        // clone leads to one plate and not to its twin.
        EXPECT_EQ(plate->collision->root, plate->collision);
        EXPECT_EQ(plate->collision->transform, plate->transform);
    }
    left->MoveTo(Vector(-200, 40, 250));
    right->MoveTo(Vector(200, 80, 250));
    EXPECT_NEAR(Ground(-200, 250), 40.0f, 0.05f);
    EXPECT_NEAR(Ground(200, 250), 80.0f, 0.05f);
    EXPECT_EQ(made.ObjectOf(HitOn("N:PLATE", left->collision)), left);
    EXPECT_EQ(made.ObjectOf(HitOn("N:PLATE", right->collision)), right);
    EXPECT_EQ(made.ObjectOf(HitOn("N:PLATE", shape)), nullptr) << "the preloaded mesh itself belongs to no object";
    EXPECT_EQ(Vector(geometry->mesh->box.minX, geometry->mesh->box.minY, geometry->mesh->box.minZ), corner);
}

TEST_F(LevelObjectTest, AnObjectOutOfTheUpdateListStaysDrawnAndSolidUntilTakenOut)
{
    MeshWorld* geometry = PlateWorld();
    ObjectBoard& made = MakeObjectBoard();
    auto* plate = new Plate(&made, geometry, 3);
    made.AttachObject(plate);
    made.AttachCollider(plate->BuildCollision());
    made.ListObject(plate);
    made.ListObject(plate);
    EXPECT_EQ(made.levelObjects.Count(), 1);
    plate->MoveTo(Vector(0, 100, 250));
    // Ten ticks are run but the plate asks for three, so updates staying at 3 shows that it really
    // left the list.
    Tick(10);
    EXPECT_EQ(plate->updates, 3);
    EXPECT_EQ(made.levelObjects.Count(), 0);
    ASSERT_EQ(made.levelWorld->data->attachedObjects.size(), 1u);
    EXPECT_EQ(made.levelWorld->data->attachedObjects[0], plate) << "still drawn with the level";
    EXPECT_NEAR(Ground(0, 250), 100.0f, 0.05f) << "still solid";

    made.RemoveSolid(plate->collision);
    // The 0 is the fixture level's own floor, which the ray reaches once the plate no longer stops
    // it.
    EXPECT_NEAR(Ground(0, 250), 0.0f, 0.05f) << "pass-through at once";
    made.AddSolid(plate->collision);
    // Adding twice must leave one entry: the single DeleteCollider below has to be enough to bring
    // the ground back to 0.
    made.AddSolid(plate->collision);
    EXPECT_NEAR(Ground(0, 250), 100.0f, 0.05f);
    made.DeleteCollider(plate->collision);
    // Cleared by hand so the plate keeps no pointer to the mesh it has just given up.
    plate->collision = nullptr;
    EXPECT_EQ(made.colliders.Count(), 0);
    EXPECT_NEAR(Ground(0, 250), 0.0f, 0.05f);
}

TEST_F(LevelObjectTest, ABallTheBoardDeletesLeavesNoObjectPointingAtIt)
{
    MeshWorld* geometry = PlateWorld();
    ObjectBoard& made = MakeObjectBoard();
    auto* plate = new Plate(&made, geometry);
    made.AttachObject(plate);
    Ball* stray = AddBall(Vector(0, 26, 100));
    Ball* other = AddBall(Vector(100, 26, 100));
    plate->touches.Touch(stray);
    plate->touches.Touch(other);
    stray->finished = true;   // a ball without a player is deleted when it is finished
    made.UpdateBalls();
    // By now stray is only an address to compare; nothing may read through it.
    EXPECT_FALSE(plate->touches.Holds(stray));
    EXPECT_TRUE(plate->touches.Holds(other));
    plate->Update();   // walks its list: under ASan a stale record would be caught here
}

TEST(TouchList, ABallCountsUntilTenTicksAfterItsLastTouch)
{
    int a = 0, b = 0;
    // The two balls are plain integers in disguise, which works only because the list compares
    // ball pointers and never follows them.
    Ball* first = reinterpret_cast<Ball*>(&a);
    Ball* second = reinterpret_cast<Ball*>(&b);
    TouchList list;
    list.Touch(first);
    for (int tick = 1; tick <= 15; ++tick) {
        list.CountDown();        // the object's tick comes before the balls touch it
        if (tick <= 5)
            list.Touch(second);   // touching through tick 5
        // The first ball is touched before tick 1, so the tenth countdown, at tick 10, drops it.
        // The second is last touched after the countdown of tick 5, so its tenth countdown comes
        // at tick 15.
        EXPECT_EQ(list.Holds(first), tick < 10) << tick;
        EXPECT_EQ(list.Holds(second), tick < 15) << tick;
    }
    list.Touch(first);
    list.Touch(first);
    // Both balls had run out by tick 15, so the one record comes from these two touches: the
    // second refreshes the timer instead of adding a record.
    EXPECT_EQ(list.Records().size(), 1u);
    EXPECT_EQ(list.Records()[0].timer, TouchList::kTouchTicks);
}

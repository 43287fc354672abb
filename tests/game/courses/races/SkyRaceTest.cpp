// The Sky race: the peg count and the pop-cylinder patterns, the grid's numbering, the
// magnifier's targets, the trapdoor trigger and the halved view, on the fixture level.

#include "tests/game/courses/races/RaceFixture.h"

#include "engine/graphics/Graphics.h"
#include "game/courses/races/BoardLevel9.h"
#include "game/objects/Magnifier.h"
#include "game/objects/PopCylinder.h"
#include "game/objects/SkyTrapdoor.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using content::MakeMarker;

// Drives the Sky race's board by hand and reads its state afterwards. A test first calls Sky,
// which lays out the markers, runs race 11 on them and hands back the board as its own class.
// Trigger hits then go in through the board's OnBallEvent, and where time matters UpdateLevel is
// stepped one tick at a time. Popping and SinkAll work as a pair: sinking the whole grid before a
// pattern makes the next Popping show just what that pattern raised.
class SkyRaceTest : public RaceFixture {
protected:
    // The grid's sixteen cylinders (less the left-out numbers), and whatever else is asked for.
    BoardLevel9& Sky(const std::vector<content::WorldMarker>& extra = {}, const std::set<int>& leftOut = {})
    {
        std::vector<content::WorldMarker> markers = {MakeMarker("MAGNIFYER", {0, 60, 300}), MakeMarker("TRAPDOOR", {0, 0, -300}),
                                                     MakeMarker("CLOUDSCAPE", {0, -1200, 0}), MakeMarker("PILLAR", {300, -36, 0})};
        // Numbers run along x first, then along z, four to a row. Number 7 has column (7 - 1) % 4
        // = 2 and row (7 - 1) / 4 = 1, so it stands at x = -240 + 320 = 80 and z = 200.
        for (int n = 1; n <= 16; ++n) {
            if (!leftOut.count(n))
                markers.push_back(MakeMarker("POPCYLINDER" + std::to_string(n), {-240.0f + 160 * float((n - 1) % 4), -1, 200.0f * float((n - 1) / 4)}));
        }
        markers.insert(markers.end(), extra.begin(), extra.end());
        Race(11, markers);
        return As<BoardLevel9>();
    }

    // The numbers of the cylinders that are popping up.
    std::set<int> Popping(const BoardLevel9& sky) const
    {
        std::set<int> popping;
        for (int n = 1; n <= 16; ++n) {
            // A number that was left out, or a whole grid that was never built, gives a null
            // cylinder and simply counts as not popping.
            if (sky.Cylinder(n) && sky.Cylinder(n)->state == PopCylinder::PoppingUp)
                popping.insert(n);
        }
        return popping;
    }

    static void SinkAll(BoardLevel9& sky)
    {
        // The state is written directly, with no sinking movement to wait for. Places in the grid
        // may be null.
        for (PopCylinder* cylinder : sky.cylinders) {
            if (cylinder)
                cylinder->state = PopCylinder::Sunk;
        }
    }
};

} // namespace

TEST_F(SkyRaceTest, ThePegCountCountsEachBallOnceInAndOnceOut)
{
    BoardLevel9& sky = Sky();
    Ball* first = PlayerBall();
    Ball* second = AddBall(Vector(0, 26, 0));
    board->OnBallEvent(first, Hit("E:PEGS"));
    // The lower-case name shows that event names match whatever their case, so this is a true
    // repeat of the hit before it.
    board->OnBallEvent(first, Hit("e:pegs"));
    EXPECT_EQ(sky.pegsCount, 1) << "twice in counts once";
    board->OnBallEvent(second, Hit("E:NOPEGS"));
    board->OnBallEvent(second, Hit("E:NOPEGS"));
    EXPECT_EQ(sky.pegsCount, 0) << "out without having been in still counts once";
    // The second ball has used up its way out but not its way in, and the first ball the reverse.
    // The count therefore goes from 0 to 1 and back to 0.
    board->OnBallEvent(second, Hit("E:PEGS"));
    board->OnBallEvent(first, Hit("E:NOPEGS"));
    EXPECT_EQ(sky.pegsCount, 0);
}

TEST_F(SkyRaceTest, TheFirstPatternPopsOneTickAfterTheFirstBallEntersAndThenEverySeventyFiveTicks)
{
    BoardLevel9& sky = Sky();
    for (int tick = 0; tick < 30; ++tick)
        sky.UpdateLevel();
    EXPECT_TRUE(Popping(sky).empty()) << "no ball in the field: nothing pops";
    EXPECT_EQ(sky.popTimer, 0) << "and the timer stands still";

    board->OnBallEvent(PlayerBall(), Hit("E:PEGS"));
    sky.UpdateLevel();
    EXPECT_FALSE(Popping(sky).empty()) << "the first pattern comes on the next tick";
    EXPECT_EQ(sky.popTimer, 75);
    // The pattern above set the timer to 75, so 74 quiet updates follow here and the 75th, after
    // the loop, pops again. Sinking before each update keeps cylinders raised earlier from being
    // taken for a new pattern.
    for (int tick = 1; tick < 75; ++tick) {
        SinkAll(sky);
        sky.UpdateLevel();
        ASSERT_TRUE(Popping(sky).empty()) << tick;
    }
    SinkAll(sky);
    sky.UpdateLevel();
    EXPECT_FALSE(Popping(sky).empty()) << "the next one 75 ticks later";
}

TEST_F(SkyRaceTest, EachPatternPopsItsCylinders)
{
    BoardLevel9& sky = Sky();
    // These patterns have a fixed set: 0 is the middle four of the grid, 2 the whole grid, and 3
    // the rim, which is the sixteen less the middle four.
    const struct {
        int pattern;
        std::set<int> cylinders;   // empty: checked below
    } cases[] = {
        {0, {6, 7, 10, 11}},
        {2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {3, {1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        SinkAll(sky);
        sky.PopPattern(c.pattern);
        EXPECT_EQ(Popping(sky), c.cylinders);
    }
    // Patterns 4, 5 and 1 pick at random, so each is run twenty times and checked by the shape of
    // its result rather than by exact numbers.
    for (int i = 0; i < 20; ++i) {
        SinkAll(sky);
        sky.PopPattern(4);
        const std::set<int> row = Popping(sky);
        ASSERT_EQ(row.size(), 4u);
        // Four different numbers that span 3 must be consecutive, as 5 to 8 are. The check after
        // this one rules out a run that crosses two rows, such as 2 to 5, because (2 - 1) % 4 is
        // not 0.
        EXPECT_EQ(*row.rbegin() - *row.begin(), 3) << "one row";
        EXPECT_EQ((*row.begin() - 1) % 4, 0);
        SinkAll(sky);
        sky.PopPattern(5);
        const std::set<int> column = Popping(sky);
        ASSERT_EQ(column.size(), 4u);
        // Neighbours in a column are 4 apart: the second column is 2, 6, 10 and 14, and 14 - 2 =
        // 12.
        EXPECT_EQ(*column.rbegin() - *column.begin(), 12) << "one column";
        SinkAll(sky);
        sky.PopPattern(1);
        // Picks that fall on the same cylinder show once in the set, so even three picks may leave
        // a single number.
        EXPECT_GE(Popping(sky).size(), 1u);
        EXPECT_LE(Popping(sky).size(), 7u) << "3 to 7 picks, some maybe the same";
    }
}

TEST_F(SkyRaceTest, ANumberOutsideTheGridTakesNoPlaceAndAMissingNineStopsNoPattern)
{
    // The three odd markers stand at x = 600 or more, while the grid ends at x = -240 + 480 = 240.
    // Position alone therefore tells later whether one of them got into the grid.
    BoardLevel9& sky = Sky({MakeMarker("POPCYLINDER0", {600, 0, 0}), MakeMarker("POPCYLINDER17", {700, 0, 0}),
                            MakeMarker("POPCYLINDER", {800, 0, 0})},
                           {9});
    EXPECT_EQ(sky.Cylinder(9), nullptr);
    int cylinders = 0;
    // The list hands out untyped pointers, so each goes to MeshWorld first and only then through
    // the dynamic cast. The comparison adds 1 for each pop cylinder.
    for (int i = 0; i < board->levelObjects.Count(); ++i)
        cylinders += dynamic_cast<PopCylinder*>(static_cast<MeshWorld*>(board->levelObjects.Get(i))) != nullptr;
    EXPECT_EQ(cylinders, 15 + 3) << "the ones past the grid are built and listed all the same";
    for (PopCylinder* cylinder : sky.cylinders) {
        if (cylinder) {
            EXPECT_LT(cylinder->position.x, 600.0f) << "none of them in the grid";
        }
    }
    board->OnBallEvent(PlayerBall(), Hit("E:PEGS"));
    sky.UpdateLevel();
    EXPECT_EQ(sky.popTimer, 75) << "the pattern ran without its sounding cylinder";
}

TEST_F(SkyRaceTest, TheMagnifierHeatsABallFromItsSwitchUntilItLeavesOrFalls)
{
    BoardLevel9& sky = Sky();
    ASSERT_NE(sky.magnifier, nullptr);
    Ball* ball = PlayerBall();
    for (const char* off : {"E:HEATOFF", "E:LIMIT"}) {
        SCOPED_TRACE(off);
        board->OnBallEvent(ball, Hit("E:HEATON"));
        // Had the second hit added the ball again, the single removal below would leave one target
        // behind.
        board->OnBallEvent(ball, Hit("E:HEATON"));
        EXPECT_EQ(sky.magnifier->targets.Count(), 1);
        board->OnBallEvent(ball, Hit(off));
        EXPECT_EQ(sky.magnifier->targets.Count(), 0);
    }
    EXPECT_FALSE(ball->reports) << "the generic limit applies as well";
    board->OnBallEvent(ball, Hit("E:HEATON"));
    // A ball can go away without touching either trigger, so forgetting it has to clear it from
    // the magnifier's list as well.
    board->ForgetBall(ball);
    EXPECT_EQ(sky.magnifier->targets.Count(), 0) << "a deleted ball leaves the targets";
}

TEST_F(SkyRaceTest, OnPipsqueakThereIsNoFieldNoGlassAndNoTrapdoorTrigger)
{
    // This must come before Sky, because the difficulty decides what the board builds from the
    // markers.
    host.difficulty = BoardHost::Pipsqueak;
    BoardLevel9& sky = Sky();
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(sky.Cylinder(n), nullptr);
    EXPECT_EQ(sky.magnifier, nullptr);
    ASSERT_NE(sky.trapdoor, nullptr) << "the trapdoor is built on every difficulty";
    board->OnBallEvent(PlayerBall(), Hit("E:TRAPPOP"));
    EXPECT_FALSE(sky.trapdoor->started);
    board->OnBallEvent(PlayerBall(), Hit("E:PEGS"));
    EXPECT_EQ(sky.pegsCount, 1) << "the count still changes";
    // There is no magnifier here, so the heat trigger must cope with a null one.
    board->OnBallEvent(PlayerBall(), Hit("E:HEATON"));
    for (int tick = 0; tick < 5; ++tick)
        sky.UpdateLevel();
    EXPECT_EQ(sky.popTimer, 0) << "but nothing pops";
}

TEST_F(SkyRaceTest, TheTrapdoorTriggerOpensItAndTheSkySeesHalfAsFar)
{
    BoardLevel9& sky = Sky();
    board->OnBallEvent(PlayerBall(), Hit("E:TRAPPOP"));
    EXPECT_TRUE(sky.trapdoor->started);
    EXPECT_EQ(sky.pillars.Count(), 1);
    EXPECT_EQ(sky.cloudPosition, Vector(0, -1200, 0));
    // With a scale of 1 the normal far plane is 2200 + 1900 = 4100. The halved view then has fog
    // from 1000 to 2050 and a far plane of 2050, and drawing the clouds leaves the far plane at
    // 8200.
    const float f = graphics->viewDistanceScale;
    const float normal = f * 2 * 1100 + 1900;
    EXPECT_FLOAT_EQ(graphics->fogStart, (f * 1000 + 1000) / 2);
    EXPECT_FLOAT_EQ(graphics->fogEnd, normal / 2);
    EXPECT_FLOAT_EQ(graphics->farPlane, normal / 2);
    // The backend has been recording since before this point, so only the calls after this index
    // belong to DrawProps.
    const size_t start = backend->calls.size();
    sky.DrawProps(graphics.get());
    EXPECT_FLOAT_EQ(graphics->farPlane, normal * 2) << "after the clouds the far plane stays at twice the normal";
    // The level drew the clouds at the far plane, where they show only where nothing covers
    // them yet, and the depth range came back.
    EXPECT_FALSE(sky.levelWorld->drawBehindSolidParts);
    std::vector<platform::Viewport> viewports;
    for (size_t i = start; i < backend->calls.size(); ++i)
        if (backend->calls[i].kind == platform::RecordedKind::Viewport)
            viewports.push_back(backend->calls[i].viewport);
    // One viewport pins the depth range to 1 for the clouds and the other opens it again. A third,
    // or a missing second, would mean the range was not set and restored exactly once.
    ASSERT_EQ(viewports.size(), 2u);
    EXPECT_EQ(viewports[0].minZ, 1.0f);
    EXPECT_EQ(viewports[0].maxZ, 1.0f);
    EXPECT_EQ(viewports[1].minZ, 0.0f);
    EXPECT_FLOAT_EQ(graphics->nearPlane, 20);
    EXPECT_TRUE(graphics->fogEnabled);
}

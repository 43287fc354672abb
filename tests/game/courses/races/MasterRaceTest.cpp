// The Master race: gilding, the hammer's events, the launch pad, the party bridge, the spinner
// lookup and the final race's hand-over to the winner screen, on the fixture level.

#include "tests/game/courses/races/RaceFixture.h"

#include "content/writers/ImageWriter.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/BoardLevel10.h"
#include "game/fx/Particle.h"
#include "game/objects/BonkHammer.h"
#include "game/objects/FallingBridge.h"
#include "game/objects/MasterPopCylinder.h"
#include "game/objects/Spinny.h"
#include "world/level/MeshCollision.h"
#include "world/mesh/MaterialList.h"

#include <gtest/gtest.h>

namespace {

using content::MakeMarker;

// Builds the Master race from a fixed set of markers: the hammer, two falling bridges, the launch
// point and the centre of the star ring. A test adds what else it needs through the extra list,
// and the helpers look into the board's lists and its materials.
class MasterRaceTest : public RaceFixture {
protected:
    BoardLevel10& Master(const std::vector<content::WorldMarker>& extra = {})
    {
        std::vector<content::WorldMarker> markers = {MakeMarker("BONK", {0, 0, 600}), MakeMarker("BBRIDGE1", {-80, 0, 300}),
                                                     MakeMarker("BBRIDGE2", {80, 0, 300}), MakeMarker("LAUNCHPOINT", {0, 80, -300}),
                                                     MakeMarker("EXPLODEHELPER", {0, 0, -250})};
        markers.insert(markers.end(), extra.begin(), extra.end());
        // The level's own markers are saved before Race and put back after it, so a second call of
        // Master in the same test starts from the same level as the first and does not pile up
        // markers.
        const std::vector<content::WorldMarker> plain = level.markers;
        Race(12, markers);
        level.markers = plain;
        return As<BoardLevel10>();
    }

    // Compares addresses only, so item must be the very pointer the list stores. An empty list
    // gives false.
    static bool Holds(const List& list, const void* item)
    {
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Get(i) == item)
                return true;
        }
        return false;
    }

    // The colours of a world's materials.
    static std::vector<platform::ColorValue> Diffuse(MeshWorld& world)
    {
        MaterialList list;
        list.shared = true;
        world.CollectMaterials(&list);
        std::vector<platform::ColorValue> colours;
        for (Material* m : list.materials)
            colours.push_back(m->desc.diffuse);
        return colours;
    }
};

} // namespace

TEST_F(MasterRaceTest, TheLastRaceLooksFartherBackAndItsWinOpensTheWinnerScreen)
{
    Master();
    EXPECT_TRUE(board->finalRace);
    EXPECT_EQ(board->cameraDistance, 1250.0f);
    const struct {
        const char* name;
        bool practice, untimed;
        int screens;
    } cases[] = {
        {"a tournament race", false, false, 1},
        {"a practice race", true, false, 0},
        {"a time trial", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.practice = c.practice;
        host.untimed = c.untimed;
        // The host outlives the boards, so its counter has to start from zero for each case;
        // otherwise the tournament win would still be counted in the two cases after it.
        host.winnerScreens = 0;
        Master();
        PlayerRecord& player = records[0];
        // The win is set by hand: the only player is stopped with FinishDone, and a single
        // UpdateRaceEnd then decides whether to hand over. No race has to be run for it.
        player.stopped = true;
        player.finishState = Board::FinishDone;
        board->UpdateRaceEnd();
        EXPECT_EQ(host.winnerScreens, c.screens);
        EXPECT_EQ(board->paused, c.screens == 1) << "the board stops under the winner screen";
    }
}

TEST_F(MasterRaceTest, AFinalRaceLostOnTheClockOpensNoWinnerScreen)
{
    Master();
    board->raceStarted = true;
    // With a clock of 1 and no bonus time the player runs out almost at once, which leaves nearly
    // all of the 400 ticks for a winner screen to open by mistake.
    records[0].clock = 1;
    records[0].bonusTime = 0;
    for (int tick = 0; tick < 400; ++tick)
        board->Update();
    EXPECT_TRUE(records[0].stopped);
    EXPECT_TRUE(PlayerBall()->frozen) << "out of time";
    EXPECT_EQ(host.winnerScreens, 0);
}

TEST_F(MasterRaceTest, AStrikeWithinTheEstimateOfEightyPutsACylinderDown)
{
    // The estimate is (246 x the larger + 102 x the smaller difference) / 256 of whole coordinates:
    // 84 across gives 80, 85 gives 81; 60 and 40 give 73.
    BoardLevel10& master = Master({MakeMarker("POPCYLINDER1", {84.9f, 0, 0}), MakeMarker("POPCYLINDER2", {-85, 0, 0}),
                                   MakeMarker("POPCYLINDER3", {60, 0, 40}), MakeMarker("POPCYLINDER4", {0, 0, -300})});
    ASSERT_NE(master.hammer, nullptr);
    ASSERT_EQ(master.popCylinders.Count(), 4);
    // Taken before the strike, so the check on the colliders counts only the cylinders that go
    // down and does not depend on what else is solid.
    const int solid = board->colliders.Count();
    // In whole coordinates this impact is the origin and 84.9 is 84. 246 * 84 / 256 = 80.7 counts
    // as 80 and is a hit, while 246 * 85 / 256 = 81.7 counts as 81 and is a miss. With the
    // fractions kept, the first cylinder would be out of reach as well.
    master.hammer->impact = Vector(0.5f, 0, 0.5f);
    board->OnObjectEvent("BONKBASH");
    // The extra markers come last, so the four cylinders are the last four level objects and
    // Count() - 4 is POPCYLINDER1. The lookup works after the strike because a cylinder that went
    // down leaves popCylinders but stays in levelObjects. A marker added behind these four would
    // shift the index.
    auto* near = static_cast<MasterPopCylinder*>(board->levelObjects.Get(board->levelObjects.Count() - 4));
    EXPECT_EQ(master.popCylinders.Count(), 2);
    for (int i = 0; i < master.popCylinders.Count(); ++i) {
        auto* left = static_cast<MasterPopCylinder*>(master.popCylinders.Get(i));
        EXPECT_FALSE(left->dropped);
        EXPECT_TRUE(left->position.x == -85.0f || left->position.z == -300.0f);
    }
    EXPECT_TRUE(near->dropped);
    EXPECT_EQ(board->colliders.Count(), solid - 2) << "the two that went down are no longer solid";
    board->OnObjectEvent("bonkbash");
    EXPECT_EQ(master.popCylinders.Count(), 2) << "another strike on the same spot changes nothing";
}

TEST_F(MasterRaceTest, TheHammerPoppingUpKnocksBothFallingBridgesAway)
{
    BoardLevel10& master = Master();
    ASSERT_NE(master.fallingBridges[0], nullptr);
    ASSERT_NE(master.fallingBridges[1], nullptr);
    // One event does both jobs: it wakes the hammer and throws the bridges. The Pipsqueak test
    // shows that the bridges stay where they are when there is no hammer.
    board->OnBallEvent(PlayerBall(), Hit("E:CALLHAMMER"));
    EXPECT_FALSE(master.hammer->alertPending);
    for (int i = 0; i < 2; ++i) {
        const FallingBridge& bridge = *master.fallingBridges[i];
        EXPECT_TRUE(bridge.falling);
        // Both bridges are thrown up at 20 and apart in sign along x, the first at 5 and the
        // second at -5. The tilt speed has the same sign as the sideways speed.
        EXPECT_EQ(bridge.velocity, Vector(i ? -5.0f : 5.0f, 20, 0));
        EXPECT_EQ(bridge.tiltSpeed, i ? -5.0f : 5.0f);
    }
    board->OnBallEvent(PlayerBall(), Hit("E:HAMMERCHASE"));
    EXPECT_TRUE(master.hammer->chasing);
}

TEST_F(MasterRaceTest, OnPipsqueakTheCylindersAreDownFromTheStartAndTheHammerIsGone)
{
    host.difficulty = BoardHost::Pipsqueak;
    BoardLevel10& master = Master({MakeMarker("POPCYLINDER1", {300, 0, 0}), MakeMarker("POPCYLINDER2", {-300, 0, 0})});
    EXPECT_EQ(master.hammer, nullptr);
    // Unlike cylinders put down by a strike, those that start down are still in popCylinders, so
    // the list can be walked here to check the dropped flag of both.
    ASSERT_EQ(master.popCylinders.Count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(static_cast<MasterPopCylinder*>(master.popCylinders.Get(i))->dropped);
    EXPECT_EQ(board->colliders.Count(), 2) << "only the falling bridges are solid";
    // The hammer is null on this difficulty, so the handler must get through the call without one
    // and leave the bridges alone.
    board->OnBallEvent(PlayerBall(), Hit("E:CALLHAMMER"));
    EXPECT_FALSE(master.fallingBridges[0]->falling);
}

TEST_F(MasterRaceTest, TheLaunchPadFiresTheBallUpWithoutControlAndARingOfStars)
{
    Master();
    Ball* ball = PlayerBall();
    board->OnBallEvent(ball, Hit("E:LAUNCH"));
    EXPECT_EQ(ball->body->velocity, Vector(0, 40, 0));
    EXPECT_EQ(ball->noControlTicks, 50);
    EXPECT_EQ(ball->sparkleTicks, 25);
    EXPECT_EQ(ball->gravityFactor, 0.002f);
    EXPECT_EQ(ball->gravityFactorTicks, 5);
    EXPECT_GE(ball->fallImmunityTicks, 200);
    EXPECT_TRUE(ball->teleport);
    // This is the position of the LAUNCHPOINT marker. The ball is only marked for the move here,
    // as no tick runs between the event and the checks.
    EXPECT_EQ(ball->teleportPoint, Vector(0, 80, -300));
    EXPECT_EQ(EffectsOf<Particle>(), 18);
    for (int i = 0; i < board->effects.Count(); ++i) {
        const auto* star = static_cast<Particle*>(board->effects.Get(i));
        // The ring is centred on the EXPLODEHELPER marker at z = -250, hence the + 250. A star at
        // (50, 25, -250) gives hypot(50, 0) = 50. The marker lies at y = 0, so the stars start 25
        // above it.
        EXPECT_NEAR(std::hypot(star->position.x, star->position.z + 250), 50.0f, 1e-3f);
        EXPECT_EQ(star->position.y, 25.0f);
    }
}

TEST_F(MasterRaceTest, OnlyAPartyRaceHasTheTwoPlayerBridge)
{
    for (bool party : {false, true}) {
        SCOPED_TRACE(party);
        // Set before Master, because the bridge is put in or left out while the board is being
        // built.
        host.partyMode = party;
        BoardLevel10& master = Master();
        EXPECT_EQ(Holds(board->attachedObjects, master.partyBridgeWorld), party);
        EXPECT_EQ(Holds(board->colliders, master.partyBridgeCollision), party);
        if (party) {
            // The children are held by smart pointers, so the bridge's raw pointer is compared
            // through get().
            const auto& children = board->levelCollision->children;
            EXPECT_TRUE(std::any_of(children.begin(), children.end(),
                                    [&](const auto& child) { return child.get() == master.partyBridgeCollision; }))
                << "and the balls collide with it";
        }
    }
}

TEST_F(MasterRaceTest, ASpinnerPartRegistersTheBallOnlyWithATurntable)
{
    BoardLevel10& master = Master();
    Ball* ball = PlayerBall();
    // Anything else that owns the touched mesh, and no owner at all, do nothing.
    TriggerHit onBridge = Hit("N:SPINNER");
    // The trigger name fits but the mesh belongs to a falling bridge, so the handler has to check
    // the kind of owner before it treats it as a turntable.
    onBridge.mesh = master.fallingBridges[0]->collision;
    board->OnBallEvent(ball, onBridge);
    board->OnBallEvent(ball, Hit("N:SPINNER1"));
    // The fixed markers include no spinner, so the turntable is made by hand. The first
    // blockdawg's world merely lends it a mesh, and AttachObject makes it known to the board so
    // that the lookup by mesh can find it.
    auto* turntable = new Spinny(board.get(), Vector(0, 0, 900), master.dawgWorlds[0]);
    board->AttachObject(turntable);
    TriggerHit onTurntable = Hit("N:SPINNER2");
    onTurntable.mesh = turntable->collision;
    board->OnBallEvent(ball, onTurntable);
    EXPECT_TRUE(turntable->touches.Holds(ball));
}

TEST_F(MasterRaceTest, GildingTurnsTheReusedPiecesGoldAndTheirFloorTilesGrey)
{
    // Two floor tiles of the game: a checker the catapult uses and the grey outline checker.
    std::filesystem::create_directories("textures");
    // The images must be on disk before LoadTexture is called, and both textures must be in their
    // floor slots before Master builds the board, since gilding happens during that build.
    ASSERT_TRUE(content::WritePng("textures/redchecker.png", content::Image(8, 8, 0xff0000ff)));
    ASSERT_TRUE(content::WritePng("textures/greyoutlinechecker.png", content::Image(8, 8, 0xff808080)));
    Texture* red = graphics->LoadTexture("redchecker.png", true);
    Texture* grey = graphics->LoadTexture("greyoutlinechecker.png", true);
    ASSERT_TRUE(red && red->deviceTexture && grey && grey->deviceTexture);
    resources.floorTextures[7] = red;
    resources.floorTextures[6] = grey;
    // The order of the parts fixes the indices used below: 0 is the bright arm, 1 the dark cup and
    // 2 the floor with the checker. The arm's largest channel is 0.9 and the cup's is 0.4, so they
    // fall on different sides of the line between gold and dark gold.
    WritePiece("Levels\\Level4-Catapult",
               {content::MakePart("arm", content::MakeMaterial(0.9f, 0.2f, 0.2f), content::BoxShape({-15, 0, -20}, {15, 12, 220})),
                content::MakePart("cup", content::MakeMaterial(0.3f, 0.2f, 0.4f), content::BoxShape({-40, 12, 170}, {40, 20, 250})),
                content::MakePart("floor", content::MakeMaterial(1, 1, 1, "redchecker.png"), content::BoxShape({-40, 0, 0}, {40, 1, 40}))});
    // Read before the board exists, so the one reference more that is expected afterwards is the
    // one taken for the catapult's floor material.
    const int references = grey->referenceCount;
    BoardLevel10& master = Master();

    const auto colours = Diffuse(*master.catapultWorld);
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_FLOAT_EQ(colours[0].r, 0.84f) << "a bright colour turns gold";
    EXPECT_FLOAT_EQ(colours[0].g, 0.74f);
    EXPECT_FLOAT_EQ(colours[0].b, 0.3f);
    // Dark gold is half of the bright gold: 0.84 becomes 0.42 and 0.3 becomes 0.15.
    EXPECT_FLOAT_EQ(colours[1].r, 0.42f) << "a dark one dark gold";
    EXPECT_FLOAT_EQ(colours[1].b, 0.15f);
    MaterialList materials;
    materials.shared = true;
    master.catapultWorld->CollectMaterials(&materials);
    EXPECT_EQ(materials.materials[2]->texture, grey) << "the floor tile becomes the grey outline checker";
    EXPECT_EQ(grey->referenceCount, references + 1);

    // The gluebie and the blockdawgs keep their looks.
    for (MeshWorld* kept : {master.gluebieWorld, master.dawgWorlds[0], master.dawgWorlds[1]}) {
        // A red of 0.8 is neither of the two golds, 0.84 and 0.42, so a piece gilded by mistake
        // would show here.
        for (const platform::ColorValue& c : Diffuse(*kept))
            EXPECT_FLOAT_EQ(c.r, 0.8f);
    }
    // The order matters. The board goes first, as its catapult still uses the grey texture; then
    // the slots are emptied so that resources keeps no pointer to a texture that is about to go;
    // last, the test gives up the references it got from LoadTexture.
    board.reset();
    resources.floorTextures[6] = resources.floorTextures[7] = nullptr;
    red->Release();
    grey->Release();
}

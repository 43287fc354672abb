// The twelve arena boards on the sample data: their identities and the mechanisms of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RegistryKey.h"
#include "engine/graphics/Material.h"
#include "game/ball/BadBall.h"
#include "game/ball/Ball.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/arenas/ArenaBoard.h"
#include "game/courses/arenas/ArenaIdentity.h"
#include "game/courses/arenas/BumperArena.h"
#include "game/courses/arenas/RumbleBoardDizzy.h"
#include "game/courses/arenas/RumbleBoardExpert.h"
#include "game/courses/arenas/RumbleBoardMaster.h"
#include "game/courses/arenas/RumbleBoardOdd.h"
#include "game/courses/arenas/RumbleBoardSky.h"
#include "game/courses/arenas/RumbleBoardTower.h"
#include "game/courses/arenas/RumbleBoardUp.h"
#include "game/courses/arenas/RumbleBoardWobbly.h"
#include "game/objects/Catapult.h"
#include "game/objects/Fan.h"
#include "game/objects/Lifter.h"
#include "game/objects/Mace.h"
#include "game/objects/PopCylinder.h"
#include "game/objects/SpawnPlatform.h"
#include "game/objects/Spinny.h"
#include "game/objects/WobblyTile.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"
#include "tests/game/PartHits.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/TestPlatform.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MaterialList.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

class ArenaBoardsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install();
        const fs::path data = fs::path(TW_BINARY_DIR) / "data";
        ASSERT_TRUE(fs::is_directory(data)) << "no sample data in " << data << ": run scripts/data";
        folder = LinkSampleData(data, "tw-arena");
        previous = fs::current_path();
        fs::current_path(folder);
        game = std::make_unique<ArenaGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->Initialize(nullptr, "tumblewick");
    }

    void TearDown() override
    {
        fight.reset();
        game.reset();
        if (!previous.empty())
            fs::current_path(previous);
        if (!folder.empty())
            fs::remove_all(folder);
    }

    // Arena n with four computer players, loaded.
    RumbleBoard& Load(int n)
    {
        ArenaFight::Options options;
        options.arena = n;
        options.drawEvery = 0;
        fight = std::make_unique<ArenaFight>(*game, options);
        EXPECT_NE(fight->board, nullptr);
        return *fight->board;
    }

    // The same, up to GO.
    RumbleBoard& Start(int n)
    {
        Load(n);
        for (int tick = 0; tick < 3000 && !fight->board->raceStarted; ++tick)
            game->UpdateTurn();
        return *fight->board;
    }

    Ball* BallOf(int player) { return game->playerRecords[player].ball; }

    TriggerHit Hit(const std::string& name) { return hits.Hit(name); }
    // A hit on a part of that name of a level object's collision mesh.
    TriggerHit HitOn(const std::string& name, const LevelObject* object)
    {
        TriggerHit hit = hits.Hit(name);
        hit.mesh = object->collision;
        return hit;
    }

    // The first listed level object of a class.
    template <class T>
    T* FirstObject(const Board& board)
    {
        for (int i = 0; i < board.levelObjects.Count(); ++i) {
            if (auto* object = dynamic_cast<T*>(static_cast<MeshWorld*>(board.levelObjects.Get(i))))
                return object;
        }
        return nullptr;
    }

    tw_test::TestPlatform testPlatform;
    std::unique_ptr<ArenaGame> game;
    std::unique_ptr<ArenaFight> fight;
    PartHits hits;
    fs::path previous;
    fs::path folder;
};

TEST_F(ArenaBoardsTest, EveryArenaTakesItsIdentity)
{
    const struct {
        const char* gadgetName;
        const char* title;
        const char* song;
        float colour[3];
    } arenas[ArenaIdentity::kArenaCount] = {
        {"RumbleBoard (Warmup Arena)", "WARM-UP ARENA", "Whiskit Nation", {1, 0, 1}},
        {"RumbleBoard (Beginner Arena)", "BEGINNER ARENA", "Cascade Race", {1, 0.75f, 0.25f}},
        {"RumbleBoard (Intermediate Arena)", "INTERMEDIATE ARENA", "Gerbil Groove", {0, 0, 1}},
        {"RumbleBoard (Dizzy Arena)", "DIZZY ARENA", "Dizzy!", {0, 1, 0}},
        {"RumbleBoard (Tower Arena)", "TOWER ARENA", "Happy Rush", {1, 0.75f, 0}},
        {"RumbleBoard (Up Arena)", "UP ARENA", "Up Race", {1, 0, 1}},
        {"RumbleBoard (Expert Arena)", "EXPERT ARENA", "Fight!", {1, 0, 0}},
        {"RumbleBoard (Odd Arena)", "ODD ARENA", "Ninja Whiskit", {1, 0.5f, 0}},
        {"RumbleBoard (Toob Arena)", "TOOB ARENA", "Rodenthood", {0.5f, 0.5f, 1}},
        {"RumbleBoard (Wobbly Arena)", "WOBBLY ARENA", "Whiskit Chase", {0.62f, 0.84f, 0.3f}},
        {"RumbleBoard (Sky Arena)", "SKY ARENA", "Bucky Break", {0, 0.5f, 1}},
        {"RumbleBoard (Warmup Arena)", "MASTER ARENA", "Master Theme", {0.5f, 0.5f, 0.5f}},
    };
    for (int n = 1; n <= ArenaIdentity::kArenaCount; ++n) {
        SCOPED_TRACE(n);
        std::unique_ptr<ArenaBoard> board(ArenaBoard::Create(game.get(), n));
        ASSERT_NE(board, nullptr);
        const auto& want = arenas[n - 1];
        EXPECT_STREQ(board->name, want.gadgetName);
        EXPECT_STREQ(board->titleText, want.title);
        EXPECT_STREQ(board->songName, want.song);
        EXPECT_EQ(board->raceColour.r, want.colour[0]);
        EXPECT_EQ(board->raceColour.g, want.colour[1]);
        EXPECT_EQ(board->raceColour.b, want.colour[2]);
        EXPECT_FALSE(board->finalRace);
        EXPECT_EQ(board->arenaTimer, RumbleBoard::kArenaTime);
    }
    EXPECT_EQ(ArenaBoard::Create(game.get(), 0), nullptr);
    EXPECT_EQ(ArenaBoard::Create(game.get(), 13), nullptr);
    // The three arenas whose computer players chase by their own rules.
    std::unique_ptr<ArenaBoard> up(ArenaBoard::Create(game.get(), 6));
    std::unique_ptr<ArenaBoard> odd(ArenaBoard::Create(game.get(), 8));
    std::unique_ptr<ArenaBoard> wobbly(ArenaBoard::Create(game.get(), 10));
    EXPECT_NE(dynamic_cast<RumbleBoardUp*>(up.get()), nullptr);
    EXPECT_NE(dynamic_cast<RumbleBoardOdd*>(odd.get()), nullptr);
    EXPECT_NE(dynamic_cast<RumbleBoardWobbly*>(wobbly.get()), nullptr);
}

TEST_F(ArenaBoardsTest, OddGravitySwitchTurnsGravityByItsTypeTags)
{
    RumbleBoard& board = Start(8);
    Ball* ball = BallOf(0);
    const struct {
        const char* name;
        int mode;
    } switches[] = {
        {"E:GRAVITY<TYPE>X</TYPE>", 1},
        {"E:GRAVITY", 1},                             // no tag: nothing changes
        {"e:gravity<TYPE>sideways</TYPE>", 1},        // another value: nothing changes
        {"E:GRAVITY<TYPE>normal</TYPE>", 0},
        {"E:GRAVITY<TYPE>X</TYPE><TYPE>Z</TYPE>", 2}, // every tag in turn
    };
    for (const auto& s : switches) {
        board.OnBallEvent(ball, Hit(s.name));
        EXPECT_EQ(ball->gravityMode, s.mode) << s.name;
    }
    EXPECT_FLOAT_EQ(ball->body->gravityDirection.z, 1.0f);
}

// The west wall of the Odd arena: a ball rolled onto the pad before it turns its gravity toward
// the wall and rests against it; steered up the wall it reaches the band at the top, turns back
// down and drops to the floor.
// The Odd arena's west wall, which stands at a slant to the pull toward it: a ball that rolls over
// the pad before it is pulled onto the wall and, left alone, never rests there but runs down the
// slant, off the wall's open end, and falls; a ball on the wall halfway along, steered up it (and
// along, against the slant), reaches the band at the top and drops back onto the floor whole.
TEST_F(ArenaBoardsTest, OddArenaBallRollsOntoTheSlantedWallAndUpOrOffIt)
{
    // The west wall's face runs from (-600, -100) this way; the pad lies 150 to 260 out from it.
    const Vector along(0.5f, 0.0f, 0.866f), out(0.866f, 0.0f, -0.5f);
    for (const bool steered : {true, false}) {
        SCOPED_TRACE(steered ? "steered up the wall" : "left alone");
        Start(8);
        for (int i = 1; i < 4; ++i)
            BallOf(i)->frozen = true;
        game->controllerChoice[0] = 0;   // a person, not steered by the computer
        Ball* ball = BallOf(0);
        // Halfway along the wall, well away from the north wall's pad: on the wall, or out on the
        // floor beyond the pad.
        ball->position = Vector(-600, 26, -100) + along * 450.0f + out * (steered ? ball->radius + 1 : 330.0f);
        if (steered)
            ball->SetGravityX();
        const int broken = game->playerRecords[0].brokenBalls;
        ball->body->velocity = Vector();
        bool onWall = false, backDown = false, fell = false;
        float highest = 0.0f, lowestZ = ball->position.z;
        for (int tick = 0; tick < 1500 && !backDown && !fell; ++tick) {
            onWall = onWall || ball->gravityMode == 1;
            if (!onWall)
                ball->Push(out * -0.12f, ball->strength);
            else if (steered && ball->gravityMode == 1)
                ball->Push(Vector(0, 0.12f, 0.12f), ball->strength);
            if (onWall && ball->gravityMode == 1) {
                highest = std::max(highest, ball->position.y);
                lowestZ = std::min(lowestZ, ball->position.z);
            }
            backDown = onWall && ball->gravityMode == 0 && ball->position.y < 30.0f;
            fell = !ball->reports || game->playerRecords[0].brokenBalls > broken;
            game->UpdateTurn();
        }
        EXPECT_TRUE(onWall) << "the pad pulled it onto the wall";
        if (steered) {
            EXPECT_GT(highest, 400.0f) << "climbed to the top band";
            EXPECT_TRUE(backDown);
            EXPECT_TRUE(ball->reports) << "no fall: it dropped back onto the floor";
            EXPECT_EQ(game->playerRecords[0].brokenBalls, broken);
        } else {
            EXPECT_TRUE(fell) << "still at " << ball->position.x << ", " << ball->position.y << ", " << ball->position.z;
            EXPECT_LT(lowestZ, -100.0f) << "ran off the wall's open end";
        }
    }
}

TEST_F(ArenaBoardsTest, BumpersKickByTheirArenasNumbersAndLightUp)
{
    const struct {
        int arena;
        float speed;   // horizontal, before the kick
        float kicked;
    } kicks[] = {
        {2, 0.0f, 0.0f},   // a ball at rest stays at rest
        {2, 3.0f, 10.0f},  // factor 5, at most 10
        {2, 0.5f, 5.0f},   // at least 5
        {9, 2.0f, 6.0f},   // factor 3
        {9, 0.5f, 3.0f},   // at least 3
    };
    for (const auto& k : kicks) {
        SCOPED_TRACE(testing::Message() << "arena " << k.arena << ", speed " << k.speed);
        auto& arena = static_cast<BumperArena&>(Start(k.arena));
        Ball* ball = BallOf(0);
        ball->body->velocity = Vector(k.speed * 0.6f, 4.0f, k.speed * 0.8f);
        arena.OnBallEvent(ball, Hit("N:BUMPER2"));
        EXPECT_NEAR(ball->body->velocity.Length(), k.kicked, 1e-4f);
        EXPECT_EQ(ball->body->velocity.y, 0.0f);
        EXPECT_EQ(arena.bumpers.glow[1], 1.0f);
        EXPECT_EQ(arena.bumpers.glow[0], 0.0f);
        arena.OnBallEvent(ball, Hit("N:BUMPER9"));   // no such bumper: it kicks, nothing lights
        EXPECT_EQ(arena.bumpers.glow[0] + arena.bumpers.glow[2], 0.0f);
    }
}

// The fans of the Expert arena never wake for a ball; one of them starts 500 ticks after GO and
// all of them stop 500 ticks later.
TEST_F(ArenaBoardsTest, ExpertFanRotaStartsOneFanExactly500TicksAfterGo)
{
    auto& arena = static_cast<RumbleBoardExpert&>(Start(7));
    ASSERT_EQ(arena.fans.Count(), 2);
    auto fansOn = [&arena] {
        int on = 0;
        for (int i = 0; i < arena.fans.Count(); ++i)
            on += !static_cast<Fan*>(arena.fans.Get(i))->off;
        return on;
    };
    const Fan* first = static_cast<Fan*>(arena.fans.Get(0));
    BallOf(0)->frozen = true;
    BallOf(0)->position = first->position + Vector(50, 26, 0);   // right by a fan
    EXPECT_EQ(arena.fanTimer, RumbleBoardExpert::kFanTimerStart - 1) << "GO's own tick is the first";
    for (int tick = 2; tick < 500; ++tick) {
        game->UpdateTurn();
        ASSERT_EQ(fansOn(), 0) << "tick " << tick;
    }
    game->UpdateTurn();
    EXPECT_EQ(fansOn(), 1);
    for (int tick = 0; tick < 500; ++tick)
        game->UpdateTurn();
    for (int i = 0; i < arena.fans.Count(); ++i)
        EXPECT_TRUE(static_cast<Fan*>(arena.fans.Get(i))->stopping);
    EXPECT_GE(arena.fanTimer, RumbleBoardExpert::kFanTimerStart);
    EXPECT_LT(arena.fanTimer, RumbleBoardExpert::kFanTimerStart + 500);
}

TEST_F(ArenaBoardsTest, MasterLaunchPadThrowsTheBallUpWithoutGivingItAnyImmunity)
{
    RumbleBoard& board = Start(12);
    Ball* ball = BallOf(1);
    const int immunity = ball->fallImmunityTicks;
    board.OnBallEvent(ball, Hit("E:LAUNCH"));
    EXPECT_EQ(ball->body->velocity.y, 25.0f);
    EXPECT_EQ(ball->body->velocity.x, 0.0f);
    EXPECT_EQ(ball->sparkleTicks, 25);
    EXPECT_EQ(ball->noControlTicks, 20);
    EXPECT_EQ(ball->fallImmunityTicks, immunity);
    EXPECT_EQ(ball->gravityMode, 0);
    EXPECT_EQ(ball->gravityFactor, 1.0f);
}

TEST_F(ArenaBoardsTest, MasterLaunchPadPutsTheBallOnTheLaunchPointAndItRisesFromThere)
{
    RumbleBoard& board = Start(12);
    const Vector launchPoint = board.levelWorld->FindMarker("LAUNCHPOINT");
    Ball* ball = BallOf(1);
    // Rolled onto the pad: the step in which the ball reports it ends on the launch point.
    ASSERT_TRUE(ball->reports);
    ball->position = Vector(-120.0f, ball->radius, 0.0f);
    ball->body->velocity = Vector(6.0f, 0.0f, 0.0f);
    for (int tick = 0; tick < 100 && ball->sparkleTicks == 0; ++tick)
        game->UpdateTurn();
    ASSERT_GT(ball->sparkleTicks, 0) << "the pad was reached";
    EXPECT_EQ(ball->position, launchPoint);
    EXPECT_EQ(ball->noControlTicks, 20);
    float highest = ball->position.y;
    int tick = 0;
    for (; tick < 400 && ball->position.y > highest - 200.0f; ++tick) {
        game->UpdateTurn();
        // Straight up while it cannot be steered.
        if (ball->noControlTicks > 0) {
            EXPECT_LT(std::hypot(ball->position.x - launchPoint.x, ball->position.z - launchPoint.z), 10.0f) << tick;
        }
        highest = std::max(highest, ball->position.y);
    }
    EXPECT_GT(highest, launchPoint.y + 300.0f) << "thrown up from the launch point";
    EXPECT_LT(tick, 400) << "and falling back";
}

TEST_F(ArenaBoardsTest, AnArenasEnemyBallAndMouseTrapArePlacedAndTheEnemyBallsFallScoresForNobody)
{
    for (int difficulty : {BoardHost::Pipsqueak, BoardHost::Normal}) {
        SCOPED_TRACE(difficulty);
        // Arena placement runs at every difficulty.
        game->arenaMode = game->partyMode = game->untimed = true;
        game->practice = false;
        game->difficulty = difficulty;
        game->raceIndex = 3;
        for (int i = 0; i < BoardHost::kPlayerCount; ++i) {
            game->controllerChoice[i] = BoardHost::kComputerPlayer;
            game->playerRecords[i].inactive = false;
        }
        std::unique_ptr<ArenaBoard> board{ArenaBoard::Create(game.get(), 3)};
        board->Load();
        BadBall* enemy = nullptr;
        for (int i = 0; i < board->balls.Count() && !enemy; ++i)
            enemy = dynamic_cast<BadBall*>(static_cast<Ball*>(board->balls.Get(i)));
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(board->mouseTraps.Count(), 1);
        board->raceStarted = true;
        const std::vector<int> before(std::begin(board->scores), std::end(board->scores));
        board->OnBallEvent(enemy, Hit("E:LIMIT"));
        EXPECT_FALSE(enemy->reports);
        EXPECT_EQ(std::vector<int>(std::begin(board->scores), std::end(board->scores)), before);
        board->OnBallEvent(BallOf(0), Hit("E:LIMIT"));
        EXPECT_EQ(board->scores[0], before[0]);
        for (int player = 1; player < BoardHost::kPlayerCount; ++player)
            EXPECT_EQ(board->scores[player], before[size_t(player)] + 1) << "a player's fall pays the others";
    }
}

TEST_F(ArenaBoardsTest, WobblyAndSkySkinsRecolourTheLevelsBaseMaterial)
{
    const struct {
        int arena;
        float colour[3];
    } skins[] = {{10, {0.56f, 0.76f, 0.27f}}, {11, {0.09f, 0.58f, 0.93f}}};
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin.arena);
        RumbleBoard& board = Start(skin.arena);
        MaterialList list;
        list.shared = true;
        board.levelWorld->CollectMaterials(&list);
        const Material* base = nullptr;
        for (Material* material : list.materials) {
            if (material->texture)
                break;
            base = base ? base : material;
        }
        ASSERT_NE(base, nullptr);
        EXPECT_FLOAT_EQ(base->desc.diffuse.r, skin.colour[0]);
        EXPECT_FLOAT_EQ(base->desc.ambient.g, skin.colour[1]);
        EXPECT_FLOAT_EQ(base->desc.diffuse.b, skin.colour[2]);
        EXPECT_EQ(base->desc.emissive.r, 0.0f);
    }
}

TEST_F(ArenaBoardsTest, SkyArenaDrawsAPillarAtEachPillarMarker)
{
    auto& sky = static_cast<RumbleBoardSky&>(Start(11));
    EXPECT_EQ(sky.pillars.Count(), 2);
    ASSERT_NE(sky.pillarModel->mesh, nullptr);
}

// Every arena builds a spawn platform at each PLATFORM marker; a ball on its top rides it down.
TEST_F(ArenaBoardsTest, EveryArenaBuildsItsSpawnPlatformsAndABallSinksOne)
{
    for (int n = 1; n <= ArenaIdentity::kArenaCount; ++n) {
        SCOPED_TRACE(n);
        RumbleBoard& board = Load(n);
        ASSERT_EQ(board.platforms.Count(), 4);
        auto* platform = static_cast<SpawnPlatform*>(board.platforms.Get(2));
        EXPECT_TRUE(Board::Listed(board.levelObjects, platform));
        Ball* ball = BallOf(0);
        board.OnBallEvent(ball, HitOn("n:sinkplatform", platform));
        EXPECT_FALSE(platform->sinking) << "the name is matched with case";
        board.OnBallEvent(ball, HitOn("N:SINKPLATFORM", platform));
        EXPECT_TRUE(platform->sinking);
        EXPECT_EQ(platform->heldBall, ball);
    }
}

TEST_F(ArenaBoardsTest, DizzySwirlTurnsTheBallsThatTouchIt)
{
    auto& dizzy = static_cast<RumbleBoardDizzy&>(Start(4));
    ASSERT_NE(dizzy.spinnyWorld, nullptr);
    Spinny* spinny = FirstObject<Spinny>(dizzy);
    ASSERT_NE(spinny, nullptr);
    Ball* ball = BallOf(1);
    dizzy.OnBallEvent(ball, HitOn("N:SWIRL", spinny));
    EXPECT_TRUE(spinny->touches.Holds(ball));
}

// The second mace starts as if it had just struck, so the two smash out of step; nothing has to
// trigger them. A ball in the catapult's cup is taken once, while it can be steered.
TEST_F(ArenaBoardsTest, TowerMacesRunOutOfStepAndTheCatapultTakesABall)
{
    auto& tower = static_cast<RumbleBoardTower&>(Load(5));
    ASSERT_EQ(tower.maces.Count(), 2);
    auto* first = static_cast<Mace*>(tower.maces.Get(0));
    auto* second = static_cast<Mace*>(tower.maces.Get(1));
    EXPECT_TRUE(first->triggered && second->triggered);
    EXPECT_EQ(first->state, Mace::Falling);
    EXPECT_EQ(second->state, Mace::Down);
    EXPECT_EQ(second->angle, Mace::kStruck);
    EXPECT_FLOAT_EQ(first->heading, -90.0f);
    ASSERT_EQ(tower.catapults.Count(), 1);
    auto* catapult = static_cast<Catapult*>(tower.catapults.Get(0));
    EXPECT_EQ(catapult->throwStrength, 20.0f);
    Ball* ball = BallOf(2);
    ball->noControlTicks = 3;
    tower.OnBallEvent(ball, HitOn("E:CATAPULTBOTTOM", catapult));
    EXPECT_EQ(catapult->heldBall, nullptr) << "a ball out of control is not taken";
    ball->noControlTicks = 0;
    tower.OnBallEvent(ball, HitOn("E:CATAPULTBOTTOM", catapult));
    EXPECT_EQ(catapult->heldBall, ball);
    EXPECT_EQ(ball->noControlTicks, Catapult::kHoldNoControlTicks);
}

TEST_F(ArenaBoardsTest, UpLifterTakesItsPeriodFromItsName)
{
    RumbleBoard& up = Start(6);
    const Lifter* lifter = FirstObject<Lifter>(up);
    ASSERT_NE(lifter, nullptr);
    EXPECT_EQ(lifter->period, 200);
}

TEST_F(ArenaBoardsTest, WobblyTileLeansOnlyForReportingBallsAfterGo)
{
    RumbleBoard& wobbly = Load(10);
    WobblyTile* tile = FirstObject<WobblyTile>(wobbly);
    ASSERT_NE(tile, nullptr);
    Ball* ball = BallOf(0);
    wobbly.OnBallEvent(ball, HitOn("N:SQUAREWOBBLY", tile));
    EXPECT_FALSE(tile->touches.Holds(ball)) << "before GO";
    for (int tick = 0; tick < 3000 && !wobbly.raceStarted; ++tick)
        game->UpdateTurn();
    ball->reports = false;
    wobbly.OnBallEvent(ball, HitOn("N:SQUAREWOBBLY", tile));
    EXPECT_FALSE(tile->touches.Holds(ball)) << "a ball that does not report";
    ball->reports = true;
    wobbly.OnBallEvent(ball, HitOn("N:SQUAREWOBBLY", tile));
    EXPECT_TRUE(tile->touches.Holds(ball));
}

// The grid's posts alternate their two looks like a checkerboard; the edge posts alternate along
// each edge. The floor hides every sunk post from the arena's camera.
TEST_F(ArenaBoardsTest, SkyPostsFillTheirSlotsInTwoLooks)
{
    auto& sky = static_cast<RumbleBoardSky&>(Start(11));
    auto look = [&sky](const PopCylinder* post) {
        return post->data == sky.cylinderWorlds[0]->data ? 0 : post->data == sky.cylinderWorlds[1]->data ? 1 : -1;
    };
    for (int n = 1; n <= RumbleBoardSky::kGridCount; ++n) {
        ASSERT_NE(sky.grid[n - 1], nullptr) << n;
        const int row = (n - 1) / 6, column = (n - 1) % 6;
        EXPECT_EQ(look(sky.grid[n - 1]), (row + column + 1) % 2) << n;
        EXPECT_TRUE(sky.grid[n - 1]->hiddenWhenSunk) << n;
    }
    for (int n = 1; n <= RumbleBoardSky::kEdgeCount; ++n) {
        ASSERT_NE(sky.edges[n - 1], nullptr) << n;
        EXPECT_EQ(look(sky.edges[n - 1]), n % 2) << n;
        EXPECT_TRUE(sky.edges[n - 1]->hiddenWhenSunk) << n;
    }
}

TEST_F(ArenaBoardsTest, SkyPatternsPopTheirPosts)
{
    auto& sky = static_cast<RumbleBoardSky&>(Start(11));
    auto settle = [&sky] {
        for (PopCylinder* post : sky.grid)
            post->state = PopCylinder::Sunk;
    };
    auto popped = [&sky] {
        std::vector<int> up;
        for (int n = 1; n <= RumbleBoardSky::kGridCount; ++n) {
            if (sky.grid[n - 1]->state == PopCylinder::PoppingUp)
                up.push_back(n);
        }
        return up;
    };
    const struct {
        int pattern;
        std::vector<int> posts;   // empty: checked by count below
    } fixed[] = {
        {0, {15, 16, 21, 22}},
        {3, {1, 2, 3, 4, 5, 6, 7, 12, 13, 18, 19, 24, 25, 30, 31, 32, 33, 34, 35, 36}},
    };
    for (const auto& f : fixed) {
        settle();
        sky.PopPattern(f.pattern);
        EXPECT_EQ(popped(), f.posts) << "pattern " << f.pattern;
    }
    settle();
    sky.PopPattern(2);
    EXPECT_EQ(popped().size(), 36u);
    for (int draw = 0; draw < 20; ++draw) {
        settle();
        sky.PopPattern(1);
        EXPECT_GE(popped().size(), 1u);
        EXPECT_LE(popped().size(), 9u);
        for (int pattern : {4, 5}) {
            settle();
            sky.PopPattern(pattern);
            const std::vector<int> line = popped();
            ASSERT_EQ(line.size(), 6u);
            const int step = line[1] - line[0];
            EXPECT_EQ(step, pattern == 4 ? 1 : 6);
            EXPECT_EQ(line.back() - line.front(), 5 * step);
        }
    }
    // Without post 9 the tick sound has no place to play at; the pattern still pops.
    sky.grid[8] = nullptr;
    sky.PopPattern(2);
}

// The edge groups fire on the board's very first update, and again every 251 ticks; the first
// pattern pops on the first tick of the fight.
TEST_F(ArenaBoardsTest, SkyEdgePostsFireFromTheFirstUpdateAndPatternsFromGo)
{
    auto& sky = static_cast<RumbleBoardSky&>(Load(11));
    game->UpdateTurn();
    EXPECT_EQ(sky.edgeTimer, RumbleBoardSky::kEdgePeriod);
    EXPECT_EQ(sky.popTimer, 0) << "no pattern before GO";
    for (int tick = 0; tick < 3000 && !sky.raceStarted; ++tick)
        game->UpdateTurn();
    EXPECT_EQ(sky.popTimer, RumbleBoardSky::kPatternPeriod);
}

}  // namespace

// The arena board's rules on a small written arena: the timer, the winner and the tie-breaker,
// the points for falls and breaks, the framing camera, the computer players and the skins.

#include "content/writers/ImageWriter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "game/board/ArenaWinnerPopup.h"
#include "game/board/RumbleBoard.h"
#include "tests/game/board/FolderBoardFixture.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/MaterialList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Opens the winner's banners, the popups' end and the computer players' chases to the test.
class SpyRumble : public RumbleBoard {
public:
    using RumbleBoard::RumbleBoard;
    // The players the winner's banners are about.
    std::vector<PlayerRecord*> Winners() const
    {
        std::vector<PlayerRecord*> winners;
        for (int i = 0; i < popups.Count(); ++i) {
            if (auto* banner = dynamic_cast<ArenaWinnerPopup*>(static_cast<Popup*>(popups.Get(i))))
                winners.push_back(banner->record);
        }
        return winners;
    }
    using RumbleBoard::ClimbingChase;
    using RumbleBoard::DeletePopups;
    using RumbleBoard::GravityChase;
    using RumbleBoard::SkinExtraMeshRecoloured;
};

constexpr int kComputer = BoardHost::kComputerPlayer;

class RumbleBoardTest : public FolderBoardFixture {
protected:
    void SetUp() override
    {
        FolderBoardFixture::SetUp();
        std::filesystem::create_directories(dir / "textures");
        level.markers.push_back(content::MakeMarker("CAMERALOOKAT", {0, 0, 0}));
        const content::Vec3 starts[4] = {{-150, 0, -150}, {150, 0, -150}, {-150, 0, 150}, {150, 0, 150}};
        for (int i = 0; i < 4; ++i)
            level.markers.push_back(content::MakeMarker("START2-" + std::to_string(i + 1), starts[i]));
        host.arenaMode = true;
        host.partyMode = true;
        host.untimed = true;
        std::fill(std::begin(host.controllerChoice), std::end(host.controllerChoice), kComputer);
        extraWorld.root.parts.push_back(FlatPart("platform", 0, 0, 0, 70));
    }

    void TearDown() override
    {
        arena = nullptr;
        FolderBoardFixture::TearDown();
    }

    // An arena for the first count players, loaded and set up on the written level, its fight
    // under way when started is set.
    SpyRumble& MakeArena(int count, bool started = true)
    {
        for (int i = 0; i < 4; ++i)
            records[i].inactive = i >= count;
        EXPECT_TRUE(content::WriteMeshWorld((dir / "levels" / "arena-spawnplatform.meshworld").string(), extraWorld));
        EXPECT_TRUE(content::WriteMeshWorld((dir / "levels" / "arena-stands.meshworld").string(), extraWorld));
        auto made = std::make_unique<SpyRumble>(&host);
        arena = made.get();
        board = std::move(made);
        arena->LoadLevel(WriteLevel().c_str());
        arena->Load();
        arena->SetupLevel();
        arena->raceStarted = started;
        return *arena;
    }

    // Ticks until the arena timer has run out (the next decision of the rules).
    void RunOutTheTimer()
    {
        arena->arenaTimer = 1;
        Tick(2);
    }

    // Computer player n's push for one call of its input.
    Vector ComputerPush(int n)
    {
        PlayerBall(n)->push = Vector();
        const Vector input = arena->GetPlayerInput(n);
        EXPECT_EQ(input.Length(), 0.0f) << "a computer player's input is always empty";
        return PlayerBall(n)->push;
    }

    SpyRumble* arena = nullptr;
    content::WorldFile extraWorld;
};

TEST_F(RumbleBoardTest, TimerRunsAtHalfTheTickRateOnceTheFightHasStarted)
{
    MakeArena(2, false);
    Tick(40);
    EXPECT_EQ(arena->arenaTimer, RumbleBoard::kArenaTime) << "it waits for GO";
    arena->raceStarted = true;
    Tick(10);
    EXPECT_EQ(arena->arenaTimer, RumbleBoard::kArenaTime - 5);
}

TEST_F(RumbleBoardTest, TimeOutCrownsTheOneLeaderOrPlaysOnInATie)
{
    const struct {
        const char* what;
        int players;
        int scores[4];
        int winner;   // -1: a tie, the fight goes on
    } cases[] = {
        {"a clear leader", 4, {1, 5, 2, 0}, 1},
        {"the leader is the last player", 3, {1, 0, 4, 0}, 2},
        {"two share the top", 4, {3, 3, 1, 0}, -1},
        {"the last two share the top", 4, {1, 0, 4, 4}, -1},
        {"everybody on nought", 2, {0, 0, 0, 0}, -1},
        {"a lone player wins whatever the score", 1, {0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.arenaPoints[0] = host.arenaPoints[1] = host.arenaPoints[2] = host.arenaPoints[3] = 0;
        host.songs.clear();
        MakeArena(c.players);
        std::copy(std::begin(c.scores), std::end(c.scores), arena->scores);
        RunOutTheTimer();
        EXPECT_EQ(arena->arenaTimer, 0);
        EXPECT_EQ(arena->gameOver, c.winner >= 0);
        EXPECT_EQ(arena->tieBreaker, c.winner < 0);
        if (c.winner < 0) {
            EXPECT_TRUE(arena->Winners().empty());
            EXPECT_FALSE(PlayerBall(0)->frozen);
            continue;
        }
        ASSERT_EQ(arena->Winners().size(), 1u);
        EXPECT_EQ(arena->Winners()[0], &records[c.winner]);
        for (int i = 0; i < c.players; ++i)
            EXPECT_TRUE(PlayerBall(i)->frozen);
        EXPECT_EQ(host.songs.back(), "Game Over");
        Tick(ArenaWinnerPopup::kLifetime + 1);
        for (int i = 0; i < c.players; ++i)
            EXPECT_TRUE(records[i].stopped) << "the banner through, the fight stops";
        arena->DeletePopups();
        EXPECT_EQ(host.arenaPoints[c.winner], ArenaWinnerPopup::kWinnerPoints) << "the winner takes the fight's points";
    }
}

TEST_F(RumbleBoardTest, TheNextPointBreaksATie)
{
    MakeArena(3);
    arena->scores[0] = arena->scores[2] = 2;
    RunOutTheTimer();
    ASSERT_TRUE(arena->tieBreaker);
    Tick(20);
    EXPECT_FALSE(arena->gameOver) << "still tied";
    arena->OnBallBroken(PlayerBall(2));   // players 1 and 2 score; player 1 leads
    Tick(2);
    EXPECT_TRUE(arena->gameOver);
    EXPECT_FALSE(arena->tieBreaker);
    ASSERT_EQ(arena->Winners().size(), 1u);
    EXPECT_EQ(arena->Winners()[0], &records[0]);
}

TEST_F(RumbleBoardTest, AFallScoresForEveryOtherPlayerInPlay)
{
    MakeArena(4);
    PlayerBall(2)->respawnHold = true;   // just back: not in play
    PlayerBall(3)->reports = false;      // falling out: not in play
    arena->OnBallBroken(PlayerBall(0));
    EXPECT_EQ(std::vector<int>(arena->scores, arena->scores + 4), (std::vector<int>{0, 1, 0, 0}));

    // A ball of nobody's scores for every player in play, player 1 too.
    auto* stray = new Ball(arena);
    arena->balls.Add(stray);
    arena->OnBallBroken(stray);
    EXPECT_EQ(std::vector<int>(arena->scores, arena->scores + 4), (std::vector<int>{1, 2, 0, 0}));

    // Past the limit is a fall too.
    PlayerBall(2)->respawnHold = false;
    board->OnBallEvent(PlayerBall(1), Hit("E:LIMIT"));
    EXPECT_EQ(std::vector<int>(arena->scores, arena->scores + 4), (std::vector<int>{2, 2, 1, 0}));

    arena->gameOver = true;
    arena->OnBallBroken(PlayerBall(2));
    EXPECT_EQ(std::vector<int>(arena->scores, arena->scores + 4), (std::vector<int>{2, 2, 1, 0})) << "none once over";
}

TEST_F(RumbleBoardTest, ABallThatFellPastTheLimitAndBreaksScoresOnce)
{
    MakeArena(2);
    board->OnBallEvent(PlayerBall(0), Hit("E:LIMIT"));
    PlayerBall(0)->Break();
    EXPECT_EQ(arena->scores[1], 1) << "the break ends the same fall";

    board->UpdateBalls();   // back on a safe spot: a new life
    ASSERT_EQ(records[0].brokenBalls, 1);
    PlayerBall(0)->respawnHold = false;
    PlayerBall(0)->Break();
    EXPECT_EQ(arena->scores[1], 2) << "a later life scores again";
}

TEST_F(RumbleBoardTest, CameraFramesTheBallsAndNeverComesCloserThan800)
{
    MakeArena(2);
    Ball* far = PlayerBall(1);
    float closest = 1e9f, farthest = 0.0f;
    auto watch = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            const Vector target = arena->framingTarget;
            Tick(1);
            EXPECT_LE((arena->framingTarget - target).Length(), 1.0f + 1e-3f) << "the framed point moves a unit a tick";
            closest = std::min(closest, arena->cameraDistance);
            farthest = std::max(farthest, arena->cameraDistance);
        }
    };
    watch(30);
    EXPECT_EQ(arena->cameraDistance, RumbleBoard::kClosestCamera) << "both balls near the middle";

    // A ball far out at the edge of the view widens it; back in the middle the camera closes in.
    far->frozen = true;
    far->position = Vector(1400, 26, -1400);
    watch(300);
    EXPECT_GT(farthest, RumbleBoard::kClosestCamera + 100.0f);
    far->position = Vector(100, 26, 0);
    watch(2000);
    EXPECT_EQ(arena->cameraDistance, RumbleBoard::kClosestCamera);
    EXPECT_GE(closest, RumbleBoard::kClosestCamera);
    EXPECT_GE(arena->wantedDistance, RumbleBoard::kClosestCamera);
}

TEST_F(RumbleBoardTest, ComputerPlayerPushesItsBallTowardItsTarget)
{
    MakeArena(2);
    Ball* own = PlayerBall(0);
    Ball* other = PlayerBall(1);
    own->position = Vector(0, 26, 0);
    other->position = Vector(300, 26, 400);
    own->chaseTarget = other;
    const Vector push = ComputerPush(0);
    const float s = own->strength / 8.0f;
    EXPECT_NEAR(push.x, 0.6f * s, 1e-5f);
    EXPECT_EQ(push.y, 0.0f);
    EXPECT_NEAR(push.z, 0.8f * s, 1e-5f);
    EXPECT_EQ(own->chaseTarget, other) << "the only ball it can chase";

    // The target dropped off the arena: within 20 draws nothing else qualifies, so the ball
    // rolls toward the middle, the world origin; the height it stands at weakens the push.
    other->position = Vector(300, -5, 400);
    own->position = Vector(-30, 26, -40);
    own->chaseTarget = nullptr;
    const Vector home = ComputerPush(0);
    EXPECT_EQ(own->chaseTarget, nullptr);
    const float length = std::sqrt(30.0f * 30.0f + 26.0f * 26.0f + 40.0f * 40.0f);
    EXPECT_NEAR(home.x, 30.0f / length * s, 1e-5f);
    EXPECT_EQ(home.y, 0.0f);
    EXPECT_NEAR(home.z, 40.0f / length * s, 1e-5f);

    // Under no-control it is not pushed and keeps its target.
    own->chaseTarget = other;
    own->noControlTicks = 5;
    EXPECT_EQ(ComputerPush(0).Length(), 0.0f);
    EXPECT_EQ(own->chaseTarget, other);

    // A person steers with a controller; there is none here, so no push.
    host.controllerChoice[0] = 0;
    own->noControlTicks = 0;
    EXPECT_EQ(ComputerPush(0).Length(), 0.0f);
}

TEST_F(RumbleBoardTest, ClimbingChaseGoesAfterHighBallsAndPeopleAtItsHeight)
{
    MakeArena(4);
    Ball* chaser = PlayerBall(0);
    for (int i = 0; i < 4; ++i)
        PlayerBall(i)->position = Vector(float(i) * 100.0f, 26, 0);
    host.controllerChoice[3] = 0;   // a person, level with the chaser

    chaser->chaseTarget = PlayerBall(1);
    arena->ClimbingChase(chaser);
    EXPECT_EQ(chaser->chaseTarget, PlayerBall(3)) << "on flat ground only the person near its height";

    // A computer ball up on a lifter stands out; the person far below it is no longer level.
    PlayerBall(2)->position.y = 126;
    chaser->position.y = 126;
    arena->ClimbingChase(chaser);
    EXPECT_EQ(chaser->chaseTarget, PlayerBall(2));

    // Nothing stands out and no person is near: the draw is among every ball.
    host.controllerChoice[3] = kComputer;
    PlayerBall(2)->position.y = 26;
    chaser->position.y = 26;
    chaser->chaseTarget = nullptr;
    arena->ClimbingChase(chaser);
    EXPECT_NE(chaser->chaseTarget, nullptr);
    EXPECT_NE(chaser->chaseTarget, chaser);
}

TEST_F(RumbleBoardTest, GravityChasePushesInThePlaneOfTheBallsGravity)
{
    MakeArena(2);
    Ball* chaser = PlayerBall(0);
    PlayerBall(1)->position = Vector(200, 300, 400);
    chaser->position = Vector(0, 26, 0);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        SetGravityMode(chaser, mode);
        chaser->chaseTarget = PlayerBall(1);
        chaser->push = Vector();
        arena->GravityChase(chaser);
        EXPECT_EQ(chaser->chaseTarget, PlayerBall(1));
        if (mode == 0) {
            EXPECT_EQ(chaser->push.y, 0.0f);
            EXPECT_GT(chaser->push.x, 0.0f);
        } else {
            EXPECT_EQ(chaser->push.x, 0.0f) << "never along x in the wall modes";
            EXPECT_GT(chaser->push.y, 0.0f);
        }
    }
    // A ball just back and holding is not drawn as a target.
    PlayerBall(1)->respawnHold = true;
    chaser->chaseTarget = nullptr;
    arena->GravityChase(chaser);
    EXPECT_EQ(chaser->chaseTarget, nullptr);
}

TEST_F(RumbleBoardTest, ExtraMeshesTakeTheLevelsFloorTileAndBaseMaterial)
{
    for (const char* file : {"tile0.png", "tile1.png", "own.png"}) {
        ASSERT_TRUE(content::WritePng((dir / "textures" / file).string(), content::Image(4, 4, 0xff808080u), true));
    }
    resources.floorTextures[0] = graphics->LoadTexture("tile0.png", true);
    resources.floorTextures[1] = graphics->LoadTexture("tile1.png", true);
    // The level: an untextured trim first, then its floor in tile 1.
    level.root.parts.clear();
    level.root.parts.push_back(content::MakePart("trim", content::MakeMaterial(0.2f, 0.4f, 0.6f),
                                                 {content::Quad({-400, 0, -400}, {0, 0, 10}, {10, 0, 0})}));
    level.root.parts.push_back(content::MakePart("floor", content::MakeMaterial(1, 1, 1, "tile1.png"),
                                                 {content::Quad({-400, 0, -400}, {0, 0, 800}, {800, 0, 0})}));
    level.root.parts.push_back(FlatPart("E:LIMIT", 0, 0, -800, 3000));
    extraWorld.root.parts.clear();
    extraWorld.root.parts.push_back(content::MakePart("top", content::MakeMaterial(1, 1, 1, "own.png"),
                                                      {content::Quad({-70, 0, -70}, {0, 0, 140}, {140, 0, 0})}));
    extraWorld.root.parts.push_back(content::MakePart("side", content::MakeMaterial(0.9f, 0.1f, 0.1f),
                                                      {content::Quad({-70, -10, -70}, {0, 10, 0}, {140, 0, 0})}));
    MakeArena(2);

    auto materials = [](MeshWorld* world) {
        MaterialList list;
        list.shared = true;
        world->CollectMaterials(&list);
        return std::vector<Material*>(list.materials.begin(), list.materials.end());
    };
    const std::vector<Material*> levelMaterials = materials(arena->levelWorld);
    ASSERT_GE(levelMaterials.size(), 2u);
    const Material& base = *levelMaterials[0];
    for (MeshWorld* extra : {arena->spawnPlatformWorld.get(), arena->standsWorld.get()}) {
        const std::vector<Material*> own = materials(extra);
        ASSERT_EQ(own.size(), 2u);
        EXPECT_EQ(own[0]->texture, resources.floorTextures[1]) << "the level's floor tile";
        EXPECT_EQ(own[1]->texture, nullptr);
        EXPECT_EQ(own[1]->desc.diffuse.r, base.desc.diffuse.r) << "the level's base colours";
        EXPECT_EQ(own[1]->desc.diffuse.b, base.desc.diffuse.b);
    }
    EXPECT_EQ(resources.floorTextures[1]->referenceCount, 4) << "the loaded one, the level's, and one per extra mesh";

    // The recoloured skin changes the level's own base material as well.
    const Color green(0.56f, 0.76f, 0.27f, 1.0f);
    arena->SkinExtraMeshRecoloured(arena->standsWorld.get(), green);
    EXPECT_FLOAT_EQ(base.desc.diffuse.g, 0.76f);
    EXPECT_FLOAT_EQ(base.desc.ambient.r, 0.56f);
    EXPECT_EQ(base.desc.specular.r, 0.0f);
    EXPECT_FALSE(base.translucent);
    EXPECT_FLOAT_EQ(materials(arena->standsWorld.get())[1]->desc.diffuse.g, 0.76f);

    arena = nullptr;
    board.reset();
    for (Texture*& tile : resources.floorTextures) {
        if (tile)
            tile->Release();
        tile = nullptr;
    }
}

}  // namespace

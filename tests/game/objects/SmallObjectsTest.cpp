// Bell, judges, the time button, pop-up posts, falling bridges, secrets and pop-up signs, and
// the board's placement of secrets, signs and enemy balls.
#include "content/writers/ImageWriter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"
#include "game/ball/BadBall.h"
#include "game/objects/Bell.h"
#include "game/objects/FallingBridge.h"
#include "game/objects/Judge.h"
#include "game/objects/MasterPopCylinder.h"
#include "game/objects/PopCylinder.h"
#include "game/objects/SecretObject.h"
#include "game/objects/Sign.h"
#include "game/objects/TimeButton.h"
#include "tests/support/AttachedOf.h"
#include "tests/game/objects/ObjectFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class SmallObjectsTest : public ObjectFixture {
protected:
    template <class T>
    T* Place(T* object)
    {
        board->AttachObject(object);
        board->AttachCollider(object->collision);
        board->ListObject(object);
        return object;
    }

    // The pop-up sign's world: post, frame and face, the face's picture being material 2.
    void SignWorld()
    {
        // The order of the parts matters: the face has to come third for its picture to be
        // material 2.
        resources.popupSignWorld = LoadWorld("sign", {FlatPart("post", 0, 0, 0, 10), FlatPart("frame", 0, 0, 50, 30),
                                                      FlatPart("face", 0, 0, 100, 30)});
        // All signs clone this one mesh, so it lives with the fixture's worlds and outlasts the
        // board.
        resources.popupSignCollision = CollisionOf(resources.popupSignWorld);
    }

    // Gives a 4 by 4 picture of a single colour. The test owns it, and it is gone before the
    // fixture frees its worlds, so no world may still point at it by then.
    std::unique_ptr<Texture> Picture(const char* file, uint32_t colour)
    {
        const std::string path = (dir / file).string();
        EXPECT_TRUE(content::WritePng(path, content::Image(4, 4, colour), true));
        return std::make_unique<Texture>(graphics.get(), path.c_str());
    }

    std::vector<Sign*> Signs() const { return AttachedOf<Sign>(*board); }
};

} // namespace

TEST_F(SmallObjectsTest, ARungBellSwingsFullAndDiesAwayIn100Ticks)
{
    LoadSounds({&GlobalResources::soundBell});
    SpyModel bell(graphics.get(), "bell", &spyDraws);
    resources.bellMesh = &bell;
    ObjectBoard& made = MakeObjectBoard();
    auto* object = Place(new Bell(&made, Vector(0, 200, 300)));
    object->Ring();
    EXPECT_EQ(Plays(&GlobalResources::soundBell), 1);
    EXPECT_FLOAT_EQ(object->phase, 90.0f);
    object->Draw(true, 1);
    ASSERT_EQ(spyDraws.size(), 1u);
    Matrix full;
    // Turned first and moved afterwards, so the bell swings about its own hanging point and not
    // about the world's origin. At phase 90 the sine is 1, which gives the full 45 degrees.
    full.RotateX(45.0f);
    full.Translate(0, 200, 300);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(spyDraws[0].at.m[i], full.m[i], 1e-4f);
    for (int i = 0; i < 100; ++i)
        made.UpdateLevel();
    EXPECT_NEAR(object->swing, 0.0f, 1e-4f);
    // 100 ticks at 3 degrees each take the phase from 90 to 390.
    EXPECT_FLOAT_EQ(object->phase, 390.0f);
}

TEST_F(SmallObjectsTest, JudgeScoresStayWithinZeroAndTen)
{
    ObjectBoard& made = MakeObjectBoard();
    Judge judge(&made, Vector(), nullptr);
    std::set<std::string> seen;
    // The scores are random, so 200 rounds are run for each possible text to turn up at least
    // once.
    for (int i = 0; i < 200; ++i) {
        // 12 stays above 10 even after the largest cut, 12 - 1 - 0.5 = 10.5, and -2 gets no higher
        // than 0 after the largest gain, so both texts are fixed despite the chance.
        judge.ShowScore(12);
        EXPECT_EQ(judge.scoreText, "10");
        judge.ShowScore(-2);
        EXPECT_EQ(judge.scoreText, "0");
        judge.ShowScore(5);
        seen.insert(judge.scoreText);
    }
    // 5 with -1, 0 or +1, then perhaps half a point either way or one more.
    EXPECT_EQ(seen, (std::set<std::string>{"3.5", "4", "4.5", "5", "5.5", "6", "6.5", "7"}));
}

TEST_F(SmallObjectsTest, AJudgeStaysHiddenUntilAlertedThenPopsUp)
{
    LoadSounds({&GlobalResources::soundMinipop});
    ObjectBoard& made = MakeObjectBoard();
    auto* judge = new Judge(&made, Vector(0, 0, 300), nullptr);
    made.AttachObject(judge);   // listed only when alerted
    // The wait is random, so it is read here and used below to hit the exact tick of the pop.
    const int wait = judge->timer;
    EXPECT_GE(wait, 100);
    EXPECT_LT(wait, 150);
    judge->Update();
    EXPECT_EQ(judge->timer, wait) << "hidden";
    EXPECT_EQ(judge->offset, Judge::kHiddenOffset);
    judge->Alert();
    // A second alert must not list the judge twice, or it would be ticked twice a round and appear
    // too early.
    judge->Alert();
    EXPECT_EQ(made.levelObjects.Count(), 1);
    for (int i = 0; i < wait; ++i)
        made.UpdateLevel();
    EXPECT_EQ(Plays(&GlobalResources::soundMinipop), 1);
    // The wait ends and the judge jumps from its hidden offset to 320 within the same tick; the
    // slide to 0 takes no more than the 40 ticks that follow.
    EXPECT_EQ(judge->offset, 320);
    for (int i = 0; i < 40; ++i)
        made.UpdateLevel();
    EXPECT_EQ(judge->offset, 0);
    EXPECT_EQ(Plays(&GlobalResources::soundMinipop), 1);
}

TEST_F(SmallObjectsTest, TheTimeButtonSinksOnce)
{
    LoadSounds({&GlobalResources::soundBuzzbonus});
    ObjectBoard& made = MakeObjectBoard();
    auto* button = Place(new TimeButton(&made, Vector(0, 30, 300), PlateWorld("N:EXTRATIME", 50)));
    made.UpdateLevel();
    EXPECT_NEAR(Ground(0, 300), 30.0f, 0.05f);
    // The second press is ignored: the button goes down 20 once, from 30 to 10, and buzzes once.
    button->Press();
    button->Press();
    made.UpdateLevel();
    EXPECT_NEAR(Ground(0, 300), 10.0f, 0.05f);
    EXPECT_EQ(Plays(&GlobalResources::soundBuzzbonus), 1);
}

TEST_F(SmallObjectsTest, APopCylinderPopsUpWaitsAndSinksBack)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* post = Place(new PopCylinder(&made, Vector(0, 100, 300), PlateWorld("post", 45)));
    EXPECT_NEAR(Ground(0, 350), 55.0f, 0.05f) << "its first transform sits 50 further along z";
    made.UpdateLevel();
    // Sunk by 45, the top that belongs at 100 stands at 55.
    EXPECT_NEAR(Ground(0, 300), 55.0f, 0.05f);
    post->Start();
    int ticks = 0;
    while (post->state == PopCylinder::PoppingUp && ticks++ < 100)
        made.UpdateLevel();
    EXPECT_EQ(ticks, 14);
    // The transform is written one tick behind the state, so one more tick is needed before the
    // top is really at 100. It also counts as the first of the 50 ticks up; the loop below adds
    // the other 49.
    made.UpdateLevel();
    EXPECT_NEAR(Ground(0, 300), 100.0f, 0.05f);
    for (int i = 0; i < 49; ++i)
        made.UpdateLevel();
    EXPECT_EQ(post->state, PopCylinder::SinkingBack) << "up 50 ticks";
    for (int i = 0; i < 23; ++i)
        made.UpdateLevel();
    EXPECT_EQ(post->state, PopCylinder::Sunk);
    EXPECT_FLOAT_EQ(post->sink, PopCylinder::kSunkDepth);

    host.arenaMode = true;
    auto* arenaPost = Place(new PopCylinder(&made, Vector(300, 100, 300), PlateWorld("post", 45)));
    arenaPost->Start();
    for (int i = 0; i < 20; ++i)
        arenaPost->Update();
    // After 14 ticks of rising only a few of the 200 have passed, while the race wait of 50 could
    // never leave this much.
    EXPECT_GT(arenaPost->timer, 150) << "200 ticks up in an arena";
}

// A post whose board hides it when sunk draws nothing while it rests at its sunk place, and draws
// again from the moment it starts up; a plain post always draws.
TEST_F(SmallObjectsTest, APostHiddenWhenSunkDrawsOnlyAwayFromItsSunkRest)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* plain = Place(new PopCylinder(&made, Vector(0, 100, 300), PlateWorld("post", 45)));
    auto* hidden = Place(new PopCylinder(&made, Vector(300, 100, 300), PlateWorld("post", 45)));
    hidden->hiddenWhenSunk = true;
    // Counts device draw calls instead of reading a flag, so it shows what really reaches the
    // screen.
    auto draws = [&](PopCylinder* post) { return DrawsDuring([&] { post->Draw(true, 1); }); };
    EXPECT_GT(draws(hidden), 0u) << "its first place is not the sunk one";
    made.UpdateLevel();
    EXPECT_EQ(draws(hidden), 0u);
    EXPECT_GT(draws(plain), 0u);
    hidden->Start();
    EXPECT_GT(draws(hidden), 0u) << "started";
    int ticks = 0;
    while (hidden->state != PopCylinder::Sunk && ticks++ < 300)
        made.UpdateLevel();
    EXPECT_GT(draws(hidden), 0u) << "sunk, but still where it was last placed";
    // The post reaches its sunk state a tick before its transform does, so hiding it takes one
    // more tick.
    made.UpdateLevel();
    EXPECT_EQ(draws(hidden), 0u);
}

TEST_F(SmallObjectsTest, AMasterPostDropsOnceAndStopsBeingSolid)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* post = Place(new MasterPopCylinder(&made, Vector(0, 100, 300), PlateWorld("post", 45)));
    made.UpdateLevel();
    EXPECT_NEAR(Ground(0, 300), 100.0f, 0.05f);
    post->PopDown();
    EXPECT_EQ(post->collision, nullptr);
    // No tick has run since PopDown: the collider goes in the call itself, so balls pass through
    // at once.
    EXPECT_EQ(made.colliders.Count(), 0);
    EXPECT_NEAR(Ground(0, 300), 0.0f, 0.05f);
    post->PopDown();
    made.UpdateLevel();
    // 100 less a single drop of 40; the second call must not take off another 40.
    EXPECT_FLOAT_EQ(post->position.y, 60.0f);
}

TEST_F(SmallObjectsTest, AKnockedBridgeTumblesAndFallsForEver)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* bridge = Place(new FallingBridge(&made, Vector(0, 100, 300), PlateWorld("bridge", 100)));
    for (int i = 0; i < 10; ++i)
        made.UpdateLevel();
    EXPECT_NEAR(Ground(0, 300), 100.0f, 0.05f);
    bridge->KnockLoose(Vector(2, 5, 0), 3.0f);
    for (int i = 0; i < 10; ++i)
        made.UpdateLevel();
    // The upward speed starts at 5 and loses 1 a tick, so the ten steps are 5, 4 and so on down to
    // -4. That is 50 less 0 + 1 + ... + 9 = 45, which leaves the bridge at 105.
    EXPECT_FLOAT_EQ(bridge->position.y, 100.0f + 5 * 10 - 45);
    EXPECT_FLOAT_EQ(bridge->tilt, 30.0f);
    // A bridge that has been knocked loose never reports that it is done, so it stays on the
    // update list.
    EXPECT_EQ(made.levelObjects.Count(), 1);
}

TEST_F(SmallObjectsTest, ASecretIsSolidBeforeItIsFoundButInvisible)
{
    resources.secretWorld = PlateWorld("N:SECRET", 40);
    resources.secretUnlockWorld = PlateWorld("N:UNLOCKSECRET", 40);
    // Markers have to be added before the board is made, because that is when the level is written
    // and loaded.
    level.markers.push_back(content::MakeMarker("SECRET", {0, 50, 300}));
    level.markers.push_back(content::MakeMarker("SECRETUNLOCK-2", {200, 50, 300}));
    ObjectBoard& made = MakeObjectBoard();
    ASSERT_EQ(made.attachedObjects.Count(), 2);
    // Cast back to MeshWorld first, since dynamic_cast needs a class with virtual functions to
    // start from.
    auto* secret = dynamic_cast<SecretObject*>(static_cast<MeshWorld*>(made.attachedObjects.Get(0)));
    auto* unlock = dynamic_cast<SecretObject*>(static_cast<MeshWorld*>(made.attachedObjects.Get(1)));
    ASSERT_TRUE(secret && unlock);
    EXPECT_EQ(unlock->mesh, resources.secretUnlockWorld->mesh) << "the unlock marker takes the unlock mesh";
    EXPECT_NEAR(Ground(0, 300), 50.0f, 0.05f);
    EXPECT_EQ(DrawsDuring([&] { secret->Draw(true, 1); }), 0u);

    // The hit carries the first secret's own collision, so only that one may be marked found.
    made.OnBallEvent(PlayerBall(), HitOn("N:SECRET", secret->collision));
    EXPECT_TRUE(secret->found);
    EXPECT_FALSE(unlock->found);
    made.UpdateLevel();
    EXPECT_FLOAT_EQ(secret->alpha, 0.05f);
    EXPECT_GT(DrawsDuring([&] { secret->Draw(true, 1); }), 0u);
    EXPECT_FALSE(graphics->tint) << "the fade's tint is switched off again";
    // At 0.05 a tick the fade is complete after 20 ticks; running on past that shows that alpha
    // stops at 1.
    for (int i = 0; i < 30; ++i)
        made.UpdateLevel();
    EXPECT_FLOAT_EQ(secret->alpha, 1.0f);
}

TEST_F(SmallObjectsTest, SecretsAreOnlyPlacedInTournamentsOffPipsqueak)
{
    resources.secretWorld = PlateWorld("N:SECRET", 40);
    level.markers.push_back(content::MakeMarker("SECRET", {0, 50, 300}));
    struct Mode {
        int difficulty;
        bool party, untimed;
        int secrets;
    };
    for (const Mode& mode : {Mode{BoardHost::Normal, false, false, 1}, Mode{BoardHost::Pipsqueak, false, false, 0},
                             Mode{BoardHost::Normal, true, false, 0}, Mode{BoardHost::Frenzied, false, true, 0}}) {
        // The host's settings go in before each new board, because secrets are placed while the
        // level is set up.
        host.difficulty = mode.difficulty;
        host.partyMode = mode.party;
        host.untimed = mode.untimed;
        EXPECT_EQ(MakeObjectBoard().attachedObjects.Count(), mode.secrets);
    }
}

TEST_F(SmallObjectsTest, ASignPopsUpForAPlayersBallNearby)
{
    SignWorld();
    LoadSounds({&GlobalResources::soundPopup});
    level.markers.push_back(content::MakeMarker("SIGN", {0, 0, 2000}, {0, 90, 0}));
    // A second active player and two start markers give the board two player balls, which the
    // double pop below needs.
    records[1].inactive = false;
    level.markers.push_back(content::MakeMarker("START2-1", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    ObjectBoard& made = MakeObjectBoard();
    ASSERT_EQ(Signs().size(), 1u);
    Sign* sign = Signs()[0];
    // Its face, 100 up, is solid from the start, sunk 300.
    EXPECT_NEAR(Ground(0, 2000), -200.0f, 0.05f);
    EXPECT_EQ(DrawsDuring([&] { sign->Draw(true, 1); }), 0u);

    Ball* stray = AddBall(Vector(0, 0, 1900));
    // The stray is only 100 away and level with the sign, closer than either player ball comes
    // later, so distance cannot be what keeps the sign down.
    made.UpdateLevel();
    EXPECT_FALSE(sign->popped) << "an enemy ball raises no sign";
    stray->position = Vector(0, -1000, 0);

    PlayerBall(0)->position = Vector(0, 250, 1500);   // 500 away, 250 above
    made.UpdateLevel();
    EXPECT_FALSE(sign->popped);
    // The same 500 away as before but only 150 above, so it was the height of 250 that kept the
    // sign down.
    PlayerBall(0)->position = Vector(0, 150, 1500);
    PlayerBall(1)->position = Vector(0, 0, 1550);
    made.UpdateLevel();
    EXPECT_TRUE(sign->popped);
    EXPECT_EQ(Plays(&GlobalResources::soundPopup), 2) << "each ball in reach that tick";

    int ticks = 0;
    // The sign leaves the update list when it is fully up, so an empty list marks the end of its
    // rise.
    while (made.levelObjects.Count() > 0 && ticks++ < 100)
        made.UpdateLevel();
    EXPECT_EQ(ticks, 36);
    EXPECT_EQ(sign->lift, 0.0f);
    EXPECT_NEAR(Ground(0, 2000), 100.0f, 0.05f);
}

TEST_F(SmallObjectsTest, ATarSignShowsItsPictureOnlyOnItself)
{
    SignWorld();
    auto plain = Picture("plain.png", 0xff00ff00u);
    auto tar = Picture("tar.png", 0xff000000u);
    auto mirrored = Picture("mirrored.png", 0xff0000ffu);
    // This material belongs to the mesh that all signs share, so a picture left in it by one sign
    // would appear on the others.
    resources.popupSignWorld->mesh->materials[Sign::kPictureMaterial].texture = plain.get();
    resources.signTexture = tar.get();
    resources.signMirroredTexture = mirrored.get();
    level.markers.push_back(content::MakeMarker("SIGN-TARPIT", {0, 0, 300}));
    level.markers.push_back(content::MakeMarker("SIGN-TARPIT2", {200, 0, 300}));
    MakeObjectBoard();
    std::vector<Sign*> signs = Signs();
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(signs[0]->picture, tar.get());
    EXPECT_EQ(signs[1]->picture, nullptr) << "the tar picture needs the exact name";

    // Draws one sign and collects the textures bound while it does so. Only calls recorded after
    // from count, so earlier draws do not mix in.
    auto picturesDrawn = [&](Sign* sign) {
        const size_t from = backend->calls.size();
        sign->Draw(true, 1);
        std::set<const platform::DeviceTexture*> bound;
        for (size_t i = from; i < backend->calls.size(); ++i) {
            if (backend->calls[i].kind == platform::RecordedKind::SetTexture && backend->calls[i].texture)
                bound.insert(backend->calls[i].texture);
        }
        return bound;
    };
    // A sign that has not popped draws nothing, so both are marked by hand instead of being raised
    // by a ball.
    for (Sign* sign : signs)
        sign->popped = true;
    EXPECT_TRUE(picturesDrawn(signs[0]).count(tar->deviceTexture));
    // The tar sign has to put the shared material back after its own draw.
    EXPECT_EQ(resources.popupSignWorld->mesh->materials[Sign::kPictureMaterial].texture, plain.get());
    const auto plainSign = picturesDrawn(signs[1]);
    EXPECT_TRUE(plainSign.count(plain->deviceTexture));
    EXPECT_FALSE(plainSign.count(tar->deviceTexture)) << "a plain sign after a tar sign stays plain";

    // The picture is chosen when a sign is made, so mirror mode needs a new board to take effect.
    host.mirrorMode = true;
    MakeObjectBoard();
    EXPECT_EQ(Signs()[0]->picture, mirrored.get());
    // The pictures go before the fixture's worlds.
    board.reset();
    // The shared world outlives the pictures, which are freed when this test returns, so its
    // pointer is cleared after the board and its signs are gone.
    resources.popupSignWorld->mesh->materials[Sign::kPictureMaterial].texture = nullptr;
}

TEST_F(SmallObjectsTest, BadBallsComeFromTheirMarkersWithTheirTags)
{
    level.markers.push_back(content::MakeMarker("BADBALL", {100, 0, 300}));
    level.markers.push_back(
        content::MakeMarker("BADBALL<CHASE>500</CHASE><HOME>900</HOME><SIZE>15</SIZE><SPINDISTANCE>80</SPINDISTANCE>",
                            {-100, 0, 300}));
    ObjectBoard& made = MakeObjectBoard();
    // The player's own ball comes first, and then the two enemies in the order of their markers.
    ASSERT_EQ(made.balls.Count(), 3);
    auto* plain = dynamic_cast<BadBall*>(static_cast<Ball*>(made.balls.Get(1)));
    auto* tagged = dynamic_cast<BadBall*>(static_cast<Ball*>(made.balls.Get(2)));
    ASSERT_TRUE(plain && tagged);
    EXPECT_EQ(plain->position, Vector(105, 35, 305)) << "placed with its default radius";
    EXPECT_EQ(plain->home, Vector(100, 0, 300));
    EXPECT_EQ(plain->radius, 35.0f);
    EXPECT_EQ(plain->chaseDistance, 600.0f);
    EXPECT_EQ(plain->playerNumber, -1);
    // The height is 35 here too, although the size tag makes the radius 15: the ball is placed
    // before its tags take effect.
    EXPECT_EQ(tagged->position, Vector(-95, 35, 305));
    EXPECT_EQ(tagged->chaseDistance, 500.0f);
    EXPECT_EQ(tagged->homeDistance, 900.0f);
    EXPECT_EQ(tagged->radius, 15.0f);
    EXPECT_EQ(tagged->speedCap, 3.0f);
    EXPECT_EQ(tagged->bounce, 0.0f);
    EXPECT_TRUE(tagged->shrunk);
    EXPECT_EQ(tagged->spinDistance, 80.0f);

    host.difficulty = BoardHost::Pipsqueak;
    // Only the player's ball is left on this difficulty.
    EXPECT_EQ(MakeObjectBoard().balls.Count(), 1);
    // The difficulty is still the easiest one here, so it is the arena setting alone that brings
    // the enemies back.
    host.arenaMode = true;
    EXPECT_EQ(MakeObjectBoard().balls.Count(), 3) << "arenas have them on every difficulty";
}

// The platforms that carry balls: wobbly tiles, the wave floor, turntables, speed cylinders,
// lifters, the drop lifter and the arenas' spawn platform.
#include "engine/core/MathHelper.h"
#include "engine/core/Matrix.h"
#include "engine/core/MatrixMath.h"
#include "engine/graphics/Graphics.h"
#include "game/objects/DropLifter.h"
#include "game/objects/Lifter.h"
#include "game/objects/SpawnPlatform.h"
#include "game/objects/SpeedCylinder.h"
#include "game/objects/Spinny.h"
#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "platform/render/RenderDevice.h"
#include "tests/game/objects/ObjectFixture.h"
#include "world/mesh/RenderMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class PlatformsTest : public ObjectFixture {
protected:
    // Needs a board made beforehand and an object whose constructor has already set its collision.
    // Listing comes last, and from then on UpdateLevel ticks the object; a test that wants to tick
    // by hand calls Update itself.
    template <class T>
    T* Place(T* object)
    {
        board->AttachObject(object);
        board->AttachCollider(object->collision);
        board->ListObject(object);
        return object;
    }

    // The wave floor's world: rows 25 apart from z 0 toward -z, the top at y 0 facing up and
    // the underside at y -25 facing down, each one strip across x -200..200.
    MeshWorld* WaveWorld(int rows)
    {
        // Only writes the file, so there is no loaded world to hand back; the floor under test
        // loads it by the name from WaveName. With 28 rows the strips run from z 0 to z -675. The
        // underside lists its two corners in the opposite x order, which turns its triangles to
        // face down.
        content::WorldPart top, underside;
        top.name = "N:WAVY";
        underside.name = "underside";
        content::Strip up, down;
        for (int i = 0; i < rows; ++i) {
            const float z = -25.0f * float(i);
            up.push_back(content::MakeVertex({-200, 0, z}, {0, 1, 0}, 0, 0));
            up.push_back(content::MakeVertex({200, 0, z}, {0, 1, 0}, 1, 0));
            down.push_back(content::MakeVertex({200, -25, z}, {0, -1, 0}, 0, 0));
            down.push_back(content::MakeVertex({-200, -25, z}, {0, -1, 0}, 1, 0));
        }
        top.strips = {up};
        underside.strips = {down};
        content::WorldFile world;
        world.root.parts = {top, underside};
        const std::string name = (dir / "wave").string();
        EXPECT_TRUE(content::WriteMeshWorld(name + ".meshworld", world));
        return nullptr;
    }

    // Must stay the same path that WaveWorld writes, without the extension.
    std::string WaveName() const { return (dir / "wave").string(); }

    // Sets the view that decides whether the wave floor counts as seen.
    void LookAt(const Vector& from, const Vector& at)
    {
        camera.SetPosition(from.x, from.y, from.z);
        camera.SetTarget(at.x, at.y, at.z);
        graphics->SetCamera(&camera);
    }
};

} // namespace

TEST_F(PlatformsTest, ATileLeansTowardItsBallsAndTurnsThemWithIt)
{
    LoadSounds({&GlobalResources::soundCreakyplatform});
    ObjectBoard& made = MakeObjectBoard();
    auto* tile = Place(new WobblyTile(&made, Vector(0, 0, 300), PlateWorld("N:SQUAREWOBBLY", 150)));
    const platform::NullSoundBufferRecord* creak = SoundOf(&GlobalResources::soundCreakyplatform);
    EXPECT_TRUE(creak->playing && creak->looping);
    Ball* ball = AddBall(Vector(0, 26, 375));
    float loudest = -100000.0f;
    for (int i = 0; i < 200; ++i) {
        // Touched anew before each tick, because a record lasts only ten ticks and the loop runs
        // for 200.
        tile->Touch(ball);
        made.UpdateLevel();
        // The highest volume over the whole run is kept, since the creak may be silent again once
        // the tile has settled.
        loudest = std::max(loudest, float(creak->volume));
    }
    // The average of centre and ball lies about 37.5 toward +z: a quarter of the half size.
    EXPECT_NEAR(tile->targetTiltX, 2.5f, 0.05f);
    // The tilt approaches its target over many ticks, so it is compared with the target only after
    // the long run.
    EXPECT_NEAR(tile->tiltX, tile->targetTiltX, 0.01f);
    EXPECT_NEAR(tile->tiltZ, 0.0f, 1e-4f);
    // Turned about x with the tile (its +z side down): the ball's offset keeps its length.
    const Vector offset = ball->position - tile->position;
    EXPECT_NEAR(offset.Length(), Vector(0, 26, 75).Length(), 0.01f);
    // A lean of 2.5 degrees takes 75 x sin 2.5, about 3.3, off the ball's height of 26 and leaves
    // about 22.7.
    EXPECT_LT(offset.y, 24.0f);
    EXPECT_GT(loudest, float(platform::kSoundVolumeSilent));

    // Ten ticks after its last touch the ball no longer counts: the tile levels out.
    for (int i = 0; i < 400; ++i)
        made.UpdateLevel();
    EXPECT_FALSE(tile->touches.Holds(ball));
    EXPECT_NEAR(tile->tiltX, 0.0f, 0.01f);
}

TEST_F(PlatformsTest, ATileLockedOnBothAxesNeverMovesNorCreaks)
{
    LoadSounds({&GlobalResources::soundCreakyplatform});
    ObjectBoard& made = MakeObjectBoard();
    auto* tile = Place(new WobblyTile(&made, Vector(0, 0, 300), PlateWorld("N:SQUAREWOBBLY", 150)));
    tile->lockedX = tile->lockedZ = true;
    // Off centre by 120 in x and by 100 in z, so a lock that failed on either axis would show as a
    // tilt.
    Ball* ball = AddBall(Vector(120, 26, 400));
    const Vector start = ball->position;
    made.UpdateLevel();
    // Copied after one tick, so that whatever the first update does to the transform is already in
    // it. From here on the matrix has to stay the same byte for byte.
    const Matrix placed = *tile->transform;
    for (int i = 0; i < 100; ++i) {
        tile->Touch(ball);
        made.UpdateLevel();
        EXPECT_EQ(SoundOf(&GlobalResources::soundCreakyplatform)->volume, platform::kSoundVolumeSilent);
    }
    EXPECT_EQ(tile->tiltX, 0.0f);
    EXPECT_EQ(tile->tiltZ, 0.0f);
    EXPECT_EQ(std::memcmp(placed.m, tile->transform->m, sizeof placed.m), 0);
    EXPECT_EQ(ball->position, start);
}

TEST_F(PlatformsTest, ABallOnTwoTilesIsCarriedByBoth)
{
    ObjectBoard& made = MakeObjectBoard();
    // With a half size of 150 the tiles meet at x 0, exactly under the ball: it sits on the +x
    // edge of the left one and on the -x edge of the right one.
    auto* left = Place(new WobblyTile(&made, Vector(-150, 0, 300), PlateWorld("N:SQUAREWOBBLY", 150)));
    auto* right = Place(new WobblyTile(&made, Vector(150, 0, 300), PlateWorld("N:SQUAREWOBBLY", 150)));
    Ball* ball = AddBall(Vector(0, 26, 300));
    left->Touch(ball);
    right->Touch(ball);
    made.UpdateLevel();
    // Each leans toward the ball at its edge: about z, the two in opposite senses.
    EXPECT_LT(left->tiltZ, 0.0f);
    EXPECT_GT(right->tiltZ, 0.0f);
    // Each tile keeps its own list, so a touch on one must not take the ball off the other.
    EXPECT_TRUE(left->touches.Holds(ball) && right->touches.Holds(ball));
}

TEST_F(PlatformsTest, TheWaveFloorRunsItsWaveOnlyWhileSeenAndCarriesItsBalls)
{
    WaveWorld(28);
    LoadSounds({&GlobalResources::soundWubba});
    ObjectBoard& made = MakeObjectBoard();
    // Switched on only around the constructor, because the floor's render mesh is created while
    // its world loads. The usage flag checked below shows that the setting reached the vertex
    // buffer.
    graphics->dynamicMeshVertices = true;
    auto* floor = new WavyFloor(&made, Vector(0, 100, 1000), WaveName().c_str());
    graphics->dynamicMeshVertices = false;
    // 28 bands to match the rows written above, a height of 20, 2 waves along the floor and a
    // phase step of -3 at each recompute.
    floor->SetupGrid(28, 20, 2, -3);
    Place(floor);
    ASSERT_FALSE(floor->vertexCopy.empty());
    ASSERT_TRUE(floor->data->renderMesh && floor->data->renderMesh->VertexBuffer());
    EXPECT_NE(floor->data->renderMesh->VertexBuffer()->Usage() & platform::UsageDynamic, 0u);
    for (int i = 0; i < 28; ++i) {
        // Each band: the two top corners of its row in the collision copy (once per triangle
        // that uses them), the world and the device copy.
        EXPECT_FALSE(floor->topBands[i].empty()) << i;
        EXPECT_EQ(floor->topBands[i].size(), floor->bottomBands[i].size()) << i;
    }
    // The boxes have to cover the whole swing of the wave and not just the flat mesh: the top at 0
    // can rise to 20 and the underside at -25 can sink to -45.
    EXPECT_GE(floor->mesh->box.maxY, 20.0f);
    EXPECT_LE(floor->collision->mesh->box.minY, -45.0f);

    // The floor reaches from z 1000 back to z 325, so a target at z 650 lies close to its middle.
    LookAt(Vector(0, 600, 1600), Vector(0, 100, 650));
    Ball* ball = AddBall(Vector(0, 100 + 10, 1000 - 300));   // sunk into the floor
    floor->Touch(ball);
    made.UpdateLevel();   // the skip counter starts high: the first tick in view recomputes
    EXPECT_EQ(floor->skipCounter, 0);
    // The heights are worked out first and the phase is stepped afterwards, so the bands checked
    // below still show phase 0 while the field already reads -3.
    EXPECT_FLOAT_EQ(floor->phase, -3.0f);
    // Band i's height at the phase before this step: sin(2 x 360 t + phase) x sin(180 t) x 20.
    const int i = 7;
    const float t = float(i) / 28.0f;
    const float expected = std::sin(MathHelper::Radians(2 * 360 * t + 0.0f)) * std::sin(MathHelper::Radians(180 * t)) * 20;
    for (MeshVertex* v : floor->topBands[i])
        EXPECT_NEAR(v->y, expected, 1e-3f);
    // At t 0 the factor sin(180 t) is zero, so the phase has no effect on this band.
    for (MeshVertex* v : floor->topBands[0])
        EXPECT_EQ(v->y, 0.0f) << "the first band stays still";
    EXPECT_GT(ball->position.y, 100.0f + 26.0f - 20.0f) << "the sunk ball is lifted onto the surface";
    // The device holds the copy as computed.
    platform::DeviceVertexBuffer* buffer = floor->data->renderMesh->VertexBuffer();
    void* bytes = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &bytes), platform::RenderResult::Ok);
    // The collision side and the drawn side must agree, so the buffer is compared whole, byte for
    // byte, and not only by height.
    EXPECT_EQ(std::memcmp(bytes, floor->vertexCopy.data(), floor->vertexCopy.size() * sizeof(MeshVertex)), 0);
    buffer->Unlock();

    // The recompute was on tick 1; ticks 2 and 3 only advance the skip counter and tick 4 takes
    // the phase from -3 to -6.
    made.UpdateLevel();
    made.UpdateLevel();
    EXPECT_FLOAT_EQ(floor->phase, -3.0f) << "every third tick";
    made.UpdateLevel();
    EXPECT_FLOAT_EQ(floor->phase, -6.0f);

    // Out of every view it freezes: no wave, no riding, no phase change.
    LookAt(Vector(0, 600, -3000), Vector(0, 600, -6000));
    const float height = floor->topBands[i][0]->y;
    for (int k = 0; k < 30; ++k)
        made.UpdateLevel();
    EXPECT_FLOAT_EQ(floor->phase, -6.0f);
    EXPECT_EQ(floor->topBands[i][0]->y, height);
    // 30 ticks are three times what a touch lasts, so the ball can only still be held if the
    // countdown stood still as well.
    EXPECT_TRUE(floor->touches.Holds(ball)) << "its touches wait too";
}

TEST_F(PlatformsTest, ARaceTurntableTurnsSteadilyAndAnArenaOneSwingsBothWays)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* spinny = Place(new Spinny(&made, Vector(0, 0, 300), PlateWorld("N:SPINNY", 200)));
    // The starting angle is random, so the turn is measured from the value read below and not from
    // zero.
    EXPECT_GE(spinny->angle, 0.0f);
    EXPECT_LT(spinny->angle, 250.0f);
    Ball* ball = AddBall(Vector(100, 26, 300));
    ball->body->velocity = Vector(0, 0, 1);
    const float start = spinny->angle;
    for (int i = 0; i < 90; ++i) {
        spinny->Touch(ball);
        made.UpdateLevel();
    }
    // 90 ticks at -0.2 degrees each make -18.
    EXPECT_NEAR(spinny->angle - start, -18.0f, 1e-3f);
    // Carried 18 degrees back about y around the centre.
    EXPECT_NEAR(ball->position.x, 100.0f * std::cos(MathHelper::Radians(18)), 0.05f);
    // The ball starts at offset (100, 0) from the centre and ends near (95.1, 30.9), which puts it
    // at z 330.9.
    EXPECT_NEAR(ball->position.z, 300.0f + 100.0f * std::sin(MathHelper::Radians(18)), 0.05f);
    // The velocity may be turned along with the ball, but its speed has to stay the same.
    EXPECT_NEAR(ball->body->velocity.Length(), 1.0f, 1e-4f);

    // Set before the constructor runs, so that the new turntable is an arena one from its first
    // tick.
    host.arenaMode = true;
    auto* arena = Place(new Spinny(&made, Vector(0, 0, -300), PlateWorld("N:SPINNY", 200)));
    EXPECT_EQ(arena->spinSpeed, 0.0f);
    float fastest = 0.0f, slowest = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        // Ticked directly, so the race turntable placed earlier stays out of this part.
        arena->Update();
        fastest = std::max(fastest, arena->spinSpeed);
        slowest = std::min(slowest, arena->spinSpeed);
    }
    // Both extremes start at 0, so the table must really have swung each way during the 3000
    // ticks.
    EXPECT_NEAR(fastest, 2.0f, 0.01f);
    EXPECT_NEAR(slowest, -2.0f, 0.01f);
}

TEST_F(PlatformsTest, ASpeedCylinderFiresEveryBallItHeldAfter175Ticks)
{
    LoadSounds({&GlobalResources::soundSpeedcylinder, &GlobalResources::soundExplode});
    ObjectBoard& made = MakeObjectBoard();
    auto* roller = Place(new SpeedCylinder(&made, Vector(0, 0, 300), 0, PlateWorld("N:SPEEDCYLINDER")));
    auto* across = Place(new SpeedCylinder(&made, Vector(0, 0, -300), 90, PlateWorld("N:SPEEDCYLINDER")));
    Ball* ball = AddBall(Vector(0, 26, 300));
    Ball* other = AddBall(Vector(0, 26, -300));
    roller->Touch(ball);
    // A second touch must neither add the ball again nor replay the sound.
    roller->Touch(ball);
    across->Touch(other);
    EXPECT_EQ(roller->riders.size(), 1u);
    EXPECT_EQ(Plays(&GlobalResources::soundSpeedcylinder), 2) << "once for each cylinder's first ball";
    EXPECT_EQ(ball->noControlTicks, 10);
    ball->position = Vector(500, 26, 0);   // it leaves the cylinder: still on its list
    // The 175 ticks only bring the cylinder up to speed with the ball still held; the single tick
    // after them fires it.
    for (int i = 0; i < 175; ++i)
        made.UpdateLevel();
    EXPECT_FLOAT_EQ(roller->rollSpeed, 20.0f);
    EXPECT_EQ(roller->riders.size(), 1u);
    EXPECT_TRUE(ball->holdPose);
    made.UpdateLevel();
    EXPECT_TRUE(roller->riders.empty());
    EXPECT_EQ(ball->sparkleTicks, 100);
    EXPECT_FALSE(ball->holdPose);
    EXPECT_GT(ball->body->velocity.z, 30.0f) << "fired along z, and moved once at once";
    // The ball was put at z 0 above, so this distance comes entirely from the move made in the
    // firing tick.
    EXPECT_GT(ball->position.z, 10.0f);
    EXPECT_LT(other->body->velocity.x, -30.0f) << "a cylinder turned off the z axis fires along -x";
    // One bang for each cylinder: both took their ball before the first tick, so they fire in the
    // same one.
    EXPECT_EQ(Plays(&GlobalResources::soundExplode), 2);
    // Back to zero, so the next ball to touch the cylinder gets a full wait of its own.
    EXPECT_EQ(roller->heldTicks, 0);
}

TEST_F(PlatformsTest, ALifterCarriesWhateverIsInsideItsBoxOnItsTimetable)
{
    LoadSounds({&GlobalResources::soundGearclank, &GlobalResources::soundBridgeslam});
    ObjectBoard& made = MakeObjectBoard();
    auto* lifter = Place(new Lifter(&made, Vector(0, 0, 300), PlateWorld("lifter", 70), 30));
    // Well inside the reach of 75, which is 5 more than the plate's half size of 70. No ball is
    // ever reported as touching: the lifter finds its riders by position.
    Ball* rider = AddBall(Vector(40, 26, 300));
    Ball* beside = AddBall(Vector(80, 26, 300));
    for (int i = 0; i < 60; ++i)
        made.UpdateLevel();
    EXPECT_EQ(lifter->state, Lifter::Rising) << "60 ticks at the bottom";
    for (int i = 0; i < 10; ++i)
        made.UpdateLevel();
    EXPECT_EQ(lifter->state, Lifter::Top) << "its period of 30 at 3 a tick";
    EXPECT_FLOAT_EQ(lifter->position.y, 30.0f);
    EXPECT_FLOAT_EQ(rider->position.y, 56.0f);
    EXPECT_FLOAT_EQ(beside->position.y, 26.0f) << "x 80 is outside its reach of 75";
    EXPECT_EQ(Plays(&GlobalResources::soundGearclank), 0) << "the timer never passed a multiple of 40";
    for (int i = 0; i < 50; ++i)
        made.UpdateLevel();
    EXPECT_EQ(lifter->state, Lifter::Sinking);
    // Going down is twice as fast as going up: 30 in 5 ticks is 6 a tick, against 3 a tick on the
    // rise.
    for (int i = 0; i < 5; ++i)
        made.UpdateLevel();
    EXPECT_EQ(lifter->state, Lifter::Bottom);
    EXPECT_FLOAT_EQ(lifter->position.y, 0.0f);
    EXPECT_FLOAT_EQ(rider->position.y, 26.0f);
    EXPECT_EQ(Plays(&GlobalResources::soundBridgeslam), 1);
    // Reloaded on arrival, so the next round begins with the full 60 ticks at the bottom.
    EXPECT_EQ(lifter->timer, 60);
    // A period of 0 stands for "not given" and selects the default. This lifter is a temporary
    // that is never placed, so it can do without a world.
    EXPECT_EQ(Lifter(&made, Vector(), nullptr, 0).period, Lifter::kDefaultPeriod);
}

TEST_F(PlatformsTest, TheDropLifterDropsOnceAtRestAndWindsBackUp)
{
    // Has to be set before the lifter is made, because this constructor is not handed a world.
    resources.lifterWorld = PlateWorld("lifter", 70);
    LoadSounds({&GlobalResources::soundGearclank, &GlobalResources::soundBridgeslam});
    ObjectBoard& made = MakeObjectBoard();
    auto* lifter = Place(new DropLifter(&made, Vector(0, 100, 300)));
    lifter->Drop();
    // Ignored, since the lifter is already dropping: the slam is heard once.
    lifter->Drop();
    EXPECT_EQ(Plays(&GlobalResources::soundBridgeslam), 1);
    int ticks = 0;
    // The counter only keeps a stuck lifter from hanging the test. It runs on into the second loop
    // below, whose limit of 1000 therefore includes these ticks.
    while (lifter->state == DropLifter::Dropping && ticks++ < 100)
        made.UpdateLevel();
    EXPECT_FLOAT_EQ(lifter->drop, 95.0f);
    // Home height 100 less the full drop of 95 leaves 5.
    EXPECT_NEAR(Ground(0, 300), 5.0f, 0.05f);
    lifter->Drop();
    EXPECT_EQ(lifter->state, DropLifter::Bottom) << "a drop only from rest";
    for (int i = 0; i < 75; ++i)
        made.UpdateLevel();
    EXPECT_EQ(lifter->state, DropLifter::WindingUp);
    while (lifter->state != DropLifter::AtRest && ticks++ < 1000)
        made.UpdateLevel();
    EXPECT_EQ(lifter->drop, 0.0f);
    EXPECT_GT(Plays(&GlobalResources::soundGearclank), 2);
    EXPECT_NEAR(Ground(0, 300), 100.0f, 0.05f);
}

TEST_F(PlatformsTest, APlayerlessBallWaits50TicksOnASpawnPlatformAndAPlayerOne400)
{
    LoadSounds({&GlobalResources::soundBonuspop});
    ObjectBoard& made = MakeObjectBoard();
    // Sends one ball through a full ride on a platform of its own and returns how many ticks the
    // platform waited at the bottom.
    auto run = [&](Ball* ball) {
        auto* platform = Place(new SpawnPlatform(&made, Vector(0, 300, 300), PlateWorld("N:SINKPLATFORM", 70)));
        ball->position = Vector(0, 341, 300);
        platform->Sink(ball);
        // A second call while the platform is busy must change nothing; in particular the null
        // must not replace the held ball, as the height check in the loop shows.
        platform->Sink(nullptr);
        EXPECT_TRUE(ball->frozen);
        int low = 0, ticks = 0;
        while (platform->sinking && ticks++ < 2000) {
            const float before = platform->position.y;
            platform->Update();
            // A tick counts as waiting when the platform stayed at its height and is still in its
            // sinking phase; ticks on the way down change the height and are left out.
            if (platform->position.y == before && platform->sinking)
                ++low;
            if (platform->heldBall) {
                // The ball is carried at a fixed 41 above the platform, the same gap it started
                // with: 341 over 300.
                EXPECT_FLOAT_EQ(ball->position.y, platform->position.y + 41.0f);
            }
        }
        EXPECT_FALSE(ball->frozen);
        EXPECT_TRUE(platform->rising || platform->position.y == platform->home.y);
        EXPECT_EQ(platform->heldBall, nullptr);
        return low + 1;   // the tick that ends the wait moves it home
    };
    EXPECT_EQ(run(AddBall(Vector())), SpawnPlatform::kPlayerlessHoldTicks);
    EXPECT_EQ(run(PlayerBall()), SpawnPlatform::kHoldTicks);
    EXPECT_EQ(Plays(&GlobalResources::soundBonuspop), 2);
}

TEST_F(PlatformsTest, ASpawnPlatformWhoseBallRollsOffRisesAgain)
{
    ObjectBoard& made = MakeObjectBoard();
    auto* platform = Place(new SpawnPlatform(&made, Vector(0, 300, 300), PlateWorld("N:SINKPLATFORM", 70)));
    Ball* ball = AddBall(Vector(0, 341, 300));
    platform->Sink(ball);
    // 40 ticks are fewer than the 50 that a playerless ball waits, so the platform cannot have
    // gone home by itself yet.
    for (int i = 0; i < 40; ++i)
        platform->Update();
    ASSERT_TRUE(platform->sinking);
    ball->position.y = 0.0f;   // gone below the low platform
    platform->Update();
    EXPECT_FALSE(platform->sinking);
    EXPECT_TRUE(platform->rising);
    // The board deletes the ball: the platform lets go of it.
    made.ForgetBall(ball);
    EXPECT_EQ(platform->heldBall, nullptr);
}

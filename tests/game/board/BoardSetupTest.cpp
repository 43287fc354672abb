// Level set-up from markers (starts, the binder), the race camera and the camera locus, and
// which controller steers.

#include "engine/core/MathHelper.h"
#include "engine/core/MatrixMath.h"
#include "engine/input/Controller.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "tests/game/board/BoardFixture.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A binder that hands back a copy of a level for every "THING" marker, the same copy for every
// "ONLY" marker, and notes every name it is offered.
class BinderBoard : public Board {
public:
    // Takes the name without extension, as the fixture's WriteLevel returns it, and reads the file
    // anew each time it builds an object.
    BinderBoard(BoardHost* host, std::string levelName) : Board(host), levelName(std::move(levelName)) {}
    // The two out parameters stay untouched for names other than THING and ONLY, so START,
    // SAFESPOT and FLAG markers yield no object. Every name is noted first, which lets the test
    // check the order of the calls as well as their number.
    void CreateMarkerObject(const char* name, MeshWorld** object, MeshCollision** collider, MeshMarker*) override
    {
        offered.push_back(name);
        std::string text = name;
        if (text == "THING" || (text == "ONLY" && !only)) {
            auto* world = new MeshWorld(app->graphics);
            EXPECT_TRUE(world->LoadWorld(levelName.c_str()));
            *object = world;
            *collider = new MeshCollision(world);
            // Remembered without ownership: the board takes the object from the first call and
            // must cope with getting the same pointers again.
            if (text == "ONLY") {
                only = world;
                onlyCollider = *collider;
            }
        } else if (text == "ONLY") {
            *object = only;
            *collider = onlyCollider;
        }
    }
    std::string levelName;
    std::vector<std::string> offered;
    MeshWorld* only = nullptr;
    MeshCollision* onlyCollider = nullptr;
};

using BoardSetupTest = BoardFixture;

// A world without a transform of its own counts as unmoved, so its points pass through as they
// are.
Vector Transformed(const MeshWorld& world, const Vector& point)
{
    return world.transform ? Vec3TransformCoord(point, world.transform->m) : point;
}

} // namespace

TEST_F(BoardSetupTest, EveryMarkerReachesTheBinderAndItsObjectIsPlacedOnce)
{
    level.markers.push_back(content::MakeMarker("FLAG", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("THING", {100, 5, -50}, {0, 90, 0}));
    level.markers.push_back(content::MakeMarker("ONLY", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("ONLY", {300, 0, 0}));
    const std::string levelName = WriteLevel();
    // MakeBoard would build a plain Board, so its steps are repeated here in the same order. The
    // fixture owns the board through its base pointer; binder stays a plain pointer for reading
    // what was offered.
    auto* binder = new BinderBoard(&host, levelName);
    board.reset(binder);
    board->LoadLevel(levelName.c_str());
    board->Load();
    board->SetupLevel();

    // The first two come from the fixture's SetUp. A repeated name is offered again, once per
    // marker, so ONLY appears twice.
    const std::vector<std::string> names = {"START1-1", "SAFESPOT", "FLAG", "THING", "ONLY", "ONLY"};
    EXPECT_EQ(binder->offered, names);
    ASSERT_EQ(board->attachedObjects.Count(), 2) << "an object handed back twice is owned once";
    EXPECT_EQ(board->colliders.Count(), 2);
    // The level's own triangles moved into a first child, so the floor stays solid.
    ASSERT_EQ(board->levelCollision->children.size(), 3u);
    // Child 0 holds the level's own triangles, so collider i is found at child i + 1.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(board->levelCollision->children[size_t(i) + 1].get(), board->colliders.Get(i));
    EXPECT_EQ(board->levelWorld->data->attachedObjects.size(), 2u);

    // Turned about y by 360 minus the marker's second angle, then moved to the marker.
    auto* thing = static_cast<MeshWorld*>(board->attachedObjects.Get(0));
    Vector origin = Transformed(*thing, Vector(0, 0, 0));
    // A point 10 along x shows the turn: 360 - 90 = 270 degrees about y carries it onto the z
    // axis, so x stays at the origin's value and z differs by 10. The checks leave the sign along
    // z open.
    Vector ahead = Transformed(*thing, Vector(10, 0, 0));
    EXPECT_NEAR((origin - Vector(100, 5, -50)).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.x - origin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(ahead.z - origin.z), 10.0f, 1e-3f);
}

TEST_F(BoardSetupTest, StartMarkersByRaceAndMode)
{
    level.markers.clear();
    level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-1", {-100, 0, 0}));
    level.markers.push_back(content::MakeMarker("START2-2", {100, 0, 0}));
    level.markers.push_back(content::MakeMarker("START1-3", {0, 0, 300}));

    // Index 4 is not one of the two-player races, so the START1-1 marker at the origin is used and
    // the ball sits 26 above it.
    host.raceIndex = 4;
    MakeBoard();
    EXPECT_EQ(PlayerBall()->position, Vector(0, 26, 0));

    // Slot 0 stands for the start at x = -100 and slot 1 for the one at 100. The variable seed
    // just switches between race indices 12 and 10 and seeds nothing. With an even, independent
    // choice, 20 boards would all land on one side about once in 500,000 runs.
    bool seen[2] = {};
    for (int seed = 0; seed < 20; ++seed) {
        host.raceIndex = seed % 2 ? 10 : 12;
        MakeBoard();
        float x = PlayerBall()->position.x;
        ASSERT_TRUE(x == -100 || x == 100) << "a two-player start in races 5, 10 and 12";
        seen[x > 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "chosen at random";

    // In an arena the start follows the player's number, not the place in the list.
    host.raceIndex = 1;
    // Player 3 is now the sole active player, so first in the board's list but number 2 in the
    // records. The start at z = 300 proves that the number picks START1-3; the place in the list
    // would have picked START1-1 at z = 0.
    host.arenaMode = true;
    records[0].inactive = true;
    records[2].inactive = false;
    MakeBoard();
    EXPECT_EQ(PlayerBall(2)->position, Vector(0, 26, 300));
    EXPECT_EQ(PlayerBall(2)->tint.r, 1.0f);
    EXPECT_EQ(PlayerBall(2)->tint.g, 0.25f) << "player 3's colour";
}

TEST_F(BoardSetupTest, CameraLooksDownOnTheBallFromItsHeading)
{
    MakeBoard();
    Ball* ball = PlayerBall();
    ball->followPoint = Vector(10, 200, 30);
    board->AimCamera(ball, true);
    EXPECT_EQ(board->camera->target, Vector(10, 50, 30)) << "150 below the follow point";
    // Heading 135 gives about (0.707, 0.9, -0.707), of length 1.345. Scaled to 1100, the camera
    // stands roughly 578 along x, 736 up and -578 along z from its target.
    Vector direction = Vector(std::sin(MathHelper::Radians(135.0f)), 0.9f, std::cos(MathHelper::Radians(135.0f)));
    direction.Normalize();
    Vector expected = Vector(10, 50, 30) + direction * 1100.0f;
    EXPECT_NEAR((board->camera->position - expected).Length(), 0.0f, 0.05f);
    EXPECT_EQ(graphics->camera, board->camera.get());
}

TEST_F(BoardSetupTest, CameraLocusDrawsTheLookAtPointIn)
{
    content::WorldPath locus;
    locus.name = "CameraLocus";
    // Five points on a straight line along x, from 0 to 1000 in steps of 250.
    for (int i = 0; i < 5; ++i)
        locus.points.push_back({float(i) * 250.0f, 0, 0});
    level.paths.push_back(locus);

    host.twoPlayerGame = true;
    MakeBoard();
    EXPECT_EQ(board->cameraLocus, nullptr) << "not in a two-player tournament";

    // The board has to be made again, because the flag is looked at while a board is built and not
    // when the camera is aimed.
    host.twoPlayerGame = false;
    MakeBoard();
    ASSERT_NE(board->cameraLocus, nullptr);
    Ball* ball = PlayerBall();
    // 1000 units beside the locus's first point: the look-at point comes 375 from it.
    ball->followPoint = Vector(0, 150, 1000);
    // The first aim on a new board takes the computed point at once. A follow height of 150 less
    // the fixed 150 puts the target at y = 0, level with the locus.
    board->AimCamera(ball, true);
    EXPECT_NEAR(board->camera->target.x, 0, 0.05f);
    EXPECT_NEAR(board->camera->target.z, 375, 0.05f);
    // Smoothed from then on: 5 % of the way a call.
    ball->followPoint = Vector(0, 150, 30);
    // From 375 towards 30, one call moves 5 % of -345, which is -17.25, and the target lands at z
    // = 357.75.
    board->AimCamera(ball, true);
    EXPECT_NEAR(board->camera->target.z, 375 + (30 - 375) * 0.05f, 0.05f);
    // Steering looks without the locus.
    board->AimCamera(ball, false);
    EXPECT_EQ(board->camera->target, Vector(0, 0, 30));

    // The follower tracks the only player along the locus each tick.
    ball->position = ball->followPoint = Vector(600, 26, 0);
    Tick(1);
    // 600 lies between the points at 500 and 750, so the follower has to stop between points and
    // not just at them.
    EXPECT_NEAR(board->locusFollower.Position().x, 600, 1.0f);
}

TEST_F(BoardSetupTest, PartyPlayersSteerWithTheirOwnControllerOnly)
{
    Joystick stick(nullptr, nullptr, 0, "stick");
    Controller joystick;
    joystick.type = Controller::FirstJoystick;
    joystick.joystick = &stick;
    PlugKeyboard();
    host.controllers[3] = &joystick;
    host.partyMode = true;
    MakeBoard();
    // Set by hand to skip the countdown. ControlBall then runs once before GetPlayerInput is
    // called directly, since it prepares the camera and pick plane the input is measured against.
    board->raceStarted = true;
    board->ControlBall(&records[0]);
    // The key stays down through all the cases. Choice 3 with the stick at rest must therefore
    // give nothing, which shows that the keyboard in slot 0 is ignored.
    keyboard.state[keyboard.KeyUp] = 0x80;

    const struct {
        int choice;
        bool stickDeflected;
        bool steers;
    } cases[] = {
        {0, false, true},    {3, false, false},  {3, true, true},
        // A computer player, a player who is off, or no choice at all steers with nothing.
        {99, true, false}, {100, true, false}, {-1, true, false},
    };
    for (const auto& c : cases) {
        host.controllerChoice[0] = c.choice;
        stick.y = c.stickDeflected ? -1000 : 0;
        Vector push = board->GetPlayerInput(0);
        EXPECT_EQ(push.Length() > 0.0f, c.steers) << c.choice << " " << c.stickDeflected;
        if (c.steers) {
            EXPECT_NEAR(push.Length(), 0.12f, 1e-4f) << c.choice;
        }
    }
}

TEST_F(BoardSetupTest, MousePushGrowsWithTheSensitivityNotTheDeflection)
{
    InputSystem input(app.get(), nullptr);
    Controller mouse;
    mouse.type = Controller::MouseType;
    mouse.inputSystem = &input;
    host.controllers[1] = &mouse;
    app->windowWidth = 800;
    app->windowHeight = 600;
    MakeBoard();
    board->raceStarted = true;
    board->ControlBall(&records[0]);
    // The expected lengths fit 0.1 + 0.16 * sensitivity: 0.5 gives 0.18 and 1.0 gives 0.26.
    // Offsets of 10 and 200 give the same push, and sensitivity 0 still leaves 0.1.
    const struct {
        float sensitivity;
        int dx;
        float push;
    } cases[] = {{0.5f, 10, 0.18f}, {0.5f, 200, 0.18f}, {1.0f, 10, 0.26f}, {0.0f, -30, 0.1f}};
    for (const auto& c : cases) {
        host.mouseSensitivity = c.sensitivity;
        // The offset counts from the window's centre, 400, 300. It must be set again on every
        // pass, because reading the input puts the cursor back there.
        Headless().SetCursorPos(400 + c.dx, 300);
        EXPECT_NEAR(board->GetPlayerInput(0).Length(), c.push, 1e-4f) << c.sensitivity << " " << c.dx;
    }
    EXPECT_EQ(board->GetPlayerInput(0), Vector()) << "the cursor went back to the centre";
}

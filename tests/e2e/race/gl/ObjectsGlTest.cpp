// The level objects on the real OpenGL device of an offscreen window, on the sample data: the
// Wobbly race with its tiles and wave floor, and a fixture board with one of every object
// family. TW_KEEP_FRAMES=<folder> keeps each frame as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/writers/MeshWorldWriter.h"
#include "content/writers/Shapes.h"
#include "engine/core/RegistryKey.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Controller.h"
#include "game/ball/BadBall.h"
#include "game/ball/LaunchedBall.h"
#include "game/ball/PathBall.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/objects/Bell.h"
#include "game/objects/Catapult.h"
#include "game/objects/Drawbridge.h"
#include "game/objects/DropLifter.h"
#include "game/objects/FallingBridge.h"
#include "game/objects/Judge.h"
#include "game/objects/Lifter.h"
#include "game/objects/Mace.h"
#include "game/objects/MasterPopCylinder.h"
#include "game/objects/MouseTrap.h"
#include "game/objects/PopCylinder.h"
#include "game/objects/SecretObject.h"
#include "game/objects/Sign.h"
#include "game/objects/SkyTrapdoor.h"
#include "game/objects/SpawnPlatform.h"
#include "game/objects/SpeedCylinder.h"
#include "game/objects/Spinny.h"
#include "game/objects/Tipper.h"
#include "game/objects/TimeButton.h"
#include "game/objects/TowerTrapdoor.h"
#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "platform/render/RenderDevice.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "tests/support/AttachedOf.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TestPlatform.h"
#include "world/level/MeshCollision.h"
#include "world/level/MeshWorld.h"
#include "world/view/Camera.h"
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

// Runs a real game with no main loop: SetUp boots it inside a folder of linked sample data, the
// tests advance it by hand with updates, and Frame draws and reads back a single picture when one
// is wanted.
class ObjectsGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install({.video = tw_test::Video::Sdl, .clock = tw_test::Clock::Real});
        // The folder becomes the working directory, so relative level and mesh names resolve
        // inside it. An empty result ends SetUp here, before the directory has been changed.
        folder = LinkSampleData(fs::path(TW_BINARY_DIR) / "data", "tw-objectsgl");
        ASSERT_FALSE(folder.empty()) << "no sample data: run scripts/data";
        previous = fs::current_path();
        fs::current_path(folder);
        game = std::make_unique<DirectStartGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->fullscreen = false;
        game->Initialize(nullptr, "tumblewick");
        ASSERT_TRUE(game->graphics && game->graphics->device) << "no OpenGL device";
    }
    void TearDown() override
    {
        worlds.clear();
        game.reset();
        // GoogleTest calls TearDown even after a fatal failure in SetUp. An empty folder then
        // means that previous was never filled in and there is no directory to restore. Otherwise
        // the process steps out of the folder before removing it.
        if (!folder.empty()) {
            fs::current_path(previous);
            fs::remove_all(folder);
        }
    }

    // Draws one frame without advancing the game. The pixels are read between Draw and EndDraw,
    // while the finished picture is still in the back buffer.
    platform::FrameImage Frame(const char* keepAs)
    {
        game->BeginDraw();
        game->Draw();
        platform::FrameImage frame;
        EXPECT_TRUE(game->graphics->device->ReadBackBuffer(frame));
        game->EndDraw();
        ++game->graphics->frameCounter;
        if (const char* keep = std::getenv("TW_KEEP_FRAMES"))
            SaveFramePng(frame, (fs::path(keep) / keepAs).string());
        return frame;
    }

    // How many sampled pixels of the frame differ from its top-left (fog) colour.
    static int BeyondFog(const platform::FrameImage& frame)
    {
        // Counts samples, not pixels: one in eight each way, so a 640x480 frame would give 80 x 60
        // = 4800. The limits of 400 and 2000 in the tests are on this scale.
        int differing = 0;
        const Rgb fog = PixelOf(frame, 0, 0);
        for (uint32_t y = 0; y < frame.height; y += 8)
            for (uint32_t x = 0; x < frame.width; x += 8) {
                const Rgb c = PixelOf(frame, int(x), int(y));
                // The three channel differences are summed and the comparison adds 0 or 1.
                // Differences of 20, 15 and 5 make 40 and do not count; one step more does.
                differing += std::abs(c.r - fog.r) + std::abs(c.g - fog.g) + std::abs(c.b - fog.b) > 40;
            }
        return differing;
    }

    // Loads a world and keeps it in worlds, which owns it. The returned pointer stays valid when
    // the vector grows, because only the unique_ptr moves, not the world it holds.
    MeshWorld* World(const char* name)
    {
        worlds.push_back(std::make_unique<MeshWorld>(game->graphics));
        worlds.back()->LoadWorld(name);
        return worlds.back().get();
    }

    // Declared before the game, so it is destroyed after it: members go in reverse order.
    tw_test::TestPlatform testPlatform;
    std::unique_ptr<DirectStartGame> game;
    std::vector<std::unique_ptr<MeshWorld>> worlds;   // freed after the board
    fs::path folder, previous;
};

}  // namespace

TEST_F(ObjectsGlTest, TheWobblyRaceShowsItsTiltedTilesAndItsWaveFloor)
{
    game->raceIndex = 10;
    game->playerRecords[0].inactive = false;
    // Without a display the pointer stands in a corner: the mouse would steer the ball away.
    game->controllers[1]->type = Controller::None;
    Board* board = ListRaceBoard(*game, 10);
    ASSERT_TRUE(PlayUntilGo(*game, *board));
    // at(0) throws when the board has no tile or no wave floor, which fails the test instead of
    // reading past the end.
    WobblyTile* first = AttachedOf<WobblyTile>(*board).at(0);
    WavyFloor* wave = AttachedOf<WavyFloor>(*board).at(0);
    Ball* ball = game->playerRecords[0].ball;
    // Put down near the first tile's far corner, the ball tips it over.
    ball->position = first->position + Vector(80, 30, 110);
    ball->body->velocity = Vector();
    // Stops at the first tick with a lean of 3 or more, so the checks below see the ball still on
    // the tile. The 200 ticks only bound the wait; the assertion after the loop tells a lean from
    // a timeout.
    for (int tick = 0; tick < 200 && std::fabs(first->tiltX) < 3.0f; ++tick)
        game->Update();
    ASSERT_GE(std::fabs(first->tiltX), 3.0f) << "the first tile leans under the ball";
    // The ball was put off the centre in both x and z, so the tile has to lean on its second axis
    // too.
    EXPECT_GT(std::fabs(first->tiltZ), 1.0f);
    EXPECT_TRUE(first->touches.Holds(ball));
    EXPECT_GT(BeyondFog(Frame("wobbly-tile.png")), 400);

    // On the wave floor it rides the wave.
    ball->position = wave->position + Vector(0, 50, -340);
    ball->body->velocity = Vector();
    first->touches.Forget(ball);   // carried off the tile at once, it would be turned with it
    ball->snapFollow = true;
    // A fixed ride with no early exit: the touch is checked after the last tick, so the ball must
    // still be on the floor then, not merely have crossed it.
    for (int tick = 0; tick < 240; ++tick)
        game->Update();
    EXPECT_TRUE(wave->touches.Holds(ball)) << "the ball rides the wave floor";
    EXPECT_NE(wave->phase, 0.0f);
    EXPECT_GT(BeyondFog(Frame("wobbly-wave.png")), 400);
}

TEST_F(ObjectsGlTest, AFixtureBoardShowsEveryObjectFamily)
{
    // A wide flat floor with nobody on it: the board's own camera looks over the rows.
    content::WorldFile level;
    level.fog = {0.75f, 0.85f, 0.95f};
    level.ambient = {0.45f, 0.45f, 0.45f};
    content::WorldLight sun;
    sun.position = {1500, 2500, -1200};
    sun.diffuse = {1, 1, 1, 1};
    level.lights = {sun};
    // One corner and two edges: the floor spans x from -1800 to 1800 and z from -600 to 2400,
    // which leaves a margin around the rows of objects placed below.
    level.root.parts.push_back(content::MakePart("floor", content::MakeMaterial(0.6f, 0.75f, 0.6f),
                                                 {content::Quad({-1800, 0, -600}, {0, 0, 3000}, {3600, 0, 0})}));
    ASSERT_TRUE(content::WriteMeshWorld("levels/objectfixture.meshworld", level));
    for (PlayerRecord& record : game->playerRecords)
        record.inactive = true;
    auto* board = new Board(game.get());
    board->LoadLevel("levels\\objectfixture");
    board->Load();
    board->SetupLevel();
    game->gadgetManager->Add(board);
    // Set by hand, since no countdown is played on this board.
    board->raceStarted = true;

    // Four rows of six, 450 apart, farthest row first; no fog, so the far rows show as well.
    game->graphics->fogEnabled = false;
    // The graphics flag and the device's render state are separate settings, so both are switched
    // off.
    game->graphics->device->SetRenderState(platform::RenderState::FogEnable, 0);
    int cell = 0;
    auto next = [&cell] {
        // Every call uses up a cell, so the order of creation is the layout. Cell 0 is at x -1125,
        // z 1500; cell 5 ends that row at x 1125; cell 6 starts the next at x -1125, z 1050.
        const Vector at(-1125.0f + 450.0f * float(cell % 6), 0.0f, 1500.0f - 450.0f * float(cell / 6));
        ++cell;
        return at;
    };
    // Takes an object whose collision is already set, and registers it with the board in three
    // ways: as an object, as a collider and in the object list.
    auto place = [&](LevelObject* object) {
        board->AttachObject(object);
        board->AttachCollider(object->collision);
        board->ListObject(object);
    };
    const GlobalResources& res = *game;
    // Actions held back until everything is placed, so that all of these objects are set off
    // together and get the same number of updates.
    std::vector<std::function<void()>> start;

    auto* trap = new MouseTrap(board);
    trap->position = next();
    place(trap);
    start.push_back([trap] { trap->Spring(); });
    const float angles[3] = {0, 0, 0};
    MeshWorld* tipperWorld = World("Levels\\Level3-Tipper");
    // The collision mesh shares the list of worlds for its ownership. It is the last entry only
    // until the next World call, so the Tipper must be built right after it.
    worlds.push_back(std::make_unique<MeshCollision>(tipperWorld));
    auto* tipper = new Tipper(board, next(), angles, tipperWorld, static_cast<MeshCollision*>(worlds.back().get()));
    tipper->timer = 1;
    board->AttachObject(tipper);
    board->ListObject(tipper);
    auto* door = new TowerTrapdoor(board);
    door->position = next();
    place(door);
    door->AttachSecondLeaf();
    start.push_back([door] { door->openTimer = 1000; });
    auto* sky = new SkyTrapdoor(board, next(), 0.0f, World("levels\\level9-trapdoor"));
    place(sky);
    start.push_back([sky] { sky->Open(); });
    Model link(game->graphics);
    link.Load("Meshes\\YellowLink", false);
    auto* bridge = new Drawbridge(board, World("Levels\\Level4-Drawbridge"), &link);
    bridge->position = next();
    place(bridge);
    auto* catapult = new Catapult(board, World("Levels\\Level4-Catapult"));
    catapult->position = next();
    place(catapult);
    start.push_back([catapult] {
        catapult->armed = true;
        // Shorter than the 40 updates run below.
        catapult->launchDelay = 30;
    });
    auto* mace = new Mace(board, World("Levels\\Level4-Mace"));
    mace->position = next();
    mace->triggered = true;
    place(mace);
    auto* tile = new WobblyTile(board, next(), World("Levels\\Level7-Wobbly1"));
    // The tile is posed by hand, as no player's ball is there to lean it.
    tile->tiltX = 8.0f;
    tile->tiltZ = -6.0f;
    tile->lockedX = tile->lockedZ = true;
    place(tile);
    // Raised only around this constructor, which takes a mesh name and not a loaded world. The
    // worlds loaded afterwards find the flag off again.
    game->graphics->dynamicMeshVertices = true;
    auto* wave = new WavyFloor(board, next() + Vector(0, 0, 300), "Levels\\Level7-Wavy1");
    game->graphics->dynamicMeshVertices = false;
    wave->SetupGrid(28, 20, 2, -3);
    place(wave);
    place(new Spinny(board, next(), World("Levels\\Level8-Spinny")));
    place(new SpeedCylinder(board, next() + Vector(0, 20, 0), 0, World("levels\\levelup-speedcylinder")));
    place(new Lifter(board, next(), World("levels\\levelup-lifter"), 150));
    auto* drop = new DropLifter(board, next() + Vector(0, 100, 0));
    place(drop);
    start.push_back([drop] { drop->Drop(); });
    place(new SpawnPlatform(board, next() + Vector(0, 30, 0), World("levels\\arena-spawnplatform")));
    auto* bell = new Bell(board, next() + Vector(0, 250, 0));
    place(bell);
    start.push_back([bell] { bell->Ring(); });
    Model judgeModel(game->graphics);
    judgeModel.Load("meshes\\furryjudge", false);
    auto* judge = new Judge(board, next() + Vector(0, 60, 0), &judgeModel);
    // Attached without place: the judge gets no collider and is not put in the object list.
    board->AttachObject(judge);
    judge->ShowScore(8);
    judge->Alert();
    judge->timer = 1;
    place(new TimeButton(board, next(), World("levels\\levelup-button")));
    auto* pop = new PopCylinder(board, next() + Vector(0, 45, 0), World("levels\\level9-popcylinder1"));
    place(pop);
    start.push_back([pop] { pop->Start(); });
    place(new MasterPopCylinder(board, next() + Vector(0, 45, 0), World("levels\\level9-popcylinder2")));
    auto* falling = new FallingBridge(board, next() + Vector(0, 40, 0), World("Levels\\Level10-Bridge1"));
    place(falling);
    auto* secret = new SecretObject(board, next(), res.secretWorld);
    secret->found = true;
    place(secret);
    // Kept in a variable because the constructor wants three separate coordinates; calling next()
    // for each would use up three cells.
    const Vector signAt = next();
    auto* sign = new Sign(board, res.popupSignWorld, res.popupSignCollision, signAt.x, signAt.y, signAt.z, 0, 180, 0);
    sign->popped = true;
    sign->picture = res.signTexture;
    place(sign);
    // And the balls without a rodent: an enemy eight-ball, a guide ball and a chrome ball.
    auto* bad = new BadBall(board);
    bad->Init();
    // Cell 22 is at x 675, z 150, so this ball stands at x 575. The other two are placed from it,
    // at 675 and 775, and the three share one cell.
    bad->position = next() + Vector(-100, 35, 0);
    board->balls.Add(bad);
    auto* guide = new PathBall(board, nullptr);
    guide->Init();
    guide->position = bad->position + Vector(100, -9, 0);
    board->balls.Add(guide);
    auto* chrome = new LaunchedBall(board);
    chrome->position = bad->position + Vector(200, -8, 0);
    board->balls.Add(chrome);

    for (auto& go : start)
        go();
    for (int i = 0; i < 40; ++i) {
        // The bridge opens halfway through, so the picture shows it after 20 updates of opening,
        // while the objects in start have had 40.
        if (i == 20)
            bridge->Open();
        board->UpdateLevel();
    }
    // Placed after the last update, so no update can move the camera before the frame is drawn. It
    // looks down from the near side towards the middle of the rows.
    board->camera->SetPosition(0, 1500, -1000);
    board->camera->SetTarget(0, 0, 750);
    const platform::FrameImage frame = Frame("object-families.png");
    EXPECT_GT(BeyondFog(frame), 2000) << "the floor and the objects fill the view";
    // A still picture cannot show that anything moved, so three objects are also checked by the
    // state the updates left them in.
    EXPECT_GT(tipper->tilt, 0.0f);
    EXPECT_GT(sky->angle, 1.0f);
    EXPECT_LT(wave->phase, 0.0f);
}

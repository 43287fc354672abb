// Frames of a board on the OpenGL device (SDL's offscreen driver), read back before they are
// shown: one player's view with the countdown and the clock panel, and a two-player race side
// by side under one clock with both scores. TW_KEEP_FRAMES=<folder> keeps each frame as a PNG.

#include "content/writers/ImageWriter.h"
#include "content/writers/MeshWorldWriter.h"
#include "content/writers/Shapes.h"
#include "engine/app/App.h"
#include "engine/core/RegistryKey.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/RaceBoard.h"
#include "platform/render/RenderDevice.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "game/board/GlobalResources.h"
#include "tests/support/DirectStartGame.h"
#include "world/mesh/Model.h"
#include "tests/support/FramePixels.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

// Sample data in the build tree. It may not have been generated, so its users test for the files
// first and skip, or do without them.
const fs::path kSampleData = fs::path(TW_BINARY_DIR) / "data";

// Draws single frames of a hand-written level and judges them by counting pixels. A test first
// puts its sprites and fonts into resources and sets the host's mode, then calls MakeBoard,
// adjusts the board and the records, and calls DrawFrame; the pixel helpers read whatever frame
// that left behind.
class BoardFrameGlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = tw_test::NewTemporaryFolder("boardgl");
        // The test platform has to be in place before CurrentSystem is asked for a window.
        testPlatform.Install({.video = tw_test::Video::Offscreen, .clock = tw_test::Clock::Real});
        platform::WindowDesc desc;
        desc.title = "board";
        desc.width = 800;
        desc.height = 600;
        ASSERT_TRUE(platform::CurrentSystem().CreateMainWindow(desc));
        app = std::make_unique<App>();
        app->windowWidth = 800;
        app->windowHeight = 600;
        app->SetLogicalResolution(800, 600);
        graphics = std::make_unique<Graphics>(app.get());
        graphics->Initialize(platform::CurrentSystem().NativeWindow(), 800, 600, false);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // device without checking it again.
        ASSERT_TRUE(graphics->device) << "no OpenGL device";
        app->graphics = graphics.get();
        host.app = app.get();
        host.resources = &resources;
        // All four records are hooked up whatever the number of players; MakeBoard clears inactive
        // on those that take part.
        for (int i = 0; i < 4; ++i) {
            records[i].number = i;
            host.players[i] = &records[i];
        }
        const fs::path sphereFile = kSampleData / "meshes" / "Sphere";
        sphere = std::make_unique<Model>(graphics.get());
        // The existence check needs the .mesh ending, while Load is given the path without it.
        // When the model is absent, resources.sphereMesh is left as it was and SetUp still
        // succeeds.
        if (fs::exists(sphereFile.string() + ".mesh") && sphere->Load(sphereFile.c_str(), false))
            resources.sphereMesh = sphere.get();
    }

    void TearDown() override
    {
        // The order matters: the board goes before the model, sprites and fonts that resources
        // lends it, and these go before the Graphics they were created with. The app's pointer is
        // cleared so that it does not dangle, and the window goes last because the device was set
        // up on it.
        board.reset();
        sphere.reset();
        sprites.clear();
        fonts.clear();
        app->graphics = nullptr;
        graphics.reset();
        app.reset();
        platform::CurrentSystem().DestroyMainWindow();
        fs::remove_all(folder);
    }

    // Writes a picture of one colour and loads it as a sprite, so that a test can recognise it by
    // any pixel it covers. The colour is packed as red, green, blue, alpha from the top byte down:
    // 0x0000ffff is opaque blue. The fixture owns the sprite, and the pointer holds until
    // TearDown.
    Sprite* FlatSprite(const char* name, uint32_t rgba)
    {
        std::string file = folder + "/" + name + ".png";
        EXPECT_TRUE(content::WritePng(file, content::Image(16, 16, rgba), true));
        sprites.push_back(std::make_unique<Sprite>(graphics.get(), file.c_str()));
        return sprites.back().get();
    }

    // The game's own fonts from the sample data; false when it has not been generated.
    bool LoadFonts()
    {
        // Pairs each font folder with the GlobalResources member that receives it, by pointer to
        // member, so one loop can fill all three.
        const struct {
            Font* GlobalResources::*slot;
            const char* folderName;
        } kFonts[] = {{&GlobalResources::fontShowcard14, "showcardgothic14"},
                      {&GlobalResources::fontShowcard28, "showcardgothic28"},
                      {&GlobalResources::fontShowcard72, "showcardgothic72"}};
        for (const auto& font : kFonts) {
            fs::path fontFolder = kSampleData / "fonts" / font.folderName;
            // Fonts loaded before the missing one stay in resources, so a caller that gets false
            // should skip rather than draw with a partial set.
            if (!fs::exists(fontFolder / "font.description"))
                return false;
            fonts.push_back(std::make_unique<Font>(graphics.get(), fontFolder.c_str()));
            // The member access binds tighter than the .* operator, so this reads as
            // resources.*(font.slot). Only a plain pointer is stored; the fonts vector keeps the
            // ownership.
            resources.*font.slot = fonts.back().get();
        }
        return true;
    }

    // A floor with a red pillar east of the starts and a blue one west of them, so that the
    // two views can be told apart.
    void MakeBoard(int players)
    {
        content::WorldFile level;
        // The one-player start is in the middle, level with both pillars' centres; the two-player
        // starts lie 150 to either side of it.
        level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
        level.markers.push_back(content::MakeMarker("START2-1", {-150, 0, 0}));
        level.markers.push_back(content::MakeMarker("START2-2", {150, 0, 0}));
        level.root.parts.push_back(content::MakePart("floor", content::MakeMaterial(0.2f, 0.8f, 0.2f),
                                                     {content::Quad({-600, 0, -600}, {0, 0, 1200}, {1200, 0, 0})}));
        // The near face is at x 400: 250 from player 2's start at 150, but 550 from player 1's at
        // -150. The blue pillar mirrors this, which is what puts a different pillar in each view.
        level.root.parts.push_back(content::MakePart("red", content::MakeMaterial(1, 0, 0),
                                                     content::BoxShape({400, 0, -40}, {480, 300, 40})));
        level.root.parts.push_back(content::MakePart("blue", content::MakeMaterial(0, 0, 1),
                                                     content::BoxShape({-480, 0, -40}, {-400, 300, 40})));
        // The file is written with its .meshworld ending, but LoadLevel below takes the path
        // without it.
        ASSERT_TRUE(content::WriteMeshWorld(folder + "/level.meshworld", level));
        for (int i = 0; i < players; ++i)
            records[i].inactive = false;
        board = std::make_unique<Board>(&host);
        board->LoadLevel((folder + "/level").c_str());
        board->Load();
        board->SetupLevel();
        // These are set after SetupLevel so that it cannot overwrite them. The fixture's tests
        // never tick the board, so the frame is drawn from exactly this state plus what the test
        // changes afterwards.
        board->fade = 0.0f;
        board->introScroll = -800;
        board->raceColour = Color(1, 1, 1, 1);
    }

    // Draws one frame and reads it back; kept as <name>.png when asked to.
    void DrawFrame(const char* name)
    {
        graphics->device->BeginScene();
        graphics->Clear(0, 0, 0);
        // No application loop runs here, so the frame counter is advanced by hand.
        ++graphics->frameCounter;
        board->Draw(graphics.get());
        graphics->device->EndScene();
        // The read comes before Present because the back buffer's contents are not guaranteed
        // after a swap. A failed assertion here leaves only DrawFrame, not the test that called
        // it.
        ASSERT_TRUE(graphics->device->ReadBackBuffer(frame));
        graphics->device->Present();
        if (const char* keep = std::getenv("TW_KEEP_FRAMES")) {
            SaveFramePng(frame, (fs::path(keep) / (std::string(name) + ".png")).string());
        }
    }

    Rgb At(int x, int y) const { return PixelOf(frame, x, y); }

    // Pixels in the rectangle lit brighter than the given level on every channel (text).
    int BrightPixels(int x0, int y0, int x1, int y1, int level = 200) const
    {
        // As in the other counters, the right and bottom edges are excluded, so rectangles that
        // share an edge count no pixel twice.
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = At(x, y);
                // All three channels must pass, so white lettering counts while the green floor,
                // the pillars and the blue timer picture do not.
                count += c.r > level && c.g > level && c.b > level;
            }
        return count;
    }

    int ColouredPixels(int x0, int y0, int x1, int y1, bool red) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = At(x, y);
                // The main channel needs only to exceed 80, so that shaded sides of a pillar count
                // too; the low bound of 30 on the other two keeps out white text and the floor.
                count += red ? (c.r > 80 && c.g < 30 && c.b < 30) : (c.b > 80 && c.r < 30 && c.g < 30);
            }
        return count;
    }

    // The flat blue timer picture.
    int PanelPixels(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = At(x, y);
                // This asks for a much stronger blue than ColouredPixels: a shaded blue of 120
                // passes there but not here.
                count += c.b > 200 && c.r < 40 && c.g < 40;
            }
        return count;
    }

    // Declared first and so destroyed last, after every member that may still use the platform.
    tw_test::TestPlatform testPlatform;
    std::string folder;
    std::unique_ptr<App> app;
    std::unique_ptr<Graphics> graphics;
    // Holds plain pointers into sphere, sprites and fonts below, which own the objects.
    GlobalResources resources;
    BoardHost host;
    PlayerRecord records[4];
    std::unique_ptr<Model> sphere;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<std::unique_ptr<Font>> fonts;
    std::unique_ptr<Board> board;
    platform::FrameImage frame;
};

} // namespace

TEST_F(BoardFrameGlTest, CountdownClockAndBallOverTheLevel)
{
    // Only flat pictures are needed here and no fonts, so this test runs without the sample data.
    // One pixel inside each picture is enough to identify it.
    resources.readyTextSprite = FlatSprite("ready", 0xff0000ffu);
    resources.timerBlotSprite = FlatSprite("timer", 0x0000ffffu);
    MakeBoard(1);
    board->countdownPhase = 1.0f;
    records[0].clock = 4560;
    DrawFrame("one-player-countdown");

    Rgb picture = At(400, 480);
    EXPECT_GT(picture.r, 200) << "the READY picture";
    EXPECT_LT(picture.g, 40);
    Rgb clock = At(400 - 80, 20);
    EXPECT_GT(clock.b, 200) << "the clock panel";
    EXPECT_LT(clock.r, 40);
}

TEST_F(BoardFrameGlTest, OnePlayerRaceShowsTheClockAndScoreOverTheWholeView)
{
    if (!LoadFonts())
        GTEST_SKIP() << "no sample fonts in " << kSampleData;
    resources.timerBlotSprite = FlatSprite("timer", 0x0000ffffu);
    MakeBoard(1);
    board->raceStarted = true;
    records[0].clock = 4560;
    records[0].score = 1234;
    DrawFrame("one-player-race");

    // From the middle start both pillars are equally far away, so one view has to show both. The
    // counts are lower bounds, which leaves room for differences in shading and edge smoothing.
    EXPECT_GT(ColouredPixels(0, 0, 800, 600, true), 1000) << "the red pillar east of the ball";
    EXPECT_GT(ColouredPixels(0, 0, 800, 600, false), 1000) << "the blue pillar west of it";
    EXPECT_GT(BrightPixels(5, 0, 80, 40), 20) << "\"Score\" and its digits, top left";
    EXPECT_EQ(BrightPixels(700, 0, 800, 40), 0) << "no second player";
    EXPECT_GT(BrightPixels(300, 0, 440, 90), 200) << "the clock's seconds, right-aligned on the centre";
    EXPECT_GT(BrightPixels(438, 57, 480, 100), 10) << "its tenths just right of the centre";
}

TEST_F(BoardFrameGlTest, TwoPlayerRaceDrawsBothViewsUnderOneClock)
{
    if (!LoadFonts())
        GTEST_SKIP() << "no sample fonts in " << kSampleData;
    resources.timerBlotSprite = FlatSprite("timer", 0x0000ffffu);
    // The mode has to be on the host before MakeBoard creates and sets up the board.
    host.twoPlayerGame = true;
    MakeBoard(2);
    board->raceStarted = true;
    records[0].clock = 4560;
    records[1].clock = 4560;
    records[0].score = 1234;
    records[1].score = 42;
    DrawFrame("two-player-race");

    // Each half is its own player's view: the ball in the middle of the half (the camera looks
    // at a point below it), the blue pillar west of both starts seen only from player 1's
    // start, the red one east of them only from player 2's.
    Rgb floor = At(200, 500);
    for (int centre : {200, 600}) {
        Rgb ball = At(centre, 220);
        // Adds up the differences of the three channels against one floor pixel, so the check does
        // not depend on the ball's colour, only on its standing out from the floor.
        EXPECT_GT(std::abs(ball.r - floor.r) + std::abs(ball.g - floor.g) + std::abs(ball.b - floor.b), 20)
            << "a ball in the middle of the view at x " << centre;
    }
    EXPECT_GT(ColouredPixels(0, 0, 400, 600, false), 1000) << "blue pillar in view 1";
    EXPECT_EQ(ColouredPixels(0, 0, 400, 600, true), 0) << "no red pillar in view 1";
    EXPECT_GT(ColouredPixels(400, 0, 800, 600, true), 1000) << "red pillar in view 2";
    EXPECT_GT(BrightPixels(5, 0, 80, 40), 20) << "player 1's score, top left";
    EXPECT_GT(BrightPixels(700, 0, 796, 40), 20) << "\"Player 2\" and its score, right-aligned at 795";
    // Covers the four columns 796 to 799, to the right of where the text must end.
    EXPECT_EQ(BrightPixels(796, 0, 800, 40), 0);
    EXPECT_GT(BrightPixels(300, 0, 440, 90), 200) << "one clock over the middle of the screen";
    // The rectangle holds 180 x 105 = 18900 pixels; asking for 5000 allows for the digits drawn
    // over the panel.
    EXPECT_GT(PanelPixels(312, 10, 492, 115), 5000) << "its panel";
}

TEST_F(BoardFrameGlTest, PartyRaceSplitsTheViewsWithADividerAndNoClock)
{
    if (!LoadFonts())
        GTEST_SKIP() << "no sample fonts in " << kSampleData;
    // The timer picture is supplied although none is expected, so its absence from the frame comes
    // from the mode and not from a missing sprite.
    resources.timerBlotSprite = FlatSprite("timer", 0x0000ffffu);
    host.untimed = true;
    host.partyMode = true;
    MakeBoard(2);
    board->raceStarted = true;
    records[1].clock = 4560;
    DrawFrame("party-race");

    // Samples twelve heights, from y 0 to 550, in the two columns that meet at the middle of the
    // screen.
    for (int y = 0; y < 600; y += 50) {
        Rgb divider = At(399, y), next = At(400, y);
        EXPECT_LT(divider.r + divider.g + divider.b, 10) << "black divider at y " << y;
        EXPECT_LT(next.r + next.g + next.b, 10) << "two units wide, at y " << y;
    }
    EXPECT_LT(PanelPixels(312, 10, 492, 115), 10) << "no clock panel";
    EXPECT_EQ(BrightPixels(0, 0, 800, 120), 0) << "no scores and no clock";
}

TEST_F(BoardFrameGlTest, TimeTrialShowsTheTargetBesideTheClock)
{
    if (!LoadFonts())
        GTEST_SKIP() << "no sample fonts in " << kSampleData;
    resources.timerBlotSprite = FlatSprite("timer", 0x0000ffffu);
    // Untimed without partyMode: unlike the party race, this still shows a clock.
    host.untimed = true;
    MakeBoard(1);
    board->raceStarted = true;
    board->targetTime = 3870;
    // The label's colour depends on the tick count, and BrightPixels sees only near-white text, so
    // the tick is fixed at one where the label is white.
    board->tickCount = 10;   // "Target:" in white
    records[0].clock = 1234;
    DrawFrame("time-trial");

    EXPECT_GT(BrightPixels(300, 0, 440, 90), 200) << "the clock";
    EXPECT_GT(BrightPixels(470, 0, 530, 12), 5) << "\"Target:\" centred on 500 at the top";
    EXPECT_GT(BrightPixels(490, 14, 523, 45), 20) << "the target's seconds, right-aligned at 523";
    EXPECT_GT(BrightPixels(523, 37, 545, 60), 3) << "its tenths from 523";
    EXPECT_EQ(BrightPixels(0, 0, 80, 40), 0) << "no score in a time trial";
}

// The Warm-Up race of the sample data as two players see it, in a two-player tournament and in
// a party race, a while after GO. TW_KEEP_FRAMES=<folder> keeps the frames.
TEST(BoardRaceFrameGl, TwoPlayersSeeTheirOwnHalfOfTheWarmUpRace)
{
    // The folder becomes the working directory, so that the game finds its data by relative paths.
    const fs::path folder = LinkSampleData(kSampleData, "tw-board2p");
    if (folder.empty())
        GTEST_SKIP() << "no sample data in " << kSampleData;
    tw_test::TestPlatform testPlatform({.video = tw_test::Video::Sdl, .clock = tw_test::Clock::Real});
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    // Each pass builds a new game, so nothing of the tournament carries over into the party race.
    for (bool party : {false, true}) {
        auto game = std::make_unique<DirectStartGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->fullscreen = false;
        game->Initialize(nullptr, "tumblewick");
        ASSERT_TRUE(game->graphics && game->graphics->device) << "no OpenGL device";
        game->raceIndex = 1;
        // Both passes set partyMode and twoPlayerGame; only untimed differs between the tournament
        // and the party race.
        game->partyMode = true;
        game->twoPlayerGame = true;
        game->untimed = party;
        game->playerRecords[0].inactive = false;
        game->playerRecords[1].inactive = false;
        game->playerRecords[0].score = 1234;
        game->playerRecords[1].score = 42;
        Board* board = ListRaceBoard(*game, 1);
        ASSERT_TRUE(PlayUntilGo(*game, *board));
        // PlayUntilGo stops at the start signal; these further ticks let the race run on before
        // the frame is taken.
        for (int tick = 0; tick < 150; ++tick)
            game->Update();
        game->BeginDraw();
        game->Draw();
        platform::FrameImage frame;
        // Read between Draw and EndDraw, while the finished picture has not yet been shown.
        ASSERT_TRUE(game->graphics->device->ReadBackBuffer(frame));
        game->EndDraw();
        if (const char* keep = std::getenv("TW_KEEP_FRAMES")) {
            SaveFramePng(frame, (fs::path(keep) / (party ? "warmup-party.png" : "warmup-2p.png")).string());
        }
        // Each player's ball stands in the middle of its own half.
        for (int i = 0; i < 2; ++i) {
            Ball* ball = game->playerRecords[i].ball;
            ASSERT_NE(ball, nullptr);
            // Works on the projection rather than on pixels: the viewport and camera are set again
            // for each player, -1 choosing the left half and 1 the right, and the ball's position
            // is projected through them.
            game->graphics->SetSplitViewport(0, i == 0 ? -1 : 1);
            board->AimCamera(ball, true);
            game->graphics->SetWorld(nullptr);
            const Vector seen = game->graphics->Project(ball->position);
            // The halves are centred at a quarter and three quarters of the width: in a frame 800
            // wide that is x 200 and 600, each with 40 to spare either way.
            EXPECT_NEAR(seen.x, (i == 0 ? 0.25f : 0.75f) * float(frame.width), 0.05f * float(frame.width));
        }
        // Puts the whole-screen viewport back before the game is taken down.
        game->graphics->SetSplitViewport(0, 0);
        game.reset();
    }
    // The working directory belongs to the whole process, so it is restored for later tests, and
    // before the folder it pointed to is deleted.
    fs::current_path(previous);
    fs::remove_all(folder);
}

#pragma once
// A board on a small written level: a square floor, a goal pad, a limit plane far below and
// a start and a safe spot, over the recording graphics; one active player at NORMAL.

#include "content/writers/MeshWorldWriter.h"
#include "content/writers/Shapes.h"
#include "content/writers/SoundWriter.h"
#include "content/writers/XmlWriter.h"
#include "engine/audio/SoundSystem.h"
#include "engine/input/Controller.h"
#include "engine/input/Keyboard.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "platform/sound/null/NullSoundDevice.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/game/PartHits.h"
#include "tests/game/RecordingGraphicsFixture.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class TestHost : public BoardHost {
public:
    void OnRaceOver(Board*) override { ++raceOverCalls; }
    bool AnyControllerPressed(int) override { return pressed; }
    Gadget* CreatePauseMenu(Board*) override
    {
        ++pauseMenus;
        return pauseMenu ? new Gadget(app) : nullptr;
    }
    bool pressed = false;
    bool pauseMenu = true;
    int pauseMenus = 0;
    void PlaySong(const char* name, bool, float) override { songs.push_back(name ? name : ""); }
    void OpenWinnerScreen(Board*) override { ++winnerScreens; }
    void OpenHighScoreScreen(Board*) override { ++highScoreScreens; }
    void FadeOutSong(float seconds) override { fadeOuts.push_back(seconds); }
    bool StartGhostPlayback() override { return ghost; }
    void RecordGhostFrame(const Ball&) override { ++ghostFrames; }
    bool PlaceGhostBall(Ball&) override { return ghost; }
    void SetGhostBestTime(int hundredths) override { ghostBestTimes.push_back(hundredths); }
    int raceOverCalls = 0;
    int winnerScreens = 0;
    int highScoreScreens = 0;
    std::vector<std::string> songs;
    std::vector<float> fadeOuts;
    bool ghost = false;
    int ghostFrames = 0;
    std::vector<int> ghostBestTimes;
};

// A named part over a square of the given half size at height y.
inline content::WorldPart FlatPart(const std::string& name, float cx, float cz, float y, float half)
{
    return content::MakePart(name, content::MakeMaterial(1, 1, 1),
                             {content::Quad({cx - half, y, cz - half}, {0, 0, 2 * half}, {2 * half, 0, 0})});
}

class BoardFixture : public RecordingGraphicsFixture {
protected:
    void SetUp() override
    {
        RecordingGraphicsFixture::SetUp();
        app->graphics = graphics.get();
        host.app = app.get();
        host.resources = &resources;
        for (int i = 0; i < 4; ++i) {
            records[i].number = i;
            host.players[i] = &records[i];
        }
        records[0].inactive = false;
        dir = std::filesystem::temp_directory_path() /
              ("tw-board-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);

        level.markers.push_back(content::MakeMarker("START1-1", {0, 0, 0}));
        level.markers.push_back(content::MakeMarker("SAFESPOT", {200, 0, 0}));
        level.root.parts.push_back(FlatPart("floor", 0, 0, 0, 400));
        level.root.parts.push_back(FlatPart("N:GOAL", 0, 1000, 0, 100));
        level.root.parts.push_back(FlatPart("E:LIMIT", 0, 0, -800, 3000));
    }

    void TearDown() override
    {
        board.reset();
        app->graphics = nullptr; // the fixture owns it
        std::filesystem::remove_all(dir);
        RecordingGraphicsFixture::TearDown();
    }

    platform::HeadlessSystem& Headless() { return static_cast<platform::HeadlessSystem&>(platform::CurrentSystem()); }

    std::string WriteLevel()
    {
        std::string name = (dir / "level").string();
        EXPECT_TRUE(content::WriteMeshWorld(name + ".meshworld", level));
        return name;
    }

    // A loaded and set-up board on the level as it stands.
    Board& MakeBoard()
    {
        board = std::make_unique<Board>(&host);
        board->LoadLevel(WriteLevel().c_str());
        board->Load();
        board->SetupLevel();
        return *board;
    }

    Ball* PlayerBall(int i = 0) { return records[i].ball; }

    // A sound system on the null device, whose buffers tell how often each sound played; the
    // app owns it.
    platform::NullSoundDevice* UseNullSound()
    {
        auto owned = std::make_unique<platform::NullSoundDevice>();
        platform::NullSoundDevice* device = owned.get();
        app->soundSystem = new SoundSystem(app.get(), std::move(owned));
        return device;
    }
    // A short beep with one buffer of its own on the device.
    Sound* LoadBeep()
    {
        const std::string wav = (dir / "beep").string();
        if (!std::filesystem::exists(wav + ".wav")) {
            content::SoundData data;
            data.samples.assign(64, 0.25f);
            EXPECT_TRUE(content::WriteWav(wav + ".wav", data));
        }
        return app->soundSystem->LoadSound(wav.c_str(), 0);
    }

    // Player 1 steers with a keyboard of the test's own.
    void PlugKeyboard()
    {
        keys.type = Controller::KeyboardType;
        keys.keyboard = &keyboard;
        host.controllers[0] = &keys;
    }

    // A hit on a part of the given name (the part lives as long as the test).
    TriggerHit Hit(const std::string& name) { return hits.Hit(name); }

    // Gravity mode 0 (down), 1 (along -x) or 2 (along +z).
    static void SetGravityMode(Ball* ball, int mode)
    {
        if (mode == 1)
            ball->SetGravityX();
        else if (mode == 2)
            ball->SetGravityZ();
        else
            ball->SetGravityDown();
    }

    void Tick(int count)
    {
        for (int i = 0; i < count; ++i)
            board->Update();
    }

    GlobalResources resources; // empty: boards leave out what is missing
    TestHost host;
    PlayerRecord records[4];
    content::WorldFile level;
    std::filesystem::path dir;
    std::unique_ptr<Board> board;
    Keyboard keyboard{nullptr, nullptr};
    Controller keys;
    PartHits hits;
};

// The game's application object: construction, start-up, the hand-over to the menus once
// loading is confirmed, and destruction. Its other jobs have files of their own: settings
// (GameSettings.cpp), the controllers and their press latches (GameControllers.cpp), the
// resources and the music (GameResources.cpp), the game modes (GameModes.cpp).

#include "shell/app/GameApp.h"

#include <cstdio>

#include "engine/audio/Music.h"
#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/HighScoreTable.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Controller.h"
#include "game/ball/TimeTrialGhost.h"
#include "platform/files/Files.h"
#include "platform/files/PlayerFolders.h"
#include "platform/image/ImagePrefetch.h"
#include "platform/music/Music.h"
#include "platform/system/System.h"
#include "shell/app/GlobalResourceQueue.h"
#include "shell/app/RaceScriptSteps.h"
#include "shell/app/Tournament.h"
#include "shell/menus/MainMenu.h"
#include "shell/screens/LoadingScreen.h"
#include "shell/screens/MenuBackdrop.h"

namespace {

constexpr int kUpdateRate = 88;
constexpr int kDrawRate = 75;
constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;
constexpr int kHighScoreCapacity = 5;
constexpr const char* kMusicModule = "music\\music.mo3";
constexpr const char* kJukebox = "jukebox.xml";
constexpr const char* kShadowPicture = "shadow.png";

struct DefaultScore {
    const char* name;
    int32_t score;
};

// Five rows, highest first, as many as kHighScoreCapacity holds.
constexpr DefaultScore kDefaultScores[] = {
    {"R. MOSSEL", 70045}, {"SQUEAKS", 45322}, {"NIBBLURABBI", 26424}, {"PEEPUMS", 16877}, {"MR. DOBBINS", 18},
};

// Indexed by player: the first starts on controller 1, the second on controller 0, and the other
// two take no part.
constexpr int32_t kDefaultControllerChoice[GameApp::PlayerCount] = {1, 0, GameApp::PlayerOff, GameApp::PlayerOff};

}  // namespace

GameApp::GameApp()
{
    // All three globals name this one object, and are set while it is still being built so that
    // the calls below can already go through them.
    app = this;
    gameApp = this;
    resources = this;
    for (int i = 0; i < PlayerCount; ++i) {
        playerRecords[i].number = i;
        // players points into this object's own playerRecords, so the records are not deleted
        // separately and a copied GameApp would point at the wrong ones.
        players[i] = &playerRecords[i];
    }

    // Each step leaves its mark in trace, so the last value tells how far start-up got.
    trace = "Startup(2)";
    appName = "Tumblewick";
    // Needs appName, set just above, and must precede UsePlayerFolders, which takes its result.
    std::snprintf(registrySubKey, sizeof registrySubKey, "Quorvane\\%s", appName.Text());
    // The player's files go to the player's folders, named as the settings are.
    platform::UsePlayerFolders(registrySubKey);
    if (!platform::FolderExists("DATA"))
        platform::CreateFolders("Data");
    // Comes before the high scores are loaded below, so a table taken over here is the one this
    // run reads.
    platform::TakeOverOlderPlayerFiles({HighScoreFile, Tournament::SaveFile});

    versionText = "V2.17";
    versionNumber = 2.17f;
    trace = "Startup(3)";

    fullscreen = true;
    windowWidth = 640;
    windowHeight = 480;
    showFrameRate = true;
    updateRate = kUpdateRate;
    drawRate = kDrawRate;
    for (int32_t& time : bestTime)
        time = NoBestTime;

    trace = "Startup(8)";
    highScores = new HighScoreTable(kHighScoreCapacity);
    // The defaults go in before the load, so a first run without a file still has a full table.
    for (const DefaultScore& entry : kDefaultScores)
        highScores->Add(entry.name, entry.score);
    trace = "Startup(9)";
    // A table that is there but cannot be read is played with the defaults and left alone.
    if (!highScores->Load(HighScoreFile) && highScores->FileUnreadable())
        std::fprintf(stderr, "tumblewick: %s cannot be read; it is left as it is, and this game's high scores are not kept\n",
                     platform::ResolvePath(HighScoreFile).c_str());

    for (int i = 0; i < PlayerCount; ++i)
        controllerChoice[i] = kDefaultControllerChoice[i];
    trace = "Startup(Constructor OK)";
}

// Teardown follows use: the tournament and the screens, then the ghosts, then the score table,
// saved before it is deleted, and the controllers last.
GameApp::~GameApp()
{
    // The screens still listed go first, while the game's fields they use exist.
    delete tournament;
    // Cleared before the gadget manager goes, so a screen that looks at it while being destroyed
    // finds null and not a freed object.
    tournament = nullptr;
    delete gadgetManager;
    gadgetManager = nullptr;
    delete ghostRecording;
    delete ghostPlayback;

    highScores->Save(HighScoreFile);
    FreeGlobalResources(*this);
    delete highScores;
    highScores = nullptr;
    for (Controller*& controller : controllers) {
        delete controller;
        controller = nullptr;
    }
}

void GameApp::Initialize(void* moduleInstance, const char* text)
{
    trace = "Initialize(1)";
    // The first frame's pictures decode, and the music module is read and parsed, on threads of
    // their own while the window and the drawing driver start.
    std::vector<std::string> firstPictures = LoadingScreen::FirstFramePictures();
    // The shadow picture joins the list because this method loads it itself, ahead of the queued
    // resources.
    firstPictures.push_back(Texture::PicturePath(nullptr, kShadowPicture));
    platform::PrefetchImageFiles(std::move(firstPictures));
    platform::PrefetchMusicModule(kMusicModule);
    // Graphics and the music system are tested only after this call. The prefetches are started
    // before it so that their work overlaps it.
    App::Initialize(moduleInstance, text);
    if (graphics)
        graphics->vertexCaching = true;

    trace = "Initialize(3)";
    blankCursor = platform::Cursor::Blank;
    trace = "Initialize(4)";
    SetLogicalResolution(kLogicalWidth, kLogicalHeight);

    trace = "Initialize(5)";
    if (!graphics) {
        trace = "** No Graphics **";
    } else if (!graphics->device) {
        trace = "** No Graphics Device **";
    } else {
        // Mirroring reverses the winding of every triangle, so the side to cull swaps with it;
        // otherwise the front faces would vanish.
        const platform::CullMode cull =
            graphics->mirror ? platform::CullMode::Clockwise : platform::CullMode::CounterClockwise;
        graphics->device->SetRenderState(platform::RenderState::CullMode, static_cast<uint32_t>(cull));
        graphics->cullSetting = Graphics::CullCounterClockwise;
    }

    trace = "Initialize(6)";
    if (graphics)
        shadowTexture = graphics->LoadTexture(kShadowPicture, true);
    // Counted whether or not the texture was loaded: loadDone counts steps, not successes.
    ++loadDone;

    trace = "Initialize(7)";
    loadingMusic = musicSystem ? musicSystem->LoadMusic(kMusicModule) : nullptr;
    menuMusic = nullptr;
    gameMusic = nullptr;
    trace = "Initialize(8)";
    if (loadingMusic) {
        loadingMusic->LoadJukebox(kJukebox);
        trace = "Initialize(9)";
        // The game and menu players are clones, so the module is loaded once for all three.
        // Without a music system or module all three pointers stay null, and users must test them.
        gameMusic = loadingMusic->Clone();
        trace = "Initialize(10)";
        menuMusic = loadingMusic->Clone();
        trace = "Initialize(11)";
    }

    CreateControllers();
    RegisterRaceScriptSteps(*this);
    trace = "Initialize(25)";
    // Last, as it only queues the resources on the loading screen: Initialize returns before they
    // are loaded, and FinishLoad carries on from there.
    LoadResources();
    trace = "Initialize(26)";
}

// An award of 25 becomes 12.5, 25 or 50; the half is kept because the result is a float. A
// difficulty outside the three scores nothing.
float GameApp::ScaleScore(float points) const
{
    switch (difficulty) {
    case Pipsqueak:
        return points / 2.0f;
    case Normal:
        return points;
    case Frenzied:
        return points * 2.0f;
    default:
        return 0.0f;
    }
}

void GameApp::SetBreadcrumb(const char* text) { trace = text; }

void GameApp::FinishLoad()
{
    trace = "FinishLoad(1)";
    // Runs once the floor textures have been loaded; an empty slot is skipped.
    for (Texture* tile : floorTextures)
        if (tile)
            tile->pointFilter = true;
    trace = "FinishLoad(2)";
    ShowBackdrop(true);
    trace = "FinishLoad(3)";
    ShowMainMenu();
    trace = "FinishLoad(OK)";
}

void GameApp::ShowBackdrop(bool withIntro)
{
    if (soundSystem)
        soundSystem->StopAll();
    // The gadget manager holds the screen from the next line on, and this pointer is only for
    // reaching it. CrashTestHook also takes a non-null backdrop as the sign that loading is over.
    backdrop = new MenuBackdrop(this, withIntro);
    gadgetManager->Add(backdrop);
}

void GameApp::ShowMainMenu()
{
    currentMenu = new MainMenu(this);
    gadgetManager->Add(currentMenu);
}

void GameApp::OnLogoDone()
{
    // Without a loading screen there is nothing to resume, and the call does nothing.
    if (loadingScreen)
        loadingScreen->paused = false;
}

void GameApp::OnDeviceReset()
{
    if (!graphics)
        return;
    // The flag is restored from the game's own mirrorMode before culling is applied again, since
    // the side to cull depends on it, as in Initialize.
    graphics->mirror = mirrorMode;
    graphics->ApplyCullMode();
}

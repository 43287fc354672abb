#include "shell/app/GameApp.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/Music.h"
#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/HighScoreTable.h"
#include "engine/core/RegistryKey.h"
#include "engine/gadget/Gadget.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Controller.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "engine/input/Keyboard.h"
#include "game/ball/TimeTrialGhost.h"
#include "game/courses/races/RaceIdentity.h"
#include "platform/files/Files.h"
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
constexpr const char* kHighScoreFile = "DATA\\HS.CFG";
constexpr const char* kMusicModule = "music\\music.mo3";
constexpr const char* kJukebox = "jukebox.xml";
constexpr float kMinimumMouseSensitivity = 0.0f;
constexpr float kMaximumMouseSensitivity = 1.0f;

struct DefaultScore {
    const char* name;
    int32_t score;
};

constexpr DefaultScore kDefaultScores[] = {
    {"R. MOSSEL", 70045}, {"SQUEAKS", 45322}, {"NIBBLURABBI", 26424}, {"PEEPUMS", 16877}, {"MR. DOBBINS", 18},
};

constexpr int32_t kDefaultControllerChoice[GameApp::PlayerCount] = {1, 0, GameApp::PlayerOff, GameApp::PlayerOff};

// The registry names of the unlock flags, in the order of races and arenas 4 to 12.
// The registry value of race unlock i: the race table names it.
const char* RaceFlagName(int i)
{
    return RaceIdentity::Of(RaceIdentity::kFirstUnlockableRace + i)->unlockName;
}
constexpr const char* kArenaFlagNames[GameApp::UnlockCount] = {
    "DizzyArena", "TowerArena", "UpArena", "ExpertArena", "OddArena", "ToobArena", "WobblyArena", "SkyArena", "MasterArena",
};
constexpr const char* kControllerChoiceNames[GameApp::PlayerCount] = {
    "2PController1", "2PController2", "2PController3", "2PController4",
};

constexpr const char* kDataFolderCaption = "Progress Cannot Be Saved";
constexpr const char* kDataFolderText =
    "The DATA folder could not be created, so high scores and tournament progress cannot be saved.";

// True only when the value holds exactly size bytes: a longer value cannot be read, and a
// shorter one leaves the bytes past it as they were, which two reads over different fillings
// tell apart.
bool QueryExact(RegistryKey* key, const char* name, void* buffer, uint32_t size)
{
    uint8_t zeros[256];
    uint8_t ones[256];
    if (size > sizeof zeros)
        return false;
    std::memset(zeros, 0x00, size);
    std::memset(ones, 0xFF, size);
    if (!key->QueryValue(name, zeros, size) || !key->QueryValue(name, ones, size))
        return false;
    if (std::memcmp(zeros, ones, size) != 0)
        return false;
    std::memcpy(buffer, zeros, size);
    return true;
}

// A one-byte flag: 0 or 1; anything else, or a missing value, keeps the default.
bool ReadFlag(RegistryKey* key, const char* name, bool fallback)
{
    uint8_t byte = 0;
    if (!QueryExact(key, name, &byte, 1) || byte > 1)
        return fallback;
    return byte == 1;
}

void WriteFlag(RegistryKey* key, const char* name, bool flag)
{
    const uint8_t byte = flag ? 1 : 0;
    key->SetBinary(name, &byte, 1);
}

int32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

void PutLittleEndian32(uint8_t* bytes, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(u >> (8 * i));
}

bool IsControllerChoice(int32_t choice)
{
    return (choice >= 0 && choice < GameApp::ControllerCount) || choice == GameApp::ComputerPlayer ||
           choice == GameApp::PlayerOff;
}

bool IsBestTime(int32_t time) { return time > 0 && time <= GameApp::NoBestTime; }

}  // namespace

GameApp::GameApp()
{
    app = this;
    gameApp = this;
    resources = this;
    for (int i = 0; i < PlayerCount; ++i) {
        playerRecords[i].number = i;
        players[i] = &playerRecords[i];
    }

    trace = "Startup(2)";
    appName = "Tumblewick";
    if (!platform::FolderExists("DATA") && !platform::CreateFolder("Data"))
        dataFolderMissing = true;

    versionText = "V2.17";
    versionNumber = 2.17f;
    std::snprintf(registrySubKey, sizeof registrySubKey, "Quorvane\\%s", appName.Text());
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
    for (const DefaultScore& entry : kDefaultScores)
        highScores->Add(entry.name, entry.score);
    trace = "Startup(9)";
    highScores->Load(kHighScoreFile);

    for (int i = 0; i < PlayerCount; ++i)
        controllerChoice[i] = kDefaultControllerChoice[i];
    trace = "Startup(Constructor OK)";
}

GameApp::~GameApp()
{
    // The screens still listed go first, while the game's fields they use exist.
    delete tournament;
    tournament = nullptr;
    delete gadgetManager;
    gadgetManager = nullptr;
    delete ghostRecording;
    delete ghostPlayback;

    highScores->Save(kHighScoreFile);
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
    App::Initialize(moduleInstance, text);
    if (dataFolderMissing)
        platform::CurrentSystem().ShowMessageBox(kDataFolderCaption, kDataFolderText);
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
        const platform::CullMode cull =
            graphics->mirror ? platform::CullMode::Clockwise : platform::CullMode::CounterClockwise;
        graphics->device->SetRenderState(platform::RenderState::CullMode, static_cast<uint32_t>(cull));
        graphics->cullSetting = Graphics::CullCounterClockwise;
    }

    trace = "Initialize(6)";
    if (graphics)
        shadowTexture = graphics->LoadTexture("shadow.png", true);
    ++loadDone;

    trace = "Initialize(7)";
    loadingMusic = musicSystem ? musicSystem->LoadMusic(kMusicModule) : nullptr;
    menuMusic = nullptr;
    gameMusic = nullptr;
    trace = "Initialize(8)";
    if (loadingMusic) {
        loadingMusic->LoadJukebox(kJukebox);
        trace = "Initialize(9)";
        gameMusic = loadingMusic->Clone();
        trace = "Initialize(10)";
        menuMusic = loadingMusic->Clone();
        trace = "Initialize(11)";
    }

    CreateControllers();
    RegisterRaceScriptSteps(*this);
    trace = "Initialize(25)";
    LoadResources();
    trace = "Initialize(26)";
}

void GameApp::CreateControllers()
{
    static const char* const kControllerTrace[] = {
        "Initialize(15)", "Initialize(16)", "Initialize(17)", "Initialize(18)",
        "Initialize(19)", "Initialize(20)", "Initialize(21)", "Initialize(22)",
    };
    Keyboard* keyboard = inputSystem ? inputSystem->keyboard : nullptr;
    for (int i = 0; i < ControllerCount; ++i) {
        trace = kControllerTrace[2 * i];
        Controller* controller = new Controller();
        controller->name = "Not Connected";
        controller->inputSystem = inputSystem;
        controller->type = Controller::None;
        controller->sensitivity = 1.0f;
        bool connected = false;
        if (i == 0 || i == 1) {
            // The mouse holds the keyboard too, only as a mark that input exists.
            controller->type = i == 0 ? Controller::KeyboardType : Controller::MouseType;
            controller->name = i == 0 ? "Keyboard" : "Mouse/Trackball";
            controller->keyboard = keyboard;
            connected = keyboard != nullptr;
        } else {
            Joystick* joystick = inputSystem ? inputSystem->joysticks[i - 2] : nullptr;
            controller->type = Controller::FirstJoystick + (i - 2);
            controller->joystick = joystick;
            if (joystick)
                controller->name = joystick->name;
            connected = joystick != nullptr;
        }
        if (!connected) {
            controller->type = Controller::None;
            controller->name = "Not Connected";
        }
        controllers[i] = controller;
        trace = kControllerTrace[2 * i + 1];
    }
}

void GameApp::LoadResources()
{
    LoadingScreen* screen = new LoadingScreen(this);
    loadingScreen = screen;
    QueueGlobalResources(*this, screen);
    gadgetManager->Add(screen);
}

void GameApp::LoadSettings()
{
    App::LoadSettings();
    RegistryKey* key = registryKey;
    key->Open();

    // Every value is checked for size and range; one that fails keeps its default.
    float sensitivity = 0.0f;
    if (QueryExact(key, "MouseSensitivity", &sensitivity, sizeof sensitivity) && std::isfinite(sensitivity) &&
        sensitivity >= kMinimumMouseSensitivity && sensitivity <= kMaximumMouseSensitivity)
        mouseSensitivity = sensitivity;

    mirrorUnlocked = ReadFlag(key, "MirrorTournament", false);
    for (int i = 0; i < UnlockCount; ++i)
        raceUnlocked[i] = ReadFlag(key, RaceFlagName(i), false);
    for (int i = 0; i < UnlockCount; ++i)
        arenaUnlocked[i] = ReadFlag(key, kArenaFlagNames[i], false);
    rightButtonPause = ReadFlag(key, "RightButtonPause", true);

    uint8_t bytes[RaceSlots * 4];
    if (QueryExact(key, "BestTime", bytes, sizeof bytes)) {
        for (int i = 0; i < RaceSlots; ++i) {
            const int32_t time = LittleEndian32(bytes + 4 * i);
            bestTime[i] = IsBestTime(time) ? time : NoBestTime;
        }
    }
    if (QueryExact(key, "Medals", bytes, sizeof bytes)) {
        for (int i = 0; i < RaceSlots; ++i)
            for (int m = 0; m < MedalKinds; ++m)
                medals[i][m] = bytes[i * MedalKinds + m] == 1 ? 1 : 0;
    }

    for (int i = 0; i < PlayerCount; ++i) {
        uint8_t number[4];
        if (!QueryExact(key, kControllerChoiceNames[i], number, sizeof number))
            continue;
        const int32_t choice = LittleEndian32(number);
        if (IsControllerChoice(choice))
            controllerChoice[i] = choice;
    }
    key->Close();
}

void GameApp::SaveSettings()
{
    App::SaveSettings();
    SaveProgress();
}

void GameApp::SaveProgress()
{
    RegistryKey* key = registryKey;
    key->Open();
    key->SetBinary("MouseSensitivity", &mouseSensitivity, sizeof mouseSensitivity);
    WriteFlag(key, "MirrorTournament", mirrorUnlocked);
    for (int i = 0; i < UnlockCount; ++i)
        WriteFlag(key, RaceFlagName(i), raceUnlocked[i]);
    WriteFlag(key, "RightButtonPause", rightButtonPause);
    for (int i = 0; i < UnlockCount; ++i)
        WriteFlag(key, kArenaFlagNames[i], arenaUnlocked[i]);

    uint8_t bytes[RaceSlots * 4];
    for (int i = 0; i < RaceSlots; ++i)
        PutLittleEndian32(bytes + 4 * i, bestTime[i]);
    key->SetBinary("BestTime", bytes, sizeof bytes);
    key->SetBinary("Medals", medals, sizeof medals);
    for (int i = 0; i < PlayerCount; ++i)
        key->SetWholeNumber(kControllerChoiceNames[i], controllerChoice[i]);
    key->Close();
}

void GameApp::Update()
{
    App::Update();
    for (int i = 0; i < ControllerCount; ++i)
        if (!controllers[i] || !controllers[i]->IsButtonDown(Controller::AnyButton))
            pressLatch[i] = 0;
}

bool GameApp::TakePress(int index)
{
    Controller* controller = controllers[index];
    if (!controller || pressLatch[index] != 0 || !controller->IsButtonDown(Controller::AnyButton))
        return false;
    pressLatch[index] = PressLatched;
    return true;
}

bool GameApp::AnyControllerPressed(int first)
{
    if (first == MenuControllers) {
        Keyboard* keyboard = inputSystem ? inputSystem->keyboard : nullptr;
        if (keyboard && pressLatch[0] == 0 &&
            (keyboard->IsKeyDown(keyboard->KeyAction1) || keyboard->IsKeyDown(keyboard->KeyAction2))) {
            pressLatch[0] = PressLatched;
            return true;
        }
    }
    for (int i = first < 0 ? 0 : first; i < ControllerCount; ++i)
        if (TakePress(i))
            return true;
    return false;
}

bool GameApp::HandleMessage(const platform::Message& message)
{
    if (message.kind == platform::MessageKind::SysKeyDown && message.key == platform::vk::Return)
        LatchAllPresses();
    return false;
}

void GameApp::LatchAllPresses()
{
    for (int32_t& latch : pressLatch)
        latch = PressLatched;
}

void GameApp::LatchHeldPresses()
{
    for (int i = 0; i < ControllerCount; ++i)
        if (controllers[i] && controllers[i]->IsButtonDown(Controller::AnyButton))
            pressLatch[i] = PressLatched;
}

bool GameApp::AnyControllerPressedExceptMouse()
{
    return TakePress(0) || TakePress(2) || TakePress(3);
}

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

void GameApp::PlaySong(const char* name, bool loop, float fadeSeconds)
{
    if (!gameMusic || !name)
        return;
    if (fadeSeconds > 0.0f)
        gameMusic->FadeInSong(name, fadeSeconds, loop);
    else
        gameMusic->PlaySong(loop, name);
}

void GameApp::SetBreadcrumb(const char* text) { trace = text; }

void GameApp::FinishLoad()
{
    trace = "FinishLoad(1)";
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
    backdrop = new MenuBackdrop(this, withIntro);
    gadgetManager->Add(backdrop);
}

void GameApp::ShowMainMenu()
{
    currentMenu = new MainMenu(this);
    gadgetManager->Add(currentMenu);
}

void GameApp::FadeOutMusic(Music* music, float length)
{
    if (!music)
        return;
    music->fadingIn = false;
    music->fadingOut = true;
    music->fadeStep = static_cast<float>(updateRate) / (length * 100.0f) * 0.01f;
}

void GameApp::FadeOutSong(float seconds)
{
    FadeOutMusic(gameMusic, seconds);
}

void GameApp::OnLogoDone()
{
    if (loadingScreen)
        loadingScreen->paused = false;
}

void GameApp::OnDeviceReset()
{
    if (!graphics)
        return;
    graphics->mirror = mirrorMode;
    graphics->ApplyCullMode();
}

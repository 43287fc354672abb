#include "shell/app/GameApp.h"

#include <cstdio>

namespace {

constexpr int kUpdateRate = 88;
constexpr int kDrawRate = 75;
constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

}  // namespace

GameApp::GameApp()
{
    trace = "Startup(2)";
    appName = "Tumblewick";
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
    trace = "Startup(Constructor OK)";
}

GameApp::~GameApp() = default;

void GameApp::Initialize(void* moduleInstance, const char* text)
{
    trace = "Initialize(1)";
    App::Initialize(moduleInstance, text);
    trace = "Initialize(4)";
    SetLogicalResolution(kLogicalWidth, kLogicalHeight);
    trace = "Initialize(26)";
}

void GameApp::SaveSettings() { App::SaveSettings(); }

void GameApp::LoadSettings() { App::LoadSettings(); }

#pragma once

#include "engine/app/App.h"

// The game's application object; one global instance, built after every other global object.
class GameApp : public App {
public:
    GameApp();
    ~GameApp() override;

    void Initialize(void* instance, const char* commandLine) override;
    void SaveSettings() override;
    void LoadSettings() override;
    void CreateExtraSystem() override {}
};

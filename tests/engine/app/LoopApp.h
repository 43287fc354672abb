#pragma once

#include "engine/app/App.h"

// An App whose draw turns can draw without a graphics system, counting what the loop does.
class LoopApp : public App {
public:
    using App::BeginRun;
    using App::lastDraw;
    using App::RunPass;

    bool CanDraw() const override { return true; }
    void BeginDraw() override { ++draws; }
    void Update() override
    {
        ++updates;
        App::Update();
    }

    int draws = 0;
    int updates = 0;
};

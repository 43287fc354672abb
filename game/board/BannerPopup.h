#pragma once

#include "game/board/Popup.h"

// A banner that slides in and holds the race for its lifetime; once it is in, a press hurries
// it on. When the lifetime is through, Through runs once.
class BannerPopup : public Popup {
public:
    static constexpr int kLifetime = 500;
    static constexpr int kMaxStepsPerTick = 11;

    BannerPopup(Board* board, PlayerRecord* record);

    void Update() override;
    void Step() override;

    float slide = 800.0f;
    bool through = false;

protected:
    virtual void Through() {}
};

#pragma once

#include "engine/core/ObjectList.h"
#include "game/board/Popup.h"

class Sprite;

// The result of a time trial: the run's time, the best time of the race (which the run may
// have just become), the weasel's time and the medal times. Medals the run earns and the
// player does not hold yet are awarded one by one with a sound and a ring of stars. A press
// fast-forwards; once all is shown a press ends it.
class TimeTrialResultPopup : public Popup {
public:
    static constexpr int kLifetime = 3001010;
    static constexpr int kMaxStepsPerTick = 51;
    static constexpr int kCountTime = 125;
    static constexpr int kCountBest = 225;
    static constexpr int kCountWeasel = 350;
    static constexpr int kWeaselCheck = 425;
    static constexpr int kAfterWeasel = 495;
    static constexpr int kWaitFrom = 1010;
    static constexpr int kCountStep = 125;
    static constexpr int kStarCount = 18;

    // One medal's award: its flag, the frame it is decided on and the place of its ring.
    struct Award {
        int medal;          // BoardHost::Medal
        int frame;
        float x, y, radius;
    };
    static const Award kAwards[4];

    TimeTrialResultPopup(Board* board, PlayerRecord* record);
    ~TimeTrialResultPopup() override;

    void Update() override;
    void Draw(Graphics* graphics) override;
    void Step() override;
    // The medal's time on this board.
    int MedalTime(int medal) const;

    int race;                  // index into the best times and medals
    int shownTime = 0;
    int shownBest = 0;
    int shownWeasel = 0;
    bool weaselSkipped = false;
    float alpha = 0.0f;
    float slide = 800.0f;
    bool waiting = false;
    Sprite* weaselPicture = nullptr;   // owned
    ObjectList particles;

private:
    void AwardMedal(const Award& award);
};

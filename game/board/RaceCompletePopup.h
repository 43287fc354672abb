#pragma once

#include "game/board/Board.h"
#include "game/board/Popup.h"

class Sprite;

// The result of a one-player tournament race: the time left and the par count up, the time
// left becomes a bonus (more when it beats par), the bonus joins the score and the new rank
// slides in. A press fast-forwards; once the rank is in, a press lets the race end go on.
class RaceCompletePopup : public Popup {
public:
    static constexpr int kLifetime = 750;
    static constexpr int kHeadlineCount = 5;
    static constexpr int kMaxStepsPerTick = 51;
    // Marks on the popup's frames.
    static constexpr int kCountTime = 125;
    static constexpr int kCountPar = 225;
    static constexpr int kTakeBonus = 350;
    static constexpr int kParBonus = 375;
    static constexpr int kAddScore = 425;
    static constexpr int kCountStep = 125;
    // A second press counts only this many steps after the one before.
    static constexpr int kPressGap = 25;

    RaceCompletePopup(Board* board, PlayerRecord* record);
    ~RaceCompletePopup() override;

    void Update() override;
    void Draw(Graphics* graphics) override;
    // One frame of the panel's stages.
    void Step() override;

    // The extra bonus for beating par: 500, 1000 or 2000 by difficulty.
    static int ParBonusFor(int difficulty);

    int headline;
    float alpha = 0.0f;
    float slide = 800.0f;
    int shownTime = 0;
    int shownPar = 0;
    float bonus = 0.0f;
    bool bonusTaken = false;
    int parBonus = 0;        // shown as "Bonus +%d!" once earned
    bool rankShown = false;
    int rank = 0;
    Sprite* rankPicture = nullptr;   // owned
    float rankSlide = 800.0f;
    bool waiting = false;
    bool pressed = false;
    int steps = 0;
    int lastPressStep = 0;
    Board::BlinkTimer blink{50};
};

#pragma once

#include "game/board/Board.h"
#include "game/board/Popup.h"

class Sprite;

// A tournament player's time ran out: the races finished, the race that beat the player, the
// final score and its rank. A press once all is in slides the panel away and hands over to
// the high-score screens.
class GameOverPopup : public Popup {
public:
    static constexpr int kLifetime = 100;
    static constexpr int kPanelIn = 100;
    static constexpr int kRowMarks[3] = {225, 250, 300};
    static constexpr int kRankIn = 401;
    static constexpr float kExitDistance = 850.0f;

    GameOverPopup(Board* board, PlayerRecord* record);
    ~GameOverPopup() override;

    void Update() override;
    void Draw(Graphics* graphics) override;

    bool outOfTime;           // the headline: "OUT OF TIME!" or "TIME'S UP!"
    int rank;
    Sprite* rankPicture = nullptr;   // owned
    float flash = 1.0f;
    float alpha = 0.0f;
    float slide = 800.0f;
    float rowSlide[3] = {800.0f, 800.0f, 800.0f};
    float rankSlide = 800.0f;
    bool waiting = false;
    bool leaving = false;
    float exitSlide = 0.0f;
    Board::BlinkTimer blink{50};
};

#pragma once

#include "game/board/BannerPopup.h"

// The arena's time ran out with one leader: a white flash, then the winner's banner. When it
// is through every player is stopped and done; the winner takes the fight's arena points as
// the popup goes.
class ArenaWinnerPopup : public BannerPopup {
public:
    static constexpr int kWinnerPoints = 4;

    ArenaWinnerPopup(Board* board, PlayerRecord* winner);
    ~ArenaWinnerPopup() override;

    void Update() override;
    void Draw(Graphics* graphics) override;

    float flash = 1.0f;

protected:
    void Through() override;
};

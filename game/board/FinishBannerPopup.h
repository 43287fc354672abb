#pragma once

#include "game/board/BannerPopup.h"

// The banner of a finish between two players, over the player's half of the screen; the
// winner's shows the winner picture. When it is through the race end goes on for both players.
class FinishBannerPopup : public BannerPopup {
public:
    FinishBannerPopup(Board* board, PlayerRecord* record);

    void Draw(Graphics* graphics) override;

protected:
    void Through() override;
};

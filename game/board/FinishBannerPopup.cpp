/*
 * Draws one player's finish banner in that player's half of the screen and, when the banner is
 * through, moves the race end on. The slide offset comes from the base class and shifts bar,
 * picture and title together.
 */
#include "game/board/FinishBannerPopup.h"

#include <cstdio>

#include "engine/core/Color.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/PlayerRecord.h"

namespace {

constexpr float kHalfWidth = 400.0f;
constexpr float kBannerY = 230.0f;
constexpr float kBannerHeight = 60.0f;

} // namespace

FinishBannerPopup::FinishBannerPopup(Board* owner, PlayerRecord* player) : BannerPopup(owner, player) {}

// Sets the state for both host players, whichever one this banner belongs to; an empty player slot
// is skipped.
void FinishBannerPopup::Through()
{
    for (int n = 0; n < 2; ++n) {
        if (PlayerRecord* player = host->players[n])
            player->finishState = Board::FinishDone;
    }
}

void FinishBannerPopup::Draw(Graphics* graphics)
{
    const GlobalResources& res = Resources();
    const bool right = record->number == 1;
    // Record number 1 starts at x 400 and number 0 at x 0, before the slide is added.
    const float left = (right ? kHalfWidth : 0.0f) + slide;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    if (graphics)
        graphics->FillRect(int(left), int(kBannerY), int(kHalfWidth), int(kBannerHeight),
                           Color(1.0f, 1.0f, 0.0f, 0.75f));
    char text[32];
    if (record->won) {
        if (res.winner2pSprite)
            res.winner2pSprite->DrawCentered(left + kHalfWidth / 2, kBannerY - 60.0f, white);
        // Record numbers start at 0, so the text adds 1.
        std::snprintf(text, sizeof text, "PLAYER %d WINS!", record->number + 1);
    } else {
        std::snprintf(text, sizeof text, "PLAYER %d FINISHED!", record->number + 1);
    }
    DrawTitle(res.fontShowcard28, text, left + kHalfWidth / 2, kBannerY + 8, 3, white);
}

/*
 * Moves time from a counter in the player's record to that player's clock, a little per update,
 * and draws what is left. The constructor chooses the counter through a member pointer, so one
 * class serves race time and extra time. Update changes the record directly and Draw reads the
 * same counter, so the panel counts down as the clock goes up.
 */
#include "game/board/BonusTimePopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Color.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/GlobalResources.h"
#include "game/board/PlayerRecord.h"

namespace {

constexpr float kWidth = 180.0f;
constexpr float kHeight = 125.0f;
// The second of two players has the right half of the screen.
constexpr float kSecondViewOffset = 400.0f;
// Three digits and a sign fit the panel.
constexpr float kDigitScale = 0.75f;

} // namespace

BonusTimePopup::BonusTimePopup(Board* owner, PlayerRecord* player, const char* text, bool quick,
                               int PlayerRecord::*counted)
    : Popup(owner, player, kLifetime), label(text ? text : ""), fast(quick), pending(counted)
{
    // Only the second of exactly two players is shifted, from x 50 to 450.
    if (board->playerCount == 2 && board->players.Get(1) == record)
        x += kSecondViewOffset;
}

void BonusTimePopup::Update()
{
    Popup::Update();
    if (frame >= delay + kHoldAfterDelay)
        Release();
    int& left = record->*pending;
    if (frame > delay && left > 0) {
        // Capping the step at what is left keeps the sum exact: 12 pending units move as 5, 5 and
        // 2.
        int step = std::min(fast ? kFastStep : kStep, left);
        left -= step;
        record->clock += step;
        // The long lifetime only keeps the popup alive while counting; jumping near its end leaves
        // 100 ticks for the result to stay visible.
        if (left <= 0)
            frame = lifetime - kLinger;
    } else if (frame > delay && frame < lifetime - kLinger) {
        // Another popup emptied the time this one counts from: it ends as if it had.
        frame = lifetime - kLinger;
    }
    if (frame >= lifetime)
        done = true;
}

void BonusTimePopup::Draw(Graphics* graphics)
{
    (void)graphics;
    const GlobalResources& res = Resources();
    const Color white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    if (res.timerBlotSprite)
        res.timerBlotSprite->DrawStretched(Rect(x, y, kWidth, kHeight),
                                           Color(board->raceColour.r, board->raceColour.g, board->raceColour.b, 1.0f));
    if (res.fontShowcard14)
        res.fontShowcard14->DrawShadowedCentered(label, x + kWidth / 2, y + 10, 2, 2, white, black);
    const int shown = std::max(record->*pending, 0);
    char text[24];
    // Whole seconds and tenths are drawn in separate fonts: 1234 shows as "+12" followed by ".3".
    std::snprintf(text, sizeof text, "+%d", shown / 100);
    if (Font* big = res.fontShowcard72) {
        big->scale = kDigitScale;
        big->DrawShadowedRight(text, x + 128, y + 32, 4, 4, white, black);
        // The font is shared, so its scale must go back to 1 for other users.
        big->scale = 1.0f;
    }
    std::snprintf(text, sizeof text, ".%1d", shown / 10 % 10);
    if (res.fontShowcard28)
        res.fontShowcard28->DrawShadowed(text, x + 128, y + 74, 4, 4, white, black);
}

#include "game/board/RumbleBoard.h"

#include <cstdio>

#include "engine/app/App.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/Popup.h"

// Over the arena: the arena timer, a score ball in each corner for the players, the popups and
// the blinking tie-breaker notice.

namespace {

// Where each player's score ball sits, and the height of its number.
struct ScoreBallPlace {
    float x, y;
    float textY;
};
const ScoreBallPlace kScoreBalls[BoardHost::kPlayerCount] = {
    {75.0f, 75.0f, 16.0f},
    {725.0f, 75.0f, 16.0f},
    {75.0f, 525.0f, 466.0f},
    {725.0f, 525.0f, 466.0f},
};

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const Color kTieText(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace

void RumbleBoard::DrawClock(Graphics* graphics)
{
    const GlobalResources* res = host->resources;
    const float w = app && app->mouseScaleX > 0.0f ? graphics->viewportWidth / app->mouseScaleX : kScreenWidth;
    DrawTimerPicture(w);
    if (!tieBreaker)
        DrawTimerDigits(w, arenaTimer, TimeRunsShort(arenaTimer));

    for (int n = 0; n < BoardHost::kPlayerCount; ++n) {
        // Player 1 always has a ball; the others when they take part.
        if (n > 0 && !RecordOf(n))
            continue;
        const ScoreBallPlace& place = kScoreBalls[n];
        if (res->scoreBallSprite)
            res->scoreBallSprite->DrawCentered(place.x, place.y, playerColours[n]);
        char text[16];
        std::snprintf(text, sizeof text, "%d", scores[n]);
        if (res->fontShowcard72)
            res->fontShowcard72->DrawShadowedCentered(text, place.x, place.textY, 5, 5, kWhite, kBlack);
    }

    for (int i = 0; i < popups.Count(); ++i)
        static_cast<Popup*>(popups.Get(i))->Draw(graphics);

    if (tieBreaker && tieBlink.on && res->fontShowcard28)
        res->fontShowcard28->DrawShadowedCentered("TIE BREAKER!", 400, 40, 3, 3, kTieText, kBlack);
}

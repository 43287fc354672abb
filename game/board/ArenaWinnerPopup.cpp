/*
 * Announces the arena's winner on a sliding banner, drawn over a white flash that fades out. The
 * result is settled in two places: Through stops the players and marks them as done, and the
 * destructor adds the winner's points.
 */
#include "game/board/ArenaWinnerPopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Color.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/PlayerRecord.h"

namespace {

constexpr float kFlashFade = 0.025f;
constexpr float kBannerY = 260.0f;
constexpr float kBannerHeight = 60.0f;

// A number outside the player range falls back to slot 0, which keeps the array lookups in bounds.
int PlayerSlot(const PlayerRecord* record)
{
    return record->number >= 0 && record->number < BoardHost::kPlayerCount ? record->number : 0;
}

} // namespace

ArenaWinnerPopup::ArenaWinnerPopup(Board* owner, PlayerRecord* winner) : BannerPopup(owner, winner) {}

// The points arrive only when the popup is destroyed, so the host and the record must still exist
// then.
ArenaWinnerPopup::~ArenaWinnerPopup() { host->arenaPoints[PlayerSlot(record)] += kWinnerPoints; }

void ArenaWinnerPopup::Update()
{
    // A flash of 1 is gone after about 40 updates, and Draw skips it at 0.
    flash = std::max(flash - kFlashFade, 0.0f);
    BannerPopup::Update();
}

void ArenaWinnerPopup::Through()
{
    for (PlayerRecord* player : host->players) {
        if (!player)
            continue;
        player->stopped = true;
        player->finishState = Board::FinishDone;
    }
}

void ArenaWinnerPopup::Draw(Graphics* graphics)
{
    const GlobalResources& res = Resources();
    if (graphics && flash > 0.0f)
        graphics->FillRect(0, 0, 800, 600, Color(1.0f, 1.0f, 1.0f, flash));
    const int n = PlayerSlot(record);
    const Color& colour = board->playerColours[n];
    if (graphics)
        graphics->FillRect(int(slide), int(kBannerY), 800, int(kBannerHeight), Color(0.0f, 0.0f, 0.5f, 0.75f));
    if (res.winner2pSprite)
        res.winner2pSprite->DrawCentered(400.0f + slide, kBannerY - 70.0f, Color(1.0f, 1.0f, 1.0f, 1.0f));
    char text[32];
    // Slots count from 0 and the text from 1, so slot 0 reads PLAYER 1 WINS!
    std::snprintf(text, sizeof text, "PLAYER %d WINS!", n + 1);
    DrawTitle(res.fontShowcard28, text, 400.0f + slide, kBannerY + 8, 3, Color(colour.r, colour.g, colour.b, 1.0f));
}

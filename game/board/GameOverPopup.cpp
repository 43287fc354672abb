/*
 * Runs the game-over sequence from one frame counter: a flash and headline, then the panel, its
 * three rows, and the rank picture. Update moves the offsets and fades, and Draw uses the same
 * frame marks to decide what is visible. Once the rank has settled, waiting allows a press, which
 * sets leaving; the panel then slides out and the board is asked for the high-score screen.
 */
#include "game/board/GameOverPopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/board/GlobalResources.h"
#include "game/board/PlayerRecord.h"
#include "game/board/RankTable.h"

namespace {

constexpr float kFlashFade = 0.025f;
constexpr float kPanelFade = 0.02f;
constexpr float kSlideStep = 20.0f;
constexpr float kRowSlideStep = 40.0f;
constexpr float kRankSlideFactor = 0.8f;

constexpr float kPanelX = 140.0f, kPanelY = 90.0f, kPanelWidth = 520.0f, kPanelHeight = 420.0f;
constexpr float kRankPictureSize = 150.0f;

} // namespace

// The picture is loaded from rank, which works because members initialise in declaration order and
// rank is declared before rankPicture. Swapping those declarations would pass an unset value.
GameOverPopup::GameOverPopup(Board* owner, PlayerRecord* player)
    : Popup(owner, player, kLifetime), outOfTime(GlobalObjects::TheRandom().Get(2) != 0),
      rank(RankTable::RankOf(player->score)), rankPicture(RankTable::LoadPicture(BoardGraphics(), rank))
{
}

GameOverPopup::~GameOverPopup() { delete rankPicture; }

void GameOverPopup::Update()
{
    Popup::Update();
    blink.Advance();
    flash = std::max(flash - kFlashFade, 0.0f);
    if (leaving) {
        exitSlide += kSlideStep;
        // At 20 per update the panel passes 850 on the 43rd step, at 860. The done check keeps the
        // high-score screen from being requested twice.
        if (exitSlide > kExitDistance && !done) {
            done = true;
            board->ShowHighScoreScreen();
        }
        // Nothing below runs while leaving, so the rest of the panel stays as it was when the
        // press came.
        return;
    }
    if (frame > kPanelIn) {
        alpha = std::min(alpha + kPanelFade, 1.0f);
        slide = std::max(slide - kSlideStep, 0.0f);
    }
    for (int i = 0; i < 3; ++i) {
        // A row covers its 800 units in 20 updates, and later marks make the rows arrive one after
        // another.
        if (frame > kRowMarks[i])
            rowSlide[i] = std::max(rowSlide[i] - kRowSlideStep, 0.0f);
    }
    if (frame >= kRankIn && !waiting) {
        rankSlide *= kRankSlideFactor;
        // Shrinking by a fifth each time never reaches zero, so the offset snaps there once below
        // 1, after 30 updates from 800. Only then are presses accepted.
        if (rankSlide < 1.0f) {
            rankSlide = 0.0f;
            waiting = true;
        }
    }
    if (waiting && NewPress())
        leaving = true;
}

void GameOverPopup::Draw(Graphics* graphics)
{
    const GlobalResources& res = Resources();
    if (graphics && flash > 0.0f)
        graphics->FillRect(0, 0, 800, 600, Color(1.0f, 1.0f, 1.0f, flash));
    // The entrance moves the panel vertically, up from 800 below its place, and the exit moves it
    // left.
    const float x = kPanelX - exitSlide, y = kPanelY + slide;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const char* headline = outOfTime ? "OUT OF TIME!" : "TIME'S UP!";
    if (frame <= kPanelIn) {
        DrawTitle(res.fontShowcard72, headline, 400, 240, 5, Color(1.0f, 0.2f, 0.2f, 1.0f));
        return;
    }
    DrawPanel(graphics, x, y, kPanelWidth, kPanelHeight, alpha);
    const Color faded(1.0f, 1.0f, 1.0f, alpha);
    DrawTitle(res.fontShowcard28, headline, x + kPanelWidth / 2, y + 16, 3, Color(1.0f, 1.0f, 0.0f, alpha));

    char text[96];
    Font* rows = res.fontShowcard16;
    const char* const labels[3] = {"RACES FINISHED:", "YOUR NEMESIS:", "FINAL SCORE:"};
    for (int i = 0; i < 3; ++i) {
        // Same marks as in Update, so a row first appears when its slide begins.
        if (frame <= kRowMarks[i])
            continue;
        if (i == 0)
            std::snprintf(text, sizeof text, "%d", record->racesFinished);
        else if (i == 1)
            std::snprintf(text, sizeof text, "%s", record->nemesis.Text());
        else
            std::snprintf(text, sizeof text, "%.0f", record->score);
        DrawRow(rows, labels[i], text, x + 290 + rowSlide[i], y + 76 + 34 * i, faded);
    }
    if (frame >= kRankIn) {
        // No value text is passed because the picture beside the label shows the rank.
        DrawRow(rows, "YOUR RANK:", nullptr, x + 225, y + 255, white);
        const float px = x + 240 + rankSlide, py = y + 190;
        if (rankPicture)
            rankPicture->DrawStretched(Rect(px, py, kRankPictureSize, kRankPictureSize), white);
    }
    if (waiting && !leaving && blink.on)
        DrawTitle(res.fontShowcard14, "Click the mouse to continue!", x + kPanelWidth / 2, y + kPanelHeight - 30, 2,
                  white);
}

#include "game/board/RaceCompletePopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/GlobalObjects.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/PlayerRecord.h"
#include "game/board/RankTable.h"

namespace {

const char* const kHeadlines[RaceCompletePopup::kHeadlineCount] = {
    "YOU MADE IT!", "NICE GOING!", "WHISKITIFFIC!", "GOAL!", "EXCELLENT!",
};
constexpr int kParBonuses[] = {500, 1000, 2000};

constexpr float kHudFade = 0.05f;
constexpr float kPanelFade = 0.02f;
constexpr float kSlideStep = 20.0f;
constexpr float kRankSlideFactor = 0.8f;

// The panel, in the virtual screen before its slide.
constexpr float kPanelX = 140.0f, kPanelY = 70.0f, kPanelWidth = 520.0f, kPanelHeight = 450.0f;
constexpr float kLabelEnd = 500.0f;
constexpr float kRankPictureSize = 150.0f;

} // namespace

int RaceCompletePopup::ParBonusFor(int difficulty)
{
    return difficulty >= BoardHost::Pipsqueak && difficulty <= BoardHost::Frenzied ? kParBonuses[difficulty] : 0;
}

RaceCompletePopup::RaceCompletePopup(Board* owner, PlayerRecord* player)
    : Popup(owner, player, kLifetime), headline(GlobalObjects::TheRandom().Get(kHeadlineCount))
{
}

RaceCompletePopup::~RaceCompletePopup() { delete rankPicture; }

void RaceCompletePopup::Update()
{
    blink.Advance();
    if ((!pressed || steps - lastPressStep > kPressGap) && NewPress()) {
        if (waiting)
            frame = lifetime - 1;
        else
            fastForward = true;
        pressed = true;
        lastPressStep = steps;
    }
    RunSteps(kMaxStepsPerTick);
}

void RaceCompletePopup::Step()
{
    Popup::Update();
    ++steps;
    board->hudAlpha = std::max(board->hudAlpha - kHudFade, 0.0f);
    alpha = std::min(alpha + kPanelFade, 1.0f);
    slide = std::max(slide - kSlideStep, 0.0f);
    if (frame > kCountTime)
        CountUp(shownTime, record->clock, kCountStep);
    if (frame > kCountPar)
        CountUp(shownPar, board->raceData.par, kCountStep);
    if (frame > kTakeBonus && !bonusTaken) {
        bonus = host->ScaleScore(float(shownTime / 10 * 10));
        bonusTaken = true;
    }
    if (frame == kParBonus && shownTime >= shownPar) {
        parBonus = ParBonusFor(host->difficulty);
        bonus += float(parBonus);
    }
    if (frame == kAddScore) {
        record->score += bonus;
        rank = RankTable::RankOf(record->score);
        delete rankPicture;
        rankPicture = RankTable::LoadPicture(BoardGraphics(), rank);
        rankShown = true;
        fastForward = false;
    }
    if (frame > kAddScore && !waiting) {
        rankSlide *= kRankSlideFactor;
        if (rankSlide < 1.0f) {
            rankSlide = 0.0f;
            waiting = true;
            fastForward = false;
        }
    }
}

void RaceCompletePopup::Draw(Graphics* graphics)
{
    const GlobalResources& res = Resources();
    const float x = kPanelX, y = kPanelY + slide;
    DrawPanel(graphics, x, y, kPanelWidth, kPanelHeight, alpha);
    const Color white(1.0f, 1.0f, 1.0f, alpha), yellow(1.0f, 1.0f, 0.0f, alpha), green(0.5f, 1.0f, 0.5f, alpha);
    DrawTitle(res.fontShowcard28, kHeadlines[headline], 400, y + 16, 3, yellow);
    if (res.mascot1Sprite)
        res.mascot1Sprite->DrawStretched(Rect(x + 18, y + 52, 110, 110), white);

    char value[32];
    Font* rows = res.fontShowcard16;
    if (frame > kCountTime) {
        FormatTime(shownTime, value, sizeof value);
        DrawRow(rows, "TIME REMAINING:", value, kLabelEnd, y + 70, white);
    }
    if (frame > kCountPar) {
        FormatTime(shownPar, value, sizeof value);
        DrawRow(rows, "PAR FOR THE COURSE:", value, kLabelEnd, y + 102, white);
    }
    if (bonusTaken) {
        std::snprintf(value, sizeof value, "%d", int(bonus));
        DrawRow(rows, "BONUS:", value, kLabelEnd, y + 134, white);
    }
    if (parBonus > 0) {
        std::snprintf(value, sizeof value, "Bonus +%d!", parBonus);
        DrawTitle(rows, value, kLabelEnd + 12, y + 166, 3, green);
    }
    if (rankShown) {
        DrawRow(rows, "YOUR RANK:", nullptr, x + 215, y + 290, white);
        const float px = x + 230 + rankSlide, py = y + 230;
        if (rankPicture)
            rankPicture->DrawStretched(Rect(px, py, kRankPictureSize, kRankPictureSize), white);
    }
    if (waiting && blink.on)
        DrawTitle(res.fontShowcard14, "Click the mouse to continue!", 400, y + kPanelHeight - 30, 2, white);
}

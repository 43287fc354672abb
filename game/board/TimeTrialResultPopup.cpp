/*
 * Runs the result panel of a time trial as a script on one frame counter: rows for times, ball
 * counts and medals appear once the counter passes their marks, and medals are decided on fixed
 * frames. Update handles presses, Step moves the counting, fading and awards along, and Draw shows
 * the state they leave. The best time and the medals are written into the host's tables, so the
 * drawing code reads them back from there and not from the popup.
 */
#include "game/board/TimeTrialResultPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/audio/Sound.h"
#include "engine/core/Color.h"
#include "engine/core/MathHelper.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Sprite.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/GlobalResources.h"
#include "game/board/PlayerRecord.h"
#include "game/fx/ScreenStarParticle.h"

namespace {

constexpr float kPanelFade = 0.02f;
constexpr float kSlideStep = 20.0f;
constexpr float kStarStep = 20.0f;   // degrees between the stars of a ring

constexpr float kPanelX = 60.0f, kPanelY = 40.0f, kPanelWidth = 680.0f, kPanelHeight = 520.0f;
constexpr float kWeaselPictureSize = 148.0f;
constexpr float kMedalIconSize = 48.0f;

// The rows after the times: a mark on the frames and a place.
struct Row {
    const char* label;
    int shownAfter;
    float y;
};
constexpr float kTimeLabelEnd = 330.0f;
constexpr float kMedalLabelEnd = 280.0f;
constexpr float kMedalValueX = 400.0f;
constexpr Row kCountRows[] = {
    {"BROKEN BALLS:", 550, 290.0f},
    {"DIZZIED BALLS:", 600, 325.0f},
};
struct MedalRow {
    const char* label;
    int medal;
    int shownAfter;
    // A pointer to member, so the constant table needs no loaded resources; Draw looks the sprite
    // up and skips a null one.
    Sprite* GlobalResources::*icon;
};
constexpr MedalRow kMedalRows[] = {
    {"BRONZE TIME:", BoardHost::Bronze, 650, &GlobalResources::bronzeSmallSprite},
    {"SILVER TIME:", BoardHost::Silver, 700, &GlobalResources::silverSmallSprite},
    {"GOLD TIME:", BoardHost::Gold, 750, &GlobalResources::goldSmallSprite},
};

} // namespace

// Draw indexes this table with 1 + medal, so the weasel must stay first and the others must follow
// in the order of their medal numbers. The places serve both the star rings and the medal icons.
// The weasel's radius of 74 is half of its 148 picture.
const TimeTrialResultPopup::Award TimeTrialResultPopup::kAwards[4] = {
    {BoardHost::Weasel, 480, 648.0f, 227.0f, 74.0f},
    {BoardHost::Bronze, 845, 317.0f, 429.0f, 30.0f},
    {BoardHost::Silver, 900, 338.0f, 465.0f, 30.0f},
    {BoardHost::Gold, 955, 363.0f, 501.0f, 30.0f},
};

// The race index is clamped because it addresses the best times and medals. The best time is
// lowered here, before anything is shown, so a record run appears in both the race time and the
// best time rows.
TimeTrialResultPopup::TimeTrialResultPopup(Board* owner, PlayerRecord* player)
    : Popup(owner, player, kLifetime), race(std::clamp(owner->host->raceIndex, 0, BoardHost::kRaceSlots - 1))
{
    int32_t& best = host->bestTime[race];
    if (record->clock < best)
        best = record->clock;
    if (Graphics* graphics = BoardGraphics())
        weaselPicture = new Sprite(graphics, "textures\\ranks\\weasel.png");
}

TimeTrialResultPopup::~TimeTrialResultPopup()
{
    delete weaselPicture;
    particles.DeleteAll();
}

int TimeTrialResultPopup::MedalTime(int medal) const
{
    const RaceData& times = board->raceData;
    switch (medal) {
    case BoardHost::Bronze:
        return times.bronzeTime;
    case BoardHost::Silver:
        return times.silverTime;
    case BoardHost::Gold:
        return times.goldTime;
    default:
        return times.weaselTime;
    }
}

void TimeTrialResultPopup::Update()
{
    // Before the wait a press only asks for fast-forward; during it, a press puts the counter one
    // short of the popup's lifetime.
    if (NewPress()) {
        if (waiting)
            frame = lifetime - 1;
        else
            fastForward = true;
    }
    RunSteps(kMaxStepsPerTick);
    particles.Update();
}

void TimeTrialResultPopup::Step()
{
    Popup::Update();
    board->hudAlpha = std::max(board->hudAlpha - 0.05f, 0.0f);
    alpha = std::min(alpha + kPanelFade, 1.0f);
    // From 800 at 20 a step, the panel has slid into place after 40 steps.
    slide = std::max(slide - kSlideStep, 0.0f);
    if (frame > kCountTime)
        CountUp(shownTime, record->clock, kCountStep);
    if (frame > kCountBest)
        CountUp(shownBest, host->bestTime[race], kCountStep);
    if (frame > kCountWeasel)
        CountUp(shownWeasel, board->raceData.weaselTime, kCountStep);
    // A run slower than the weasel jumps from frame 425 to 495 and so passes over the weasel's
    // award at 480. An equal time does not jump.
    if (frame == kWeaselCheck && board->raceData.weaselTime < record->clock) {
        weaselSkipped = true;
        frame = kAfterWeasel;
    }
    // Awards match their frame exactly, so the counter must land on 845, 900 and 955; a larger
    // stride would lose medals.
    for (const Award& award : kAwards) {
        if (frame == award.frame)
            AwardMedal(award);
    }
    // The last award is at 955, so all are decided by now. Clearing fastForward returns the popup
    // to normal pace while it waits for the closing press.
    if (frame > kWaitFrom && !waiting) {
        waiting = true;
        fastForward = false;
    }
}

// Gives a medal when the run's clock is at or under its time: with a medal time of 3000, a clock
// of 3000 earns it and 3001 does not. One already held brings neither sound nor stars.
void TimeTrialResultPopup::AwardMedal(const Award& award)
{
    uint8_t& held = host->medals[race][award.medal];
    if (held || MedalTime(award.medal) < record->clock)
        return;
    held = 1;
    if (Sound* sound = Resources().soundBonuspop)
        sound->Play(1.0f);
    // Eighteen stars 20 degrees apart close the ring. Sine and cosine give both the offset from
    // the centre and the outward velocity, so star 0 starts at y + radius and moves along y. The
    // list owns the stars, and the destructor deletes them.
    for (int i = 0; i < kStarCount; ++i) {
        const float a = MathHelper::Radians(float(i) * kStarStep);
        auto* star = new ScreenStarParticle(host->resources);
        star->position = Vector(award.x + award.radius * std::sin(a), award.y + award.radius * std::cos(a), 0.0f);
        star->velocity = Vector(std::sin(a), std::cos(a), 0.0f);
        particles.Add(star);
    }
}

void TimeTrialResultPopup::Draw(Graphics* graphics)
{
    const GlobalResources& res = Resources();
    const float dy = slide;
    DrawPanel(graphics, kPanelX, kPanelY + dy, kPanelWidth, kPanelHeight, alpha);
    const Color white(1.0f, 1.0f, 1.0f, alpha), yellow(1.0f, 1.0f, 0.0f, alpha);
    const Color dim(1.0f, 1.0f, 1.0f, 0.3f * alpha);
    DrawTitle(res.fontShowcard28, "GOAL REACHED!", 400, kPanelY + 16 + dy, 3, yellow);

    char value[32];
    Font* rows = res.fontShowcard16;
    const struct {
        const char* label;
        int after;
        int shown;
        float y;
    } times[] = {
        {"RACE TIME:", kCountTime, shownTime, 110.0f},
        {"BEST RACE TIME:", kCountBest, shownBest, 145.0f},
        {"WEASEL'S TIME:", kCountWeasel, shownWeasel, 213.0f},
    };
    // These marks are the ones Step counts by, so a row appears as its number starts to run.
    for (const auto& row : times) {
        if (frame <= row.after)
            continue;
        FormatTime(row.shown, value, sizeof value);
        DrawRow(rows, row.label, value, kTimeLabelEnd, row.y + dy, white);
    }
    if (frame > kCountWeasel && weaselPicture) {
        const bool held = host->medals[race][BoardHost::Weasel] != 0;
        const float s = kWeaselPictureSize;
        weaselPicture->DrawStretched(Rect(648 - s / 2, 227 - s / 2 + dy, s, s), held ? white : dim);
    }
    // Same order as kCountRows, which is read with the same index.
    const int counts[] = {record->brokenBalls, record->dizziedBalls};
    for (size_t i = 0; i < std::size(kCountRows); ++i) {
        if (frame <= kCountRows[i].shownAfter)
            continue;
        std::snprintf(value, sizeof value, "%d", counts[i]);
        DrawRow(rows, kCountRows[i].label, value, kTimeLabelEnd, kCountRows[i].y + dy, white);
    }
    for (const MedalRow& row : kMedalRows) {
        if (frame <= row.shownAfter)
            continue;
        const Award& award = kAwards[1 + row.medal];
        DrawRow(rows, row.label, nullptr, kMedalLabelEnd, award.y - 14 + dy, white);
        FormatTime(MedalTime(row.medal), value, sizeof value);
        DrawRow(rows, "", value, kMedalValueX, award.y - 14 + dy, white);
        if (Sprite* icon = res.*row.icon) {
            // Bronze is listed after frame 650 but decided at 845, so a newly won icon is first
            // drawn dim and then turns bright.
            const bool held = host->medals[race][row.medal] != 0;
            const float s = kMedalIconSize;
            icon->DrawStretched(Rect(award.x - s / 2, award.y - s / 2 + dy, s, s), held ? white : dim);
        }
    }
    particles.Draw(graphics);
    if (waiting)
        DrawTitle(res.fontShowcard14, "Click the mouse to continue!", 400, kPanelY + kPanelHeight - 30 + dy, 2, white);
}

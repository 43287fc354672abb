/*
 * Draws one frame: two split views for two players, otherwise a single one, and over them the
 * clock, the popups and the HUD on the whole screen. Each view sets viewBall and aims the camera,
 * then draws props, balls and world in that order; DrawBalls fills drawList, and DrawWorld goes
 * through it again for the balls' popups. The clock and the scores depend on the viewBall the last
 * view left behind, and both fade with hudAlpha.
 */
#include "game/board/Board.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/GlobalObjects.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "game/ball/Ball.h"
#include "game/board/BoardHost.h"
#include "game/board/PlayerRecord.h"
#include "game/board/Popup.h"
#include "game/objects/ClothFlag.h"
#include "world/level/MeshMarker.h"
#include "world/level/MeshWorld.h"
#include "world/mesh/Model.h"
#include "world/view/Camera.h"

// The views of a race and what is drawn over them: the clock, the popups and the HUD.

namespace {


const Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kScoreLabel(0.9f, 0.9f, 1.0f, 1.0f);
const Color kTargetBlink(1.0f, 0.75f, 0.75f, 1.0f);
const Color kBanner(1.0f, 1.0f, 0.0f, 0.75f);

// The countdown pictures by countdown index, with their drawn sizes at full scale.
struct CountdownPicture {
    // A member pointer, so the table needs no loaded resources when it is built; the sprite is
    // looked up at drawing time and may be null.
    Sprite* GlobalResources::*sprite;
    float width;
    float height;
};
const CountdownPicture kCountdownPictures[] = {
    {&GlobalResources::readyTextSprite, 341.0f, 149.0f},
    {&GlobalResources::setTextSprite, 307.0f, 166.0f},
    {&GlobalResources::goTextSprite, 353.0f, 216.0f},
};
constexpr int kGoJitter = 25;   // -24..24
constexpr float kGoJitterPhase = 2.0f;
constexpr float kCountdownX = 400.0f;
constexpr float kCountdownY = 480.0f;

constexpr float kTargetFontScale = 4.0f / 9.0f;
constexpr float kGhostAlpha = 0.45f;

// The clock and the HUD texts fade together with their shadows as a result panel takes over.
Color Faded(const Color& colour, float alpha) { return Color(colour.r, colour.g, colour.b, colour.a * alpha); }

void EachBall(const List& first, const List& second, void (*draw)(Ball*, Graphics*), Graphics* graphics)
{
    for (const List* list : {&first, &second}) {
        for (int i = 0; i < list->Count(); ++i)
            draw(static_cast<Ball*>(list->Get(i)), graphics);
    }
}

} // namespace

void Board::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    auto drawView = [&](Ball* ball) {
        viewBall = ball;
        // Without a ball the view keeps the camera's last aim, and the null viewBall later leaves
        // out the clock and the scores.
        if (ball)
            AimCamera(ball, true);
        else if (camera)
            graphics->SetCamera(camera.get());
        DrawProps(graphics);
        DrawBalls(graphics);
        DrawWorld(graphics);
    };
    if (playerCount == 2) {
        for (int i = 0; i < 2; ++i) {
            graphics->SetSplitViewport(0, i == 0 ? -1 : 1);
            drawView(static_cast<PlayerRecord*>(players.Get(i))->ball);
        }
    } else {
        graphics->SetSplitViewport(0, 0);
        Ball* ball = playerCount >= 1 ? static_cast<PlayerRecord*>(players.Get(0))->ball : nullptr;
        if (ball && app && app->soundSystem)
            app->soundSystem->listeners[0] = ball->position;
        drawView(ball);
    }
    // DrawClock takes its width from the viewport, so the split has to be undone first.
    graphics->SetSplitViewport(0, 0);
    DrawClock(graphics);
    DrawHud(graphics);
}

void Board::DrawProps(Graphics* graphics)
{
    if (levelWorld)
        levelWorld->Draw(true, 1);
    // One cloth is drawn at every flag marker; its phase moves once a tick in UpdateLevel, so the
    // flags move in step.
    if (clothFlag) {
        for (int i = 0; i < flagMarkers.Count(); ++i) {
            auto* marker = static_cast<MeshMarker*>(flagMarkers.Get(i));
            Matrix placement;
            placement.Scale(marker->scale[0], marker->scale[1], marker->scale[2]);
            // The marker's turn is reversed: 90 becomes 270, which is the same as -90.
            placement.RotateY(360.0f - marker->rotation[1]);
            placement.RotateZ(-marker->rotation[0]);
            placement.Translate(marker->position[0], marker->position[1], marker->position[2]);
            clothFlag->Draw(&placement, marker->hasMaterial ? marker->material.get() : nullptr);
        }
    }
    effects.Draw(graphics);
}

void Board::DrawModelAtMarkers(Model& model, const List& markers)
{
    for (int i = 0; i < markers.Count(); ++i) {
        const auto* marker = static_cast<const MeshMarker*>(markers.Get(i));
        Matrix placement;
        placement.Translate(marker->position[0], marker->position[1], marker->position[2]);
        model.DrawMeshAt(&placement, nullptr);
    }
}

void Board::DrawBalls(Graphics* graphics)
{
    while (drawList.Count() > 0)
        drawList.Remove(drawList.Get(0));
    for (List* list : {&balls, &extraBalls}) {
        for (int i = 0; i < list->Count(); ++i) {
            auto* ball = static_cast<Ball*>(list->Get(i));
            if (drawList.Count() == 0) {
                // The list reads its key from inside the item by byte offset. The offset is the
                // same for each Ball, so it is measured once, on the first, and must be set before
                // the first InsertSorted.
                drawList.SetKeyPosition(int(reinterpret_cast<char*>(&ball->sortKey) - reinterpret_cast<char*>(ball)));
                drawList.SetKeyWidth(8);
                drawList.SetSortMode(List::Descending);
            }
            drawList.InsertSorted(ball);
        }
    }
    // Without depth writes the shadows cannot hide what is drawn after them; the balls below need
    // the writes on again.
    graphics->SetDepthWrite(false);
    EachBall(balls, extraBalls, [](Ball* ball, Graphics* g) { ball->DrawShadow(g); }, graphics);
    graphics->SetDepthWrite(true);
    // The ghost is not in drawList and comes before the other balls; when PlaceGhostBall returns
    // false this frame goes without it.
    if (TimeTrial() && ghostBall && host->PlaceGhostBall(*ghostBall)) {
        ghostBall->alpha = kGhostAlpha;
        ghostBall->Draw(graphics);
    }
    for (int i = 0; i < drawList.Count(); ++i)
        static_cast<Ball*>(drawList.Get(i))->Draw(graphics);
    // Overlay parts are drawn after the balls; the balls' depth hides the parts behind them.
    if (levelWorld && !levelWorld->deferredOverlay.empty())
        EachBall(balls, extraBalls, [](Ball* ball, Graphics* g) { ball->DrawDepth(g); }, graphics);
}

void Board::DrawWorld(Graphics* graphics)
{
    graphics->SetWorld(nullptr);
    if (levelWorld)
        levelWorld->DrawOverlays();
    graphics->SetWorld(nullptr);
    for (int i = 0; i < drawList.Count(); ++i)
        static_cast<Ball*>(drawList.Get(i))->DrawPopup(graphics);
}

void Board::DrawClock(Graphics* graphics)
{
    if (viewBall) {
        PlayerRecord* record = RecordOf(viewBall->playerNumber);
        // The view's width in logical units: 1024 pixels at a scale of 1.28 give 800.
        float w = app ? graphics->viewportWidth / app->mouseScaleX : kScreenWidth;
        // A party race shows no clock, just a bar 2 wide at the middle of the 800-wide screen.
        if (PartyRace()) {
            graphics->FillRect(399, 0, 2, 600, kBlack);
        } else if (record) {
            DrawTimerPicture(w);
            DrawTimerDigits(w, record->clock, TournamentRace() && TimeRunsShort(record->clock));
        }
    }
    for (int i = 0; i < popups.Count(); ++i)
        static_cast<Popup*>(popups.Get(i))->Draw(graphics);
}

bool Board::TimeRunsShort(int hundredths) const
{
    // A time of 599 is red throughout; 1050 is red only while blinkSlow is on, 50 ticks of each
    // 100; 1100 is not red.
    return hundredths < kClockRed || (hundredths < kClockBlinkRed && blinkSlow.on);
}

void Board::DrawTimerPicture(float w)
{
    if (Sprite* picture = host->resources->timerBlotSprite)
        picture->DrawStretched(Rect(w / 2 - 88, 10, 180, 105), Color(raceColour.r, raceColour.g, raceColour.b, hudAlpha));
}

// For 1234 the picture gets 12, right-aligned to w / 2 + 38, and .3 starting at the same point.
// The last digit is cut off, not rounded, so 1239 shows 12.3 too.
void Board::DrawTimerDigits(float w, int hundredths, bool red)
{
    const GlobalResources* res = host->resources;
    const Color colour = red ? Color(1.0f, 0.0f, 0.0f, hudAlpha) : Color(1.0f, 1.0f, 1.0f, hudAlpha);
    const Color shadow = Faded(kBlack, hudAlpha);
    char text[24];
    std::snprintf(text, sizeof text, "%d", hundredths / 100);
    if (res->fontShowcard72)
        res->fontShowcard72->DrawShadowedRight(text, w / 2 + 38, 0, 5, 5, colour, shadow);
    std::snprintf(text, sizeof text, ".%.1d", hundredths / 10 % 10);
    if (res->fontShowcard28)
        res->fontShowcard28->DrawShadowed(text, w / 2 + 38, 57, 5, 5, colour, shadow);
}

void Board::DrawHud(Graphics* graphics)
{
    const GlobalResources* res = host->resources;
    if (introScroll >= -799 && !host->practice) {
        // Banner and title come in from opposite sides: at a scroll of 800 they stand at -1600 and
        // 1200, at 0 the banner fills the width with the title centred at 400. At -400 the banner
        // has left on the right.
        graphics->FillRect(-2 * introScroll, 135, 800, 45, kBanner);
        if (res->fontShowcard28)
            res->fontShowcard28->DrawShadowedCentered(titleText, float(introScroll + 400), 130, 5, 5, kWhite, kBlack);
    }
    if (!raceStarted && countdownIndex >= 0 && countdownIndex <= CountdownGo) {
        const CountdownPicture& shown = kCountdownPictures[countdownIndex];
        if (Sprite* picture = res->*shown.sprite) {
            float x = kCountdownX, y = kCountdownY;
            // The go picture starts to shake past phase 2.0, the point at which AdvanceCountdown
            // blows the whistle.
            if (countdownIndex == CountdownGo && countdownPhase > kGoJitterPhase) {
                Random& random = GlobalObjects::TheRandom();
                x += float(random.Get(kGoJitter, true));
                y += float(random.Get(kGoJitter, true));
            }
            // The picture grows around its centre while the phase runs from 0 to 1: at 0.5 the
            // first one is 170.5 by 74.5.
            float scale = std::min(countdownPhase, 1.0f);
            float w = shown.width * scale, h = shown.height * scale;
            picture->DrawStretched(Rect(x - w / 2, y - h / 2, w, h), kWhite);
        }
    }
    if (viewBall)
        DrawScores();
    // Drawn last, so the veil covers the clock and popups as well as the HUD.
    float veil = std::min(fade, 1.0f);
    if (veil > 0.0f)
        graphics->FillRect(0, 0, int(kScreenWidth), int(kScreenHeight), Color(1.0f, 1.0f, 1.0f, veil));
}

void Board::DrawScores()
{
    const GlobalResources* res = host->resources;
    const Color white = Faded(kWhite, hudAlpha), black = Faded(kBlack, hudAlpha);
    char text[24];
    // A timed practice run and an untimed party game match neither branch and show no scores.
    if (TournamentRace()) {
        Font* font = res->fontShowcard14;
        if (!font)
            return;
        const Color label = Faded(kScoreLabel, hudAlpha);
        PlayerRecord* first = FirstRecord();
        font->DrawShadowed("Score", 5, 0, 3, 3, label, black);
        std::snprintf(text, sizeof text, "%.6d", first ? int(first->score) : 0);
        font->DrawShadowed(text, 5, 18, 3, 3, white, black);
        PlayerRecord* second = host->players[1];
        if (second && !second->inactive) {
            font->DrawShadowedRight("Player 2", 795, 0, 3, 3, label, black);
            std::snprintf(text, sizeof text, "%.6d", int(second->score));
            font->DrawShadowedRight(text, 795, 18, 3, 3, white, black);
        }
    } else if (TimeTrial()) {
        // The clock's timer picture, 180 by 105, times 4/9 gives 80 by 46.67.
        if (res->timerBlotSprite)
            res->timerBlotSprite->DrawStretched(Rect(460, 17, 80, 46.67f),
                                                Color(raceColour.r, raceColour.g, raceColour.b, hudAlpha));
        if (Font* big = res->fontShowcard72) {
            // The font is shared with DrawTimerDigits, so the scale must go back to 1 afterwards.
            // The seconds end at 523, where the tenths begin: a target of 4520 shows 45 and .2.
            big->scale = kTargetFontScale;
            std::snprintf(text, sizeof text, "%d", targetTime / 100);
            big->Draw(text, 523.0f - float(big->Width(text)), 10, white);
            big->scale = 1.0f;
        }
        if (Font* small = res->fontShowcard28) {
            small->scale = kTargetFontScale;
            std::snprintf(text, sizeof text, ".%.1d", targetTime / 10 % 10);
            small->Draw(text, 523, 37, white);
            small->scale = 1.0f;
        }
        if (Font* font = res->fontShowcard14) {
            // White for 25 ticks, then tinted for 25.
            const Color blink = tickCount % 50 > 24 ? Faded(kTargetBlink, hudAlpha) : white;
            font->DrawShadowedCentered("Target:", 500, -1, 2, 2, blink, black);
        }
    }
}

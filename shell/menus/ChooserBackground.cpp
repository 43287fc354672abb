/*
 * Paints the parts shared by the chooser screens, each from the game's sprites and fonts, skipping
 * those that are null. Draw clears the target, so it has to come before the other methods. The
 * score balls pick their layout by the number of players and their colour and points by the
 * player's index.
 */
#include "shell/menus/ChooserBackground.h"

#include <cstdio>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "shell/app/GameApp.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/ShadowedText.h"

namespace {

const Rect kBackground(0, 0, 660, 600);
// Mostly transparent, so the clear colour passed to Draw tints the picture.
constexpr float kBackgroundAlpha = 0.26f;
const Rect kLeftBand(0, 0, ChooserBackground::LeftBandWidth, 600);
// Starts where the background picture ends, while the left band lies over the picture.
const Rect kRightBand(660, 0, 140, 600);
constexpr float kLogoX = 72.0f, kLogoY = 82.0f;
constexpr float kHalfWidth = 128.0f, kHalfHeight = 256.0f;

const Color kPlayerColours[GameApp::PlayerCount] = {
    {1, 1, 1, 1}, {0, 0.5f, 1, 1}, {1, 0.25f, 0.25f, 1}, {1, 1, 0, 1},
};
// Every win adds this many points, so the ball shows the wins.
constexpr int kPointsPerWin = 4;

// Where a score ball and its number go: a ball centred at (x, y), or stretched to the size
// with its top-left corner there; the number centred at (numberX, numberY).
struct BallPlace {
    bool stretched;
    float x, y;
    float numberX, numberY;
    float fontScale;
    float shadow;
};
// A stretched ball's centre is 75 in from its corner, and its number sits 32 above that: kSmall1
// at -25 has its centre at 50 and its number at 18. Move both together.
constexpr float kSmallBall = 150.0f;
constexpr BallPlace kTop = {false, 75, 75, 75, 20, 1.0f, 4};
constexpr BallPlace kBottom = {false, 75, 525, 75, 470, 1.0f, 4};
constexpr BallPlace kSmall1 = {true, -25, -25, 50, 18, 0.5f, 2};
constexpr BallPlace kSmall2 = {true, 40, 40, 115, 83, 0.5f, 2};
constexpr BallPlace kSmall3 = {true, -25, 475, 50, 518, 0.5f, 2};
constexpr BallPlace kSmall4 = {true, 40, 410, 115, 453, 0.5f, 2};
// The places by the number of players taking part, 2 to 4.
constexpr BallPlace kPlaces[3][GameApp::PlayerCount] = {
    {kTop, kBottom},
    {kSmall1, kSmall2, kBottom},
    {kSmall1, kSmall2, kSmall3, kSmall4},
};

}  // namespace

void ChooserBackground::Draw(GameApp& game, Graphics* graphics, float r, float g, float b)
{
    // The culling stays off on return; a caller that needs it on must set it again, as
    // DifficultyMenu does.
    graphics->SetCullSetting(Graphics::CullNone);
    graphics->Clear(r, g, b);
    if (Sprite* background = game.loaderBackgroundSprite)
        background->DrawStretched(kBackground, MenuColours::Faded(MenuColours::White, kBackgroundAlpha));
    graphics->FillRect(kLeftBand, MenuColours::BandYellow);
    graphics->FillRect(kRightBand, MenuColours::BandYellow);
}

void ChooserBackground::DrawLogo(GameApp& game)
{
    if (game.loaderSprite)
        game.loaderSprite->DrawCentered(kLogoX, kLogoY, MenuColours::White);
}

void ChooserBackground::DrawHalves(Sprite* picture, float x, float firstY, float secondY, bool rightHalfFirst)
{
    if (!picture)
        return;
    const Rect uv = picture->GetUVRect();
    // The UV rectangle's width and height hold its right and bottom edges, so the middle is the
    // mean of both edges: 0.2 and 0.8 give 0.5.
    const float middle = (uv.x + uv.width) / 2.0f;
    const Rect left(uv.x, uv.y, middle, uv.height);
    const Rect right(middle, uv.y, uv.width, uv.height);
    picture->DrawStretchedUV(Rect(x, firstY, kHalfWidth, kHalfHeight), rightHalfFirst ? right : left, MenuColours::White);
    picture->DrawStretchedUV(Rect(x, secondY, kHalfWidth, kHalfHeight), rightHalfFirst ? left : right, MenuColours::White);
}

void ChooserBackground::DrawScoreBalls(GameApp& game, const int* players, int count)
{
    Sprite* ball = game.scoreBallSprite;
    Font* font = game.fontShowcard72;
    // kPlaces has rows for 2 to 4 players; another count would index outside it, so a lone player
    // gets no ball.
    if (count < 2 || count > GameApp::PlayerCount)
        return;
    for (int k = 0; k < count; ++k) {
        // The first count entries of the row are filled in; the rest are zero and aren't reached.
        // Three players get two small balls at the top and a large one at the bottom.
        const BallPlace& place = kPlaces[count - 2][k];
        const int player = players[k];
        if (ball) {
            if (place.stretched)
                ball->DrawStretched(Rect(place.x, place.y, kSmallBall, kSmallBall), kPlayerColours[player]);
            else
                ball->DrawCentered(place.x, place.y, kPlayerColours[player]);
        }
        if (font) {
            char number[16];
            // Whole division drops a remainder: 12 points show as 3, and so would 13.
            std::snprintf(number, sizeof number, "%d", game.arenaPoints[player] / kPointsPerWin);
            font->scale = place.fontScale;
            ShadowedText::DrawCentred(font, number, place.numberX, place.numberY, place.shadow);
            // The font is shared with other drawing code, so the scale must not stay at 0.5.
            font->scale = 1.0f;
        }
    }
}

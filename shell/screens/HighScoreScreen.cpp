/*
 * Animates the high-score table into view and leads on from it. Update steps the fade, the counter
 * and the row offsets to their limits, and Draw places the bands and rows from them, asking the
 * game's table for names and scores on each frame. The constructor gives DONE one of two ids, and
 * OnSelect picks the next screen by that id.
 */
#include "shell/screens/HighScoreScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Color.h"
#include "engine/core/HighScoreTable.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/ShadowedText.h"
#include "shell/screens/TourneyMenu.h"

namespace {

constexpr float kFadeStep = 0.008f;
constexpr float kFadeMax = 0.75f;
constexpr float kCounterMax = 100.0f;
constexpr float kRowStep = 25.0f;
constexpr float kBandDrop = 1.25f;

const Color kBands(1.0f, 1.0f, 0.0f, 0.75f);

} // namespace

HighScoreScreen::HighScoreScreen(GameApp* owner, bool tournament) : SimpleMenu(owner), fromTournament(tournament)
{
    if (fromTournament)
        AddItem("DONE", "BACK2TOURNAMENT", MenuColours::Yellow);
    else
        AddItem("DONE", "BACK", MenuColours::Pink);
}

void HighScoreScreen::Update()
{
    SimpleMenu::Update();
    fade = std::min(fade + kFadeStep, kFadeMax);
    counter = std::min(counter + 1.0f, kCounterMax);
    // The rows move at the same speed and arrive in turn because they start at different
    // distances: the first needs 1800 / 25 = 72 updates, the last 2600 / 25 = 104.
    for (float& offset : rowOffset)
        offset = std::max(offset - kRowStep, 0.0f);
}

void HighScoreScreen::OnSelect(const char* id)
{
    if (killed)
        return;
    if (std::strcmp(id, "BACK") == 0) {
        Kill();
        game->ShowMainMenu();
    } else if (std::strcmp(id, "BACK2TOURNAMENT") == 0) {
        Kill();
        // A won tournament is over: its final ranking follows, and it is not lost.
        if (game->tournament && game->tournament->finished)
            game->gadgetManager->Add(new TourneyMenu(game, false));
        else if (game->tournament)
            game->tournament->Lose();
        else
            game->ShowMainMenu();
    }
}

void HighScoreScreen::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    graphics->FillRect(0, 0, 800, 600, MenuColours::Faded(MenuColours::Violet, fade));
    // At counter 0 the bands lie just off the screen, at y -100 and 600. At 100 the top band fills
    // 0 to 100 with its line at 90, and the bottom one starts at 600 - 100 / 1.25 = 520.
    const int top = int(counter - 100.0f), topLine = int(counter - 10.0f);
    const int bottom = int(600.0f - counter / kBandDrop);
    graphics->FillRect(0, top, 800, 100, kBands);
    // The line lies over part of the band, and two see-through layers of one colour make it stand
    // out.
    graphics->FillRect(0, topLine, 800, 10, kBands);
    graphics->FillRect(0, bottom, 800, 100, kBands);
    graphics->FillRect(0, bottom, 800, 10, kBands);
    Font* font = game->fontShowcard28;
    if (font) {
        ShadowedText::DrawCentred(font, "REVURUD EZUDOR IDERAZA!", 400, float(int(counter - 75.0f)), 2);
        char text[300];
        // Every row is drawn: a place the table does not fill reads as the table's "Bob" and 0.
        for (int i = 0; i < kRows; ++i) {
            // Even rows come in from the right and odd rows from the left; at offset 0 they line
            // up.
            const float offset = i % 2 == 0 ? rowOffset[i] : -rowOffset[i];
            const float rowY = float(150 + 65 * i);
            std::snprintf(text, sizeof text, "%d. %s", i + 1, game->highScores->Name(i));
            ShadowedText::Draw(font, text, 100 + offset, rowY, 2);
            std::snprintf(text, sizeof text, "%d", game->highScores->Score(i));
            ShadowedText::DrawRight(font, text, 700 + offset, rowY, 2);
        }
    }
    // The menu goes last so that DONE lies on top of the bottom band.
    SimpleMenu::Draw(graphics);
}

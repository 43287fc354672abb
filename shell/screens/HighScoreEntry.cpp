/*
 * Takes a name for a new score and passes both on to the high-score table. Update moves the fade,
 * slide and blink values, and Draw works out the picture from them. Keys and clicks lead to Accept
 * or Cancel, which kill the gadget and then open the table screen. KeyDown and MouseDown do
 * nothing of their own once killed is set, so a second key or click cannot store the score again.
 */
#include "shell/screens/HighScoreEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio/Music.h"
#include "engine/core/Color.h"
#include "engine/core/HighScoreTable.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/board/PlayerRecord.h"
#include "shell/app/GameApp.h"
#include "shell/menus/ShadowedText.h"
#include "shell/screens/HighScoreScreen.h"

namespace {

constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;
constexpr int kBackspaceKey = 8;
constexpr int kPeriodKey = 190;
constexpr int kMinusKey = 189;
// At this step the fade stops at its limit after about 75 updates; Draw holds back the form until
// 0.5, about 50 updates in.
constexpr float kFadeStep = 0.01f;
constexpr float kFadeMax = 0.75f;
constexpr float kSlideStep = 20.0f;
constexpr float kScoreScale = 1.25f;

} // namespace

HighScoreEntry::HighScoreEntry(GameApp* owner, PlayerRecord* player) : Gadget(owner), game(owner), record(player)
{
    name = "High Score Entry";
    x = 0.0f;
    y = 0.0f;
    width = 800.0f;
    height = 600.0f;
    okay.handCursor = cancel.handCursor = true;
    // The list gets the addresses of members, and MouseDown and Draw compare currentRegion with
    // the same addresses to tell the buttons apart.
    regions.Add(&okay);
    regions.Add(&cancel);
    if (game->gameMusic)
        game->gameMusic->PlaySong(true, "HIGH SCORES");
}

void HighScoreEntry::OnAdded(GadgetManager* gadgetManager)
{
    Gadget::OnAdded(gadgetManager);
    SetFocus(true);
}

void HighScoreEntry::Update()
{
    fade = std::min(fade + kFadeStep, kFadeMax);
    // From 800 the slide reaches 0 in 40 updates.
    slide = std::max(slide - kSlideStep, 0.0f);
    scoreBlink.Advance();
    cursorBlink.Advance();
}

char HighScoreEntry::TypedCharacter(int key)
{
    // Only keys that stand for a character type one: letters (their upper-case codes), digits,
    // the space bar, the period and minus keys. Arrows, function and editing keys type nothing.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ')
        return char(key);
    if (key == kPeriodKey)
        return '.';
    if (key == kMinusKey)
        return '-';
    return 0;
}

void HighScoreEntry::KeyDown(int key)
{
    if (killed)
        return;
    if (key == kEnterKey) {
        Accept();
        return;
    }
    if (key == kEscapeKey) {
        Cancel();
        return;
    }
    const size_t length = std::strlen(typedName);
    if (key == kBackspaceKey) {
        if (length > 0)
            typedName[length - 1] = '\0';
        return;
    }
    const char typed = TypedCharacter(key);
    Font* font = game->fontShowcard28;
    // The length test leaves room for the end mark: at length 11 the twelfth character goes to
    // index 11 and the zero to index 12, the last of 13 bytes. The glyph test keeps out characters
    // the font cannot draw, so without a font nothing can be typed.
    if (typed && length < size_t(kMaxNameLength) && font && font->glyphs[static_cast<unsigned char>(typed)].present) {
        typedName[length] = typed;
        typedName[length + 1] = '\0';
    }
}

void HighScoreEntry::MouseDown(int mx, int my, int button)
{
    Gadget::MouseDown(mx, my, button);
    if (killed)
        return;
    if (currentRegion == &okay)
        Accept();
    else if (currentRegion == &cancel)
        Cancel();
}

void HighScoreEntry::Accept()
{
    Kill();
    // The score goes in before the table screen opens, so its rows include it. The cast drops any
    // fraction, and an empty name is passed on as it is.
    game->highScores->Add(typedName, int32_t(record->score));
    ShowTable();
    game->highScores->Save(GameApp::HighScoreFile);
}

void HighScoreEntry::Cancel()
{
    Kill();
    ShowTable();
}

void HighScoreEntry::ShowTable()
{
    // The key or click that closed the entry does not choose DONE on the table.
    game->LatchAllPresses();
    game->gadgetManager->Add(new HighScoreScreen(game, true));
}

void HighScoreEntry::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    const Color card(0.0f, 0.0f, 1.0f, fade);
    // The two triangles share the edge from (23, 69) to (725, 493) and together make one crooked
    // four-sided card.
    graphics->FillTriangle(23, 69, 130, 551, 725, 493, card);
    graphics->FillTriangle(23, 69, 725, 493, 760, 189, card);
    graphics->FillRect(int(slide), 195, 800, 50, Color(1.0f, 1.0f, 0.0f, 1.0f));
    Font* font = game->fontShowcard28;
    if (!font)
        return;
    // The title moves twice as fast as the bar and from the other side: at slide 800 the bar
    // starts at x 800 and the title is centred at -1200, and at 0 they meet.
    ShadowedText::DrawCentred(font, "A NEW HIGH SCORE!!", 400 - 2 * slide, 195, 3);
    if (fade < 0.5f)
        return;

    char text[32];
    std::snprintf(text, sizeof text, "%.6d", int(record->score));
    // The scale belongs to a font shared with other screens, so it must go back to 1 before the
    // next text.
    font->scale = kScoreScale;
    font->DrawCentered(text, 400, 245, scoreBlink.on ? Color(0.75f, 0.75f, 1.0f, 1.0f) : MenuColours::White);
    font->scale = 1.0f;
    ShadowedText::DrawCentred(font, "ENTER YOUR NAME!", 400, 320, 3);
    graphics->FillRect(200, 370, 400, 100, Color(0.0f, 0.0f, 0.0f, 0.5f));
    // The width is taken without the cursor star, so the name does not jump sideways as the star
    // blinks.
    const float nameX = 400.0f - float(font->Width(typedName)) / 2.0f;
    std::snprintf(text, sizeof text, cursorBlink.on ? "%s*" : "%s", typedName);
    font->Draw(text, nameX, 395, MenuColours::White);
    DrawButton(graphics, okay, "OKAY");
    DrawButton(graphics, cancel, "CANCEL");
}

void HighScoreEntry::DrawButton(Graphics* graphics, const MouseRegion& region, const char* word)
{
    const int rx = int(region.x), ry = int(region.y), rw = int(region.width), rh = int(region.height);
    graphics->FillRect(rx, ry, rw, rh, Color(0.5f, 0.5f, 1.0f, 1.0f));
    // The shadow is two strips, 10 to the right and 10 down. For OKAY at (250, 490) they cover x
    // 400 to 410 and y 540 to 550.
    graphics->FillRect(rx + rw, ry + 10, 10, rh - 10, MenuColours::Black);
    graphics->FillRect(rx + 10, ry + rh, rw, 10, MenuColours::Black);
    const bool hovered = currentRegion == &region;
    ShadowedText::DrawCentred(game->fontShowcard28, word, region.x + region.width / 2, region.y, 2,
                              hovered ? Color(1.0f, 1.0f, 0.0f, 1.0f) : MenuColours::White);
}

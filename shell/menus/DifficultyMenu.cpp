/*
 * Offers the three tournament levels beside a page of text that explains them. The item table
 * drives both the constructor and OnSelect, so a level added there can be chosen without further
 * code, while its explanation needs a block of its own. Choosing a level stores it in the game and
 * starts the tournament; going back reopens the game menu.
 */
#include "shell/menus/DifficultyMenu.h"

#include <cstring>

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "shell/app/GameApp.h"
#include "shell/menus/ChooserBackground.h"
#include "shell/menus/GameMenu.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/ShadowedText.h"

namespace {

struct Difficulty {
    const char* text;
    // OnSelect compares this id, not the text, so the wording can change freely. It must be unique
    // and differ from "BACK".
    const char* id;
    float colour[3];
    int level;
};

const Difficulty kDifficulties[] = {
    {"PIPSQUEAK", "EASY", {0.7f, 1.0f, 0.7f}, GameApp::Pipsqueak},
    {"NORMAL", "NORMAL", {1.0f, 1.0f, 0.7f}, GameApp::Normal},
    {"FRENZIED!", "HARD", {1.0f, 0.5f, 0.5f}, GameApp::Frenzied},
};

// The text blocks that tell the difficulties apart: a title and its lines, top to bottom.
struct TextBlock {
    const char* title;
    float titleY;
    float firstLineY;
    // Blocks with fewer lines leave null pointers at the end, which Draw skips.
    const char* lines[5];
};

// Each first line lies 25 below its title. Pipsqueak's five lines run from 125 to 125 + 4 * 16 =
// 189, so a sixth at 205 would crowd the next title at 216.
const TextBlock kBlocks[] = {
    {"PIPSQUEAK", 100, 125,
     {"The easiest setting, for beginners!  On Pipsqueak", "Difficulty, you will get an extra five seconds to",
      "complete each race, and all enemies have been", "removed from all the courses!  However, all",
      "scoring is cut in half!"}},
    {"NORMAL", 216, 241,
     {"The way to play!  Normal difficulty will give", "you a real run for your money.  With all the",
      "course opponents turned on, you'll get the", "Total Tumblewick Experience!"}},
    {"FRENZIED", 316, 341,
     {"Experts only!  At Frenzied Difficulty, you get", "five fewer seconds to complete each race... but",
      "all scoring is doubled!  Truly, the", "most challenging way to play!"}},
};

constexpr float kBlockX = 185.0f;
constexpr float kLineStep = 16.0f;
constexpr const char* kTitle = "CHOOSE A TOURNAMENT DIFFICULTY!";
constexpr float kTitleX = 400.0f, kTitleY = 25.0f;
// Lies over the lower half of the tournament picture, which starts at y 315, so it has to be drawn
// after it.
const Rect kMirrorPicture(8, 318, 128, 158);

}  // namespace

DifficultyMenu::DifficultyMenu(GameApp* game) : SimpleMenu(game)
{
    heading = "CHOOSE A DIFFICULTY!";
    for (const Difficulty& d : kDifficulties)
        AddItem(d.text, d.id, Color(d.colour[0], d.colour[1], d.colour[2], 1.0f));
    AddGap(GapHeight);
    AddItem("PREVIOUS", "BACK", MenuColours::Blue);
}

void DifficultyMenu::OnSelect(const char* id)
{
    for (const Difficulty& d : kDifficulties) {
        if (std::strcmp(id, d.id) == 0) {
            Kill();
            // The level must be stored before StartTournament() so that the new tournament can use
            // it.
            game->difficulty = d.level;
            game->StartTournament();
            return;
        }
    }
    // An id that matches neither a level nor "BACK" leaves the menu open.
    if (std::strcmp(id, "BACK") == 0) {
        Kill();
        auto* menu = new GameMenu(game);
        game->gadgetManager->Add(menu);
        game->gadgetManager->exclusive = menu;
    }
}

void DifficultyMenu::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    ChooserBackground::Draw(*game, graphics, 0.5f, 0.5f, 1.0f);
    ChooserBackground::DrawLogo(*game);
    // The right half goes on top at 125 and the left half at 315. Each is 256 high, so they
    // overlap by 66 and the left half is drawn over the right.
    ChooserBackground::DrawHalves(game->tournamentSprite, 0, 125, 315, true);
    if (game->mirrorMode && game->mirrorSprite)
        game->mirrorSprite->DrawStretched(kMirrorPicture, MenuColours::White);
    if (Font* title = game->fontShowcard28)
        ShadowedText::DrawCentred(title, kTitle, kTitleX, kTitleY, 2);
    Font* blockTitle = game->fontShowcard16;
    Font* line = game->fontShowcard14;
    for (const TextBlock& block : kBlocks) {
        if (blockTitle)
            ShadowedText::Draw(blockTitle, block.title, kBlockX, block.titleY, 2);
        float y = block.firstLineY;
        for (const char* text : block.lines) {
            // The line font and the title font are checked apart, so one can be missing without
            // hiding the other's text.
            if (text && line)
                ShadowedText::Draw(line, text, kBlockX, y, 2);
            y += kLineStep;
        }
    }
    SimpleMenu::Draw(graphics);
    // Undoes the CullNone set by ChooserBackground::Draw, once the menu's items are drawn too.
    graphics->SetCullSetting(Graphics::CullCounterClockwise);
}

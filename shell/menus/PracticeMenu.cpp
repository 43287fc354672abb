/*
 * Offers the races as items and starts the chosen one, with steps that derived choosers replace.
 * The item ids carry the race number as text: RaceOf turns them back into an index, which serves
 * both for the preview and for Start. Drawing goes from the background with the preview to the
 * menu itself.
 */
#include "shell/menus/PracticeMenu.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "shell/app/GameApp.h"
#include "shell/menus/ChooserBackground.h"
#include "shell/menus/GameMenu.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/RaceChoices.h"

namespace {

// The highlighted race's preview, centred between the left band and the menu's panel, at most
// this size and a margin clear of both.
constexpr float kPreviewSize = 256.0f;
constexpr float kPreviewTop = 160.0f;
constexpr float kPreviewMargin = 8.0f;

}  // namespace

PracticeMenu::PracticeMenu(GameApp* game) : SimpleMenu(game)
{
    name = "Practice Menu";
    heading = "CHOOSE A PRACTICE RACE!";
    RaceChoices::Add(*this, *game, false);
    // Without graphics the previews stay null, and DrawBackground skips them. Count must not
    // exceed the size of the previews array.
    if (game->graphics)
        for (int i = 0; i < RaceChoices::Count; ++i)
            previews[i] = new Sprite(game->graphics, RaceChoices::PreviewPicture(i));
}

PracticeMenu::~PracticeMenu()
{
    for (Sprite* preview : previews)
        delete preview;
}

// The whole id must be a number within the table: "7" gives 7, while "7x", "12" and a locked id
// give -1. Null is allowed, as for a menu without a current item.
int PracticeMenu::RaceOf(const char* id)
{
    if (!id || RaceChoices::IsLocked(id) || std::strcmp(id, "BACK") == 0)
        return -1;
    char* end = nullptr;
    const long race = std::strtol(id, &end, 10);
    return end != id && *end == '\0' && race >= 0 && race < RaceChoices::Count ? int(race) : -1;
}

void PracticeMenu::OnSelect(const char* id)
{
    if (RaceChoices::IsLocked(id)) {
        // The menu stays open behind the message; only BACK and an open race kill it.
        RaceChoices::ShowLockedMessage(*game, id, false);
    } else if (std::strcmp(id, "BACK") == 0) {
        Kill();
        game->gadgetManager->Add(PreviousMenu());
    } else if (const int race = RaceOf(id); race >= 0) {
        Kill();
        game->playerRecords[0].inactive = false;
        Start(race);
    }
}

SimpleMenu* PracticeMenu::PreviousMenu() { return new GameMenu(game); }

void PracticeMenu::Start(int race) { game->StartPractice(race); }

void PracticeMenu::DrawBackground(Graphics* graphics)
{
    ChooserBackground::Draw(*game, graphics, 0.25f, 0.25f, 0.5f);
    const int race = RaceOf(CurrentId());
    if (race >= 0 && previews[race])
        previews[race]->DrawStretched(PreviewRect(), MenuColours::White);
}

// The preview is a square whose centre keeps its height when it shrinks. With 300 units of space
// it is 256 wide and starts at 160; with 200 it is 184 wide and starts at 196. Below 16 units the
// size becomes 0 instead of negative.
Rect PracticeMenu::PreviewRect() const
{
    const float space = float(PanelLeft()) - ChooserBackground::LeftBandWidth;
    const float size = std::max(0.0f, std::min(kPreviewSize, space - 2.0f * kPreviewMargin));
    return Rect(ChooserBackground::LeftBandWidth + (space - size) / 2.0f, kPreviewTop + (kPreviewSize - size) / 2.0f, size,
                size);
}

void PracticeMenu::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    DrawBackground(graphics);
    SimpleMenu::Draw(graphics);
}

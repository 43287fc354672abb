/*
 * Draws the title picture and ties the menu theme to its own lifetime. The constructor starts the
 * theme, and the destructor fades it out and takes the backdrop off the game. The sprites, font
 * and music belong to the game, and Draw skips a picture or font that is absent.
 */
#include "shell/screens/MenuBackdrop.h"

#include "engine/audio/Music.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "shell/app/GameApp.h"
#include "shell/menus/ShadowedText.h"

namespace {

// Where the four quadrants of the title picture go, in the order of titleSprites.
const Rect kQuadrants[GlobalResources::TitleSpriteCount] = {
    Rect(0, 0, 400, 300), Rect(400, 0, 400, 300), Rect(0, 300, 400, 300), Rect(400, 300, 400, 300),
};
// The right half starts at 385, one pixel before the left one ends at 386, and lies 3 lower.
const Rect kTitleTextLeft(130, 45, 256, 256);
const Rect kTitleTextRight(385, 48, 256, 256);
constexpr float kVersionX = 525.0f, kVersionY = 265.0f;
constexpr float kShadowOffset = 3.0f;
constexpr float kThemeFadeInSeconds = 2.0f;
constexpr float kThemeFadeOutSeconds = 1.0f;

}  // namespace

MenuBackdrop::MenuBackdrop(GameApp* game, bool withIntro) : Gadget(game), game(game)
{
    name = "Demo";
    if (Music* music = game->menuMusic) {
        if (withIntro)
            music->PlaySong(true, "Main Theme");
        else
            music->FadeInSong("Main Theme - No Intro", kThemeFadeInSeconds, true);
    }
}

MenuBackdrop::~MenuBackdrop()
{
    // Fades over a second; a step that would take minutes would overlap the game's music.
    game->FadeOutMusic(game->menuMusic, kThemeFadeOutSeconds);
    // The pointer is cleared only while it still means this backdrop, so a newer one that has
    // taken its place stays registered.
    if (game->backdrop == this)
        game->backdrop = nullptr;
}

void MenuBackdrop::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    // This dark blue shows wherever a quadrant's sprite is missing.
    graphics->FillRect(0, 0, 800, 600, Color(0.0f, 0.0f, 0.25f, 1.0f));
    // Smoothing and clamping go together here: with wrapping, the smoothed quadrant edges would
    // mix in colour from their opposite sides and show as lines where they meet.
    graphics->SetPointFilter(false);
    graphics->SetTextureClamp();
    for (int i = 0; i < GlobalResources::TitleSpriteCount; ++i)
        if (Sprite* quadrant = game->titleSprites[i])
            quadrant->DrawStretched(kQuadrants[i], MenuColours::White);
    if (game->titleTextLeftSprite)
        game->titleTextLeftSprite->DrawStretched(kTitleTextLeft, MenuColours::White);
    if (game->titleTextRightSprite)
        game->titleTextRightSprite->DrawStretched(kTitleTextRight, MenuColours::White);
    graphics->SetTextureWrap();
    graphics->SetPointFilter(true);
    if (game->fontShowcard16)
        ShadowedText::Draw(game->fontShowcard16, game->versionText.Text(), kVersionX, kVersionY, kShadowOffset,
                           Color(0.0f, 1.0f, 0.0f, 1.0f));
}

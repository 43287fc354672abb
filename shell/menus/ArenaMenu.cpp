/*
 * Lists the arenas through RaceChoices and starts a party rumble in the chosen one. OnSelect sorts
 * an id into going back, a locked arena or an arena number, and sets the game's mode fields before
 * starting. Draw paints from back to front: background, picture, score balls and then the menu's
 * items.
 */
#include "shell/menus/ArenaMenu.h"

#include <cstdlib>
#include <cstring>

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "shell/app/GameApp.h"
#include "shell/menus/ChooserBackground.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/PartyMenu.h"
#include "shell/menus/RaceChoices.h"

namespace {

// The arena picture in two parts: its left 53 % and its right 47 %.
constexpr float kSplit = 0.53f;
const Rect kLeftPart(5, 205, 135, 256);
const Rect kRightPart(16, 75, 120, 256);

}  // namespace

ArenaMenu::ArenaMenu(GameApp* game) : SimpleMenu(game) { RaceChoices::Add(*this, *game, true); }

void ArenaMenu::OnSelect(const char* id)
{
    if (std::strcmp(id, "BACK") == 0) {
        Kill();
        game->gadgetManager->Add(new PartyMenu(game));
    } else if (RaceChoices::IsLocked(id)) {
        // The menu stays open under a locked choice, since Kill() isn't called here.
        RaceChoices::ShowLockedMessage(*game, id, true);
    } else {
        // Ids count from 0 but StartRumble gets one more: "3" starts rumble 4. A number out of
        // range returns before Kill(), leaving the menu open.
        const int arena = std::atoi(id);
        if (arena < 0 || arena >= RaceChoices::Count)
            return;
        Kill();
        game->playerRecords[0].inactive = false;
        game->playerRecords[1].inactive = false;
        game->partyMode = true;
        // Replaces whatever difficulty an earlier tournament choice left behind.
        game->difficulty = GameApp::Normal;
        game->arenaMode = true;
        game->StartRumble(arena + 1);
    }
}

void ArenaMenu::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    ChooserBackground::Draw(*game, graphics, 0.25f, 0.25f, 0.5f);
    if (Sprite* picture = game->vuzudoVazoziSprite) {
        const Rect uv = picture->GetUVRect();
        // GetUVRect's width and height are used as the right and bottom edges, not as sizes. Edges
        // 0.2 and 0.8 split at 0.2 + 0.6 * 0.53 = 0.518.
        const float split = uv.x + (uv.width - uv.x) * kSplit;
        picture->DrawStretchedUV(kLeftPart, Rect(uv.x, uv.y, split, uv.height), MenuColours::White);
        picture->DrawStretchedUV(kRightPart, Rect(split, uv.y, uv.width, uv.height), MenuColours::White);
    }
    int players[GameApp::PlayerCount] = {0};
    // Player 0 is counted whatever its controller choice. With player 1 off and 2 and 3 on, the
    // list becomes 0, 2, 3 and count 3.
    int count = 1;
    for (int i = 1; i < GameApp::PlayerCount; ++i)
        if (game->controllerChoice[i] != GameApp::PlayerOff)
            players[count++] = i;
    ChooserBackground::DrawScoreBalls(*game, players, count);
    SimpleMenu::Draw(graphics);
}

/*
 * Turns the practice chooser into the two-player one by overriding its background, its start and
 * its way back. PracticeMenu::OnSelect handles the ids and activates player 1's record before it
 * calls Start.
 */
#include "shell/menus/PartyRaceMenu.h"

#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "engine/graphics/Sprite.h"
#include "shell/app/GameApp.h"
#include "shell/menus/ChooserBackground.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/PartyMenu.h"

PartyRaceMenu::PartyRaceMenu(GameApp* game) : PracticeMenu(game)
{
    name = "Time Trial Menu";
    heading = "CHOOSE A PARTY RACE!";
}

void PartyRaceMenu::DrawBackground(Graphics* graphics)
{
    // Drawn first, so that the picture and the score balls lie on top.
    PracticeMenu::DrawBackground(graphics);
    if (game->partyRaceSprite)
        game->partyRaceSprite->DrawCentered(75.0f, 300.0f, MenuColours::White);
    const int players[] = {0, 1};
    ChooserBackground::DrawScoreBalls(*game, players, 2);
}

void PartyRaceMenu::Start(int race)
{
    // Player 2 joins here. All of these fields are set before StartTimeTrial, so the race starts
    // with them in place.
    game->playerRecords[1].inactive = false;
    game->partyMode = true;
    game->difficulty = GameApp::Normal;
    // Get(2) gives 0 or 1, so about half of the races are mirrored.
    game->mirrorMode = GlobalObjects::TheRandom().Get(2) == 1;
    game->StartTimeTrial(race);
}

SimpleMenu* PartyRaceMenu::PreviousMenu() { return new PartyMenu(game); }

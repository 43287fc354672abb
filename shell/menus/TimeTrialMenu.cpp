/*
 * Extends the practice chooser with medal icons and time-trial starts. The constructor hangs icons
 * on items that must already be in the list, matched by exact id, so a locked entry, whose id is
 * not a bare number, gets none.
 */
#include "shell/menus/TimeTrialMenu.h"

#include <cstdio>

#include "shell/app/GameApp.h"
#include "shell/menus/ChooserBackground.h"
#include "shell/menus/RaceChoices.h"

TimeTrialMenu::TimeTrialMenu(GameApp* game) : PracticeMenu(game)
{
    name = "Time Trial Menu";
    heading = "CHOOSE A TIME TRIAL RACE!";
    Sprite* const icons[GameApp::MedalKinds] = {game->bronzeIconSprite, game->silverIconSprite, game->goldIconSprite,
                                                game->goldenWeaselIconSprite};
    char id[8];
    for (int race = 0; race < RaceChoices::Count; ++race) {
        std::snprintf(id, sizeof id, "%d", race);
        // Medal rows count races from one: race 0 reads row 1 and race 11 row 12. A kind whose
        // icon is missing is skipped.
        for (int medal = 0; medal < GameApp::MedalKinds; ++medal)
            if (game->medals[race + 1][medal] && icons[medal])
                AddItemPicture(id, icons[medal]);
    }
}

void TimeTrialMenu::DrawBackground(Graphics* graphics)
{
    PracticeMenu::DrawBackground(graphics);
    ChooserBackground::DrawLogo(*game);
    ChooserBackground::DrawHalves(game->timeTrialsSprite, 25, 125, 345, false);
}

void TimeTrialMenu::Start(int race)
{
    // Cleared before the start, so that a setting left from an earlier race does not carry over.
    game->mirrorMode = false;
    game->StartTimeTrial(race);
}

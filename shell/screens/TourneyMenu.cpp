#include "shell/screens/TourneyMenu.h"

#include <cstring>

#include "engine/audio/SoundSystem.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "game/courses/RaceIdentity.h"
#include "shell/app/GameApp.h"
#include "shell/app/Tournament.h"
#include "shell/menus/MenuColours.h"

namespace {

constexpr float kFadeStep = 0.02f;
const Color kShadow(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

TourneyMenu::TourneyMenu(GameApp* game, bool firstTime) : SimpleMenu(game)
{
    (void)firstTime;
    name = "Tourney Menu";
    if (game->soundSystem)
        game->soundSystem->StopAll();
    AddItem("PLAY!", "PLAY", MenuColours::Green);
    if (game->tournament)
        game->tournament->Save(Tournament::SaveFile);
}

void TourneyMenu::OnSelect(const char* id)
{
    if (std::strcmp(id, "PLAY") == 0)
        leaving = true;
}

void TourneyMenu::Update()
{
    SimpleMenu::Update();
    if (!leaving)
        return;
    fade += kFadeStep;
    if (fade >= 1.0f) {
        Kill();
        if (game->tournament)
            game->tournament->NextRace(false);
    }
}

void TourneyMenu::RollBack()
{
    Tournament* tournament = game->tournament;
    if (!tournament)
        return;
    if (tournament->lost)
        tournament->lost = false;
    else
        --tournament->raceIndex;
    tournament->rolledBack = true;
    Kill();
    game->gadgetManager->Add(new TourneyMenu(game, true));
}

void TourneyMenu::RestoreRaceStart(int index)
{
    Tournament* tournament = game->tournament;
    if (!tournament || index + 1 < 0 || index + 1 >= Tournament::RecordCount)
        return;
    game->playerRecords[0].clock = tournament->raceStartTime[index + 1];
    game->playerRecords[0].score = float(tournament->raceStartScore[index + 1]);
}

void TourneyMenu::Draw(Graphics* graphics)
{
    if (!graphics)
        return;
    graphics->SetCullSetting(Graphics::CullNone);
    graphics->Clear(0.5f, 0.5f, 1.0f);
    const Tournament* tournament = game->tournament;
    Font* font = game->fontShowcard28;
    if (tournament && font) {
        font->DrawShadowed("NEXT UP:", 320, 10, 2, 2, MenuColours::White, kShadow);
        if (const RaceIdentity* race = RaceIdentity::Of(tournament->raceIndex + 1))
            font->DrawShadowed(race->title, 315, 46, 2, 2, MenuColours::White, kShadow);
    }
    SimpleMenu::Draw(graphics);
    if (fade != 0.0f)
        graphics->FillRect(0, 0, 800, 600, Color(1.0f, 1.0f, 1.0f, fade));
    graphics->SetCullSetting(Graphics::CullCounterClockwise);
}

/*
 * Lets the players be assigned to controllers and opens the race or arena chooser. The assignments
 * live in the game's controllerChoice, not in the menu: choosing a player row stores the result of
 * NextChoice there, and RefreshRows rebuilds all four rows from it. The two game items first check
 * that enough players take part, and show a dialog over the menu if not.
 */
#include "shell/menus/PartyMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Font.h"
#include "engine/input/Controller.h"
#include "shell/app/GameApp.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/menus/ArenaMenu.h"
#include "shell/menus/GameMenu.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/PartyRaceMenu.h"

namespace {

constexpr const char* kRowIds[GameApp::PlayerCount] = {"CONTROL1", "CONTROL2", "CONTROL3", "CONTROL4"};
constexpr const char* kNotConnected = "NOT CONNECTED";
// These colours mark a row's state; the conflict colour replaces white only on rows that use a
// controller.
const Color kComputerColour(0.5f, 1.0f, 0.5f, 1.0f);
const Color kOffColour(0.5f, 1.0f, 1.0f, 1.0f);
const Color kConflictColour(1.0f, 0.0f, 0.0f, 1.0f);
constexpr int kMinimumWidthMargin = 20;

constexpr const char* kTwoPlayersTitle = "TWO PLAYERS!";
constexpr const char* kPartyRaceMessage = "THE PARTY RACE REQUIRES THAT PLAYER 1 AND PLAYER 2 BE HUMAN PLAYERS!";
constexpr const char* kRumbleMessage = "THE VUZUDO VAZOZI REQUIRES AT LEAST TWO HUMAN OR COMPUTER PLAYERS!";

}  // namespace

PartyMenu::PartyMenu(GameApp* game) : SimpleMenu(game)
{
    name = "MP Menu";
    heading = "PARTY GAMES!";
    smallFont = game->fontShowcard16;
    if (smallFont) {
        // Measures the name of each controller, whether or not a row uses it now, so the minimum
        // width does not depend on the current choices.
        for (Controller* controller : game->controllers)
            minimumWidth = std::max(minimumWidth, smallFont->Width("CONTROLLER 2:") +
                                                      smallFont->Width(controller ? controller->name : "") +
                                                      kMinimumWidthMargin);
    }
    AddItem("PARTY RACE (2P ONLY)", "2PRACE", MenuColours::Green);
    AddItem("VUZUDO VAZOZI (1-4P)", "RUMBLE", MenuColours::Green);
    AddGap(GapHeight);
    char text[32];
    for (int i = 0; i < GameApp::PlayerCount; ++i) {
        // A first text only; RefreshRows below replaces it with the player's choice and finds the
        // row by its id.
        std::snprintf(text, sizeof text, "CONTROLLER %d:", i + 1);
        AddSmallItem(text, kRowIds[i], MenuColours::White);
    }
    AddGap(GapHeight);
    AddItem("PREVIOUS MENU", "BACK", MenuColours::Pink);
    RefreshRows();
}

// A controller object may exist and still count as absent, when its name is the NOT CONNECTED
// text. The index must be within the game's controllers.
bool PartyMenu::Connected(int controller) const
{
    const Controller* c = game->controllers[controller];
    return c && strcasecmp(c->name, kNotConnected) != 0;
}

void PartyMenu::RefreshRows()
{
    for (int i = 0; i < GameApp::PlayerCount; ++i) {
        const int choice = game->controllerChoice[i];
        char text[160];
        Color colour = MenuColours::White;
        if (choice == GameApp::ComputerPlayer) {
            std::snprintf(text, sizeof text, "PLAYER %d: COMPUTER", i + 1);
            colour = kComputerColour;
        } else if (choice == GameApp::PlayerOff) {
            std::snprintf(text, sizeof text, "PLAYER %d: OFF", i + 1);
            colour = kOffColour;
        } else {
            // The range is checked before the array is read; a choice outside it shows as NOT
            // CONNECTED.
            const Controller* controller =
                choice >= 0 && choice < GameApp::ControllerCount ? game->controllers[choice] : nullptr;
            std::snprintf(text, sizeof text, "PLAYER %d: %s", i + 1, controller ? controller->name : kNotConnected);
            // Both rows of a clash turn red, since each finds the other. Computer and off never
            // get here, so several players may share those. The red is display only: ChooseRace
            // and ChooseArena do not test it.
            for (int other = 0; other < GameApp::PlayerCount; ++other)
                if (other != i && game->controllerChoice[other] == choice)
                    colour = kConflictColour;
        }
        SetItemText(text, kRowIds[i]);
        SetItemColor(colour.r, colour.g, colour.b, colour.a, kRowIds[i]);
    }
}

// Player 1 cycles through controllers alone and returns to 0 at the first unconnected one, so it
// cannot become computer or off. The others go through the controllers, computer, off and back to
// 0. With only controllers 0 and 1 connected, player 1 goes 0, 1, 0 and player 2 goes 0, 1,
// computer, off, 0.
int PartyMenu::NextChoice(int player) const
{
    const int choice = game->controllerChoice[player];
    if (player == 0) {
        const int next = (choice + 1) % GameApp::ControllerCount;
        return Connected(next) ? next : 0;
    }
    int next = 0;
    if (choice < GameApp::ControllerCount - 1)
        next = choice + 1;
    else if (choice == GameApp::ControllerCount - 1)
        next = GameApp::ComputerPlayer;
    else if (choice == GameApp::ComputerPlayer)
        next = GameApp::PlayerOff;
    // The first unconnected controller ends the controller part of the cycle; later ones are not
    // tried. The test relies on the computer and off values lying outside the controller range.
    if (next < GameApp::ControllerCount && !Connected(next))
        next = GameApp::ComputerPlayer;
    return next;
}

void PartyMenu::OnSelect(const char* id)
{
    // Set before the id is looked at, so each choice sets it, BACK included.
    game->partyMode = true;
    for (int i = 0; i < GameApp::PlayerCount; ++i) {
        if (std::strcmp(id, kRowIds[i]) == 0) {
            game->controllerChoice[i] = NextChoice(i);
            RefreshRows();
            return;
        }
    }
    static constexpr Choice<PartyMenu> kChoices[] = {
        {"2PRACE", [](PartyMenu& menu) { menu.ChooseRace(); }},
        {"RUMBLE", [](PartyMenu& menu) { menu.ChooseArena(); }},
        {"BACK", [](PartyMenu& menu) { menu.Kill(); menu.game->gadgetManager->Add(new GameMenu(menu.game)); }},
    };
    Choose(*this, kChoices, id);
}

void PartyMenu::ChooseRace()
{
    // Values below ComputerPlayer are controllers, so this asks for a human as player 2. Player 1
    // needs no test, as its cycle holds controllers only.
    if (game->controllerChoice[1] < GameApp::ComputerPlayer) {
        // The points are reset on entering a chooser from here, so each visit starts its count at
        // zero.
        std::fill(std::begin(game->arenaPoints), std::end(game->arenaPoints), 0);
        Kill();
        game->gadgetManager->Add(new PartyRaceMenu(game));
    } else {
        game->gadgetManager->Add(new OkayDialog(game, kTwoPlayersTitle, kPartyRaceMessage, 600.0f));
    }
}

void PartyMenu::ChooseArena()
{
    // Starts at player 2 because player 1 cannot be off; one other player, human or computer, is
    // enough.
    bool anyOther = false;
    for (int i = 1; i < GameApp::PlayerCount; ++i)
        anyOther = anyOther || game->controllerChoice[i] != GameApp::PlayerOff;
    if (!anyOther) {
        game->gadgetManager->Add(new OkayDialog(game, kTwoPlayersTitle, kRumbleMessage, 400.0f));
        return;
    }
    std::fill(std::begin(game->arenaPoints), std::end(game->arenaPoints), 0);
    Kill();
    game->gadgetManager->Add(new ArenaMenu(game));
}

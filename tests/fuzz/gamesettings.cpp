// The game's settings file read by a start of the game, and what it read drawn by the menus
// that show it: the main menu, the options with their sliders (adjusted both ways), switches
// and key names, the party rows of controllers, and the choosers with unlocks, medals and best
// times. The game then writes its settings back.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/settings/Settings.h"
#include "shell/menus/ArenaMenu.h"
#include "shell/menus/MainMenu.h"
#include "shell/menus/OptionsMenu.h"
#include "shell/menus/PartyMenu.h"
#include "shell/menus/PracticeMenu.h"
#include "shell/menus/RemapMenu.h"
#include "shell/menus/TimeTrialMenu.h"
#include "tests/fuzz/FuzzGame.h"
#include "tests/support/MenuGame.h"

namespace {

constexpr int kFramesAMenu = 3;
// The options menu's sliders (sound, music, mouse) and its switches.
constexpr const char* kSliders[] = {"SV", "MV", "MS"};
constexpr const char* kSwitches[] = {"FS", "CM", "SM", "PWRB"};

template <class Menu, class... Arguments>
Menu* Show(GameApp& game, Arguments... arguments)
{
    auto* menu = new Menu(&game, arguments...);
    game.gadgetManager->Add(menu);
    fuzz::Frames(game, kFramesAMenu);
    return menu;
}

// One start of the game on the settings under root, through the menus that show them.
void StartAndShowTheMenus(const std::string& root)
{
    auto game = fuzz::StartGame<MenuGame>(platform::CreateFileSettings(root, ""));
    fuzz::Frames(*game, 1);
    Show<MainMenu>(*game)->Kill();
    auto* options = Show<OptionsMenu>(*game, "MAIN");
    for (const char* slider : kSliders) {
        options->OnAdjust(slider, 1);
        options->OnAdjust(slider, -1);
    }
    for (int twice = 0; twice < 2; ++twice)
        for (const char* choice : kSwitches)
            options->OnSelect(choice);
    fuzz::Frames(*game, kFramesAMenu);
    Show<RemapMenu>(*game, options)->Kill();
    options->Kill();
    Show<PartyMenu>(*game)->Kill();
    Show<TimeTrialMenu>(*game)->Kill();
    Show<PracticeMenu>(*game)->Kill();
    Show<ArenaMenu>(*game)->Kill();
    fuzz::Frames(*game, 1);
    game->SaveSettings();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::GameFolder();
    const std::string root = fuzz::Scratch() + "/gamesettings";
    std::filesystem::remove_all(root);
    fuzz::InputFile(data, size, "gamesettings/Quorvane/Tumblewick/settings.txt");
    StartAndShowTheMenus(root);
    return 0;
}

// The loading screen's logo settings ("LOGO1", "LOGO2" and on: XPOS, YPOS and IMAGE elements):
// the values (the input, one a line) read by a new loading screen, which is then updated, drawn
// and clicked. A picture is opened only from inside the game's folders.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/RegistryKey.h"
#include "platform/settings/memory/MemorySettings.h"
#include "shell/screens/LoadingScreen.h"
#include "tests/fuzz/FuzzGame.h"
#include "tests/support/MenuGame.h"

namespace {

constexpr int kMostLogos = 8;
constexpr int kFrames = 4;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<MenuGame> game = fuzz::StartGame<MenuGame>();
    platform::Settings::Install(std::make_unique<platform::MemorySettings>());
    RegistryKey& key = *game->registryKey;
    if (!key.Open())
        __builtin_trap();
    int count = 0;
    for (size_t start = 0; start <= size && count < kMostLogos;) {
        size_t end = start;
        while (end < size && data[end] != '\n')
            ++end;
        const std::string name = "LOGO" + std::to_string(++count);
        key.SetValue(name.c_str(), platform::ValueType::Text, data + start, uint32_t(end - start));
        start = end + 1;
    }
    key.Close();

    // The screen hands its two pictures to the game, which keeps them until the next one.
    delete game->loaderSprite;
    game->loaderSprite = nullptr;
    delete game->loaderBackgroundSprite;
    game->loaderBackgroundSprite = nullptr;
    auto* screen = new LoadingScreen(game.get());
    game->gadgetManager->Add(screen);
    fuzz::Frames(*game, kFrames);
    screen->MouseDown(400, 575, 0);
    screen->MouseDown(760, 560, 0);
    fuzz::Frames(*game, kFrames);
    fuzz::ClearScreens(*game);
    return 0;
}

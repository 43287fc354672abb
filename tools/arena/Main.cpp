// build/tw-play-arena N [SEED]: plays arena N (1-12) with four computer players to its end on the
// data in the current folder, without a window and on the virtual clock; prints the scores and
// the winner, and exits 0 only when the fight ended by its rules.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/app/GlobalObjects.h"
#include "engine/core/RegistryKey.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"

int main(int argc, char** argv)
{
    const int arena = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc < 2 || argc > 3 || arena < 1 || arena > 12) {
        std::fprintf(stderr, "usage: tw-play-arena N [SEED]   (N = 1 to 12)\n");
        return 2;
    }
    setenv("TUMBLEWICK_VIDEO", "headless", 1);
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    setenv("TUMBLEWICK_CLOCK", "virtual", 1);
    setenv("TUMBLEWICK_SETTINGS", "memory", 1);
    GlobalObjects::Construct();
    auto game = std::make_unique<ArenaGame>();
    game->registryKey->SetPath(game->registrySubKey);
    game->Initialize(nullptr, "tumblewick");

    ArenaFight::Options options;
    options.arena = arena;
    options.seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : uint32_t(arena);
    ArenaFight fight(*game, options);
    fight.Play();
    std::fputs(fight.Report().c_str(), stdout);
    const bool ended = fight.EndedByRules();
    game.reset();
    return ended ? 0 : 1;
}

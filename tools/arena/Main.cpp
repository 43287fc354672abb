// build/tw-play-arena N [SEED]: plays arena N (1-12) with four computer players to its end on the
// data in the current folder, without a window and on the virtual clock; prints the scores and
// the winner, and exits 0 only when the fight ended by its rules.
// build/tw-play-arena --soak MINUTES [SEED [ROUNDS]]: fights the twelve arenas in turn, back to
// back, in whole rounds for that much game time, ROUNDS rounds and two rounds at least (fight n
// seeded with SEED + n); prints the resident memory after every fight and its growth a minute
// after the first round, and exits 0 only when every fight ended by its rules within ten minutes
// of game time and the memory stayed flat after the first round.
// With --window the fights are drawn in a real 800 x 600 window (on the display in DISPLAY), a
// frame every tick, as fast as they go: the window, the driver and the drawing path are then in
// the measure.
// TW_PLAY_ARENA_DRAW_EVERY=N draws a frame every N ticks (default 4; 0 never).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/app/GlobalObjects.h"
#include "engine/core/RegistryKey.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"
#include "tools/arena/ArenaSoak.h"

namespace {

constexpr int kWindowWidth = 800, kWindowHeight = 600;

int Usage()
{
    std::fprintf(stderr, "usage: tw-play-arena N [SEED]   (N = 1 to 12)\n"
                         "       tw-play-arena --soak MINUTES [SEED [ROUNDS]] [--window]\n");
    return 2;
}

bool ShowFight(const ArenaSoak::Fight& fight)
{
    std::printf("arena %2d seed %u: %6d ticks, %s, at %5.1f min: resident %ld kB (allocations %ld kB)\n",
                fight.arena, fight.seed, fight.ticks, fight.endedByRules ? "ended by its rules" : "FAILED",
                double(fight.soakTicks) / ArenaSoak::kTicksPerMinute, fight.residentKb, fight.heapInUseKb);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool soak = argc > 1 && std::strcmp(argv[1], "--soak") == 0;
    const bool windowed = soak && argc > 2 && std::strcmp(argv[argc - 1], "--window") == 0;
    if (windowed)
        --argc;
    const int first = soak ? 2 : 1;
    if (argc < first + 1 || argc > first + (soak ? 3 : 2))
        return Usage();
    const double minutes = soak ? std::strtod(argv[first], nullptr) : 0.0;
    const int arena = soak ? 0 : std::atoi(argv[first]);
    if (soak ? !(minutes > 0.0) : arena < 1 || arena > 12)
        return Usage();
    const uint32_t seed = argc > first + 1 ? uint32_t(std::strtoul(argv[first + 1], nullptr, 10)) : uint32_t(arena);
    const int rounds = argc > first + 2 ? std::atoi(argv[first + 2]) : 0;
    // The frames drawn cost more than the fight itself; they change its random draws.
    const char* drawEvery = std::getenv("TW_PLAY_ARENA_DRAW_EVERY");

    setenv("TUMBLEWICK_VIDEO", windowed ? "sdl" : "headless", 1);
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    setenv("TUMBLEWICK_CLOCK", "virtual", 1);
    setenv("TUMBLEWICK_SETTINGS", "memory", 1);
    GlobalObjects::Construct();
    auto game = std::make_unique<ArenaGame>();
    game->registryKey->SetPath(game->registrySubKey);
    if (windowed) {
        game->windowed = true;
        game->fullscreen = false;
        game->windowWidth = kWindowWidth;
        game->windowHeight = kWindowHeight;
    }
    game->Initialize(nullptr, "tumblewick");
    if (windowed && !game->window) {
        std::fprintf(stderr, "tw-play-arena: no window to draw in (is DISPLAY set?)\n");
        return 1;
    }

    bool ok = false;
    if (soak) {
        ArenaSoak::Plan plan;
        plan.minutes = minutes;
        plan.rounds = rounds;
        plan.seed = seed;
        plan.drawEvery = windowed ? 1 : plan.drawEvery;
        if (drawEvery)
            plan.drawEvery = std::atoi(drawEvery);
        const ArenaSoak result = ArenaSoak::Play(*game, plan, ShowFight);
        std::fputs(result.Report().c_str(), stdout);
        ok = result.AllEndedByRules() && result.MemoryFlat();
    } else {
        ArenaFight::Options options;
        options.arena = arena;
        options.seed = seed;
        if (drawEvery)
            options.drawEvery = std::atoi(drawEvery);
        ArenaFight fight(*game, options);
        fight.Play();
        std::fputs(fight.Report().c_str(), stdout);
        ok = fight.EndedByRules();
    }
    game.reset();
    return ok ? 0 : 1;
}

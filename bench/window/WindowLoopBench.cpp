// The real application loop in a real SDL window on the real clock (scripts/bench starts Xvfb
// where there is no display): a race played for a few seconds, and the loading screen.
//
// Race: for one player, the party race on split screen and four players, at the game's rates
// ("capped") and with draws as fast as they go ("uncapped"): the update-turn and draw-turn times
// (median and 90th percentile), frames and updates a second, and CPU time per drawn frame (the
// whole process: the rasteriser's threads count too). Capped CPU per frame over the uncapped
// figure of the same view tells what the loop itself costs beside the work.
// Loading: every queued item as the running game loads it (one per update turn, after a drawn
// frame); the longest item and the longest interval between two presented frames.
//
//     bench_window [--benchmark_filter=...]      (after tw-content-gen has written build/data)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/window/WindowGame.h"
#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "game/board/Board.h"

namespace {

using namespace window_bench;

constexpr double kRaceSeconds = 3.0;
constexpr double kItemBudgetMs = 13.0;
constexpr size_t kSlowestItems = 3;

enum Players { OnePlayer = 1, PartySplitScreen = 2, FourPlayers = 4 };

// Argument 0: players (1, 2 for the party race on split screen, 4); argument 1: 1 capped, 0
// uncapped draws.
void BM_RaceInAWindow(benchmark::State& state)
{
    const int players = int(state.range(0));
    const bool capped = state.range(1) != 0;
    GameInAWindow<DirectStartGame> window(state);
    if (!window.game)
        return;
    TimedGame<DirectStartGame>* game = window.game.get();
    const bool party = players == PartySplitScreen;
    game->raceIndex = 1;
    game->partyMode = party;
    game->twoPlayerGame = party;
    game->untimed = party;
    game->controllerChoice[0] = 0;
    game->controllerChoice[1] = 1;
    for (int i = 0; i < GameApp::PlayerCount; ++i)
        game->playerRecords[i].inactive = i >= players;
    Board* board = ListRaceBoard(*game, 1);
    if (!PlayUntilGo(*game, *board)) {
        state.SkipWithError("the race did not start");
        return;
    }
    for (auto _ : state) {
        // The clock keeps running: a race that ends would freeze the board.
        game->ClearTimes();
        const Stretch stretch = RunStretch(*game, kRaceSeconds, capped, [&] {
            for (int i = 0; i < players; ++i)
                game->playerRecords[i].clock = std::max(game->playerRecords[i].clock, 1000);
        });
        state.counters["fps"] = stretch.Fps();
        state.counters["updates_per_s"] = stretch.UpdatesPerSecond();
        state.counters["cpu_ms_per_frame"] = stretch.CpuMsPerFrame();
    }
    state.counters["update_median_ms"] = Percentile(game->updateTimes, 0.5);
    state.counters["update_p90_ms"] = Percentile(game->updateTimes, 0.9);
    state.counters["draw_median_ms"] = Percentile(game->drawTimes, 0.5);
    state.counters["draw_p90_ms"] = Percentile(game->drawTimes, 0.9);
    state.SetLabel(std::string(players == 1 ? "one player" : party ? "party split screen" : "four players") +
                   (capped ? ", capped" : ", uncapped"));
}
BENCHMARK(BM_RaceInAWindow)
    ->ArgNames({"players", "capped"})
    ->ArgsProduct({{OnePlayer, PartySplitScreen, FourPlayers}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The loading screen as the running game shows it, every item loaded in an update turn after
// a drawn frame.
void BM_LoadingInAWindow(benchmark::State& state)
{
    GameInAWindow<GameApp> window(state);
    if (!window.game)
        return;
    TimedGame<GameApp>* game = window.game.get();
    auto* loader = dynamic_cast<LoaderGadget*>(game->loadingScreen);
    if (!loader) {
        state.SkipWithError("no loading screen");
        return;
    }
    // Each item's time and main-thread CPU time: the update turn in which the queue moved on
    // past it.
    struct ItemTime {
        double ms, cpuMs;
        std::string name;
    };
    std::vector<ItemTime> itemTimes;
    for (auto _ : state) {
        game->BeginRun();
        while (loader->index < loader->items.Count()) {
            const int index = loader->index;
            const size_t updates = game->updateTimes.size();
            if (!game->TimedPass())
                break;
            if (loader->index != index && game->updateTimes.size() > updates && index < loader->items.Count()) {
                const auto* item = static_cast<const LoaderItem*>(loader->items.Get(index));
                itemTimes.push_back({game->updateTimes.back(), game->updateCpuTimes.back(),
                                     std::string(item->kind.Text()) + " " + item->name.Text()});
            }
        }
    }
    auto slowest = [&](double ItemTime::*figure) {
        std::sort(itemTimes.begin(), itemTimes.end(),
                  [figure](const ItemTime& a, const ItemTime& b) { return a.*figure > b.*figure; });
        return itemTimes.empty() ? 0.0 : itemTimes.front().*figure;
    };
    state.counters["longest_update_ms"] = slowest(&ItemTime::ms);
    state.counters["over_13ms"] = double(std::count_if(itemTimes.begin(), itemTimes.end(),
                                                       [](const ItemTime& item) { return item.ms > kItemBudgetMs; }));
    // The label: the items that cost the most CPU, which the load of other programs leaves be.
    state.counters["longest_update_cpu_ms"] = slowest(&ItemTime::cpuMs);
    std::string label;
    for (size_t i = 0; i < std::min(kSlowestItems, itemTimes.size()); ++i) {
        char text[48];
        std::snprintf(text, sizeof text, " %.1f ms (CPU %.1f ms)", itemTimes[i].ms, itemTimes[i].cpuMs);
        label += (i ? ", " : "slowest: ") + itemTimes[i].name + text;
    }
    state.SetLabel(label);
    state.counters["items"] = loader->items.Count();
    state.counters["update_p90_ms"] = Percentile(game->updateTimes, 0.9);
    state.counters["longest_frame_interval_ms"] = Percentile(game->frameIntervals, 1.0);
}
BENCHMARK(BM_LoadingInAWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

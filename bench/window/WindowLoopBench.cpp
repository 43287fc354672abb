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

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/RegistryKey.h"
#include "engine/gadget/LoaderGadget.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "tests/game/races/DirectStartGame.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRaceSeconds = 3.0;
constexpr double kItemBudgetMs = 13.0;
constexpr int kUncappedDrawRate = 200;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// Times every update turn and every draw turn (from the scene's start to the end of the pass,
// so presenting the frame counts).
template <class Base>
class TimedGame : public Base {
public:
    using App::BeginRun;
    using App::RunPass;

    void Update() override
    {
        const Clock::time_point start = Clock::now();
        Base::Update();
        updateTimes.push_back(Milliseconds(start, Clock::now()));
    }
    void BeginDraw() override
    {
        drawStart = Clock::now();
        Base::BeginDraw();
    }

    // One pass; a drawn frame's time is taken at its end.
    bool TimedPass()
    {
        const uint32_t frames = this->framesDrawn;
        const bool goOn = RunPass();
        if (this->framesDrawn != frames) {
            const Clock::time_point now = Clock::now();
            drawTimes.push_back(Milliseconds(drawStart, now));
            if (lastFrame != Clock::time_point())
                frameIntervals.push_back(Milliseconds(lastFrame, now));
            lastFrame = now;
        }
        return goOn;
    }

    std::vector<double> updateTimes, drawTimes, frameIntervals;
    Clock::time_point drawStart, lastFrame;
};

// The game in a real window: real clock, no sound device, settings in memory, a folder of its
// own that links the sample data.
struct WindowSession {
    fs::path previous, folder;
    bool ready = false;

    WindowSession()
    {
        setenv("TUMBLEWICK_VIDEO", "sdl", 1);
        setenv("TUMBLEWICK_CLOCK", "real", 1);
        setenv("TUMBLEWICK_AUDIO", "null", 1);
        setenv("TUMBLEWICK_INPUT", "sdl", 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("TUMBLEWICK_SCRIPT");
        platform::InstallSystem(platform::CreateSystem());
        platform::Settings::Install(std::make_unique<platform::MemorySettings>());
        folder = LinkSampleData(fs::path(TW_BINARY_DIR) / "data", "tw-bench-window");
        if (folder.empty())
            return;
        previous = fs::current_path();
        fs::current_path(folder);
        ready = true;
    }
    ~WindowSession()
    {
        if (!ready)
            return;
        fs::current_path(previous);
        fs::remove_all(folder);
    }
};

template <class Game>
bool Start(benchmark::State& state, Game& game)
{
    game.registryKey->SetPath(game.registrySubKey);
    game.fullscreen = false;
    game.windowWidth = 800;
    game.windowHeight = 600;
    game.Initialize(nullptr, "tumblewick");
    if (!game.graphics || !game.graphics->device || !game.window) {
        state.SkipWithError("no window: run under a display (scripts/bench starts Xvfb)");
        return false;
    }
    return true;
}

enum Players { OnePlayer = 1, PartySplitScreen = 2, FourPlayers = 4 };

// Argument 0: players (1, 2 for the party race on split screen, 4); argument 1: 1 capped, 0
// uncapped draws.
void BM_RaceInAWindow(benchmark::State& state)
{
    const int players = int(state.range(0));
    const bool capped = state.range(1) != 0;
    WindowSession session;
    if (!session.ready) {
        state.SkipWithError("no sample data: run tw-content-gen");
        return;
    }
    auto game = std::make_unique<TimedGame<DirectStartGame>>();
    if (!Start(state, *game))
        return;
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
    // A draw interval of 5 ms less its 5 ms of slack: a draw in every pass with a new millisecond.
    if (!capped)
        game->drawRate = kUncappedDrawRate;
    double cpu = 0.0, seconds = 0.0;
    for (auto _ : state) {
        game->updateTimes.clear();
        game->drawTimes.clear();
        game->BeginRun();
        const uint32_t frames = game->framesDrawn;
        const double cpuStart = CpuSeconds();
        const Clock::time_point start = Clock::now(), end = start + std::chrono::duration_cast<Clock::duration>(
                                                                          std::chrono::duration<double>(kRaceSeconds));
        while (Clock::now() < end && game->TimedPass()) {
            // The clock keeps running: a race that ends would freeze the board.
            for (int i = 0; i < players; ++i)
                game->playerRecords[i].clock = std::max(game->playerRecords[i].clock, 1000);
        }
        seconds = Milliseconds(start, Clock::now()) / 1000.0;
        cpu = CpuSeconds() - cpuStart;
        const double drawn = double(game->framesDrawn - frames);
        state.counters["fps"] = drawn / seconds;
        state.counters["updates_per_s"] = double(game->updateTimes.size()) / seconds;
        state.counters["cpu_ms_per_frame"] = drawn > 0 ? cpu * 1000.0 / drawn : 0.0;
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
    WindowSession session;
    if (!session.ready) {
        state.SkipWithError("no sample data: run tw-content-gen");
        return;
    }
    auto game = std::make_unique<TimedGame<GameApp>>();
    if (!Start(state, *game))
        return;
    auto* loader = dynamic_cast<LoaderGadget*>(game->loadingScreen);
    if (!loader) {
        state.SkipWithError("no loading screen");
        return;
    }
    for (auto _ : state) {
        game->BeginRun();
        while (loader->index < loader->items.Count() && game->TimedPass()) {
        }
    }
    state.counters["items"] = loader->items.Count();
    state.counters["longest_update_ms"] = Percentile(game->updateTimes, 1.0);
    state.counters["update_p90_ms"] = Percentile(game->updateTimes, 0.9);
    state.counters["over_13ms"] = double(std::count_if(game->updateTimes.begin(), game->updateTimes.end(),
                                                       [](double ms) { return ms > kItemBudgetMs; }));
    state.counters["longest_frame_interval_ms"] = Percentile(game->frameIntervals, 1.0);
}
BENCHMARK(BM_LoadingInAWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

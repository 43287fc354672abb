// A frame of each race and arena at its busiest, drawn on software OpenGL (SDL's offscreen
// driver) at 800 x 600, with everything the course's look dresses it in:
//   RaceFrame/N   race N (tournament order): the race pilot plays it and a frame is timed every
//                 150 ticks; the race is then played again to the slowest of those views, where
//                 the frames are timed with its obstacles running (the ball held still).
//   ArenaFrame/N  arena N with four computer players fighting, its mechanisms running.
// Half the draw budget is 6.65 ms (the budget is 13.3 ms, 75 frames a second).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "bench/SampleGame.h"
#include "game/board/RumbleBoard.h"
#include "game/courses/arenas/ArenaIdentity.h"
#include "game/courses/races/RaceIdentity.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"
#include "tools/racepilot/RacePilot.h"

namespace {

constexpr double kHalfDrawBudgetMs = 6.65;
constexpr int kScanEvery = 150;
constexpr int kScanLimit = 9000;
constexpr int kMeasuredFrames = 40;

// The game in an 800 x 600 window.
template <class Base>
struct WindowedGame : Base {
    using Base::Present;
    WindowedGame()
    {
        this->windowWidth = 800;
        this->windowHeight = 600;
    }
};

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <class Game>
double DrawMs(Game& game)
{
    const auto start = std::chrono::steady_clock::now();
    game.BeginDraw();
    game.Draw();
    game.EndDraw();
    game.Present();
    ++game.graphics->frameCounter;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Game>
void TimeFrames(benchmark::State& state, Game& game, auto update)
{
    DrawMs(game);   // textures and lists made on first use
    double allThreadsMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        update();
        state.ResumeTiming();
        const double before = ProcessCpuMs();
        game.BeginDraw();
        game.Draw();
        game.EndDraw();
        game.Present();
        ++game.graphics->frameCounter;
        allThreadsMs += ProcessCpuMs() - before;
    }
    state.counters["half_budget_ms"] = kHalfDrawBudgetMs;
    // The rasteriser's threads' time too: what a frame costs whatever else the machine runs.
    state.counters["all_threads_cpu_ms"] = benchmark::Counter(allThreadsMs, benchmark::Counter::kAvgIterations);
}

// Race `race` on the game, past its countdown, the pilot steering; the clocks never run out.
struct PilotedRace {
    PilotedRace(DirectStartGame& game, int race) : game(game)
    {
        game.raceIndex = race;
        board = ListRaceBoard(game, race);
        started = PlayUntilGo(game, *board);
        pilot = std::make_unique<RacePilot>(game, *board);
    }
    void Tick(bool steer)
    {
        if (steer)
            pilot->Steer();
        game.Update();
        for (PlayerRecord& record : game.playerRecords)
            record.clock = std::max(record.clock, 1000);
    }

    DirectStartGame& game;
    Board* board = nullptr;
    bool started = false;
    std::unique_ptr<RacePilot> pilot;
};

using RaceGame = SampleGame<WindowedGame<DirectStartGame>>;

// The pilot's tick at the slowest of the views timed along the race; -1 when it never started.
int BusiestTick(int race)
{
    RaceGame sample("tw-bench-looks-scan", true);
    if (!sample.Ready())
        return -1;
    sample.TakePart(1);
    PilotedRace scan(*sample.game, race);
    if (!scan.started)
        return -1;
    int busiest = 0;
    double slowest = 0.0;
    DrawMs(*sample.game);
    for (int tick = 1; tick <= kScanLimit && !scan.board->goalReached; ++tick) {
        scan.Tick(true);
        if (tick % kScanEvery)
            continue;
        const double ms = std::min(DrawMs(*sample.game), DrawMs(*sample.game));
        if (ms > slowest) {
            slowest = ms;
            busiest = tick;
        }
    }
    return busiest;
}

void RaceFrame(benchmark::State& state)
{
    const int race = int(state.range(0));
    const int busiest = BusiestTick(race);
    if (busiest < 0) {
        state.SkipWithError("no sample data, no OpenGL device, or the race did not start");
        return;
    }
    RaceGame sample("tw-bench-looks", true);
    sample.TakePart(1);
    PilotedRace run(*sample.game, race);
    for (int tick = 1; tick <= busiest; ++tick)
        run.Tick(true);
    TimeFrames(state, *sample.game, [&] { run.Tick(false); });
    state.counters["tick"] = busiest;
    state.SetLabel(RaceIdentity::Of(race)->title);
}

void ArenaFrame(benchmark::State& state)
{
    const int arena = int(state.range(0));
    SampleGame<WindowedGame<ArenaGame>> sample("tw-bench-looks-arena", true);
    if (!sample.Ready()) {
        state.SkipWithError("no sample data or no OpenGL device");
        return;
    }
    auto& game = *sample.game;
    ArenaFight::Options options;
    options.arena = arena;
    options.seed = uint32_t(arena);
    options.drawEvery = 0;
    ArenaFight fight(game, options);
    RumbleBoard* board = fight.board;
    for (int i = 0; i < 3000 && !board->raceStarted; ++i)
        game.Update();
    if (!board->raceStarted) {
        state.SkipWithError("the fight did not start");
        return;
    }
    for (int i = 0; i < 300; ++i)   // the players under way
        game.Update();
    TimeFrames(state, game, [&] {
        game.Update();
        if (board->arenaTimer < 100)
            board->arenaTimer = RumbleBoard::kArenaTime;
    });
    state.SetLabel(ArenaIdentity::Of(arena)->title);
}

}  // namespace

BENCHMARK(RaceFrame)->ArgName("race")->DenseRange(1, 12)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);
BENCHMARK(ArenaFrame)->ArgName("arena")->DenseRange(1, ArenaIdentity::kArenaCount)->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames);

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/SampleGame.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/RaceIdentity.h"
#include "shell/app/GameApp.h"
#include "tests/support/DirectStartGame.h"
#include "tools/racepilot/RacePilot.h"

namespace {

constexpr int kTicksPerSecond = 88;
constexpr int kRouteTicks = 60 * kTicksPerSecond;
constexpr int kCountdownLimit = 3000;
constexpr uint32_t kSeed = 1;
// The players' clocks are kept above this, so no clock runs out on the way.
constexpr int kKeptClock = 1000;
constexpr size_t kEvictBytes = size_t(64) << 20;

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// FNV-1a over the bytes of every ball's position, so two builds can be seen to play alike.
void HashPositions(const GameApp& game, uint32_t& hash)
{
    for (const PlayerRecord& record : game.playerRecords) {
        if (!record.ball)
            continue;
        unsigned char bytes[3 * sizeof(float)];
        std::memcpy(bytes, &record.ball->position.x, sizeof(float));
        std::memcpy(bytes + sizeof(float), &record.ball->position.y, sizeof(float));
        std::memcpy(bytes + 2 * sizeof(float), &record.ball->position.z, sizeof(float));
        for (unsigned char byte : bytes)
            hash = (hash ^ byte) * 16777619u;
    }
}

// Writes a line of every 64 bytes of a buffer larger than the caches, so the next turn finds
// none of the game's data there, as a turn in the window does after a drawn frame.
[[gnu::noinline]] void Evict(std::vector<unsigned char>& buffer)
{
    for (size_t i = 0; i < buffer.size(); i += 64)
        ++buffer[i];
}

// The update turn on its own, out of line, so a profiler can count just it
// (valgrind --tool=callgrind --toggle-collect='*RouteTurn*').
[[gnu::noinline]] void RouteTurn(GameApp& game) { game.Update(); }

// Race N from GO to player 1's goal (at most a minute) with four players, as the window
// benchmark plays it but without drawing: player 1's ball steered by the race pilot, the other
// three taking the same push. The time column is the whole route; tick_median_us and
// tick_p99_us are the update turns, and the positions hash in the label tells whether two builds
// played the route alike. With cold:1 the caches are emptied before every turn: in the window
// the rasteriser's work between two turns leaves them so, and the turn there takes several times
// what it takes warm.
void RaceRouteTick(benchmark::State& state)
{
    const int race = int(state.range(0));
    const bool cold = state.range(1) != 0;
    std::vector<unsigned char> evictor(cold ? kEvictBytes : 0);
    SampleGame<> sample("tw-bench-route");
    if (!sample.Ready()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    auto& game = *sample.game;
    std::vector<double> ticks;
    uint32_t hash = 2166136261u;
    for (auto _ : state) {
        GlobalObjects::TheRandom().Seed(kSeed);
        game.raceIndex = race;
        game.practice = false;
        game.untimed = false;
        for (PlayerRecord& record : game.playerRecords) {
            record.inactive = false;
            record.clock = 0;
            record.bonusTime = 0;
            record.score = 0.0f;
        }
        Board* board = ListRaceBoard(game, race);
        if (!PlayUntilGo(game, *board, kCountdownLimit)) {
            state.SkipWithError("the race did not start");
            return;
        }
        RacePilot pilot(game, *board);
        ticks.clear();
        hash = 2166136261u;
        for (int tick = 0; tick < kRouteTicks && !game.playerRecords[0].stopped; ++tick) {
            if (cold)
                Evict(evictor);
            for (PlayerRecord& record : game.playerRecords)
                record.clock = std::max(record.clock, kKeptClock);
            pilot.Steer();
            const auto start = std::chrono::steady_clock::now();
            RouteTurn(game);
            ticks.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            HashPositions(game, hash);
        }
        board->Kill();
        game.Update();
    }
    state.counters["ticks"] = double(ticks.size());
    state.counters["tick_median_us"] = Percentile(ticks, 0.5);
    state.counters["tick_p99_us"] = Percentile(ticks, 0.99);
    char label[64];
    std::snprintf(label, sizeof label, "%s, positions %08x", RaceIdentity::Of(race)->title, unsigned(hash));
    state.SetLabel(label);
}

} // namespace

BENCHMARK(RaceRouteTick)
    ->ArgNames({"race", "cold"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, RaceIdentity::kRaceCount, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

#include <benchmark/benchmark.h>

#include "bench/SampleGame.h"
#include "game/board/RumbleBoard.h"
#include "game/courses/arenas/ArenaIdentity.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"

namespace {

// One update of an arena on the sample data with four computer players fighting, its mechanisms
// running, past the countdown; the timer is wound back before it runs out.
void ArenaTick(benchmark::State& state)
{
    const int arena = int(state.range(0));
    SampleGame<ArenaGame> sample("tw-bench-arena");
    if (!sample.Ready()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    {
        auto& game = sample.game;
        ArenaFight::Options options;
        options.arena = arena;
        options.drawEvery = 0;
        ArenaFight fight(*game, options);
        RumbleBoard* board = fight.board;
        for (int i = 0; i < 3000 && !board->raceStarted; ++i)
            board->Update();
        if (!board->raceStarted)
            state.SkipWithError("the fight did not start");
        for (int i = 0; i < 500; ++i)   // the players under way
            board->Update();
        for (auto _ : state) {
            board->Update();
            if (board->arenaTimer < 100) {
                state.PauseTiming();
                board->arenaTimer = RumbleBoard::kArenaTime;
                state.ResumeTiming();
            }
        }
        int points = 0;
        for (int score : board->scores)
            points += score;
        state.counters["points"] = points;
        state.SetLabel(ArenaIdentity::Of(arena)->title);
    }
}

}  // namespace

BENCHMARK(ArenaTick)->ArgName("arena")->DenseRange(1, ArenaIdentity::kArenaCount)->Unit(benchmark::kMicrosecond);

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/RegistryKey.h"
#include "game/board/RumbleBoard.h"
#include "game/courses/ArenaIdentity.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/game/races/DirectStartGame.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"

namespace {

namespace fs = std::filesystem;

// One update of an arena on the sample data with four computer players fighting, its mechanisms
// running, past the countdown; the timer is wound back before it runs out.
void ArenaTick(benchmark::State& state)
{
    const int arena = int(state.range(0));
    setenv("TUMBLEWICK_VIDEO", "headless", 1);
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    platform::InstallSystem(std::make_unique<platform::HeadlessSystem>(true));
    platform::Settings::Install(std::make_unique<platform::MemorySettings>());
    const fs::path folder = LinkSampleData(fs::path(TW_BINARY_DIR) / "data", "tw-bench-arena");
    if (folder.empty()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    {
        auto game = std::make_unique<ArenaGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->Initialize(nullptr, "tumblewick");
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
    fs::current_path(previous);
    fs::remove_all(folder);
}

}  // namespace

BENCHMARK(ArenaTick)->ArgName("arena")->DenseRange(1, ArenaIdentity::kArenaCount)->Unit(benchmark::kMicrosecond);

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/RegistryKey.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/courses/RaceBoard.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "shell/app/GameApp.h"
#include "tests/game/races/DirectStartGame.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

namespace fs = std::filesystem;

// The triggers that set a race's waiting obstacles going, as a ball would touch them.
const std::vector<const char*>& WakeTriggers(int race)
{
    static const std::vector<const char*> none;
    static const std::vector<const char*> tower = {"E:MACETRIGGER", "E:OPENSESAME"};
    static const std::vector<const char*> expert = {"E:CALLHAMMER", "E:HAMMERCHASE", "E:ALERTSAW1", "E:ALERTSAW2",
                                                    "E:ACTIVATESAW1", "E:ACTIVATESAW2", "E:ALERTJUDGES"};
    return race == 5 ? tower : race == 7 ? expert : none;
}

// One update of a hazard race on the sample data, past the countdown, with four players'
// balls rolling at the start while every obstacle of the race runs.
void HazardRaceTick(benchmark::State& state)
{
    const int race = int(state.range(0));
    const int balls = int(state.range(1));
    setenv("TUMBLEWICK_VIDEO", "headless", 1);
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    auto* system = new platform::HeadlessSystem(true);
    platform::InstallSystem(std::unique_ptr<platform::System>(system));
    platform::Settings::Install(std::make_unique<platform::MemorySettings>());
    auto backend = std::make_shared<platform::RecordingBackend>();
    platform::SetRenderSystemFactory([backend] { return std::make_unique<platform::RecordingRenderSystem>(backend); });
    const fs::path data = fs::path(TW_BINARY_DIR) / "data";
    const fs::path folder = LinkSampleData(data, "tw-bench-hazards");
    if (folder.empty()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    {
        auto game = std::make_unique<DirectStartGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->Initialize(nullptr, "tumblewick");
        backend->logCalls = false;
        game->raceIndex = race;
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            game->playerRecords[i].inactive = i >= balls;
        std::unique_ptr<Board> board{RaceBoard::Create(game.get(), race)};
        board->Load();
        for (int i = 0; i < 3000 && !board->raceStarted; ++i)
            board->Update();
        if (!board->raceStarted)
            state.SkipWithError("the race did not start");
        Ball* lead = game->playerRecords[0].ball;
        for (const char* trigger : WakeTriggers(race)) {
            MeshPart part;
            part.name = trigger;
            TriggerHit hit;
            hit.part = &part;
            board->OnBallEvent(lead, hit);
        }
        Vector spots[GameApp::PlayerCount];
        for (int i = 0; i < balls; ++i)
            spots[i] = lead->position + Vector(float(i % 2) * 70.0f, 0.0f, float(i / 2) * 70.0f);
        auto restart = [&] {
            for (int i = 0; i < balls; ++i) {
                PlayerRecord& record = game->playerRecords[i];
                record.clock = board->raceData.timeLimit;
                if (record.ball) {
                    record.ball->position = spots[i];
                    record.ball->body->velocity = Vector(0.0f, 0.0f, 2.0f);
                }
            }
        };
        restart();
        int ticks = 0;
        for (auto _ : state) {
            board->Update();
            if (++ticks % 200 == 0) {
                state.PauseTiming();
                restart();
                state.ResumeTiming();
            }
        }
        state.counters["objects"] = double(board->levelObjects.Count());
    }
    fs::current_path(previous);
    fs::remove_all(folder);
    platform::SetRenderSystemFactory(nullptr);
}

}  // namespace

BENCHMARK(HazardRaceTick)
    ->ArgNames({"race", "balls"})
    ->ArgsProduct({{3, 4, 5, 6, 7}, {4}})
    ->Unit(benchmark::kMicrosecond);

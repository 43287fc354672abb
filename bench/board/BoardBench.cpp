#include <benchmark/benchmark.h>

#include "bench/SampleGame.h"
#include "engine/gadget/GadgetManager.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/courses/races/RaceBoard.h"
#include "shell/app/GameApp.h"
#include "tests/support/DirectStartGame.h"
#include "world/level/MeshWorld.h"

namespace {

// One update of the Warm-Up race on the sample data, past the countdown, with one to four
// players' balls, resting or rolling. The race clock is kept running, so that every update is
// a live one (a race whose time is up freezes its balls).
void BoardTick(benchmark::State& state)
{
    const int balls = int(state.range(0));
    SampleGame<> sample("tw-bench-board");
    if (!sample.Ready()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    {
        auto& game = sample.game;
        platform::HeadlessSystem* system = sample.system;
        sample.TakePart(balls);
        std::unique_ptr<Board> board = sample.StartRace(1);
        if (!board) {
            state.SkipWithError("the race did not start");
            return;
        }
        // A lone player keeps its start; more share the start area in a square.
        Vector spots[GameApp::PlayerCount];
        for (int i = 0; i < balls; ++i)
            spots[i] = game->playerRecords[0].ball->position + Vector(float(i % 2) * 70.0f, 0.0f, float(i / 2) * 70.0f);
        auto restart = [&] {
            for (int i = 0; i < balls; ++i) {
                PlayerRecord& record = game->playerRecords[i];
                record.clock = board->raceData.timeLimit;
                if (record.ball) {
                    record.ball->position = spots[i];
                    record.ball->body->velocity = Vector();
                }
            }
        };
        restart();
        // Steered: the mouse held ahead, so the balls roll up the first straight; they are put
        // back on their spots (untimed) before they reach its end.
        const bool steered = state.range(1) != 0;
        const int32_t runningLow = board->raceData.timeLimit / 2;
        for (auto _ : state) {
            for (int i = 0; i < balls; ++i) {
                PlayerRecord& record = game->playerRecords[i];
                if (record.clock < runningLow)
                    record.clock = board->raceData.timeLimit;
            }
            if (steered)
                system->SetCursorPos(game->windowWidth / 2, game->windowHeight / 2 - 20);
            board->Update();
            Ball* lead = game->playerRecords[0].ball;
            if (lead && (lead->position - spots[0]).Length() > 400.0f) {
                state.PauseTiming();
                restart();
                state.ResumeTiming();
            }
        }
        state.counters["broken"] = game->playerRecords[0].brokenBalls;
        state.counters["frozen"] = game->playerRecords[0].ball && game->playerRecords[0].ball->frozen ? 1 : 0;
    }
}

}  // namespace

BENCHMARK(BoardTick)->ArgNames({"balls", "steered"})->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

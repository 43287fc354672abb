// The later races on the sample data, past the countdown:
//   OddRaceTick   one board tick of the Odd race with four players' balls rolling and the
//                 launcher holding the board at its most balls (ten); goal 0.23 ms.
//   SkyRaceFrame  one drawn and presented frame of the Sky race on software OpenGL (SDL's
//                 offscreen driver, 640 x 480) with its clouds, pillars and popping peg field;
//                 the draw budget is 13.3 ms (75 frames a second). The present waits for the
//                 frame before, as a window's does, so each frame's rasterising is counted.

#include <benchmark/benchmark.h>

#include "bench/SampleGame.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/courses/races/BoardLevel6.h"
#include "game/courses/races/BoardLevel9.h"
#include "game/courses/races/RaceBoard.h"
#include "shell/app/GameApp.h"
#include "tests/support/DirectStartGame.h"

namespace {

constexpr double kOddTickGoalMs = 0.23;
constexpr double kDrawBudgetMs = 13.3;
constexpr int kMostBalls = BoardLevel6::kMostBallsOnBoard + 1;

void OddRaceTick(benchmark::State& state)
{
    SampleGame<> sample("tw-bench-odd");
    if (!sample.Ready()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    {
        auto& game = sample.game;
        platform::HeadlessSystem* system = sample.system;
        sample.TakePart(GameApp::PlayerCount);
        std::unique_ptr<Board> board = sample.StartRace(8);
        if (!board) {
            state.SkipWithError("the race did not start");
            return;
        }
        auto* odd = static_cast<BoardLevel6*>(board.get());
        Vector spots[GameApp::PlayerCount];
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            spots[i] = game->playerRecords[0].ball->position + Vector(float(i % 2) * 70.0f, 0.0f, float(i / 2) * 70.0f);
        auto restart = [&] {
            for (int i = 0; i < GameApp::PlayerCount; ++i) {
                PlayerRecord& record = game->playerRecords[i];
                record.clock = odd->raceData.timeLimit;
                if (record.ball) {
                    record.ball->position = spots[i];
                    record.ball->body->velocity = Vector();
                }
            }
        };
        restart();
        // The random pipe was taken: the launcher fills the board.
        odd->launching = true;
        for (int i = 0; i < 2000 && odd->balls.Count() < kMostBalls; ++i)
            odd->Update();
        if (odd->balls.Count() < kMostBalls)
            state.SkipWithError("the launcher did not fill the board");
        int64_t balls = 0;
        for (auto _ : state) {
            system->SetCursorPos(game->windowWidth / 2, game->windowHeight / 2 - 20);
            odd->Update();
            balls += odd->balls.Count();
            // The launched balls never run out: launch as many as the board holds.
            odd->launchedCount = 0;
            Ball* lead = game->playerRecords[0].ball;
            if (lead && (lead->position - spots[0]).Length() > 400.0f) {
                state.PauseTiming();
                restart();
                state.ResumeTiming();
            }
        }
        state.counters["balls"] = benchmark::Counter(double(balls), benchmark::Counter::kAvgIterations);
        state.counters["goal_ms"] = kOddTickGoalMs;
    }
}

void SkyRaceFrame(benchmark::State& state)
{
    SampleGame<> sample("tw-bench-sky", true);
    if (!sample.Ready()) {
        state.SkipWithError("no sample data or no OpenGL device");
        return;
    }
    auto& game = sample.game;
    sample.TakePart(1);
    game->raceIndex = 11;
    auto* sky = static_cast<BoardLevel9*>(ListRaceBoard(*game, 11));
    if (!PlayUntilGo(*game, *sky))
        state.SkipWithError("the race did not start");
    // The ball in the peg field, the patterns popping around it.
    Ball* ball = game->playerRecords[0].ball;
    ball->position = ball->position + Vector(0.0f, 0.0f, 500.0f);
    sky->pegsCount = 1;
    for (int i = 0; i < 150; ++i)
        game->Update();
    for (auto _ : state) {
        state.PauseTiming();
        game->Update();
        ++game->graphics->frameCounter;
        state.ResumeTiming();
        game->BeginDraw();
        game->Draw();
        game->EndDraw();
        game->graphics->device->Present();
    }
    state.counters["budget_ms"] = kDrawBudgetMs;
}

} // namespace

BENCHMARK(OddRaceTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkyRaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

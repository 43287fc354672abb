/*
 * Times single board updates of races 3 to 7 with four balls in play. The sample game brings the
 * chosen race past its countdown, then the race's trigger names are passed to the board as ball
 * events before timing starts. The measured loop only repeats the update, with an untimed reset at
 * intervals. The board is declared after the sample, so it is destroyed while its game still
 * exists.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/SampleGame.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/courses/races/RaceBoard.h"
#include "shell/app/GameApp.h"
#include "tests/support/DirectStartGame.h"
#include "world/mesh/MeshPart.h"
#include "world/physics/TriggerHit.h"

namespace {

// The triggers that set a race's waiting obstacles going, as a ball would touch them.
const std::vector<const char*>& WakeTriggers(int race)
{
    static const std::vector<const char*> none;
    static const std::vector<const char*> tower = {"E:MACETRIGGER", "E:OPENSESAME"};
    static const std::vector<const char*> expert = {"E:CALLHAMMER", "E:HAMMERCHASE", "E:ALERTSAW1", "E:ALERTSAW2",
                                                    "E:ACTIVATESAW1", "E:ACTIVATESAW2", "E:ALERTJUDGES"};
    // Races without an entry get the empty list, so the caller's loop sends no events. The lists
    // are static because a reference is returned.
    return race == 5 ? tower : race == 7 ? expert : none;
}

// One update of a hazard race on the sample data, past the countdown, with four players'
// balls rolling at the start while every obstacle of the race runs.
void HazardRaceTick(benchmark::State& state)
{
    const int race = int(state.range(0));
    const int balls = int(state.range(1));
    SampleGame<> sample("tw-bench-hazards");
    if (!sample.Ready()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    {
        auto& game = sample.game;
        sample.TakePart(balls);
        std::unique_ptr<Board> board = sample.StartRace(race);
        if (!board) {
            state.SkipWithError("the race did not start");
            return;
        }
        Ball* lead = game->playerRecords[0].ball;
        for (const char* trigger : WakeTriggers(race)) {
            // Each event gets a part with just its name set; the hit points to this local, which
            // ends with the pass.
            MeshPart part;
            part.name = trigger;
            TriggerHit hit;
            hit.part = &part;
            board->OnBallEvent(lead, hit);
        }
        Vector spots[GameApp::PlayerCount];
        // Ball 0 keeps the lead's position; ball 3 is offset by 70 in both x and z (3 % 2 = 1, 3 /
        // 2 = 1).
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
            // Updates 200, 400 and so on are followed by a reset that also refills the clocks.
            if (++ticks % 200 == 0) {
                state.PauseTiming();
                restart();
                state.ResumeTiming();
            }
        }
        state.counters["objects"] = double(board->levelObjects.Count());
    }
}

}  // namespace

BENCHMARK(HazardRaceTick)
    ->ArgNames({"race", "balls"})
    ->ArgsProduct({{3, 4, 5, 6, 7}, {4}})
    ->Unit(benchmark::kMicrosecond);

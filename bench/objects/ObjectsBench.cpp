#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/SampleGame.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/races/RaceBoard.h"
#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "shell/app/GameApp.h"
#include "tests/support/AttachedOf.h"
#include "tests/support/DirectStartGame.h"
#include "world/level/MeshWorld.h"

namespace {

// The game on the sample data (see SampleGame) with a race board of its own.
class BenchGame {
public:
    explicit BenchGame(bool gl) : sample("tw-bench-objects", gl), game(sample.game) {}
    ~BenchGame() { board.reset(); }

    bool Ready() const { return sample.Ready(); }

    // The Wobbly race for the given number of players, past its countdown.
    Board* StartWobbly(int players)
    {
        game->difficulty = GameApp::Normal;
        sample.TakePart(players);
        board = sample.StartRace(10);
        return board.get();
    }

    SampleGame<> sample;
    std::unique_ptr<DirectStartGame>& game;
    std::unique_ptr<Board> board;
};

// One board tick of the Wobbly race with four balls: two on tiles, two on the wave floor,
// the camera on the wave floor so that it recomputes (every third tick). Goal: under 0.23 ms.
void WobblyBoardTick(benchmark::State& state)
{
    BenchGame bench(false);
    Board* board = bench.Ready() ? bench.StartWobbly(4) : nullptr;
    if (!board) {
        state.SkipWithError("no sample data, or the race did not start");
        return;
    }
    std::vector<WobblyTile*> tiles = AttachedOf<WobblyTile>(*bench.board);
    std::vector<WavyFloor*> waves = AttachedOf<WavyFloor>(*bench.board);
    if (tiles.size() < 2 || waves.empty()) {
        state.SkipWithError("the Wobbly race has no tiles or wave floor");
        return;
    }
    const Vector onWave = waves[0]->position + Vector(0.0f, 26.0f, -300.0f);
    const Vector spots[4] = {tiles[0]->position + Vector(0, 26, 60), tiles[3]->position + Vector(0, 26, -80),
                             onWave + Vector(-60, 0, 0), onWave + Vector(60, 0, 100)};
    auto place = [&] {
        for (int i = 0; i < 4; ++i) {
            PlayerRecord& record = bench.game->playerRecords[i];
            record.clock = board->raceData.timeLimit;
            if (record.ball) {
                record.ball->position = spots[i];
                record.ball->body->velocity = Vector();
            }
        }
    };
    place();
    int ticks = 0;
    for (auto _ : state) {
        board->Update();
        if (++ticks % 200 == 0) {
            state.PauseTiming();
            place();
            state.ResumeTiming();
        }
    }
    state.counters["waves"] = double(waves[0]->phase / -3.0f);
}
BENCHMARK(WobblyBoardTick)->Unit(benchmark::kMicrosecond);

// The wave floor's recompute of every band's heights, and the upload of its vertices (one
// lock) to the recording device and to OpenGL.
void WaveFloorFrame(benchmark::State& state)
{
    const bool upload = state.range(0) != 0;
    const bool gl = state.range(1) != 0;
    BenchGame bench(gl);
    Board* board = bench.Ready() ? bench.StartWobbly(1) : nullptr;
    std::vector<WavyFloor*> waves = board ? AttachedOf<WavyFloor>(*bench.board) : std::vector<WavyFloor*>();
    if (waves.empty()) {
        state.SkipWithError(gl ? "no OpenGL device or no sample data" : "no sample data");
        return;
    }
    WavyFloor& wave = *waves[0];
    for (auto _ : state) {
        wave.phase += wave.speed;
        if (upload)
            wave.UploadVertices();
        else
            wave.Recompute();
    }
    state.counters["vertices"] = double(wave.vertexCopy.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(upload ? wave.vertexCopy.size() * sizeof(MeshVertex) : 0));
}
BENCHMARK(WaveFloorFrame)
    ->ArgNames({"upload", "gl"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

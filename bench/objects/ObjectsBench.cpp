#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/courses/RaceBoard.h"
#include "game/objects/WavyFloor.h"
#include "game/objects/WobblyTile.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/System.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "shell/app/GameApp.h"
#include "tests/game/objects/AttachedOf.h"
#include "tests/game/races/DirectStartGame.h"
#include "world/level/MeshWorld.h"

namespace {

namespace fs = std::filesystem;

// The game on the sample data in a scratch folder, on the recording device or (gl) the real
// OpenGL device of SDL's offscreen driver.
class BenchGame {
public:
    explicit BenchGame(bool gl)
    {
        setenv("TUMBLEWICK_AUDIO", "null", 1);
        platform::Settings::Install(std::make_unique<platform::MemorySettings>());
        if (gl) {
            setenv("TUMBLEWICK_VIDEO", "offscreen", 1);
            platform::SetRenderSystemFactory(nullptr);
            platform::InstallSystem(platform::CreateSystem());
        } else {
            setenv("TUMBLEWICK_VIDEO", "headless", 1);
            platform::InstallSystem(std::make_unique<platform::HeadlessSystem>(true));
            auto backend = std::make_shared<platform::RecordingBackend>();
            backend->logCalls = false;
            platform::SetRenderSystemFactory([backend] { return std::make_unique<platform::RecordingRenderSystem>(backend); });
        }
        folder = LinkSampleData(fs::path(TW_BINARY_DIR) / "data", "tw-bench-objects");
        if (folder.empty())
            return;
        previous = fs::current_path();
        fs::current_path(folder);
        game = std::make_unique<DirectStartGame>();
        game->registryKey->SetPath(game->registrySubKey);
        game->fullscreen = false;
        game->Initialize(nullptr, "tumblewick");
    }
    ~BenchGame()
    {
        board.reset();
        game.reset();
        platform::SetRenderSystemFactory(nullptr);
        if (!folder.empty()) {
            fs::current_path(previous);
            fs::remove_all(folder);
        }
    }
    bool Ready() const { return game && game->graphics && game->graphics->device; }

    // The Wobbly race for the given number of players, past its countdown.
    Board* StartWobbly(int players)
    {
        game->raceIndex = 10;
        game->difficulty = GameApp::Normal;
        for (int i = 0; i < GameApp::PlayerCount; ++i)
            game->playerRecords[i].inactive = i >= players;
        board.reset(RaceBoard::Create(game.get(), 10));
        board->Load();
        for (int i = 0; i < 3000 && !board->raceStarted; ++i)
            board->Update();
        return board->raceStarted ? board.get() : nullptr;
    }

    std::unique_ptr<DirectStartGame> game;
    std::unique_ptr<Board> board;
    fs::path folder, previous;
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

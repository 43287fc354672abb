// The later races on the sample data, past the countdown:
//   OddRaceTick   one board tick of the Odd race with four players' balls rolling and the
//                 launcher holding the board at its most balls (ten); goal 0.23 ms.
//   SkyRaceFrame  one drawn frame of the Sky race on software OpenGL (SDL's offscreen driver)
//                 with its clouds, pillars and popping peg field; the draw budget is 13.3 ms
//                 (75 frames a second).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "game/ball/Ball.h"
#include "game/board/Board.h"
#include "game/courses/BoardLevel6.h"
#include "game/courses/BoardLevel9.h"
#include "game/courses/RaceBoard.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "platform/settings/memory/MemorySettings.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "shell/app/GameApp.h"
#include "tests/game/races/DirectStartGame.h"

namespace {

namespace fs = std::filesystem;

constexpr double kOddTickGoalMs = 0.23;
constexpr double kDrawBudgetMs = 13.3;
constexpr int kMostBalls = BoardLevel6::kMostBallsOnBoard + 1;

// The sample data linked into a scratch folder that is the current folder meanwhile.
class SampleFolder {
public:
    explicit SampleFolder(const char* prefix) : previous(fs::current_path())
    {
        folder = LinkSampleData(fs::path(TW_BINARY_DIR) / "data", prefix);
        if (!folder.empty())
            fs::current_path(folder);
    }
    ~SampleFolder()
    {
        fs::current_path(previous);
        if (!folder.empty())
            fs::remove_all(folder);
    }
    bool Ready() const { return !folder.empty(); }

private:
    fs::path previous;
    fs::path folder;
};

std::unique_ptr<DirectStartGame> StartGame(int players)
{
    auto game = std::make_unique<DirectStartGame>();
    game->registryKey->SetPath(game->registrySubKey);
    game->fullscreen = false;
    game->Initialize(nullptr, "tumblewick");
    for (int i = 0; i < GameApp::PlayerCount; ++i)
        game->playerRecords[i].inactive = i >= players;
    return game;
}

void OddRaceTick(benchmark::State& state)
{
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    auto* system = new platform::HeadlessSystem(true);
    platform::InstallSystem(std::unique_ptr<platform::System>(system));
    platform::Settings::Install(std::make_unique<platform::MemorySettings>());
    auto backend = std::make_shared<platform::RecordingBackend>();
    backend->logCalls = false;
    platform::SetRenderSystemFactory([backend] { return std::make_unique<platform::RecordingRenderSystem>(backend); });
    SampleFolder data("tw-bench-odd");
    if (!data.Ready()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    {
        auto game = StartGame(GameApp::PlayerCount);
        game->raceIndex = 8;
        auto* odd = static_cast<BoardLevel6*>(RaceBoard::Create(game.get(), 8));
        odd->Load();
        for (int i = 0; i < 3000 && !odd->raceStarted; ++i)
            odd->Update();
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
        delete odd;
    }
    platform::SetRenderSystemFactory(nullptr);
}

void SkyRaceFrame(benchmark::State& state)
{
    setenv("TUMBLEWICK_VIDEO", "offscreen", 1);
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    platform::InstallSystem(platform::CreateSystem());
    platform::Settings::Install(std::make_unique<platform::MemorySettings>());
    SampleFolder data("tw-bench-sky");
    if (!data.Ready()) {
        state.SkipWithError("no sample data: generate it first");
        return;
    }
    auto game = StartGame(1);
    if (!game->graphics || !game->graphics->device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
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
    }
    state.counters["budget_ms"] = kDrawBudgetMs;
    game.reset();
}

} // namespace

BENCHMARK(OddRaceTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkyRaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

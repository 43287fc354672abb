#pragma once
// The game in a real SDL window on the real clock for the window benchmarks: a scratch folder
// that links the sample data, settings in memory, no sound device, and a game whose update and
// draw turns are timed as the main loop runs them.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/RegistryKey.h"
#include "engine/graphics/Graphics.h"
#include "platform/system/System.h"
#include "shell/app/GameApp.h"
#include "tests/support/DirectStartGame.h"
#include "tests/support/TestPlatform.h"
#include "BuildPaths.h"

namespace window_bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The process's CPU time: the rasteriser's threads count too.
inline double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The calling thread's CPU time: what a turn itself cost, without the time the machine gave to
// other programs meanwhile.
inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// Times every update turn and every draw turn (from the scene's start to the end of the pass,
// so presenting the frame counts), and the draw turn's two halves: the scene (the game's draw
// calls, which the driver turns into triangles on this thread) and the present (the rasteriser
// finishing the frame, and the frame shown). What runs before each update (a hand on the
// controls) is not timed.
template <class Base>
class TimedGame : public Base {
public:
    using App::BeginRun;
    using App::RunPass;

    void Update() override
    {
        if (beforeUpdate)
            beforeUpdate();
        const Clock::time_point start = Clock::now();
        const double cpu = ThreadCpuSeconds();
        Base::Update();
        updateTimes.push_back(Milliseconds(start, Clock::now()));
        updateCpuTimes.push_back((ThreadCpuSeconds() - cpu) * 1000.0);
    }
    void BeginDraw() override
    {
        drawStart = Clock::now();
        drawCpuStart = CpuSeconds();
        Base::BeginDraw();
    }
    void EndDraw() override
    {
        Base::EndDraw();
        sceneEnd = Clock::now();
    }

    // One pass; a drawn frame's time is taken at its end.
    bool TimedPass()
    {
        const uint32_t frames = this->framesDrawn;
        const bool goOn = RunPass();
        if (this->framesDrawn != frames) {
            const Clock::time_point now = Clock::now();
            drawTimes.push_back(Milliseconds(drawStart, now));
            sceneTimes.push_back(Milliseconds(drawStart, sceneEnd));
            presentTimes.push_back(Milliseconds(sceneEnd, now));
            drawCpuTimes.push_back((CpuSeconds() - drawCpuStart) * 1000.0);
            if (lastFrame != Clock::time_point())
                frameIntervals.push_back(Milliseconds(lastFrame, now));
            lastFrame = now;
        }
        return goOn;
    }

    // An update turn and a draw turn as the main loop makes them, outside the loop; the draw
    // turn's time in milliseconds.
    void UpdateTurn()
    {
        this->ResetWorld();
        Update();
    }
    double DrawTurn()
    {
        ++this->framesDrawn;
        this->ResetWorld();
        BeginDraw();
        this->Draw();
        this->EndDraw();
        this->Present();
        return Milliseconds(drawStart, Clock::now());
    }

    void ClearTimes()
    {
        updateTimes.clear();
        updateCpuTimes.clear();
        drawTimes.clear();
        sceneTimes.clear();
        presentTimes.clear();
        drawCpuTimes.clear();
        frameIntervals.clear();
        lastFrame = Clock::time_point();
    }

    std::function<void()> beforeUpdate;
    // drawCpuTimes: the process's CPU time in each draw turn, the rasteriser's threads included.
    std::vector<double> updateTimes, updateCpuTimes, drawTimes, sceneTimes, presentTimes, drawCpuTimes, frameIntervals;
    Clock::time_point drawStart, sceneEnd, lastFrame;
    double drawCpuStart = 0.0;
};

// The game in a real window: real clock, no sound device, settings in memory, a folder of its
// own that links the sample data.
struct WindowSession {
    tw_test::TestPlatform testPlatform;
    fs::path previous, folder;
    bool ready = false;

    WindowSession()
    {
        unsetenv("SDL_VIDEODRIVER");
        testPlatform.Install({.video = tw_test::Video::Sdl, .clock = tw_test::Clock::Real});
        folder = LinkSampleData(fs::path(TW_BINARY_DIR) / "data", "tw-bench-window");
        if (folder.empty())
            return;
        previous = fs::current_path();
        fs::current_path(folder);
        ready = true;
    }
    ~WindowSession()
    {
        if (!ready)
            return;
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
};

// The game in its window (800 x 600 unless given another size), loaded, in a session of its
// own; no game (the case skipped) without the sample data or a window.
template <class Game>
struct GameInAWindow {
    WindowSession session;
    std::unique_ptr<TimedGame<Game>> game;

    explicit GameInAWindow(benchmark::State& state, int width = 800, int height = 600)
    {
        if (!session.ready) {
            state.SkipWithError("no sample data: run tw-content-gen");
            return;
        }
        game = std::make_unique<TimedGame<Game>>();
        game->registryKey->SetPath(game->registrySubKey);
        game->fullscreen = false;
        game->windowWidth = width;
        game->windowHeight = height;
        game->Initialize(nullptr, "tumblewick");
        if (!game->graphics || !game->graphics->device || !game->window) {
            state.SkipWithError("no window: run under a display (scripts/bench starts Xvfb)");
            game.reset();
        }
    }
};

// What a stretch of the main loop did: drawn frames and update turns a second, and the
// process's CPU milliseconds per drawn frame.
struct Stretch {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double frames = 0.0;
    double updates = 0.0;

    double Fps() const { return seconds > 0.0 ? frames / seconds : 0.0; }
    double UpdatesPerSecond() const { return seconds > 0.0 ? updates / seconds : 0.0; }
    double CpuMsPerFrame() const { return frames > 0.0 ? cpuSeconds * 1000.0 / frames : 0.0; }
};

// A draw interval of 5 ms less its 5 ms of slack: a draw in every pass with a new millisecond.
constexpr int kUncappedDrawRate = 200;

// The main loop's passes for `seconds` of the real clock at the game's rates (capped) or with
// draws as fast as they go; between passes `between` runs. The update and draw times are added
// to the game's lists.
template <class Game>
Stretch RunStretch(Game& game, double seconds, bool capped, const std::function<void()>& between)
{
    const int rate = game.drawRate;
    if (!capped)
        game.drawRate = kUncappedDrawRate;
    game.BeginRun();
    const uint32_t frames = game.framesDrawn;
    const size_t updates = game.updateTimes.size();
    const double cpuStart = CpuSeconds();
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end && game.TimedPass()) {
        if (between)
            between();
    }
    game.drawRate = rate;
    Stretch stretch;
    stretch.seconds = Milliseconds(start, Clock::now()) / 1000.0;
    stretch.cpuSeconds = CpuSeconds() - cpuStart;
    stretch.frames = double(game.framesDrawn - frames);
    stretch.updates = double(game.updateTimes.size() - updates);
    return stretch;
}

}  // namespace window_bench

// Every race and every arena in a real window on the real clock, four balls on the board and
// everything running, drawn at the course's busiest view, in windows of 800 x 600, 1280 x 1024
// and 1920 x 1080 (a window's picture fills it, whatever its aspect).
//
//   BM_RaceView/race:N/width:W    races 1-12: four players, player 1's ball steered by the race
//                                 pilot along the course (the mouse is the strongest controller,
//                                 so the other three balls take the same push on their own
//                                 cameras), the view following player 1.
//   BM_ArenaView/arena:N/width:W  arenas 1-12: four computer players fighting; the timer is wound
//                                 back before it runs out.
//
// The busiest view: a scan first plays the course from GO (a race to player 1's goal, at most a
// minute; an arena for twenty seconds) as fast as it goes, drawing a frame every eighth tick and
// taking its CPU time; the busiest view is the second of play whose frames have the highest
// median. The course is then played again from GO, the same way, to 1.5 seconds before that
// second, and from there for four seconds on the main loop, in half-second slices that take
// turns at the game's rates (capped) and with draws as fast as they go (uncapped). The update
// and draw figures are those of the four seconds; CPU per frame is the whole process's (the
// rasteriser's threads too) per drawn frame of the capped and of the uncapped slices, and the
// draw turn's CPU time the same for each draw turn. The scan runs in the first window size a
// run gives a course; its other sizes draw the same view. `fragments_per_pixel` is what the
// rasteriser shaded for the view's first frame (the fragments that passed the depth test, which
// software OpenGL tests before shading) over the window's pixels: 1.0 is every pixel
// shaded once; `invocations_per_pixel` the fragment-shader invocations the driver counts, which
// on software OpenGL are every 4 x 4 block a triangle touches, hidden or not.
//
// `draws`, `primitives` and `vertices` are what the main thread hands the driver for the same
// frame, and `material_changes`, `texture_changes`, `transform_changes` and `state_changes`
// the device states it gives a new value: the driver's work on the main thread grows with each.
//
// TW_VIEW_TICK=T starts the view T ticks after GO instead of scanning for it (`view_tick`
// of an earlier run); TW_VIEW_SHOTS=folder saves the view's first frame there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/window/WindowGame.h"
#include "engine/app/GlobalObjects.h"
#include "engine/core/Random.h"
#include "engine/gadget/GadgetManager.h"
#include "engine/graphics/Graphics.h"
#include "game/board/Board.h"
#include "game/board/PlayerRecord.h"
#include "game/board/RumbleBoard.h"
#include "game/courses/arenas/ArenaIdentity.h"
#include "game/courses/races/RaceIdentity.h"
#include "platform/image/PngEncoder.h"
#include "platform/render/DrawCount.h"
#include "platform/render/FragmentCount.h"
#include "tools/arena/ArenaFight.h"
#include "tools/arena/ArenaGame.h"
#include "tools/racepilot/RacePilot.h"

namespace {

using namespace window_bench;

// The draw goal: half the draw budget of 13.3 ms (75 frames a second).
constexpr double kHalfDrawBudgetMs = 6.65;
constexpr double kStretchSeconds = 4.0;
constexpr int kSlices = 8;
constexpr int kTicksPerSecond = 88;
constexpr int kLeadInTicks = 3 * kTicksPerSecond / 2;
constexpr int kScanDrawEvery = 8;
constexpr int kScanWindowFrames = kTicksPerSecond / kScanDrawEvery;
constexpr int kRaceScanTicks = 60 * kTicksPerSecond;
constexpr int kArenaScanTicks = 20 * kTicksPerSecond;
constexpr int kCountdownLimit = 3000;
constexpr uint32_t kSeed = 1;
// A race's clocks are kept above this, so no clock runs out on the way.
constexpr int kKeptClock = 1000;

// The window sizes, by width.
struct WindowSize {
    int width, height;
};
constexpr WindowSize kWindowSizes[] = {{800, 600}, {1280, 1024}, {1920, 1080}};

WindowSize SizeOfWidth(int width)
{
    for (const WindowSize& size : kWindowSizes)
        if (size.width == width)
            return size;
    return kWindowSizes[0];
}

// One course as the benchmark plays it: set up from GO, steered before each update, kept
// running between passes.
class Course {
public:
    virtual ~Course() = default;
    // Builds the course afresh on the game and plays it to GO; false when GO never came.
    virtual bool Begin() = 0;
    virtual void Steer() {}
    virtual void KeepRunning() {}
    // Nothing more to scan (player 1 reached the goal).
    virtual bool Done() const { return false; }
    virtual int ScanTicks() const = 0;
    virtual std::string Title() const = 0;
    // The file name of the view's picture: "race-4", "arena-11".
    virtual std::string ShotName() const = 0;
};

template <class Game>
class RaceCourse : public Course {
public:
    RaceCourse(Game& game, int race) : game(game), race(race) {}

    bool Begin() override
    {
        End();
        GlobalObjects::TheRandom().Seed(kSeed);
        game.raceIndex = race;
        game.practice = false;
        game.untimed = false;
        game.partyMode = false;
        game.arenaMode = false;
        for (int i = 0; i < GameApp::PlayerCount; ++i) {
            PlayerRecord& record = game.playerRecords[i];
            record.inactive = false;
            record.clock = 0;
            record.bonusTime = 0;
            record.score = 0.0f;
        }
        board = ListRaceBoard(game, race);
        if (!PlayUntilGo(game, *board, kCountdownLimit))
            return false;
        pilot = std::make_unique<RacePilot>(game, *board);
        return pilot->HasRoute();
    }
    void Steer() override
    {
        if (pilot)
            pilot->Steer();
    }
    void KeepRunning() override
    {
        for (PlayerRecord& record : game.playerRecords)
            record.clock = std::max(record.clock, kKeptClock);
    }
    bool Done() const override { return game.playerRecords[0].stopped; }
    int ScanTicks() const override { return kRaceScanTicks; }
    std::string Title() const override { return RaceIdentity::Of(race)->title; }
    std::string ShotName() const override { return "race-" + std::to_string(race); }

private:
    void End()
    {
        pilot.reset();
        if (board) {
            board->Kill();
            game.Update();
            board = nullptr;
        }
    }

    Game& game;
    const int race;
    Board* board = nullptr;   // the gadget manager's
    std::unique_ptr<RacePilot> pilot;
};

template <class Game>
class ArenaCourse : public Course {
public:
    ArenaCourse(Game& game, int arena) : game(game), arena(arena) {}

    bool Begin() override
    {
        if (fight) {
            fight->board->Kill();
            game.Update();
            fight.reset();
        }
        ArenaFight::Options options;
        options.arena = arena;
        options.seed = kSeed;
        options.drawEvery = 0;
        fight = std::make_unique<ArenaFight>(game, options);
        if (!fight->board)
            return false;
        for (int i = 0; i < kCountdownLimit && !fight->board->raceStarted; ++i)
            game.Update();
        return fight->board->raceStarted;
    }
    void KeepRunning() override
    {
        if (fight->board->arenaTimer < 2 * kTicksPerSecond)
            fight->board->arenaTimer = RumbleBoard::kArenaTime;
    }
    int ScanTicks() const override { return kArenaScanTicks; }
    std::string Title() const override { return ArenaIdentity::Of(arena)->title; }
    std::string ShotName() const override { return "arena-" + std::to_string(arena); }

private:
    Game& game;
    const int arena;
    std::unique_ptr<ArenaFight> fight;
};

// Plays the course from GO for `ticks` ticks as fast as it goes, a frame drawn every few ticks;
// the CPU time of those frames (all threads: the rasteriser's work counts, time the machine
// gave to other programs does not).
template <class Game>
std::vector<double> PlayFromGo(Game& game, Course& course, int ticks)
{
    std::vector<double> draws;
    for (int tick = 1; tick <= ticks && !course.Done(); ++tick) {
        course.KeepRunning();
        game.UpdateTurn();
        if (tick % kScanDrawEvery == 0) {
            const double cpu = CpuSeconds();
            game.DrawTurn();
            draws.push_back(CpuSeconds() - cpu);
        }
    }
    return draws;
}

// The tick after GO at which the busiest second of the scan begins.
int BusiestTick(const std::vector<double>& draws)
{
    double busiest = -1.0;
    size_t at = 0;
    for (size_t first = 0; first + kScanWindowFrames <= draws.size(); ++first) {
        std::vector<double> window(draws.begin() + long(first), draws.begin() + long(first + kScanWindowFrames));
        const double median = Percentile(window, 0.5);
        if (median > busiest) {
            busiest = median;
            at = first;
        }
    }
    return int(at + 1) * kScanDrawEvery;
}

// With TW_VIEW_SHOTS naming a folder, the first frame of the view is saved there as a PNG
// picture (race-N.png, arena-N.png): the same frame on every run, to compare drawing changes.
// The first window size keeps the plain name; the others add theirs ("race-4-1920x1080").
template <class Game>
void SaveView(Game& game, const Course& course)
{
    const char* folder = std::getenv("TW_VIEW_SHOTS");
    if (!folder || !*folder)
        return;
    std::string name = course.ShotName();
    if (game.windowWidth != kWindowSizes[0].width)
        name += "-" + std::to_string(game.windowWidth) + "x" + std::to_string(game.windowHeight);
    const std::string path = std::string(folder) + "/" + name + ".png";
    game.graphics->device->RequestFrameCapture([path](const platform::FrameImage& frame) {
        std::vector<uint8_t> rgba(frame.pixels.size() * 4);
        for (size_t i = 0; i < frame.pixels.size(); ++i) {
            const uint32_t p = frame.pixels[i];
            rgba[i * 4] = uint8_t(p >> 16);
            rgba[i * 4 + 1] = uint8_t(p >> 8);
            rgba[i * 4 + 2] = uint8_t(p);
            rgba[i * 4 + 3] = 255;
        }
        if (!platform::SavePng(path, int(frame.width), int(frame.height), rgba.data(), false))
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
    });
    game.DrawTurn();
}

// The frame as it stands, drawn again: its fragments over the window's pixels (those that
// passed the depth test, and the fragment-shader invocations the driver counts) and what its
// draws handed the driver; zeros where the device cannot count them.
struct FrameFigures {
    double passed = 0.0;
    double invocations = 0.0;
    platform::DrawCounts draws;
};

template <class Game>
FrameFigures CountFrame(Game& game)
{
    platform::RenderDevice& device = *game.graphics->device;
    const bool fragments = platform::CountFragments(device, true);
    const bool draws = platform::CountDraws(device, true);
    game.DrawTurn();
    FrameFigures figures;
    platform::FragmentCounts counts;
    const double pixels = double(game.windowWidth) * double(game.windowHeight);
    if (fragments && platform::LastFragmentCounts(device, counts) && pixels > 0.0) {
        figures.passed = double(counts.passed) / pixels;
        figures.invocations = double(counts.invocations) / pixels;
    }
    if (draws)
        platform::LastDrawCounts(device, figures.draws);
    platform::CountFragments(device, false);
    platform::CountDraws(device, false);
    return figures;
}

// Where each course's view starts, found by the first scan of the run.
std::map<std::string, int>& ViewTicks()
{
    static std::map<std::string, int> ticks;
    return ticks;
}

template <class Game>
void PlayCourse(benchmark::State& state, Game& game, Course& course)
{
    game.beforeUpdate = [&] { course.Steer(); };
    if (!course.Begin()) {
        state.SkipWithError("the course did not start");
        return;
    }
    // TW_VIEW_TICK fixes where the view starts, for runs that must see the same frames.
    const char* fixedTick = std::getenv("TW_VIEW_TICK");
    auto known = ViewTicks().find(course.ShotName());
    if (known == ViewTicks().end()) {
        const int tick = fixedTick && *fixedTick
                             ? std::max(0, std::atoi(fixedTick))
                             : std::max(0, BusiestTick(PlayFromGo(game, course, course.ScanTicks())) - kLeadInTicks);
        known = ViewTicks().emplace(course.ShotName(), tick).first;
    }
    const int viewTick = known->second;
    FrameFigures frame;
    Stretch capped, uncapped;
    for (auto _ : state) {
        if (!course.Begin()) {
            state.SkipWithError("the course did not start again");
            return;
        }
        PlayFromGo(game, course, viewTick);
        SaveView(game, course);
        frame = CountFrame(game);
        game.ClearTimes();
        // Capped and uncapped slices in turn, so both see the same views and the same load.
        for (int slice = 0; slice < kSlices; ++slice) {
            const bool cap = slice % 2 == 0;
            const Stretch part = RunStretch(game, kStretchSeconds / kSlices, cap, [&] { course.KeepRunning(); });
            Stretch& sum = cap ? capped : uncapped;
            sum.seconds += part.seconds;
            sum.cpuSeconds += part.cpuSeconds;
            sum.frames += part.frames;
            sum.updates += part.updates;
        }
    }
    state.counters["view_tick"] = viewTick;
    state.counters["update_median_ms"] = Percentile(game.updateTimes, 0.5);
    state.counters["update_p90_ms"] = Percentile(game.updateTimes, 0.9);
    state.counters["update_p99_ms"] = Percentile(game.updateTimes, 0.99);
    state.counters["update_max_ms"] = Percentile(game.updateTimes, 1.0);
    // The main thread's CPU time in the same turns: the turn's own work, which time given to
    // other programs does not lengthen.
    state.counters["update_cpu_median_ms"] = Percentile(game.updateCpuTimes, 0.5);
    state.counters["update_cpu_p99_ms"] = Percentile(game.updateCpuTimes, 0.99);
    state.counters["draw_median_ms"] = Percentile(game.drawTimes, 0.5);
    state.counters["draw_p90_ms"] = Percentile(game.drawTimes, 0.9);
    state.counters["scene_median_ms"] = Percentile(game.sceneTimes, 0.5);
    state.counters["present_median_ms"] = Percentile(game.presentTimes, 0.5);
    // What a draw turn costs whatever else the machine runs: all threads' CPU time in it.
    state.counters["draw_cpu_median_ms"] = Percentile(game.drawCpuTimes, 0.5);
    state.counters["half_budget_ms"] = kHalfDrawBudgetMs;
    state.counters["cpu_capped_ms"] = capped.CpuMsPerFrame();
    state.counters["cpu_uncapped_ms"] = uncapped.CpuMsPerFrame();
    state.counters["fps_capped"] = capped.Fps();
    state.counters["fps_uncapped"] = uncapped.Fps();
    state.counters["fragments_per_pixel"] = frame.passed;
    state.counters["invocations_per_pixel"] = frame.invocations;
    state.counters["draws"] = double(frame.draws.draws);
    state.counters["primitives"] = double(frame.draws.primitives);
    state.counters["vertices"] = double(frame.draws.vertices);
    state.counters["material_changes"] = double(frame.draws.materials);
    state.counters["texture_changes"] = double(frame.draws.textures);
    state.counters["transform_changes"] = double(frame.draws.transforms);
    state.counters["state_changes"] = double(frame.draws.states);
    state.SetLabel(course.Title());
}

// Arguments: the race or arena (1-12), the window's width (one of kWindowSizes).
template <class Game, template <class> class Kind>
void PlayView(benchmark::State& state)
{
    const WindowSize size = SizeOfWidth(int(state.range(1)));
    GameInAWindow<Game> window(state, size.width, size.height);
    if (!window.game)
        return;
    Kind<TimedGame<Game>> course(*window.game, int(state.range(0)));
    PlayCourse(state, *window.game, course);
}

}  // namespace

// Every course in every window size, all the courses in the first size first.
void CoursesBySize(benchmark::internal::Benchmark* bench, const char* course, int count)
{
    std::vector<int64_t> widths;
    for (const WindowSize& size : kWindowSizes)
        widths.push_back(size.width);
    bench->ArgNames({course, "width"})
        ->ArgsProduct({benchmark::CreateDenseRange(1, count, 1), widths})
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
}

BENCHMARK(PlayView<DirectStartGame, RaceCourse>)->Name("BM_RaceView")->Apply([](benchmark::internal::Benchmark* bench) {
    CoursesBySize(bench, "race", RaceIdentity::kRaceCount);
});
BENCHMARK(PlayView<ArenaGame, ArenaCourse>)->Name("BM_ArenaView")->Apply([](benchmark::internal::Benchmark* bench) {
    CoursesBySize(bench, "arena", ArenaIdentity::kArenaCount);
});

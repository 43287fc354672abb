// Start-up of the game on the generated sample data.
//
// As a player meets it, each run in a process of its own, in a real window (the display in
// DISPLAY; scripts/bench starts Xvfb where there is none):
// - BM_ExecToFirstFrame: the real program from its exec to its first frame on the screen (the
//   screen's centre pixel is watched), at its default settings (full screen), and the CPU time
//   the program had used by then.
// - BM_FreshProcessLoading: the loading screen of a fresh process, every queued item loaded in an
//   update turn after a drawn frame as the running game does, with each item's first-time costs
//   (fresh memory, the driver's first uploads); each item should fit in one draw interval, 13 ms,
//   so the loading screen keeps its frame rate.
// In one process, on SDL's offscreen driver with the real clock: time from the game object's
// construction to the loading screen's first frame, the time of every queued item's load back
// to back (warm repeats after the first iteration), and the peak memory of the real program once
// everything is loaded.
//
//     bench_startup [--benchmark_filter=...]      (after tw-content-gen has written build/data)

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/startup/ChildProcess.h"
#include "bench/startup/ScreenProbe.h"
#include "engine/app/GlobalObjects.h"
#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "shell/app/GameApp.h"
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kDrawIntervalMs = 13.0;
// The goal for the first frame of a start.
constexpr double kFirstFrameGoalMs = 300.0;
// A start that shows nothing for this long has failed.
constexpr double kFirstFrameLimitMs = 20000.0;
constexpr auto kScreenPollInterval = std::chrono::milliseconds(1);
// The variable that makes a process of this benchmark the fresh-process loading's child, naming
// the file it reports to.
constexpr const char* kLoadingChildReport = "TW_BENCH_LOADING_CHILD_REPORT";
constexpr const char* kLoadingChildCase = "LoadingInAFreshProcess";
constexpr size_t kSlowestItems = 3;
constexpr int kLoadingWindowWidth = 800, kLoadingWindowHeight = 600;

// The main loop's passes, one by one.
class StartupGame : public GameApp {
public:
    using App::BeginRun;
    using App::RunPass;
};

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Page faults of the calling thread so far: first touches of fresh memory among them.
long ThreadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// A folder of its own that links the sample data and holds the player's folders: the vertex
// caches earlier runs built (its "cache" links the benchmark's shared cache home), or none yet, as
// on the game's very first run.
fs::path PrepareFolder(const std::string& name, bool withoutCaches)
{
    const fs::path data = fs::path(TW_BINARY_DIR) / "data";
    const fs::path dir = fs::path(TW_BINARY_DIR) / "bench-startup" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    if (!fs::is_directory(data)) {
        std::fprintf(stderr, "bench_startup: no sample data in %s: run tw-content-gen\n", data.c_str());
        std::exit(1);
    }
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string file = entry.path().filename().string();
        if (file != "DATA" && file[0] != '.')
            fs::create_symlink(entry.path(), dir / file);
    }
    const fs::path sharedCaches = fs::path(TW_BINARY_DIR) / "bench-startup" / "cache";
    if (withoutCaches) {
        fs::create_directories(dir / "cache");
    } else {
        fs::create_directories(sharedCaches);
        fs::create_symlink(sharedCaches, dir / "cache");
    }
    return dir;
}

// The player's folders of a game started in a prepared folder.
std::vector<std::string> PlayerFolders(const fs::path& dir)
{
    return {"XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_DATA_HOME=" + (dir / "share").string(),
            "XDG_CACHE_HOME=" + (dir / "cache").string()};
}

void SetPlayerFolders(const fs::path& dir)
{
    for (const std::string& assignment : PlayerFolders(dir)) {
        const size_t equals = assignment.find('=');
        setenv(assignment.substr(0, equals).c_str(), assignment.c_str() + equals + 1, 1);
    }
}

// The game's environment: drawing on the offscreen driver, real time, no sound device.
void EnterFolder(const fs::path& dir)
{
    setenv("TUMBLEWICK_VIDEO", "offscreen", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("TUMBLEWICK_CLOCK", "real", 1);
    setenv("TUMBLEWICK_AUDIO", "null", 1);
    unsetenv("TUMBLEWICK_SCRIPT");
    unsetenv("TUMBLEWICK_DEBUG_SOCKET");
    SetPlayerFolders(dir);
    fs::current_path(dir);
}

void BuildGlobals()
{
    static const bool built = (GlobalObjects::Construct(), true);
    (void)built;
}

LoaderGadget* Loader(GameApp& game)
{
    return dynamic_cast<LoaderGadget*>(game.loadingScreen);
}

void BM_StartToFirstLoadingFrame(benchmark::State& state)
{
    const fs::path previous = fs::current_path();
    EnterFolder(PrepareFolder("first-frame", false));
    BuildGlobals();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto game = std::make_unique<StartupGame>();
        game->Initialize(nullptr, "tumblewick");
        game->BeginRun();
        while (game->framesDrawn == 0 && game->RunPass()) {
        }
        state.SetIterationTime(Milliseconds(start, Clock::now()) / 1000.0);
        if (game->framesDrawn == 0)
            state.SkipWithError("the loading screen drew no frame");
    }
    fs::current_path(previous);
}
BENCHMARK(BM_StartToFirstLoadingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Every queued item loaded in queue order as the loading screen does, one at a time.
// Argument 1: no vertex caches yet (the first run writes them); 0: the caches are there.
void BM_ItemLoads(benchmark::State& state)
{
    const bool firstRun = state.range(0) != 0;
    const fs::path previous = fs::current_path();
    BuildGlobals();
    double longest = 0.0, total = 0.0;
    int items = 0, overInterval = 0;
    std::string longestName;
    for (auto _ : state) {
        state.PauseTiming();
        EnterFolder(PrepareFolder(firstRun ? "items-first-run" : "items", firstRun));
        auto game = std::make_unique<StartupGame>();
        game->Initialize(nullptr, "tumblewick");
        LoaderGadget* loader = Loader(*game);
        if (!loader) {
            state.SkipWithError("no loading screen");
            break;
        }
        state.ResumeTiming();
        longest = total = 0.0;
        items = overInterval = 0;
        for (int i = 0; i < loader->items.Count(); ++i) {
            auto* item = static_cast<LoaderItem*>(loader->items.Get(i));
            const Clock::time_point start = Clock::now();
            loader->LoadItem(item);
            const double ms = Milliseconds(start, Clock::now());
            total += ms;
            ++items;
            if (ms > kDrawIntervalMs)
                ++overInterval;
            if (ms > longest) {
                longest = ms;
                longestName = std::string(item->kind.Text()) + " " + item->name.Text();
            }
        }
        state.PauseTiming();
        // The loaded objects are the game's fields, freed with it.
        game.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    state.counters["longest_ms"] = longest;
    state.counters["total_ms"] = total;
    state.counters["over_13ms"] = overInterval;
    state.SetLabel("longest: " + longestName);
    fs::current_path(previous);
}
BENCHMARK(BM_ItemLoads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The real program in a process of its own, on the virtual clock: it loads everything and
// quits at 4 s (loading ends near 2.6 s); its peak resident size is the figure.
void BM_PeakMemoryAfterLoading(benchmark::State& state)
{
    const fs::path dir = PrepareFolder("memory", false);
    std::ofstream(dir / "session.script") << "4000 quit\n";
    long peakKb = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(dir.c_str()) != 0)
                _exit(127);
            setenv("TUMBLEWICK_VIDEO", "offscreen", 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("TUMBLEWICK_CLOCK", "virtual", 1);
            setenv("TUMBLEWICK_AUDIO", "null", 1);
            setenv("TUMBLEWICK_SCRIPT", "session.script", 1);
            setenv("TUMBLEWICK_DATA", dir.c_str(), 1);
            unsetenv("TUMBLEWICK_DEBUG_SOCKET");
            SetPlayerFolders(dir);
            execl(TW_BINARY_DIR "/tumblewick", "tumblewick", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        peakKb = usage.ru_maxrss;
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakMemoryAfterLoading)->Unit(benchmark::kMillisecond)->Iterations(1);

// A start as a player makes it: the game's own defaults (a real window, the real clock, the
// sound device), its data folder and fresh settings of its own; none of the benchmark's
// variables.
std::vector<std::string> PlayerEnvironment(const fs::path& dir)
{
    std::vector<std::string> environment = {
        "TUMBLEWICK_VIDEO=",        "SDL_VIDEODRIVER=",  "TUMBLEWICK_CLOCK=",           "TUMBLEWICK_AUDIO=",
        "TUMBLEWICK_INPUT=",        "TUMBLEWICK_SCRIPT=", "TUMBLEWICK_SCRIPT_LOG=",     "TUMBLEWICK_SETTINGS=",
        "TUMBLEWICK_DEBUG_SOCKET=", "TUMBLEWICK_MACHINE_SETTINGS=", "TUMBLEWICK_DATA=" + dir.string()};
    for (const std::string& folder : PlayerFolders(dir))
        environment.push_back(folder);
    return environment;
}

void FreshSettings(const fs::path& dir)
{
    fs::remove_all(dir / "config");
    fs::create_directories(dir / "config");
}

// Waits, within a bound, until the screen's pixel is `colour` again.
void WaitForPixel(ScreenProbe& screen, int x, int y, uint32_t colour)
{
    const Clock::time_point start = Clock::now();
    while (screen.Pixel(x, y) != colour && Milliseconds(start, Clock::now()) < 2000.0)
        std::this_thread::sleep_for(kScreenPollInterval);
}

// The real program from its exec until its first frame is on the screen: the screen's centre
// turns from what it showed before (and from black, an empty window) to the loading screen.
void BM_ExecToFirstFrame(benchmark::State& state)
{
    ScreenProbe screen;
    if (!screen.Ready()) {
        state.SkipWithError("no display: run under one (scripts/bench starts Xvfb)");
        return;
    }
    const fs::path dir = PrepareFolder("exec-first-frame", false);
    const int x = screen.Width() / 2, y = screen.Height() / 2;
    std::vector<double> walls, cpus;
    for (auto _ : state) {
        FreshSettings(dir);
        const uint32_t before = screen.Pixel(x, y);
        const Clock::time_point start = Clock::now();
        ChildProcess game(TW_BINARY_DIR "/tumblewick", {}, PlayerEnvironment(dir), dir.string());
        double wall = -1.0, cpu = 0.0;
        while (game.Running() && Milliseconds(start, Clock::now()) < kFirstFrameLimitMs) {
            const uint32_t pixel = screen.Pixel(x, y);
            if (pixel != before && pixel != 0) {
                wall = Milliseconds(start, Clock::now());
                cpu = game.CpuMs();
                break;
            }
            std::this_thread::sleep_for(kScreenPollInterval);
        }
        game.Kill();
        game.Wait();
        WaitForPixel(screen, x, y, before);
        if (wall < 0.0) {
            state.SkipWithError("the game showed no frame");
            return;
        }
        walls.push_back(wall);
        cpus.push_back(cpu);
        state.SetIterationTime(wall / 1000.0);
    }
    state.counters["runs"] = double(walls.size());
    state.counters["first_frame_median_ms"] = Percentile(walls, 0.5);
    state.counters["first_frame_min_ms"] = Percentile(walls, 0.0);
    state.counters["first_frame_max_ms"] = Percentile(walls, 1.0);
    state.counters["under_300ms"] =
        double(std::count_if(walls.begin(), walls.end(), [](double ms) { return ms < kFirstFrameGoalMs; }));
    state.counters["cpu_median_ms"] = Percentile(cpus, 0.5);
    state.counters["cpu_max_ms"] = Percentile(cpus, 1.0);
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The running game's loading screen, its update turns timed: an item's time is that of the
// update turn in which the queue moved on past it.
class LoadingGame : public GameApp {
public:
    using App::BeginRun;
    using App::RunPass;

    void Update() override
    {
        auto* loader = dynamic_cast<LoaderGadget*>(loadingScreen);
        const int index = loader ? loader->index : -1;
        const Clock::time_point start = Clock::now();
        const double cpu = ThreadCpuMs();
        const long faults = ThreadPageFaults();
        GameApp::Update();
        if (loader && loader->index != index && index < loader->items.Count()) {
            const auto* item = static_cast<const LoaderItem*>(loader->items.Get(index));
            report << Milliseconds(start, Clock::now()) << ' ' << ThreadCpuMs() - cpu << ' '
                   << ThreadPageFaults() - faults << ' ' << item->kind.Text() << ' ' << item->name.Text() << '\n';
        }
    }

    bool Loaded()
    {
        auto* loader = dynamic_cast<LoaderGadget*>(loadingScreen);
        return !loader || loader->index >= loader->items.Count();
    }

    std::ostringstream report;
};

// The child's side of BM_FreshProcessLoading, in a process of its own: the game as its program
// starts it (the program-wide objects, the game, its start) in an 800 x 600 window, the loading
// screen run on the main loop to its end; one line per item to the report file: milliseconds, CPU
// milliseconds, page faults, kind, name.
void LoadingInAFreshProcess(benchmark::State& state)
{
    for (auto _ : state) {
        GlobalObjects::Construct();
        auto game = std::make_unique<LoadingGame>();
        // A window rather than the full screen: without a window manager a full-screen window
        // is never made active, and an inactive one draws nothing.
        game->fullscreen = false;
        game->windowWidth = kLoadingWindowWidth;
        game->windowHeight = kLoadingWindowHeight;
        game->Initialize(nullptr, "tumblewick");
        game->BeginRun();
        while (!game->Loaded() && game->RunPass()) {
        }
        std::ofstream(std::getenv(kLoadingChildReport)) << game->report.str();
        game.reset();
    }
}

const bool loadingChildRegistered = [] {
    if (std::getenv(kLoadingChildReport))
        benchmark::RegisterBenchmark(kLoadingChildCase, LoadingInAFreshProcess)->Iterations(1);
    return true;
}();

// One queued item's figures over the fresh starts, in the order the queue first had it.
struct ItemFigures {
    std::string name;
    std::vector<double> ms, cpuMs, faults;
};

// The loading screen in fresh processes, each a new start of this benchmark that runs
// LoadingInAFreshProcess: the longest item of each start, how many starts had an item over the
// draw interval, and each item's time and CPU time over the starts (median and highest), the
// slowest items in the label and every item in the table file beside the starts' folder.
void BM_FreshProcessLoading(benchmark::State& state)
{
    if (!ScreenProbe().Ready()) {
        state.SkipWithError("no display: run under one (scripts/bench starts Xvfb)");
        return;
    }
    const fs::path dir = PrepareFolder("fresh-loading", false);
    const fs::path report = dir / "items.txt";
    std::vector<double> longest;
    int startsOver = 0, itemsOver = 0, items = 0;
    std::vector<ItemFigures> figures;
    std::map<std::string, size_t> figuresOf;
    for (auto _ : state) {
        FreshSettings(dir);
        fs::remove(report);
        std::vector<std::string> environment = PlayerEnvironment(dir);
        environment.push_back(std::string(kLoadingChildReport) + "=" + report.string());
        ChildProcess child("/proc/self/exe", {"--benchmark_filter=^" + std::string(kLoadingChildCase) + "/"},
                           environment, dir.string());
        if (child.Wait() != 0) {
            state.SkipWithError("the fresh process did not load to its end");
            return;
        }
        std::ifstream lines(report);
        double ms = 0.0, cpuMs = 0.0, faults = 0.0, longestHere = 0.0;
        std::string kind, name;
        int overHere = 0, itemsHere = 0;
        while (lines >> ms >> cpuMs >> faults >> kind && std::getline(lines, name)) {
            ++itemsHere;
            longestHere = std::max(longestHere, ms);
            overHere += ms > kDrawIntervalMs;
            // An item queued twice under one name counts once per start, its slower load.
            const auto [found, added] = figuresOf.emplace(kind + name, figures.size());
            if (added)
                figures.push_back({kind + name, {}, {}, {}});
            ItemFigures& item = figures[found->second];
            if (item.ms.size() == longest.size()) {
                item.ms.push_back(ms);
                item.cpuMs.push_back(cpuMs);
                item.faults.push_back(faults);
            } else {
                item.ms.back() = std::max(item.ms.back(), ms);
                item.cpuMs.back() = std::max(item.cpuMs.back(), cpuMs);
                item.faults.back() = std::max(item.faults.back(), faults);
            }
        }
        if (itemsHere == 0) {
            state.SkipWithError("the fresh process reported no item");
            return;
        }
        items = itemsHere;
        longest.push_back(longestHere);
        itemsOver += overHere;
        startsOver += overHere > 0;
        state.SetIterationTime(longestHere / 1000.0);
    }
    std::ofstream table(dir / "items-table.txt");
    table << "# item: median ms, highest ms, median CPU ms, highest CPU ms, median page faults over "
          << longest.size() << " fresh starts\n";
    double slowestMedian = 0.0, faultsMedian = 0.0;
    for (const ItemFigures& item : figures) {
        char line[128];
        std::snprintf(line, sizeof line, "%8.2f %8.2f %8.2f %8.2f %7.0f  ", Percentile(item.ms, 0.5),
                      Percentile(item.ms, 1.0), Percentile(item.cpuMs, 0.5), Percentile(item.cpuMs, 1.0),
                      Percentile(item.faults, 0.5));
        table << line << item.name << '\n';
        slowestMedian = std::max(slowestMedian, Percentile(item.ms, 0.5));
        faultsMedian += Percentile(item.faults, 0.5);
    }
    // Each item's median once, then the items by it, slowest first.
    std::vector<std::pair<double, const ItemFigures*>> slowest;
    for (const ItemFigures& item : figures)
        slowest.emplace_back(Percentile(item.ms, 0.5), &item);
    std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string label;
    for (size_t i = 0; i < std::min(kSlowestItems, slowest.size()); ++i) {
        const ItemFigures& item = *slowest[i].second;
        char text[96];
        std::snprintf(text, sizeof text, " %.1f/%.1f ms (CPU %.1f/%.1f)", Percentile(item.ms, 0.5),
                      Percentile(item.ms, 1.0), Percentile(item.cpuMs, 0.5), Percentile(item.cpuMs, 1.0));
        label += (i ? ", " : "slowest, median/highest: ") + item.name + text;
    }
    state.SetLabel(label);
    state.counters["starts"] = double(longest.size());
    state.counters["items"] = items;
    state.counters["longest_item_ms"] = Percentile(longest, 1.0);
    state.counters["longest_item_median_ms"] = Percentile(longest, 0.5);
    state.counters["slowest_item_median_ms"] = slowestMedian;
    state.counters["page_faults"] = faultsMedian;
    state.counters["starts_over_13ms"] = startsOver;
    state.counters["items_over_13ms"] = itemsOver;
}
BENCHMARK(BM_FreshProcessLoading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

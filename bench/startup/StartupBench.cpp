// Start-up of the game on the generated sample data, on SDL's offscreen driver with the real
// clock: time from the game object's construction to the loading screen's first frame, the
// time of every queued item's load (each should fit in one draw interval, 13 ms, so the
// loading screen keeps its frame rate), and the peak memory of the real program once
// everything is loaded.
//
//     bench_startup [--benchmark_filter=...]      (after tw-content-gen has written build/data)

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/GlobalObjects.h"
#include "engine/gadget/LoaderGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "shell/app/GameApp.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kDrawIntervalMs = 13.0;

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

// A folder of its own with the sample data: linked (vertex caches as the data folder has
// them) or copied without the caches, as on the game's very first run.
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
        if (file == "DATA" || file[0] == '.')
            continue;
        if (!withoutCaches) {
            fs::create_symlink(entry.path(), dir / file);
            continue;
        }
        fs::copy(entry.path(), dir / file, fs::copy_options::recursive);
    }
    if (withoutCaches)
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".cached")
                fs::remove(entry.path());
    return dir;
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
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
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
            setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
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

}  // namespace

// Memory of the OpenGL path on SDL's offscreen driver, each figure from a fresh process.
//
// BM_GlMemoryStages runs this executable again as a probe that reports, after each stage, the
// resident size (VmRSS), its peak so far (VmHWM) and the heap in use (malloc's count, which
// includes what the GL driver keeps of our textures):
//   start     the process before any window or context;
//   context   a window and an initialised Graphics with one cleared, presented frame
//             (what Mesa itself costs);
//   textures  every picture of the sample data loaded once as a sprite (tex_MiB is the size
//             of their pixels at 4 bytes each);
//   frames    120 frames, each drawing every one of those sprites.
// BM_GameMemoryAfterLoading runs the real program, as bench_startup does, on the offscreen
// driver (argument 1) or the headless backends (argument 0), and reports its peak resident size.
//
//     bench_graphics --benchmark_filter=Memory      (after tw-content-gen has written data/)

#include "engine/app/App.h"
#include "engine/gadget/Rect.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"
#include "platform/system/System.h"
#include "tests/support/TestPlatform.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProbeVariable = "TW_GL_MEMORY_PROBE";   // the probe's result file
constexpr int kProbeFrames = 120;
constexpr double kMiB = 1024.0 * 1024.0;

fs::path DataFolder() { return fs::path(TW_BINARY_DIR) / "data"; }

// A "VmRSS:   1234 kB" line of /proc/self/status, in MiB.
double StatusMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
    }
    return 0.0;
}

double HeapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / kMiB;
}

bool IsPicture(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::string stem = path.stem().string();
    // Mip files are loaded with their main picture.
    if (stem.find("-mip") != std::string::npos) return false;
    return extension == ".png" || extension == ".jpg" || extension == ".bmp";
}

// Every picture under textures/ and fonts/, as the names the game would load them by.
std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (const char* top : {"textures", "fonts"}) {
        const fs::path root = DataFolder() / top;
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || !IsPicture(entry.path())) continue;
            std::string name = fs::relative(entry.path(), DataFolder()).string();
            std::replace(name.begin(), name.end(), '/', '\\');
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The probe: the stages above in this process, one "stage.figure value" line each.
void Probe(benchmark::State& state) {
    for (auto _ : state) {
    }
    std::ofstream out(std::getenv(kProbeVariable));
    auto record = [&out](const char* stage) {
        out << stage << ".rss " << StatusMiB("VmRSS") << "\n"
            << stage << ".hwm " << StatusMiB("VmHWM") << "\n"
            << stage << ".heap " << HeapMiB() << "\n";
    };
    record("start");
    fs::current_path(DataFolder());
    tw_test::TestPlatform testPlatform({.video = tw_test::Video::Offscreen, .clock = tw_test::Clock::Real});
    platform::WindowDesc desc;
    desc.title = "memory";
    desc.width = 800;
    desc.height = 600;
    if (!platform::CurrentSystem().CreateMainWindow(desc)) std::_Exit(2);
    auto app = std::make_unique<App>();
    app->windowWidth = 800;
    app->windowHeight = 600;
    app->SetLogicalResolution(800, 600);
    auto graphics = std::make_unique<Graphics>(app.get());
    graphics->Initialize(platform::CurrentSystem().NativeWindow(), 800, 600, false);
    if (!graphics->device) std::_Exit(3);
    platform::RenderDevice& device = *graphics->device;
    device.BeginScene();
    graphics->Clear(0, 0, 0);
    device.EndScene();
    device.Present();
    record("context");

    std::vector<std::unique_ptr<Sprite>> sprites;
    double pixels = 0.0;
    for (const std::string& name : PictureNames()) {
        sprites.push_back(std::make_unique<Sprite>(graphics.get(), name.c_str()));
        const Texture* texture = sprites.back()->material.texture;
        if (!texture || !texture->deviceTexture) continue;
        for (uint32_t level = 0; level < texture->deviceTexture->LevelCount(); ++level) {
            uint32_t w = 0, h = 0;
            platform::PixelFormat format;
            texture->deviceTexture->LevelDesc(level, w, h, format);
            pixels += double(w) * h * 4.0;
        }
    }
    out << "textures.count " << sprites.size() << "\n" << "textures.tex " << pixels / kMiB << "\n";
    record("textures");

    for (int frame = 0; frame < kProbeFrames; ++frame) {
        device.BeginScene();
        graphics->Clear(0.1f, 0.1f, 0.2f);
        for (size_t i = 0; i < sprites.size(); ++i) {
            const float x = float(i % 16) * 50.0f, y = float(i / 16 % 12) * 50.0f;
            sprites[i]->DrawStretched(Rect(x, y, 48.0f + float(frame % 8), 48.0f), Color(1, 1, 1, 1));
        }
        device.EndScene();
        device.Present();
    }
    record("frames");
    out.close();
    // The figures are taken: leave without the teardown.
    std::_Exit(0);
}

const bool kProbeRegistered = [] {
    if (std::getenv(kProbeVariable)) benchmark::RegisterBenchmark("GlMemoryProbe", Probe)->Iterations(1);
    return true;
}();

// Runs a program to its end; false when it failed. Its peak resident size goes to peakMiB.
bool RunChild(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
              const fs::path& folder, double& peakMiB) {
    const pid_t child = fork();
    if (child == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        unsetenv("TUMBLEWICK_DEBUG_SOCKET");
        unsetenv("TUMBLEWICK_SCRIPT");
        for (const auto& [key, value] : environment) setenv(key.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // The probe's own output would mix with the report.
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    peakMiB = double(usage.ru_maxrss) / 1024.0;
    return true;
}

void BM_GlMemoryStages(benchmark::State& state) {
    if (!fs::is_directory(DataFolder())) {
        state.SkipWithError("no sample data: run tw-content-gen into the build folder's data/");
        return;
    }
    const fs::path results = fs::temp_directory_path() / ("tw-gl-memory-" + std::to_string(getpid()));
    std::map<std::string, double> figures;
    double peak = 0.0;
    for (auto _ : state) {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        if (!RunChild({self, "--benchmark_filter=^GlMemoryProbe"},
                      {{kProbeVariable, results.string()}, {"SDL_VIDEODRIVER", "offscreen"}}, {}, peak)) {
            state.SkipWithError("the probe did not run to its end");
            return;
        }
    }
    std::ifstream in(results);
    std::string key;
    double value = 0.0;
    while (in >> key >> value) figures[key] = value;
    fs::remove(results);
    for (const auto& [name, figure] : figures) state.counters[name] = figure;
    state.counters["peak_rss"] = peak;
    state.SetLabel("MiB");
}
BENCHMARK(BM_GlMemoryStages)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game loads everything and quits at 4 s of virtual time (loading ends near 2.6 s).
void BM_GameMemoryAfterLoading(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    const fs::path game = fs::path(TW_BINARY_DIR) / "tumblewick";
    if (!fs::is_directory(DataFolder()) || !fs::exists(game)) {
        state.SkipWithError("needs the game and its sample data in the build folder");
        return;
    }
    const fs::path dir = fs::path(TW_BINARY_DIR) / "bench-graphics-memory";
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    for (const auto& entry : fs::directory_iterator(DataFolder())) {
        const std::string file = entry.path().filename().string();
        if (file != "DATA" && file[0] != '.') fs::create_symlink(entry.path(), dir / file);
    }
    std::ofstream(dir / "session.script") << "4000 quit\n";
    double peak = 0.0;
    for (auto _ : state) {
        const std::map<std::string, std::string> environment = {
            {"TUMBLEWICK_VIDEO", gl ? "offscreen" : "headless"}, {"SDL_VIDEODRIVER", "offscreen"},
            {"TUMBLEWICK_CLOCK", "virtual"},  {"TUMBLEWICK_AUDIO", "null"},
            {"TUMBLEWICK_SCRIPT", "session.script"}, {"XDG_CONFIG_HOME", (dir / "config").string()},
            {"XDG_DATA_HOME", (dir / "share").string()}, {"XDG_CACHE_HOME", (fs::path(TW_BINARY_DIR) / "test-cache").string()}};
        if (!RunChild({game.string()}, environment, dir, peak)) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
    }
    fs::remove_all(dir);
    state.counters["peak_rss_MiB"] = peak;
    state.SetLabel(gl ? "OpenGL, offscreen" : "headless");
}
BENCHMARK(BM_GameMemoryAfterLoading)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/RegistryKey.h"
#include "platform/settings/Settings.h"

namespace {

namespace fs = std::filesystem;

// The engine and the game open the key this often in one run, a few values each time.
constexpr int kOpensPerRun = 15;
constexpr const char* kNames[] = {"Screen Width", "Sound Volume", "KeyUp", "DizzyRace", "BestTime"};

// A user folder whose settings hold the game's values and `extra` more (about 17 bytes each).
std::string WriteSettings(int extra)
{
    const fs::path root = fs::temp_directory_path() / ("tw-bench-settings-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Quorvane" / "Tumblewick");
    std::ofstream out(root / "Quorvane" / "Tumblewick" / "settings.txt", std::ios::binary);
    for (const char* name : kNames) out << "dword 01000000 " << name << "\n";
    for (int i = 0; i < extra; i++) out << "binary 01 Extra" << i << "\n";
    return root.string();
}

// One run's reads: open, query, close, fifteen times, as the settings of the game are read at start.
void BM_StartUpReads(benchmark::State& state)
{
    const std::string root = WriteSettings(int(state.range(0)));
    platform::Settings::Install(platform::CreateFileSettings(root, ""));
    for (auto _ : state) {
        // A new run starts with nothing read.
        platform::Settings::Install(platform::CreateFileSettings(root, ""));
        RegistryKey key(nullptr);
        key.SetPath("Quorvane\\Tumblewick");
        for (int i = 0; i < kOpensPerRun; i++) {
            key.Open();
            for (const char* name : kNames) {
                int32_t value = 0;
                benchmark::DoNotOptimize(key.QueryValue(name, &value, sizeof value));
            }
            key.Close();
        }
    }
    state.counters["bytes"] = double(fs::file_size(root + "/Quorvane/Tumblewick/settings.txt"));
    platform::Settings::Install(nullptr);
    fs::remove_all(root);
}
BENCHMARK(BM_StartUpReads)->Arg(0)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace

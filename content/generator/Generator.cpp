#include "content/generator/Generator.h"

#include "content/generator/Output.h"

#include <filesystem>
#include <thread>
#include <vector>

namespace content {

GeneratorResult GenerateContent(const std::string& outDir, const std::string& sheetPath) {
    GeneratorResult result;
    Output out(outDir);
    if (!out.Raster().Loaded()) {
        result.message = "cannot open the font face " + DefaultFacePath();
        return result;
    }
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    // The game trusts a vertex cache over the geometry it was built from: old ones must go.
    std::vector<std::filesystem::path> stale;
    for (auto it = std::filesystem::recursive_directory_iterator(outDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".cached") stale.push_back(it->path());
    for (const auto& path : stale) std::filesystem::remove(path, error);
    // Three parts of similar cost; each kind writes its own files, so the order of the output is fixed.
    std::thread sounds([&out]() {
        GenerateSounds(out);
        GenerateMusic(out);
    });
    std::thread textures([&out]() { GenerateTextures(out); });
    GenerateFonts(out);
    GeneratePictures(out);
    GenerateRaceData(out);
    GenerateMeshes(out);
    GenerateObjectWorlds(out);
    GenerateLevels(out);
    textures.join();
    sounds.join();
    if (!sheetPath.empty()) {
        WritePng(sheetPath, ContactSheet(out), false);
        std::string maps = sheetPath;
        std::size_t dot = maps.rfind('.');
        maps = (dot == std::string::npos ? maps : maps.substr(0, dot)) + "-levels.png";
        WritePng(maps, ContactSheet(out, true), false);
    }
    result.files = out.Files();
    result.ok = !out.Failed();
    for (const std::string& fault : out.Faults()) result.message += (result.message.empty() ? "" : "\n") + fault;
    if (!result.ok && result.message.empty()) result.message = "some files could not be written under " + outDir;
    return result;
}

}  // namespace content

#include "content/generator/Generator.h"

#include "content/generator/Output.h"

#include <filesystem>
#include <thread>

namespace content {

GeneratorResult GenerateContent(const std::string& outDir, const std::string& sheetPath) {
    GeneratorResult result;
    Output out(outDir);
    if (!out.Raster().Loaded()) {
        result.message = "cannot open the font face " + DefaultFacePath();
        return result;
    }
    // Only the sample files are written: whatever else the folder holds (a game's own files of an
    // older layout) stays as it is.
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    // Three parts of similar cost; each kind writes its own files, so the order of the output is fixed.
    std::thread sounds([&out]() {
        GenerateSounds(out);
        GenerateMusic(out);
    });
    std::thread textures([&out]() { GenerateTextures(out); });
    GenerateFonts(out);
    GeneratePictures(out);
    GenerateIcons(out);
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

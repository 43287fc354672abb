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
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    // Two halves of similar cost; each kind writes its own files, so the order of the output is fixed.
    std::thread sounds([&out]() {
        GenerateSounds(out);
        GenerateMusic(out);
    });
    GenerateFonts(out);
    GeneratePictures(out);
    GenerateRaceData(out);
    GenerateMeshes(out);
    GenerateObjectWorlds(out);
    GenerateLevels(out);
    sounds.join();
    if (!sheetPath.empty()) {
        WritePng(sheetPath, ContactSheet(out), false);
    }
    result.files = out.Files();
    result.ok = !out.Failed();
    if (!result.ok) result.message = "some files could not be written under " + outDir;
    return result;
}

}  // namespace content

#pragma once
// Where the generator writes: game-style names ("levels\level1.meshworld") under one folder,
// with folder names in lower case (the game's file layer matches them regardless of case).

#include "content/generator/TextRaster.h"
#include "content/writers/ImageWriter.h"

#include <mutex>
#include <string>
#include <vector>

namespace content {

class Output {
public:
    explicit Output(const std::string& root);
    std::string Path(const std::string& gameName) const;
    bool Binary(const std::string& gameName, const Bytes& bytes);
    bool Text(const std::string& gameName, const std::string& text);
    // Pictures also go on the contact sheet.
    bool Picture(const std::string& gameName, const Image& image);
    // An opaque surface texture, written without alpha so the game draws it unblended. It has no
    // mip chain: the game then samples one level, which software renderers draw much faster.
    bool Texture(const std::string& gameName, const Image& image);
    void Sheet(const std::string& label, const Image& image);
    // Content that breaks a rule of the game's: the data set is not made.
    void Refuse(const std::string& fault);
    bool Failed() const { return failures > 0 || !faults.empty(); }
    const std::vector<std::string>& Faults() const { return faults; }
    int Files() const { return files; }
    TextRaster& Raster() { return raster; }

    struct SheetEntry {
        std::string label;
        Image image;
    };
    std::vector<SheetEntry> sheet;

private:
    std::string root;
    TextRaster raster;
    std::mutex lock;
    int files = 0;
    int failures = 0;
    std::vector<std::string> faults;
    void Count(bool ok);
};

void GenerateFonts(Output& out);
void GeneratePictures(Output& out);
// The surface textures of the levels and object pieces.
void GenerateTextures(Output& out);
void GenerateSounds(Output& out);
void GenerateMusic(Output& out);
void GenerateRaceData(Output& out);
void GenerateMeshes(Output& out);
void GenerateObjectWorlds(Output& out);
void GenerateLevels(Output& out);
// The game's icon at the sizes a desktop's icon theme takes, "icons\tumblewick-<size>.png".
constexpr int kIconSizes[] = {48, 128, 256};
void GenerateIcons(Output& out);
// Thumbnails of every picture and font page (or of the level maps), for a person to look over.
Image ContactSheet(const Output& out, bool maps = false);

}  // namespace content

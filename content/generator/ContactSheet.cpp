// One picture with a thumbnail of every generated picture and font page, labelled.

#include "content/generator/Canvas.h"
#include "content/generator/Output.h"

#include <algorithm>

namespace content {

// Lays the generated pictures out as a grid of labelled thumbnails, either the entries whose label
// starts with "map " or the rest, as maps selects. The chosen entries are held as pointers into
// out.sheet and sorted by label, so the index alone gives row and column. Each picture is scaled
// to fit its square, sampled without filtering over a checkerboard, then captioned.
Image ContactSheet(const Output& out, bool maps) {
    const int cell = maps ? 424 : 160, thumb = maps ? 400 : 128, columns = maps ? 6 : 12;
    std::vector<const Output::SheetEntry*> entries;
    for (const auto& e : out.sheet)
        if ((e.label.rfind("map ", 0) == 0) == maps) entries.push_back(&e);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->label < b->label; });
    // Rounds up, so 13 entries in 12 columns take (13 + 11) / 12 = 2 rows.
    int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    Canvas sheet(columns * cell, std::max(1, rows) * cell, {0.35f, 0.35f, 0.4f, 1});
    TextRaster raster(DefaultFacePath());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Image& img = entries[i]->image;
        int ox = static_cast<int>(i % columns) * cell + (cell - thumb) / 2;
        int oy = static_cast<int>(i / columns) * cell + 4;
        float scale = std::min(static_cast<float>(thumb) / img.width, static_cast<float>(thumb) / img.height);
        // Truncation could give zero for a very thin picture, so each side keeps at least one
        // pixel.
        int w = std::max(1, static_cast<int>(img.width * scale)), h = std::max(1, static_cast<int>(img.height * scale));
        // checkerboard behind so alpha shows
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool dark = ((x / 8) + (y / 8)) % 2;
                sheet.Set(ox + x, oy + y, dark ? Rgba{0.55f, 0.55f, 0.55f, 1} : Rgba{0.75f, 0.75f, 0.75f, 1});
                const std::uint8_t* p = img.At(std::min(img.width - 1, static_cast<int>(x / scale)),
                                               std::min(img.height - 1, static_cast<int>(y / scale)));
                sheet.Blend(ox + x, oy + y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1}, p[3] / 255.0f);
            }
        std::string label = entries[i]->label;
        std::size_t slash = label.rfind('\\');
        // Font pages keep their path below "fonts\"; other labels keep just what follows the last
        // backslash.
        if (slash != std::string::npos && label.find("fonts") == std::string::npos) label = label.substr(slash + 1);
        if (label.rfind("fonts\\", 0) == 0) label = label.substr(6);
        sheet.Text(raster, label, ox + thumb / 2.0f, oy + thumb + 10.0f, maps ? 14 : 11, {1, 1, 1, 1}, {0, 0, 0, 1}, 0, cell - 4);
    }
    return sheet.image;
}

}  // namespace content

/*
 * Measures a level's drawing load from its files alone. StatsOf resolves the world file with Find,
 * Walk adds up the node tree and gathers texture names in a set, and Pixels then sizes each named
 * picture. Names enter the set in lower case, so one texture spelled two ways counts once.
 */
#include "tools/levelstats/LevelStats.h"

#include <cctype>
#include <set>

#include "content/writers/MeshWorldWriter.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s)
{
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The game's lookup: backslashes part the folders, each name matched regardless of case.
fs::path Find(const fs::path& data, const std::string& name)
{
    fs::path at = data;
    size_t start = 0;
    // Each pass goes one name deeper: "levels\level1.meshworld" matches the folder first, then the
    // file in it. The first name without a match ends the search with an empty path.
    while (true) {
        const size_t slash = name.find('\\', start);
        const std::string part = Lower(name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        bool found = false;
        std::error_code error;
        if (fs::is_directory(at, error))
            for (const auto& entry : fs::directory_iterator(at, error))
                if (Lower(entry.path().filename().string()) == part) {
                    // Where entries differ only in case, the first one the directory iteration
                    // yields wins.
                    at = entry.path();
                    found = true;
                    break;
                }
        if (!found)
            return {};
        if (slash == std::string::npos)
            return at;
        start = slash + 1;
    }
}

uint32_t BigEndian(const content::Bytes& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}
uint32_t LittleEndian(const content::Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Width times height of a PNG or BMP picture, from its header; 0 for anything else.
long Pixels(const fs::path& file)
{
    const content::Bytes bytes = content::LoadFile(file.string());
    if (bytes.size() >= 24 && bytes[0] == 0x89 && bytes[1] == 'P')
        return long(BigEndian(bytes, 16)) * long(BigEndian(bytes, 20));
    // A BMP height is negative when its rows run top down, hence the absolute value.
    if (bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M')
        return long(LittleEndian(bytes, 18)) * std::labs(long(int32_t(LittleEndian(bytes, 22))));
    return 0;
}

void Walk(const content::WorldNode& node, LevelStats& stats, std::set<std::string>& textures)
{
    // A node without children counts as a leaf even if it holds no parts.
    if (node.children.empty())
        ++stats.leaves;
    for (const content::WorldNode& child : node.children)
        Walk(child, stats, textures);
    for (const content::WorldPart& part : node.parts) {
        // The size test comes first so that a one-letter name is never read past its end. Skipped
        // parts add neither triangles nor textures.
        const bool event = part.name.size() > 1 && std::toupper(static_cast<unsigned char>(part.name[0])) == 'E' && part.name[1] == ':';
        if (event || part.material.diffuse.a == 0.0f)
            continue;
        ++stats.parts;
        for (const content::WorldStripRef& strip : part.rawStrips)
            stats.triangles += strip.triangles;
        if (!part.material.texture.empty())
            textures.insert(Lower(part.material.texture));
    }
}

} // namespace

LevelStats StatsOf(const fs::path& data, const std::string& level)
{
    LevelStats stats;
    const fs::path file = Find(data, level + ".meshworld");
    content::WorldFile world;
    // A missing or unreadable world returns with found still false and every count zero.
    if (file.empty() || !content::ReadMeshWorld(content::LoadFile(file.string()), world))
        return stats;
    stats.found = true;
    std::set<std::string> textures;
    Walk(world.root, stats, textures);
    // Markers add only their textures, not triangles or parts.
    for (const content::WorldMarker& marker : world.markers)
        if (marker.hasMaterial && !marker.material.texture.empty())
            textures.insert(Lower(marker.material.texture));
    stats.textures = int(textures.size());
    for (const std::string& name : textures) {
        // The textures folder is tried before the data folder itself. A picture found in neither
        // still counts as a texture but adds no bytes; a 256 x 128 one adds 131072.
        fs::path picture = Find(data, "textures\\" + name);
        if (picture.empty())
            picture = Find(data, name);
        if (!picture.empty())
            stats.textureBytes += 4 * Pixels(picture);
    }
    return stats;
}

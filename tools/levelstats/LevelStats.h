#pragma once
// What a level's world asks of the drawing: the triangles and parts it draws, its leaves, and the
// textures it names with the memory their pictures take once loaded (four bytes a pixel).

#include <filesystem>
#include <string>

struct LevelStats {
    bool found = false;
    long triangles = 0;  // drawn: event parts and fully transparent ones are never drawn
    int parts = 0;       // drawn parts: at most one draw each
    int leaves = 0;
    int textures = 0;
    long textureBytes = 0;
};

// The world named as the game names it ("levels\level1"), under the data folder.
LevelStats StatsOf(const std::filesystem::path& data, const std::string& level);

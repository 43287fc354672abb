// tw-level-stats DATA LEVEL...: for each level (named as the game names it, "levels\level1"),
// the triangles and parts it draws, its leaves, its textures and their memory.
#include <cstdio>

#include "tools/levelstats/LevelStats.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tw-level-stats DATA LEVEL...   (LEVEL as the game names it, e.g. levels\\\\level1)\n");
        return 2;
    }
    std::printf("%-26s %9s %6s %6s %8s %11s\n", "level", "triangles", "parts", "leaves", "textures", "texture KiB");
    int missing = 0;
    for (int i = 2; i < argc; ++i) {
        const LevelStats s = StatsOf(argv[1], argv[i]);
        if (!s.found) {
            std::printf("%-26s (not found)\n", argv[i]);
            ++missing;
            continue;
        }
        std::printf("%-26s %9ld %6d %6d %8d %11ld\n", argv[i], s.triangles, s.parts, s.leaves, s.textures, s.textureBytes / 1024);
    }
    return missing ? 1 : 0;
}

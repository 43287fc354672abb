#pragma once
// Files the game writes itself and reads back: the high-score table, the tournament save and vertex caches.

#include "content/writers/ByteBuffer.h"
#include "content/writers/MeshTypes.h"

namespace content {

struct HighScore {
    int score = 0;
    std::string name;  // at most 255 characters are kept
};

// One 260-byte record per entry: score, then a terminated 256-byte name field.
Bytes EncodeHighScores(const std::vector<HighScore>& entries);

struct TournamentSave {
    int raceIndex = 0;
    float timeBonus = 0;
    int raceStartTime[16] = {};   // entries 1..15 are stored
    int raceStartScore[16] = {};  // entries 1..15 are stored
    int stripScroll = 0;
    bool rolledBack = false, lost = false, mirrorMode = false;
    int difficulty = 1;
    int clock = 0;
    float score = 0;
    int brokenBalls = 0;
};

// 151 bytes, packed.
Bytes EncodeTournamentSave(const TournamentSave& save);

struct VertexCacheFile {
    float version = 2.17f;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::int32_t> attributes;  // one part id per triangle
};

// Magic 0xBEEF, version, vertices, indices and per-triangle part ids.
Bytes EncodeVertexCache(const VertexCacheFile& cache);

}  // namespace content

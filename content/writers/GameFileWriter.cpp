/*
 * Serialises three kinds of game data into byte arrays with fixed field orders and no padding;
 * saving them to disk is left to the caller.
 */
#include "content/writers/GameFileWriter.h"

#include "content/writers/MeshWriter.h"

namespace content {

Bytes EncodeHighScores(const std::vector<HighScore>& entries) {
    ByteBuffer out;
    for (const HighScore& e : entries) {
        out.I32(e.score);
        // Stopping at 255 keeps the last byte zero for longer names; "AB" becomes 65, 66 and 254
        // zeros.
        for (std::size_t i = 0; i < 256; ++i) out.U8(i < e.name.size() && i < 255 ? static_cast<std::uint8_t>(e.name[i]) : 0);
    }
    return out.bytes;
}

Bytes EncodeTournamentSave(const TournamentSave& s) {
    ByteBuffer out;
    out.I32(s.raceIndex);
    out.F32(s.timeBonus);
    // Slot 0 is skipped, so each array takes 15 x 4 = 60 bytes.
    for (int i = 1; i <= 15; ++i) out.I32(s.raceStartTime[i]);
    for (int i = 1; i <= 15; ++i) out.I32(s.raceStartScore[i]);
    out.I32(s.stripScroll);
    out.U8(s.rolledBack ? 1 : 0);
    out.U8(s.lost ? 1 : 0);
    out.U8(s.mirrorMode ? 1 : 0);
    out.I32(s.difficulty);
    out.I32(s.clock);
    out.F32(s.score);
    out.I32(s.brokenBalls);
    return out.bytes;
}

Bytes EncodeVertexCache(const VertexCacheFile& c) {
    ByteBuffer out;
    out.I32(0xBEEF);
    out.F32(c.version);
    out.I32(static_cast<std::int32_t>(c.vertices.size()));
    for (const MeshVertex& v : c.vertices) EncodeVertex(out, v);
    out.I32(static_cast<std::int32_t>(c.indices.size()));
    for (std::uint16_t i : c.indices) out.U16(i);
    // No count precedes the part ids; with one per triangle, 12 indices go with 4 ids.
    for (std::int32_t a : c.attributes) out.I32(a);
    return out.bytes;
}

}  // namespace content

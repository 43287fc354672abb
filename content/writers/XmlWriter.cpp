/*
 * Builds the game's tag files as text and saves them. XmlElement wraps content in a tag, and the
 * two encoders nest its results, one song or race to a line. Text goes in unescaped, so names and
 * keys must be free of tag characters.
 */
#include "content/writers/XmlWriter.h"

#include "content/writers/ByteBuffer.h"

#include <cstdio>

namespace content {

namespace {

// %g keeps six significant digits and drops trailing zeros: 60 gives "60" and 83.25 gives "83.25",
// but 1234567 would become "1.23457e+06".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

std::string XmlElement(const std::string& tag, const std::string& content) {
    return "<" + tag + ">" + content + "</" + tag + ">";
}

std::string EncodeJukebox(const std::vector<JukeboxSong>& songs) {
    std::string out;
    for (const JukeboxSong& song : songs) {
        char hex[16];
        // Upper case without a prefix: position 31 is written as "1F".
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(song.position));
        out += XmlElement("SONG", XmlElement("NAME", song.name) + XmlElement("HEX", hex)) + "\n";
    }
    return out;
}

std::string EncodeRaceData(const std::vector<RaceTimes>& races) {
    std::string out;
    for (const RaceTimes& r : races) {
        // The race's key is itself the tag name, so it must be a valid one.
        out += XmlElement(r.key, XmlElement("TIME", Number(r.time)) + XmlElement("PAR", Number(r.par)) +
                                     XmlElement("WEASEL", Number(r.weasel)) + XmlElement("GOLD", Number(r.gold)) +
                                     XmlElement("SILVER", Number(r.silver)) + XmlElement("BRONZE", Number(r.bronze)));
        out += "\n";
    }
    return out;
}

bool WriteJukebox(const std::string& path, const std::vector<JukeboxSong>& songs) {
    return SaveText(path, EncodeJukebox(songs));
}

bool WriteRaceData(const std::string& path, const std::vector<RaceTimes>& races) {
    return SaveText(path, EncodeRaceData(races));
}

}  // namespace content

#pragma once
// The game's tag files: no declaration, no comments, no attributes and no wrapper element,
// because the tag reader would take any of those as an element that swallows the rest.

#include <string>
#include <vector>

namespace content {

struct JukeboxSong {
    std::string name;
    int position = 0;  // start order position, written in hexadecimal
};

struct RaceTimes {
    std::string key;  // e.g. "BEGINNERRACE"
    float time = 0, par = 0, weasel = 0, gold = 0, silver = 0, bronze = 0;  // seconds
};

std::string EncodeJukebox(const std::vector<JukeboxSong>& songs);
std::string EncodeRaceData(const std::vector<RaceTimes>& races);
bool WriteJukebox(const std::string& path, const std::vector<JukeboxSong>& songs);
bool WriteRaceData(const std::string& path, const std::vector<RaceTimes>& races);
// Element text must not contain tag characters.
std::string XmlElement(const std::string& tag, const std::string& content);

}  // namespace content

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the lines of an ASCII scene export. A line ends at a carriage return; control
// characters before its first stored character are skipped.
class AseLineReader {
public:
    AseLineReader() = default;
    virtual ~AseLineReader() = default;

    // False when the file cannot be opened.
    bool Open(const std::string& path);
    void OpenBytes(std::vector<uint8_t> bytes);
    // The next line, or null for an empty line or the end of the file. With collapse every
    // other control character becomes a blank and runs of blanks become one.
    const char* ReadLine(bool collapse);
    // Bytes not read yet.
    size_t Remaining() const { return bytes_.size() - position_; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    std::string line_;
};

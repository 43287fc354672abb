/*
 * Keeps the whole file in memory and cuts it into lines from a moving read position, which both
 * open methods reset.
 */
#include "world/mesh/AseLineReader.h"

#include "platform/files/Files.h"

namespace {
constexpr uint8_t kCarriageReturn = 13;
constexpr size_t kMaxAseBytes = size_t(1) << 30;
} // namespace

bool AseLineReader::Open(const std::string& path)
{
    bytes_.clear();
    position_ = 0;
    return platform::FileExists(path) && platform::ReadWholeFile(path, bytes_, kMaxAseBytes);
}

void AseLineReader::OpenBytes(std::vector<uint8_t> bytes)
{
    bytes_ = std::move(bytes);
    position_ = 0;
}

const char* AseLineReader::ReadLine(bool collapse)
{
    line_.clear();
    while (position_ < bytes_.size()) {
        uint8_t c = bytes_[position_++];
        if (c == kCarriageReturn) break;
        if (c < 32) {
            // Also drops the line feed that follows a carriage return.
            if (line_.empty()) continue;
            if (!collapse) {
                line_ += char(c);
                continue;
            }
            c = ' ';
        }
        if (collapse && c == ' ' && !line_.empty() && line_.back() == ' ') continue;
        line_ += char(c);
    }
    // Points into line_, so the text is valid until the next ReadLine.
    return line_.empty() ? nullptr : line_.c_str();
}

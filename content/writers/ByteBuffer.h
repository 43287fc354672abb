#pragma once
// Little-endian byte buffer and file output shared by every writer.

#include <cstdint>
#include <string>
#include <vector>

namespace content {

using Bytes = std::vector<std::uint8_t>;

class ByteBuffer {
public:
    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U16(std::uint16_t value);
    void I32(std::int32_t value);
    void U32(std::uint32_t value);
    void F32(float value);
    void Raw(const void* data, std::size_t size);
    void Text(const std::string& text) { Raw(text.data(), text.size()); }
    // Length-prefixed name whose length counts the terminating zero, as the game's readers expect.
    void Name(const std::string& name);
    void U16BE(std::uint16_t value);

    Bytes bytes;
};

// Writes a whole file, creating its folders. Backslashes in the path are folder separators.
bool SaveFile(const std::string& path, const Bytes& bytes);
bool SaveText(const std::string& path, const std::string& text);
// Reads a whole file; empty when it is missing.
Bytes LoadFile(const std::string& path);
std::string NativePath(const std::string& path);

// Bounded little-endian reader for the round-trip readers; reads past the end yield zeros and set failed.
class ByteCursor {
public:
    explicit ByteCursor(const Bytes& data) : data(data) {}
    std::uint8_t U8();
    std::int32_t I32();
    float F32();
    std::string Name(std::int32_t length);
    bool AtEnd() const { return position >= data.size(); }
    bool failed = false;

private:
    const Bytes& data;
    std::size_t position = 0;
};

}  // namespace content

/*
 * Writes binary values into a growing byte buffer, reads them back through a cursor, and moves
 * whole files between disk and memory. Numbers are stored low byte first whatever the machine's
 * own order, except in U16BE. The cursor's reads all go through U8, which sets a failed flag at
 * the end of the data, so a caller can do several reads and check the flag once.
 */
#include "content/writers/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace content {

void ByteBuffer::U16(std::uint16_t value) {
    U8(value & 0xff);
    U8(value >> 8);
}

void ByteBuffer::U16BE(std::uint16_t value) {
    U8(value >> 8);
    U8(value & 0xff);
}

void ByteBuffer::U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) U8((value >> (8 * i)) & 0xff);
}

void ByteBuffer::I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }

// The float's bits are copied unchanged: 1.0 is 0x3F800000 and is stored as 00 00 80 3F.
void ByteBuffer::F32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    U32(bits);
}

void ByteBuffer::Raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

// The stored length counts the closing zero, so "SAW" is preceded by 4.
void ByteBuffer::Name(const std::string& name) {
    I32(static_cast<std::int32_t>(name.size() + 1));
    Text(name);
    U8(0);
}

std::string NativePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool SaveFile(const std::string& path, const Bytes& bytes) {
    std::filesystem::path native(NativePath(path));
    std::error_code error;
    // An error here is not reported by itself; if the folder is missing, opening the file below
    // fails.
    if (native.has_parent_path()) std::filesystem::create_directories(native.parent_path(), error);
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool SaveText(const std::string& path, const std::string& text) {
    return SaveFile(path, Bytes(text.begin(), text.end()));
}

// A missing file, one that cannot be opened and an empty one all give an empty result.
Bytes LoadFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(NativePath(path), error)) return {};
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint8_t ByteCursor::U8() {
    if (position >= data.size()) {
        failed = true;
        return 0;
    }
    return data[position++];
}

std::int32_t ByteCursor::I32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return static_cast<std::int32_t>(value);
}

float ByteCursor::F32() {
    std::uint32_t bits = static_cast<std::uint32_t>(I32());
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Stopping on failure keeps an oversized length from looping past the data. With "ab" left and a
// length of 4, the failed read adds a zero, which is then removed, giving "ab".
std::string ByteCursor::Name(std::int32_t length) {
    std::string name;
    for (std::int32_t i = 0; i < length && !failed; ++i) name.push_back(static_cast<char>(U8()));
    if (!name.empty() && name.back() == '\0') name.pop_back();
    return name;
}

}  // namespace content

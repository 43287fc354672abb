#pragma once

// Little-endian writer matching ByteReader, for the files the program and its tools write.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

class ByteWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return bytes; }
    std::vector<uint8_t>& Bytes() { return bytes; }
    size_t Size() const { return bytes.size(); }

    void WriteBytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void WriteU8(uint8_t value) { bytes.push_back(value); }
    void WriteU32(uint32_t value)
    {
        const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        WriteBytes(b, 4);
    }
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteFloat(float value)
    {
        uint32_t u;
        std::memcpy(&u, &value, sizeof u);
        WriteU32(u);
    }
    // 32-bit length (the name's bytes plus its terminator), the name, a zero byte.
    void WriteName(std::string_view name)
    {
        WriteI32(static_cast<int32_t>(name.size() + 1));
        WriteBytes(name.data(), name.size());
        WriteU8(0);
    }
    // A fixed field of fieldSize bytes: the name cut to fieldSize - 1, zero-filled.
    void WriteFixedName(std::string_view name, size_t fieldSize)
    {
        if (fieldSize == 0)
            return;
        size_t n = name.size() < fieldSize - 1 ? name.size() : fieldSize - 1;
        WriteBytes(name.data(), n);
        bytes.insert(bytes.end(), fieldSize - n, uint8_t(0));
    }

private:
    std::vector<uint8_t> bytes;
};

} // namespace platform

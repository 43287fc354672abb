#pragma once

// Bounded little-endian reader for every binary file the program loads. A read past the
// end, a count or length beyond what remains, or a name longer than its field fails the
// read; the failure sticks, so a loader may read a whole record and check once. Failed
// reads leave zeros in their outputs. Names are always terminated.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

class ByteReader {
public:
    ByteReader(const void* data, size_t size)
        : data(static_cast<const uint8_t*>(data)), size(data ? size : 0) {}
    explicit ByteReader(const std::vector<uint8_t>& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool Ok() const { return !failed; }
    bool Failed() const { return failed; }
    size_t Position() const { return position; }
    size_t Size() const { return size; }
    size_t Remaining() const { return failed ? 0 : size - position; }
    bool AtEnd() const { return Remaining() == 0; }
    // Marks the read as failed (for checks a loader makes itself).
    void Fail() { failed = true; }

    bool ReadBytes(void* out, size_t n)
    {
        if (failed || n > size - position) {
            failed = true;
            if (out && n)
                std::memset(out, 0, n);
            return false;
        }
        if (n)
            std::memcpy(out, data + position, n);
        position += n;
        return true;
    }

    bool Skip(size_t n)
    {
        if (failed || n > size - position) {
            failed = true;
            return false;
        }
        position += n;
        return true;
    }

    bool ReadU8(uint8_t& out)
    {
        return ReadBytes(&out, 1);
    }

    bool ReadU32(uint32_t& out)
    {
        uint8_t b[4];
        if (!ReadBytes(b, 4)) {
            out = 0;
            return false;
        }
        out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }

    bool ReadI32(int32_t& out)
    {
        uint32_t u;
        bool ok = ReadU32(u);
        out = static_cast<int32_t>(u);
        return ok;
    }

    bool ReadFloat(float& out)
    {
        uint32_t u;
        bool ok = ReadU32(u);
        std::memcpy(&out, &u, sizeof out);
        return ok;
    }

    // A 32-bit count of records that each take at least minRecordBytes: fails when the
    // count is negative or the records cannot fit in what remains.
    bool ReadCount(int32_t& count, size_t minRecordBytes)
    {
        if (!ReadI32(count))
            return false;
        if (count < 0 || (minRecordBytes && size_t(count) > Remaining() / minRecordBytes)) {
            failed = true;
            count = 0;
            return false;
        }
        return true;
    }

    // A 32-bit length n followed by n bytes of name (normally ending with a zero byte).
    // Fails when n is negative, more than what remains, or more than maxBytes. The name
    // ends at its first zero byte.
    bool ReadName(std::string& out, size_t maxBytes)
    {
        out.clear();
        int32_t n;
        if (!ReadI32(n))
            return false;
        if (n < 0 || size_t(n) > maxBytes || size_t(n) > Remaining()) {
            failed = true;
            return false;
        }
        const char* start = reinterpret_cast<const char*>(data + position);
        out.assign(start, strnlen(start, size_t(n)));
        position += size_t(n);
        return true;
    }

    // The same into a character field of fieldSize bytes: the stored bytes must fit in it
    // with room for a terminator unless they end with one themselves.
    bool ReadName(char* out, size_t fieldSize)
    {
        if (fieldSize == 0) {
            failed = true;
            return false;
        }
        out[0] = '\0';
        std::string name;
        if (!ReadName(name, fieldSize))
            return false;
        if (name.size() >= fieldSize) {
            failed = true;
            return false;
        }
        std::memcpy(out, name.c_str(), name.size() + 1);
        return true;
    }

    // A fixed name field of fieldSize bytes, copied into out (at least fieldSize bytes);
    // the name ends at the field's last byte at the latest.
    bool ReadFixedName(char* out, size_t fieldSize)
    {
        if (fieldSize == 0)
            return !failed;
        if (!ReadBytes(out, fieldSize)) {
            out[0] = '\0';
            return false;
        }
        out[fieldSize - 1] = '\0';
        return true;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool failed = false;
};

} // namespace platform

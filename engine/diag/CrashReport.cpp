#include "engine/diag/CrashReport.h"

#include <cstdint>

namespace {

int TextLength(const char* text)
{
    int n = 0;
    while (text && text[n])
        ++n;
    return n;
}

// What stands in the report for a byte sequence no XML text can hold: U+FFFD, the
// replacement character, so the loss is visible.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The escape of a one-byte character, or null when it stands as it is. A carriage return is
// written as a reference, since a reader turns a raw one into a line feed.
const char* Escape(char c)
{
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '\r':
        return "&#13;";
    default:
        return nullptr;
    }
}

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The number of bytes (1 to 4) of the UTF-8 character at p when it is one that XML 1.0 text can
// hold, else 0: a control character other than tab, line feed and carriage return, a stray or
// cut sequence, an overlong form, a surrogate, U+FFFE, U+FFFF or anything past U+10FFFF. Reads
// no byte past a terminating zero.
int XmlCharacterLength(const unsigned char* p)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
    int length = 0;
    uint32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if (!Continuation(p[i]))
            return 0;
        code = code << 6 | (p[i] & 0x3F);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
        code == 0xFFFF)
        return 0;
    return length;
}

// Hands each piece of the value's XML text to put(piece, bytes): whole characters of at most
// MaxValue bytes of the value, escaped, each byte no character holds replaced.
template <typename Put>
void EscapeValue(const char* value, Put put)
{
    const auto* p = reinterpret_cast<const unsigned char*>(value);
    for (int taken = 0; p && *p;) {
        const int length = XmlCharacterLength(p);
        const int bytes = length > 0 ? length : 1;
        if (taken + bytes > CrashReport::MaxValue)
            return;
        if (length == 0) {
            put(kReplacement, int(sizeof kReplacement) - 1);
        } else if (const char* escape = length == 1 ? Escape(char(*p)) : nullptr) {
            put(escape, TextLength(escape));
        } else {
            put(reinterpret_cast<const char*>(p), length);
        }
        p += bytes;
        taken += bytes;
    }
}

} // namespace

void CrashReport::Clear()
{
    length = 0;
    text[0] = '\0';
}

void CrashReport::Assign(const char* source)
{
    Clear();
    Put(source);
}

void CrashReport::Put(const char* piece)
{
    Put(piece, TextLength(piece));
}

void CrashReport::Put(const char* piece, int bytes)
{
    for (int i = 0; i < bytes && length + 1 < Capacity; ++i)
        text[length++] = piece[i];
    text[length] = '\0';
}

bool CrashReport::Fits(const char* tag, const char* value) const
{
    int escaped = 0;
    EscapeValue(value, [&escaped](const char*, int bytes) { escaped += bytes; });
    const int needed = 2 * TextLength(tag) + 5 + escaped;
    return length + needed < Capacity;
}

void CrashReport::AppendElement(const char* tag, const char* value)
{
    if (!Fits(tag, value))
        return;
    Put("<");
    Put(tag);
    Put(">");
    EscapeValue(value, [this](const char* piece, int bytes) { Put(piece, bytes); });
    Put("</");
    Put(tag);
    Put(">");
}

CrashReport::Value& CrashReport::Value::Add(const char* piece)
{
    while (piece && *piece && length + 1 < int(sizeof text))
        text[length++] = *piece++;
    text[length] = '\0';
    return *this;
}

CrashReport::Value& CrashReport::Value::AddDigits(uint64_t number, unsigned base, int minDigits)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[number % base];
        number /= base;
    } while (number != 0 && n < int(sizeof digits));
    while (n < minDigits && n < int(sizeof digits))
        digits[n++] = '0';
    while (n > 0 && length + 1 < int(sizeof text))
        text[length++] = digits[--n];
    text[length] = '\0';
    return *this;
}

CrashReport::Value& CrashReport::Value::AddDecimal(uint64_t number, int minDigits)
{
    return AddDigits(number, 10, minDigits);
}

CrashReport::Value& CrashReport::Value::AddHex(uint64_t number, int minDigits)
{
    return AddDigits(number, 16, minDigits);
}

CrashReport::Value& CrashReport::Value::AddSigned(int64_t number)
{
    if (number < 0) {
        Add("-");
        return AddDigits(static_cast<uint64_t>(-(number + 1)) + 1, 10, 1);
    }
    return AddDigits(static_cast<uint64_t>(number), 10, 1);
}

#include "engine/diag/CrashReport.h"

namespace {

int TextLength(const char* text)
{
    int n = 0;
    while (text && text[n])
        ++n;
    return n;
}

// The escape of one character, or null when it stands as it is.
const char* Escape(char c)
{
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    default:
        return nullptr;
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
    while (piece && *piece && length + 1 < Capacity)
        text[length++] = *piece++;
    text[length] = '\0';
}

bool CrashReport::Fits(const char* tag, const char* value, int& escaped) const
{
    escaped = 0;
    for (int i = 0; value && value[i] && i < MaxValue; ++i) {
        const char* escape = Escape(value[i]);
        escaped += escape ? TextLength(escape) : 1;
    }
    const int needed = 2 * TextLength(tag) + 5 + escaped;
    return length + needed < Capacity;
}

void CrashReport::AppendElement(const char* tag, const char* value)
{
    int escaped = 0;
    if (!Fits(tag, value, escaped))
        return;
    Put("<");
    Put(tag);
    Put(">");
    for (int i = 0; value && value[i] && i < MaxValue; ++i) {
        if (const char* escape = Escape(value[i])) {
            Put(escape);
        } else {
            const char one[2] = {value[i], '\0'};
            Put(one);
        }
    }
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

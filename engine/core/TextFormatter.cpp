#include "engine/core/TextFormatter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/types.h>

namespace {

enum class Length { None, Char, Short, Long, LongLong, Max, Size, PtrDiff, LongDouble };

struct LengthName {
    const char* text;
    Length length;
};

// Longest first, so that "hh" and "ll" are not read as "h" and "l". "q" and "Z" are the
// C library's old spellings of "ll" and "z".
const LengthName kLengths[] = {
    {"hh", Length::Char}, {"ll", Length::LongLong}, {"h", Length::Short},    {"l", Length::Long},
    {"q", Length::LongLong}, {"j", Length::Max},    {"z", Length::Size},     {"Z", Length::Size},
    {"t", Length::PtrDiff},  {"L", Length::LongDouble},
};

// The spelling handed to the C library for each length.
const char* LengthText(Length length)
{
    switch (length) {
    case Length::None: return "";
    case Length::Char: return "hh";
    case Length::Short: return "h";
    case Length::Long: return "l";
    case Length::LongLong: return "ll";
    case Length::Max: return "j";
    case Length::Size: return "z";
    case Length::PtrDiff: return "t";
    case Length::LongDouble: return "L";
    }
    return "";
}

constexpr const char* kFlags = "-+ #0'";
constexpr int kMaxFlags = 8;

// One conversion, read as the C library reads it.
struct Directive {
    char flags[kMaxFlags + 2] = {};
    int flagCount = 0;
    int width = -1;
    bool widthFromArgument = false;
    int precision = -1;
    bool precisionFromArgument = false;
    Length length = Length::None;
    char conversion = 0;

    void AddFlag(char flag)
    {
        if (flagCount < kMaxFlags && !std::strchr(flags, flag))
            flags[flagCount++] = flag;
    }
};

// Decimal digits; the value stops growing at limit.
int ReadNumber(const char*& p, int limit)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        const int digit = *p++ - '0';
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return value;
}

bool IsIntegerConversion(char c)
{
    return c && std::strchr("diouxX", c);
}

bool IsFloatConversion(char c)
{
    return c && std::strchr("eEfFgGaA", c);
}

// Reads the conversion after a "%". False for anything but the plain conversions formatted
// below: a count conversion ("n", with whatever length), positional arguments, wide
// characters, extensions, a length that does not fit its conversion, or a format that ends.
bool ParseDirective(const char*& p, Directive& d, int limit)
{
    if (*p == '%') {
        d.conversion = *p++;
        return true;
    }
    while (*p && std::strchr(kFlags, *p))
        d.AddFlag(*p++);
    if (*p == '*') {
        d.widthFromArgument = true;
        ++p;
    } else if (*p >= '0' && *p <= '9') {
        d.width = ReadNumber(p, limit);
    }
    if (*p == '$')
        return false;
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            d.precisionFromArgument = true;
            ++p;
        } else {
            d.precision = ReadNumber(p, limit);
        }
    }
    for (const LengthName& name : kLengths) {
        const size_t n = std::strlen(name.text);
        if (std::strncmp(p, name.text, n) == 0) {
            d.length = name.length;
            p += n;
            break;
        }
    }
    d.conversion = *p;
    if (!d.conversion)
        return false;
    ++p;
    if (IsIntegerConversion(d.conversion))
        return d.length != Length::LongDouble;
    if (IsFloatConversion(d.conversion))
        return d.length == Length::None || d.length == Length::Long || d.length == Length::LongDouble;
    return (d.conversion == 'c' || d.conversion == 's' || d.conversion == 'p') && d.length == Length::None;
}

// "%", flags, width, precision, length and conversion, with the numbers given.
void WritePattern(const Directive& d, int width, int precision, char* out, size_t size)
{
    int n = std::snprintf(out, size, "%%%s", d.flags);
    if (width >= 0)
        n += std::snprintf(out + n, size - size_t(n), "%d", width);
    if (precision >= 0)
        n += std::snprintf(out + n, size - size_t(n), ".%d", precision);
    std::snprintf(out + n, size - size_t(n), "%s%c", LengthText(d.length), d.conversion);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename T>
int Print(char* out, size_t room, const char* pattern, T value)
{
    return std::snprintf(out, room, pattern, value);
}
#pragma GCC diagnostic pop

// Takes the directive's argument in its own type and prints it with its pattern.
int PrintArgument(const Directive& d, const char* pattern, char* out, size_t room, va_list& args)
{
    const bool isSigned = d.conversion == 'd' || d.conversion == 'i';
    if (IsIntegerConversion(d.conversion)) {
        switch (d.length) {
        case Length::Long:
            return isSigned ? Print(out, room, pattern, va_arg(args, long)) : Print(out, room, pattern, va_arg(args, unsigned long));
        case Length::LongLong:
            return isSigned ? Print(out, room, pattern, va_arg(args, long long))
                            : Print(out, room, pattern, va_arg(args, unsigned long long));
        case Length::Max:
            return isSigned ? Print(out, room, pattern, va_arg(args, intmax_t)) : Print(out, room, pattern, va_arg(args, uintmax_t));
        case Length::Size:
            return isSigned ? Print(out, room, pattern, va_arg(args, ssize_t)) : Print(out, room, pattern, va_arg(args, size_t));
        case Length::PtrDiff:
            return Print(out, room, pattern, va_arg(args, ptrdiff_t));
        default:  // int and the shorter lengths, which arrive promoted to int
            return isSigned ? Print(out, room, pattern, va_arg(args, int)) : Print(out, room, pattern, va_arg(args, unsigned));
        }
    }
    if (IsFloatConversion(d.conversion)) {
        if (d.length == Length::LongDouble)
            return Print(out, room, pattern, va_arg(args, long double));
        return Print(out, room, pattern, va_arg(args, double));
    }
    if (d.conversion == 'c')
        return Print(out, room, pattern, va_arg(args, int));
    if (d.conversion == 's')
        return Print(out, room, pattern, va_arg(args, const char*));
    return Print(out, room, pattern, va_arg(args, void*));
}

} // namespace

TextFormatter::TextFormatter() : buffer(new char[BufferSize])
{
    buffer[0] = '\0';
}

TextFormatter::~TextFormatter()
{
    delete[] buffer;
}

TextFormatter& TextFormatter::Global()
{
    static TextFormatter instance;
    return instance;
}

int TextFormatter::FormatInto(char* out, int size, const char* format, va_list args)
{
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    if (!format)
        return 0;
    // Nothing wider or more precise than the buffer can show: the visible text is the same,
    // and the C library's work stays bounded.
    const int limit = size;
    va_list list;
    va_copy(list, args);
    // The whole format is read even once the buffer is full, so that a refused conversion
    // anywhere refuses it all.
    int used = 0;
    const char* p = format;
    bool refused = false;
    while (*p) {
        const size_t room = size_t(size - used);
        if (*p != '%') {
            if (room > 1)
                out[used++] = *p;
            ++p;
            continue;
        }
        ++p;
        Directive d;
        if (!ParseDirective(p, d, limit)) {
            refused = true;
            break;
        }
        if (d.conversion == '%') {
            if (room > 1)
                out[used++] = '%';
            continue;
        }
        int width = d.width;
        if (d.widthFromArgument) {
            const int value = va_arg(list, int);
            if (value < 0)
                d.AddFlag('-');
            width = value < 0 ? (value < -limit ? limit : -value) : value;
        }
        int precision = d.precision;
        if (d.precisionFromArgument) {
            const int value = va_arg(list, int);
            precision = value < 0 ? -1 : value;
        }
        width = width > limit ? limit : width;
        precision = precision > limit ? limit : precision;
        char pattern[48];
        WritePattern(d, width, precision, pattern, sizeof pattern);
        // A full buffer still takes the argument, so that the rest of the format stays in step.
        const int written = PrintArgument(d, pattern, room > 1 ? out + used : nullptr, room > 1 ? room : 0, list);
        if (written < 0) {
            refused = true;
            break;
        }
        if (room > 1)
            used += written < int(room) ? written : int(room) - 1;
    }
    va_end(list);
    if (refused)
        used = 0;
    out[used] = '\0';
    return used;
}

const char* TextFormatter::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatInto(buffer, BufferSize, format, args);
    va_end(args);
    return buffer;
}

#include "engine/core/TextFormatter.h"

#include <cstdio>
#include <cstring>

namespace {

// True when the format holds a "%n" conversion, which would write through an argument.
bool HasCountConversion(const char* format)
{
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("0123456789 #+-.*'hlLqjzt$I", *p))
            ++p;
        if (*p == 'n')
            return true;
        if (!*p)
            break;
    }
    return false;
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
    if (!format || HasCountConversion(format))
        return 0;
    int written = std::vsnprintf(out, static_cast<size_t>(size), format, args);
    if (written < 0) {
        out[0] = '\0';
        return 0;
    }
    return written < size ? written : size - 1;
}

const char* TextFormatter::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatInto(buffer, BufferSize, format, args);
    va_end(args);
    return buffer;
}

// Format strings of any length given to the formatters: into a small buffer, into the global
// 2048-byte one and into a String. Every argument slot holds a pointer to one text, so that
// whatever a format takes is there to take; a format that wrote through an argument would
// change that text. A conversion takes at most three arguments, so past the first 24 "%" of a
// long input each "%" is read as "#".
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/String.h"
#include "engine/core/TextFormatter.h"

namespace {

constexpr int kMaxConversions = 24;  // of at most three arguments each, within the 80 given
char gArgument[] = "argument text";
const std::string kArgument = gArgument;

int Into(char* out, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = TextFormatter::FormatInto(out, size, format, args);
    va_end(args);
    return n;
}

} // namespace

#define TW_A gArgument
#define TW_A10 TW_A, TW_A, TW_A, TW_A, TW_A, TW_A, TW_A, TW_A, TW_A, TW_A
#define TW_A80 TW_A10, TW_A10, TW_A10, TW_A10, TW_A10, TW_A10, TW_A10, TW_A10

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string format(reinterpret_cast<const char*>(data) + 1, size - 1);
    int conversions = 0;
    for (char& c : format)
        if (c == '%' && ++conversions > kMaxConversions)
            c = '#';
    char out[256];
    if (data[0] & 1) {
        const int n = Into(out, sizeof out, format.c_str(), TW_A80);
        if (n < 0 || n >= int(sizeof out) || std::strlen(out) != size_t(n)) __builtin_trap();
    } else if (data[0] & 2) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
        const char* text = TextFormatter::Global().Format(format.c_str(), TW_A80);
#pragma GCC diagnostic pop
        if (std::strlen(text) >= size_t(TextFormatter::BufferSize)) __builtin_trap();
    } else {
        String s;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
        s.Format(format.c_str(), TW_A80);
#pragma GCC diagnostic pop
    }
    if (kArgument != gArgument) __builtin_trap();
    return 0;
}

#pragma once

#include <cstdarg>

// One global scratch buffer for short formatted texts. The result stays valid only until
// the next call: two results cannot be held at once.
class TextFormatter {
public:
    static constexpr int BufferSize = 2048;

    TextFormatter();
    virtual ~TextFormatter();
    TextFormatter(const TextFormatter&) = delete;
    TextFormatter& operator=(const TextFormatter&) = delete;

    // Standard printf formatting, cut to BufferSize - 1 characters.
    const char* Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The program's one instance; the global-object sequence constructs it first.
    static TextFormatter& Global();

    // Bounded vsnprintf shared by the engine's formatters: never writes past size bytes and
    // always terminates. Widths and precisions are cut to the buffer's size. Formats with a
    // conversion other than the standard printf ones (d i o u x X e E f F g G a A c s p %,
    // with their lengths) are refused and give "": count conversions however spelled,
    // positional arguments, wide characters. Returns the length of the text written.
    static int FormatInto(char* buffer, int size, const char* format, va_list args);

private:
    char* buffer;
};

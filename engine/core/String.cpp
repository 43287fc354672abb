/*
 * Keeps text in one heap block with a cached length, and builds printf-style and XML text on top
 * of it. Assign and Reserve make a new block with CopyText and hand it to Replace, which frees the
 * old one; the appending and inserting methods reserve room first and then write in place. Format
 * splits its input into plain runs and directives; each directive is parsed into a Conversion,
 * rendered into the text of the global FormatSink and appended from there. The null flag is
 * separate from the text pointer, so a String can hold an empty block and still count as null.
 */
#include "engine/core/String.h"

#include "engine/core/FormatSink.h"
#include "engine/core/XmlReader.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int MaxCollected = 254;   // flag, width and precision characters of one conversion
constexpr int MaxFieldNumber = 999; // widths and precisions stop growing here
constexpr int FloatBufferSize = 256;

// The caller owns the returned array. The zero fill supplies the terminator, so n must be less
// than capacity; with n at 0 the source is not touched and may be null.
char* CopyText(const char* source, int n, int capacity)
{
    char* copy = new char[capacity];
    std::memset(copy, 0, capacity);
    if (n > 0)
        std::memcpy(copy, source, n);
    return copy;
}

// Tells whether p points into the block itself, in which case growing that block would free the
// characters p refers to.
bool Inside(const char* p, const char* buffer, int capacity)
{
    return buffer && p >= buffer && p < buffer + capacity;
}

// One parsed conversion directive.
struct Conversion {
    bool leftJustify = false;
    bool plus = false;
    bool blank = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%.d" parses as precision 0 and
    // prints nothing for the value 0.
    int precision = -1;
    char conversion = 0;
};

// Digits past the limit are still consumed, so the caller continues after the whole number. "1234"
// goes 1, 12, 123, then 1234 is cut to 999. Stopping there also keeps the multiplication far from
// overflow.
int ReadNumber(const char*& p)
{
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < MaxFieldNumber) {
            value = value * 10 + (*p - '0');
            if (value > MaxFieldNumber)
                value = MaxFieldNumber;
        }
        ++p;
    }
    return value;
}

// Expects at least one character, the conversion itself, which Format puts last. "-08.3d" gives
// leftJustify and zero, width 8, precision 3 and conversion 'd'; a 0 counts as a flag only before
// the width starts.
Conversion ParseConversion(const char* directive)
{
    Conversion c;
    const char* p = directive;
    for (;; ++p) {
        if (*p == '-')
            c.leftJustify = true;
        else if (*p == '+')
            c.plus = true;
        else if (*p == ' ')
            c.blank = true;
        else if (*p == '#')
            c.alternate = true;
        else if (*p == '0')
            c.zero = true;
        else
            break;
    }
    c.width = ReadNumber(p);
    if (*p == '.') {
        ++p;
        c.precision = ReadNumber(p);
    }
    // Collected characters can hold further dots or flags; the conversion character is last.
    c.conversion = directive[std::strlen(directive) - 1];
    return c;
}

// Digits of value in base, least significant first, into scratch; returns their count.
int ConvertDigits(uint64_t value, unsigned base, bool upper, char* scratch)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    int n = 0;
    while (value != 0) {
        scratch[n++] = digits[value % base];
        value /= base;
    }
    return n;
}

void AppendField(String& out, const Conversion& c, const char* prefix, const char* body, int bodyLength,
                 int leadingZeros, bool numeric)
{
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    int used = prefixLength + leadingZeros + bodyLength;
    int padding = c.width > used ? c.width - used : 0;
    // Zero padding to the width follows printf: numbers only, not left-justified, no precision.
    if (numeric && c.zero && !c.leftJustify && c.precision < 0) {
        // The zeros go between the prefix and the body: "%05d" with -42 has 3 characters used and
        // 2 of padding, giving "-0042" rather than "00-42".
        leadingZeros += padding;
        padding = 0;
    }
    if (!c.leftJustify)
        out.AppendRepeated(' ', padding);
    out.Append(prefix, prefixLength);
    out.AppendRepeated('0', leadingZeros);
    out.Append(body, bodyLength);
    if (c.leftJustify)
        out.AppendRepeated(' ', padding);
}

void AppendInteger(String& out, const Conversion& c, uint64_t magnitude, bool negative, unsigned base, bool upper)
{
    // The longest case, 64 bits in octal, needs 22 digits.
    char scratch[28];
    char digits[28];
    int n = 0;
    // As in printf, the value 0 with precision 0 has no digits at all, though a sign or blank
    // prefix is still written.
    if (!(magnitude == 0 && c.precision == 0)) {
        n = magnitude == 0 ? (scratch[0] = '0', 1) : ConvertDigits(magnitude, base, upper, scratch);
        for (int i = 0; i < n; ++i)
            digits[i] = scratch[n - 1 - i];
    }
    const char* prefix = "";
    if (c.conversion == 'd' || c.conversion == 'i')
        prefix = negative ? "-" : c.plus ? "+" : c.blank ? " " : "";
    else if (c.alternate && magnitude != 0)
        prefix = c.conversion == 'o' ? "0" : c.conversion == 'x' ? "0x" : c.conversion == 'X' ? "0X" : "";
    // Precision is a minimum digit count: 42 with precision 5 gets 3 zeros, "00042".
    int zeros = c.precision > n ? c.precision - n : 0;
    // An octal "0" prefix already counts as a leading zero of the digits.
    if (prefix[0] == '0' && prefix[1] == '\0' && zeros > 0)
        prefix = "";
    AppendField(out, c, prefix, digits, n, zeros, true);
}

// The C library's directive for a floating-point field, rebuilt from the parsed one: a
// width or precision beyond what the field's buffer holds would cost the library time and
// memory for characters that are cut anyway.
void FloatDirective(const Conversion& c, char* out, size_t size)
{
    const int cap = FloatBufferSize - 1;
    // '\0' marks a flag that is not set; the loop below skips it.
    const char flags[] = {'%', c.leftJustify ? '-' : '\0', c.plus ? '+' : '\0', c.blank ? ' ' : '\0',
                          c.alternate ? '#' : '\0', c.zero ? '0' : '\0'};
    int n = 0;
    for (char flag : flags)
        if (flag)
            out[n++] = flag;
    if (c.width > 0)
        n += std::snprintf(out + n, size - size_t(n), "%d", c.width < cap ? c.width : cap);
    if (c.precision >= 0)
        n += std::snprintf(out + n, size - size_t(n), ".%d", c.precision < cap ? c.precision : cap);
    std::snprintf(out + n, size - size_t(n), "%c", c.conversion);
}

} // namespace

String::String() = default;

String::String(const char* source)
{
    Assign(source);
}

// Relies on the member initializers in the class: the assignment frees the current text, which has
// to be null here.
String::String(const String& other)
{
    *this = other;
}

// Leaves the other String as a fresh one, without text and with the null flag set, so its
// destructor frees nothing.
String::String(String&& other) noexcept
    : text(std::exchange(other.text, nullptr)),
      capacity(std::exchange(other.capacity, 0)),
      lengthStale(std::exchange(other.lengthStale, false)),
      length(std::exchange(other.length, 0)),
      isNull(std::exchange(other.isNull, true))
{
}

String::~String()
{
    delete[] text;
}

String& String::operator=(const String& other)
{
    if (this == &other)
        return *this;
    if (other.text)
        Assign(other.text, other.Length());
    else
        Clear();
    // Has to come last, because Assign clears the flag and Clear leaves it alone.
    isNull = other.isNull;
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    if (this == &other)
        return *this;
    delete[] text;
    text = std::exchange(other.text, nullptr);
    capacity = std::exchange(other.capacity, 0);
    lengthStale = std::exchange(other.lengthStale, false);
    length = std::exchange(other.length, 0);
    isNull = std::exchange(other.isNull, true);
    return *this;
}

// Takes ownership of newText, which must come from new[]. The null flag is not touched, so callers
// set it themselves where it matters.
void String::Replace(char* newText, int newCapacity, int newLength)
{
    delete[] text;
    text = newText;
    capacity = newCapacity;
    length = newLength;
    lengthStale = false;
}

int String::Length() const
{
    if (!text)
        return 0;
    if (lengthStale) {
        // Bounded by the capacity, since a caller writing through Buffer() may have left no
        // terminator.
        length = static_cast<int>(strnlen(text, capacity));
        lengthStale = false;
    }
    return length;
}

char* String::Buffer()
{
    // Length() removes this mark, so a caller that keeps the pointer and writes again after a
    // Length() call must call Buffer() again. Anything that replaces the block makes the old
    // pointer invalid.
    if (text)
        lengthStale = true;
    return text;
}

// A null source still allocates a one-byte empty text, so HasText() is true while IsNull() is true
// as well.
void String::Assign(const char* source)
{
    isNull = source == nullptr;
    if (!source)
        source = "";
    const int n = static_cast<int>(std::strlen(source));
    Replace(CopyText(source, n, n + 1), n + 1, n);
}

// The length becomes n even when the source ends sooner; the remaining bytes are zero. Unlike the
// version without a count, a null source clears the null flag.
void String::Assign(const char* source, int n)
{
    if (n < 0)
        n = 0;
    if (!source)
        source = "";
    // Copy before freeing: the source may be this String's own text.
    const int available = static_cast<int>(strnlen(source, n));
    Replace(CopyText(source, available, n + 1), n + 1, n);
    isNull = false;
}

// Differs from operator=: the text is measured again up to its first terminator, and a source
// without text gives an empty block with the null flag set instead of no block.
void String::AssignString(const String& other)
{
    if (this == &other)
        return;
    if (other.text)
        Assign(other.text);
    else
        Assign(nullptr);
}

void String::Append(const char* source)
{
    if (!source)
        source = "";
    Append(source, static_cast<int>(std::strlen(source)));
}

void String::Append(const char* source, int n)
{
    if (!source)
        source = "";
    if (n < 0)
        n = 0;
    // Never read past the source's terminator, whatever n says.
    n = static_cast<int>(strnlen(source, n));
    // Checked before the empty case below, so appending "" to a null String turns it into an
    // empty, non-null one.
    if (isNull || !text) {
        Assign(source, n);
        return;
    }
    if (n == 0)
        return;
    const int current = Length();
    // Reserve may free the block the source points into, so the characters are saved first.
    if (Inside(source, text, capacity)) {
        String copy;
        copy.Assign(source, n);
        Reserve(current + n + 1);
        std::memcpy(text + current, copy.text, n);
    } else {
        Reserve(current + n + 1);
        std::memcpy(text + current, source, n);
    }
    text[current + n] = '\0';
    length = current + n;
    lengthStale = false;
}

void String::Append(const String& other)
{
    if (this == &other) {
        String copy(other);
        Append(copy.Text(), copy.Length());
        return;
    }
    Append(other.Text(), other.Length());
}

void String::AppendRepeated(char character, int count)
{
    if (count <= 0)
        return;
    if (isNull || !text) {
        Assign("");
    }
    const int current = Length();
    Reserve(current + count + 1);
    std::memset(text + current, character, count);
    text[current + count] = '\0';
    length = current + count;
    lengthStale = false;
}

// Grows to just over the request, with no spare room for later appends. Contents and null flag are
// kept, but pointers into the old block become invalid.
void String::Reserve(int n)
{
    if (n <= 0 || capacity >= n)
        return;
    const int current = Length();
    char* grown = CopyText(text, current, n + 1);
    const bool stale = lengthStale;
    Replace(grown, n + 1, current);
    lengthStale = stale;
}

// Frees the block but keeps the null flag as it was.
void String::Clear()
{
    Replace(nullptr, 0, 0);
}

// A start outside the text returns a fresh String with the null flag set; a count of 0 or less
// inside it returns an empty, non-null one.
String String::Substring(int start, int count) const
{
    String result;
    const int n = Length();
    if (start >= 0 && start < n) {
        if (count < 0)
            count = 0;
        // Comparing with n - start avoids the overflow that start + count could have. With length
        // 5, start 3 and count 10, count becomes 2.
        if (count > n - start)
            count = n - start;
        result.Assign(text + start, count);
    }
    return result;
}

void String::Delete(int position, int count)
{
    const int n = Length();
    // A range reaching past the end removes nothing instead of being shortened: with length 5,
    // Delete(3, 3) has no effect. A String without text has length 0 and always returns here.
    if (position < 0 || count <= 0 || count > n - position)
        return;
    // The extra 1 moves the terminator along with the tail.
    std::memmove(text + position, text + position + count, n - position - count + 1);
    length = n - count;
    lengthStale = false;
}

void String::Insert(const char* source, int position)
{
    if (!source)
        return;
    const int n = Length();
    if (position < 0)
        position = 0;
    if (position > n)
        position = n;
    // Copied first because the source may lie in this String's own text, which Reserve can free
    // and memmove shifts.
    String copy;
    copy.Assign(source);
    const int added = copy.Length();
    if (!text)
        Assign("");
    Reserve(n + added + 1);
    std::memmove(text + position + added, text + position, n - position + 1);
    std::memcpy(text + position, copy.text, added);
    length = n + added;
    lengthStale = false;
    // Reserve can leave a block whose null flag is still set; without this line the next Append
    // would replace the inserted text.
    isNull = false;
}

// Only shortens, and keeps the block so that its capacity can be reused.
void String::Truncate(int n)
{
    const int current = Length();
    if (!text || n < 0 || n >= current)
        return;
    text[n] = '\0';
    length = n;
    lengthStale = false;
}

void String::Format(const char* format, ...)
{
    const bool wasNull = isNull;
    Clear();
    isNull = wasNull;
    if (!format)
        return;

    va_list args;
    va_start(args, format);
    const char* p = format;
    while (*p) {
        const char* run = std::strchr(p, '%');
        if (!run) {
            Append(p, static_cast<int>(std::strlen(p)));
            break;
        }
        if (run > p)
            Append(p, static_cast<int>(run - p));
        p = run + 1;

        char directive[MaxCollected + 2];
        int collected = 0;
        // The test of *p comes first because strchr also finds the terminator of its own string.
        // Characters beyond MaxCollected are skipped but not stored, which leaves room in
        // directive for the conversion and the terminator.
        while (*p && ((*p >= '0' && *p <= '9') || std::strchr(" #+-.", *p))) {
            if (collected < MaxCollected)
                directive[collected++] = *p;
            ++p;
        }
        if (!*p)
            break;  // a lone "%" at the end: nothing to convert
        directive[collected++] = *p++;
        directive[collected] = '\0';

        const Conversion c = ParseConversion(directive);
        // The conversion step formats into the sink; the field is then appended.
        String& field = FormatSink::Global().text;
        // Drops the previous field but keeps the sink's block, so most fields need no new
        // allocation.
        field.Truncate(0);
        switch (c.conversion) {
        case 'd':
        case 'i': {
            const int value = va_arg(args, int);
            const bool negative = value < 0;
            // Widened before negating, because the lowest int has no positive counterpart in int:
            // -2147483648 becomes 2147483648.
            const uint64_t magnitude = negative ? uint64_t(-int64_t(value)) : uint64_t(value);
            AppendInteger(field, c, magnitude, negative, 10, false);
            break;
        }
        case 'o':
            AppendInteger(field, c, va_arg(args, unsigned), false, 8, false);
            break;
        case 'u':
            AppendInteger(field, c, va_arg(args, unsigned), false, 10, false);
            break;
        case 'x':
            AppendInteger(field, c, va_arg(args, unsigned), false, 16, false);
            break;
        case 'X':
            AppendInteger(field, c, va_arg(args, unsigned), false, 16, true);
            break;
        // Pointers print as bare uppercase hex digits without "0x".
        case 'p': {
            const auto value = reinterpret_cast<uintptr_t>(va_arg(args, void*));
            Conversion pc = c;
            pc.alternate = false;
            AppendInteger(field, pc, value, false, 16, true);
            break;
        }
        case 'c': {
            const char character = static_cast<char>(va_arg(args, int));
            AppendField(field, c, "", &character, 1, 0, false);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            if (!s)
                s = "(null)";
            // With a precision, no more than that many characters are read, so the argument then
            // needs no terminator.
            const int n = c.precision >= 0 ? static_cast<int>(strnlen(s, c.precision)) : static_cast<int>(std::strlen(s));
            AppendField(field, c, "", s, n, 0, false);
            break;
        }
        case '%':
            AppendField(field, c, "", "%", 1, 0, false);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            const double value = va_arg(args, double);
            char printfDirective[32];
            FloatDirective(c, printfDirective, sizeof printfDirective);
            char buffer[FloatBufferSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            // The result is the length the full text would have had, not what fitted: 1e300 with
            // "%f" reports 308, which is cut to 255 below.
            int written = std::snprintf(buffer, sizeof buffer, printfDirective, value);
#pragma GCC diagnostic pop
            if (written < 0)
                written = 0;
            if (written >= FloatBufferSize)
                written = FloatBufferSize - 1;
            field.Append(buffer, written);
            break;
        }
        // Takes no argument, so the next directive reads the one at this position. '*' and length
        // letters such as 'l' end up here too, since the collecting loop stops at them: in "%ld"
        // the "d" is then copied as plain text.
        default:
            // Unknown conversions, and "n" (a write through an argument), give nothing.
            break;
        }
        Append(field);
    }
    va_end(args);
}

void String::AppendXmlElement(const String& tag, const String& value)
{
    // Built apart from this String, so tag or value may be this String itself.
    String element("<");
    element.Append(tag);
    element.Append(">");
    element.Append(value);
    element.Append("</");
    element.Append(tag);
    element.Append(">");
    Append(element);
}

String XmlToText(const String& xml)
{
    String result;
    XmlReader reader;
    reader.OpenString(xml.Text());
    while (XmlElement* element = reader.NextElement()) {
        result.Append(element->name);
        result.Append(": ");
        result.Append(element->content);
        result.Append("\r\n");
        // The reader hands over each element, and this loop has to free it.
        delete element;
    }
    return result;
}

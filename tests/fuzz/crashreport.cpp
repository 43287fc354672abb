// The crash report's writer: values of any bytes (the input, cut at each zero byte) put into a
// report. Inside a root element the report must be a well-formed XML 1.0 document to an XML
// parser, and each element it kept must read back to its value: the bytes XML text can hold as
// they are, every other byte as U+FFFD, cut after the last whole character within the longest
// value. Elements that do not fit are left out whole.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/diag/CrashReport.h"
#include "tests/support/ReportXml.h"

namespace {

// The UTF-8 sequence at text[at] of a character XML 1.0 text may hold (Char: tab, line feed,
// carriage return, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF), by the well-formed byte
// sequences of the Unicode standard; its length, or 0.
size_t CharacterAt(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0x100u; };
    const unsigned b0 = byte(at);
    if (b0 < 0x80)
        return b0 == 0x09 || b0 == 0x0A || b0 == 0x0D || b0 >= 0x20 ? 1 : 0;
    const auto in = [&](size_t i, unsigned low, unsigned high) { return byte(i) >= low && byte(i) <= high; };
    size_t length = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF && in(at + 1, 0x80, 0xBF)) {
        length = 2;
    } else if ((b0 == 0xE0 && in(at + 1, 0xA0, 0xBF)) || (b0 >= 0xE1 && b0 <= 0xEC && in(at + 1, 0x80, 0xBF)) ||
               (b0 == 0xED && in(at + 1, 0x80, 0x9F)) || (b0 >= 0xEE && b0 <= 0xEF && in(at + 1, 0x80, 0xBF))) {
        length = in(at + 2, 0x80, 0xBF) ? 3 : 0;
    } else if ((b0 == 0xF0 && in(at + 1, 0x90, 0xBF)) || (b0 >= 0xF1 && b0 <= 0xF3 && in(at + 1, 0x80, 0xBF)) ||
               (b0 == 0xF4 && in(at + 1, 0x80, 0x8F))) {
        length = in(at + 2, 0x80, 0xBF) && in(at + 3, 0x80, 0xBF) ? 4 : 0;
    }
    if (length == 3) {
        const uint32_t code = (b0 & 0x0F) << 12 | (byte(at + 1) & 0x3F) << 6 | (byte(at + 2) & 0x3F);
        if (code == 0xFFFE || code == 0xFFFF)
            return 0;
    }
    return length;
}

// What an XML parser should give back for a value.
std::string ReadBack(const std::string& value)
{
    std::string text;
    for (size_t at = 0; at < value.size();) {
        const size_t length = CharacterAt(value, at);
        const size_t taken = length ? length : 1;
        if (at + taken > size_t(CrashReport::MaxValue))
            break;
        text += length ? value.substr(at, length) : std::string("\xEF\xBF\xBD");
        at += taken;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> values(1);
    for (size_t i = 0; i < size && values.size() <= 32; ++i) {
        if (data[i] == 0)
            values.emplace_back();
        else
            values.back() += char(data[i]);
    }
    CrashReport report;
    for (size_t i = 0; i < values.size(); ++i)
        report.AppendElement(("E" + std::to_string(i)).c_str(), values[i].c_str());

    report_xml::Elements elements;
    if (!report_xml::Read(report.Text(), elements))
        __builtin_trap();
    size_t next = 0;
    for (const auto& [name, text] : elements) {
        // The kept elements in their order, each with its value's text.
        while (next < values.size() && "E" + std::to_string(next) != name)
            ++next;
        if (next == values.size() || text != ReadBack(values[next]))
            __builtin_trap();
        ++next;
    }
    return 0;
}

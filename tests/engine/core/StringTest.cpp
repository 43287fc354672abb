/*
 * Checks the engine's text class and its two formatters by comparing results with plain
 * std::string values. The String tests edit a value and read back its text, length, capacity and
 * null flag. The StringFormat tests drive String's own Format, whose conversions differ in places
 * from the C library's, while the TextFormatter tests cover a formatter that writes into one fixed
 * buffer and refuses formats it does not carry out.
 */
#include "engine/core/String.h"
#include "engine/core/TextFormatter.h"
#include "tests/support/AddressSpaceLimit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Copies by length instead of stopping at a terminator, so a wrong length or terminators inside
// the counted text make a comparison fail.
std::string Text(const String& s)
{
    return std::string(s.Text(), s.Length());
}

// The null flag and the presence of text are separate states: a fresh String is null and has no
// text, while one assigned nullptr is null yet still has an empty text.
TEST(String, NullFlagFollowsAssignAndAppend)
{
    String fresh;
    EXPECT_TRUE(fresh.IsNull());
    EXPECT_FALSE(fresh.HasText());
    EXPECT_EQ(fresh.Length(), 0);

    fresh.Append("abc");
    EXPECT_EQ(Text(fresh), "abc");
    EXPECT_FALSE(fresh.IsNull());

    String s("xyz");
    s.Assign(nullptr);
    EXPECT_TRUE(s.IsNull());
    EXPECT_TRUE(s.HasText());
    EXPECT_EQ(Text(s), "");
    s.Append("def");  // appending to a null String replaces its text
    EXPECT_EQ(Text(s), "def");

    String repeated;
    repeated.AppendRepeated('-', 3);
    EXPECT_EQ(Text(repeated), "---");
    repeated.AppendRepeated('-', 0);
    repeated.AppendRepeated('-', -2);
    EXPECT_EQ(Text(repeated), "---");
}

TEST(String, AssignWithCountPadsAndCopiesFlag)
{
    String s;
    s.Assign("abcdef", 3);
    EXPECT_EQ(Text(s), "abc");
    s.Assign("ab", 5);  // the text ends first: length 5, padded with terminators
    EXPECT_EQ(s.Length(), 5);
    EXPECT_STREQ(s.Text(), "ab");

    String null;
    null.Assign(nullptr);
    String copy("something");
    copy = null;
    EXPECT_TRUE(copy.IsNull());
    String other("x");
    other.AssignString(String());  // a String without text assigns a null text
    EXPECT_TRUE(other.IsNull());
}

// Each source here lies in the String being changed, so an edit that moved or overwrote the buffer
// before reading the source would copy damaged text. The last step puts "abcbc" after the first
// character: "a" + "abcbc" + "bcbc".
TEST(String, SelfReferencingEditsAreSafe)
{
    String s("abc");
    s.Append(s);
    EXPECT_EQ(Text(s), "abcabc");
    s.Append(s.Text() + 1, 2);
    EXPECT_EQ(Text(s), "abcabcbc");
    s.Assign(s.Text() + 3);
    EXPECT_EQ(Text(s), "abcbc");
    s.Insert(s.Text(), 1);
    EXPECT_EQ(Text(s), "aabcbcbcbc");
}

// For Append the count is an upper limit: asking for 10 characters of "cd" adds 2, giving length
// 4. Assign differs, as it takes the count as the new length and pads.
TEST(String, AppendWithCountNeverReadsPastTheText)
{
    String s("ab");
    s.Append("cd", 10);
    EXPECT_EQ(Text(s), "abcd");
    EXPECT_EQ(s.Length(), 4);
}

TEST(String, DeleteSubstringInsertTruncate)
{
    String s("abcdef");
    // A range that reaches past the end deletes nothing instead of being shortened: 2 + 10 is more
    // than 6. A negative start is refused in the same way.
    s.Delete(2, 10);
    EXPECT_EQ(Text(s), "abcdef");
    s.Delete(-1, 2);
    EXPECT_EQ(Text(s), "abcdef");
    s.Delete(2, 2);
    EXPECT_EQ(Text(s), "abef");

    String t("abcdef");
    // Substring does shorten its range, so (4, 10) gives "ef", but a start at the length or below
    // zero gives a null String.
    String out = t.Substring(6, 2);
    EXPECT_TRUE(out.IsNull());
    EXPECT_EQ(out.Length(), 0);
    EXPECT_EQ(Text(t.Substring(4, 10)), "ef");
    EXPECT_FALSE(t.Substring(4, 10).IsNull());
    EXPECT_EQ(Text(t.Substring(1, 3)), "bcd");
    EXPECT_TRUE(t.Substring(-1, 3).IsNull());

    String u("ace");
    u.Insert("b", 1);
    u.Insert("d", 3);
    u.Insert("f", 5);
    u.Insert(nullptr, 0);
    EXPECT_EQ(Text(u), "abcdef");
    u.Insert("!", 99);  // clamped to the end
    EXPECT_EQ(Text(u), "abcdef!");
    u.Truncate(3);
    EXPECT_EQ(Text(u), "abc");
    u.Truncate(10);
    EXPECT_EQ(Text(u), "abc");
}

TEST(String, ReserveKeepsTextAndStaleLengthIsRecounted)
{
    String s("abc");
    s.Reserve(40);
    // One more than asked for, which leaves room for the terminator.
    EXPECT_EQ(s.Capacity(), 41);
    EXPECT_EQ(Text(s), "abc");
    s.Reserve(10);
    EXPECT_EQ(s.Capacity(), 41);
    // Writes 12 bytes straight into the 41 reserved ones, without String being told. Length must
    // therefore count again, or it would still report the 3 of "abc".
    std::strcpy(s.Buffer(), "hello world");
    EXPECT_EQ(s.Length(), 11);
    s.Clear();
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.Length(), 0);
}

// One row of a formatting table. The result is an owned copy, because the rows of a table are
// formatted into the same place one after another.
struct FormatCase {
    const char* expected;
    std::string actual;
};

TEST(StringFormat, Conversions)
{
    String s;
    auto f = [&s](auto... args) {
        s.Format(args...);
        return Text(s);
    };
    // Precision counts digits while width counts the sign too, so -7 with "%.4d" gives "-0007" but
    // -42 with "%04d" gives "-042". A zero with precision 0 prints nothing. "%p" gives bare
    // upper-case hex digits here.
    const FormatCase cases[] = {
        {"01:02:03", f("%.2d:%.2d:%.2d", 1, 2, 3)},
        {"001B:0000001B", f("%.04X:%.08X", 27, 27)},
        {"100%", f("100%%")},
        {"-42|+42| 42|42", f("%d|%+d|% d|%i", -42, 42, 42, 42)},
        {"-2147483648", f("%d", INT_MIN)},
        {"4294967295|ff|FF|17", f("%u|%x|%X|%o", 4294967295u, 255u, 255u, 15u)},
        {"0xff|0XFF|017|0", f("%#x|%#X|%#o|%#x", 255u, 255u, 15u, 0u)},
        {"[], [0]", f("[%.0d], [%d]", 0, 0)},
        {"[   ab][ab   ][abc]", f("[%5s][%-5s][%.3s]", "ab", "ab", "abcdef")},
        {"[x][  y]", f("[%c][%3c]", 'x', 'y')},
        {"[  -7][-7  ][-0007]", f("[%4d][%-4d][%.4d]", -7, -7, -7)},
        {"[0042][-042]", f("[%04d][%04d]", 42, -42)},
        {"3.14|1.500000e+00|2.5", f("%.2f|%e|%g", 3.14159, 1.5, 2.5)},
        {"A1", f("%p", reinterpret_cast<void*>(0xA1))},
        {"d", f("%ld", 5)},        // "l" is the conversion character: nothing, then "d"
        {"ab", f("a%qb")},         // unknown conversion
        {"abc", f("abc%")},        // a lone "%" at the end
        {"ab", f("a%nb")},         // no writes through arguments
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(StringFormat, FieldsAreBounded)
{
    String s;
    s.Format("%99999d", 1);  // the width stops growing at 999
    EXPECT_EQ(s.Length(), 999);
    s.Format("%.500f", 1.0);  // floating-point fields are cut to 255 characters
    EXPECT_EQ(s.Length(), 255);
    EXPECT_EQ(std::string(s.Text(), 2), "1.");
    // 4.25 lies exactly between two one-digit results and is rounded to the even one, 4.2; the
    // blank sign and zeros then fill the width of 6.
    s.Format("[%-8.3f][%+.1e][%#g][% 06.1f]", 1.5, 2.0, 3.0, 4.25);
    EXPECT_EQ(Text(s), "[1.500   ][+2.0e+00][3.00000][ 004.2]");
}

// Widths and precisions a floating-point field cannot show are not asked of the C library,
// which would build them whole first: with memory short, such a field would come out empty.
TEST(StringFormat, HugeFloatFieldsCostNoMoreThanTheirBuffer)
{
    // Expects two fields of 255 characters with "|" between them, 511 in all. The second starts at
    // index 256 with blanks, since its number stands far beyond the cut.
    auto formatsWhole = [] {
        String s;
        s.Format("%.999999999f|%999999999e", 1.0, 2.0);
        const std::string text = Text(s);
        return text.size() == 255 + 1 + 255 && text.substr(0, 3) == "1.0" && text.substr(256, 3) == "   ";
    };
    tw_test::ExpectWithLittleMemory(formatsWhole, size_t(64) << 20);
}

TEST(StringFormat, FreesTextButKeepsNullFlag)
{
    String s;
    s.Format("");
    EXPECT_TRUE(s.IsNull());
    EXPECT_FALSE(s.HasText());
    s.Format("x%dy", 5);
    EXPECT_FALSE(s.IsNull());
    EXPECT_EQ(Text(s), "x5y");
}

TEST(String, XmlElementAndXmlToText)
{
    String report;
    report.AppendXmlElement("PRODUCT", "Tumblewick");
    report.AppendXmlElement("VERSION", "V2.17");
    EXPECT_EQ(Text(report), "<PRODUCT>Tumblewick</PRODUCT><VERSION>V2.17</VERSION>");
    EXPECT_EQ(Text(XmlToText(report)), "PRODUCT: Tumblewick\r\nVERSION: V2.17\r\n");
    EXPECT_EQ(XmlToText(String("no tags")).Length(), 0);
}

TEST(TextFormatter, SharesOneBoundedBuffer)
{
    // The returned pointer leads into the formatter's own buffer, so a caller that wants to keep a
    // result must copy it before the next Format.
    TextFormatter formatter;
    const char* first = formatter.Format("%s\\%d", "levels", 3);
    EXPECT_STREQ(first, "levels\\3");
    const char* second = formatter.Format("%05.1f", 2.25);
    EXPECT_EQ(first, second);  // the second call overwrites the first
    EXPECT_STREQ(first, "002.2");

    std::string longText(5000, 'x');
    const char* cut = formatter.Format("%s", longText.c_str());
    EXPECT_EQ(std::strlen(cut), size_t(TextFormatter::BufferSize - 1));
}

TEST(TextFormatter, RefusesCountConversion)
{
    char buffer[32];
    int count = 0;
    auto format = [&](const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        int n = TextFormatter::FormatInto(buffer, sizeof buffer, fmt, args);
        va_end(args);
        return n;
    };
    EXPECT_EQ(format("ab%n", &count), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(format("100%% %d", 7), 6);
    EXPECT_STREQ(buffer, "100% 7");
    // Returns the 31 characters stored, not the 40 that the whole text would need.
    EXPECT_EQ(format("%s", "0123456789012345678901234567890123456789"), 31);

    // However a count conversion is spelled, the format is refused and nothing is written.
    long long wide = 0;
    signed char narrow = 0;
    for (const char* fmt : {"ab%jj%n", "ab%Zn", "ab%hhn", "ab%lln", "ab%qn", "ab%-5zn", "ab%1$n", "ab%.*n", "ab%'n"}) {
        SCOPED_TRACE(fmt);
        strcpy(buffer, "unchanged");
        EXPECT_EQ(format(fmt, &wide, &count, &narrow), 0);
        EXPECT_STREQ(buffer, "");
    }
    // So is a count conversion the buffer has no room left for.
    EXPECT_EQ(format("0123456789012345678901234567890123456789%n", &wide), 0);
    EXPECT_EQ(wide, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(narrow, 0);
    // Other conversions the C library has but this formatter does not carry out are refused too.
    for (const char* fmt : {"%m", "%ls", "%lc", "%C", "%S", "%2$d", "%Ld", "%hf", "%5", "%y"}) {
        SCOPED_TRACE(fmt);
        EXPECT_EQ(format(fmt, 1, 2), 0);
        EXPECT_STREQ(buffer, "");
    }
}

TEST(TextFormatter, ConversionsFollowTheCLibrary)
{
    char buffer[128];
    auto format = [&](const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        TextFormatter::FormatInto(buffer, sizeof buffer, fmt, args);
        va_end(args);
        return std::string(buffer);
    };
    // Length modifiers narrow the argument before printing: 0x1ff with "hh" keeps its low byte,
    // ff, and 65531 with "h" becomes 65531 - 65536 = -5. A negative width from an argument means
    // left-justified, so -5 puts the blanks after "ab".
    const FormatCase cases[] = {
        {"[  -42][42   ][+0042]", format("[%5d][%-5u][%+.4i]", -42, 42u, 42)},
        {"[0x1f][1F][17][ff]", format("[%#x][%X][%o][%hhx]", 31u, 31u, 15u, 0x1ff)},
        {"-9000000000|18446744073709551615|-5",
         format("%lld|%llu|%hd", -9000000000LL, 18446744073709551615ULL, 65531)},
        {"123456789012|77|-3|12", format("%ld|%zu|%jd|%td", 123456789012L, size_t(77), intmax_t(-3), ptrdiff_t(12))},
        {"9|9", format("%qd|%Zu", 9LL, size_t(9))},
        {"3.14|2.50e+00|0x1p+0|1.25", format("%.2f|%.2e|%a|%Lg", 3.14159, 2.5, 1.0, 1.25L)},
        {"[   ab][ab   ][ab]", format("[%*s][%*s][%.*s]", 5, "ab", -5, "ab", 2, "abcdef")},
        {"[x][%][(nil)]", format("[%c][%%][%p]", 'x', static_cast<void*>(nullptr))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// The compiler knows these fields cannot fit; that is what they test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-overflow"
TEST(TextFormatter, HugeWidthsAndPrecisionsAreCutToTheBuffer)
{
    TextFormatter formatter;
    // first and last show what survives the cut. With a right-justified width the 7 lies past the
    // end, leaving blanks; left-justified it comes first. INT_MIN has no positive counterpart in
    // an int, so its width cannot be had by plain negation.
    const struct {
        const char* what;
        std::string text;
        char first;
        char last;
    } cases[] = {
        {"width", formatter.Format("%2000000000d", 7), ' ', ' '},
        {"precision", formatter.Format("%.2000000000d", 7), '0', '0'},
        {"float precision", formatter.Format("%.2000000000f", 1.0), '1', '0'},
        {"width from an argument", formatter.Format("%*d", 2000000000, 7), ' ', ' '},
        {"left-justified from an argument", formatter.Format("%*d", -2000000000, 7), '7', ' '},
        {"negative width at its limit", formatter.Format("%*d", INT_MIN, 7), '7', ' '},
        {"precision from an argument", formatter.Format("%.*f", 2000000000, 1.0), '1', '0'},
        {"long double precision", formatter.Format("%.2000000000Le", 1.0L), '1', '0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.text.size(), size_t(TextFormatter::BufferSize - 1));
        EXPECT_EQ(c.text.front(), c.first);
        EXPECT_EQ(c.text.back(), c.last);
    }
}
#pragma GCC diagnostic pop

} // namespace

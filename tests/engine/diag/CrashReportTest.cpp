/*
 * Checks how a crash report is built up as XML text inside a fixed capacity. Values go in as raw
 * bytes, are escaped, repaired and cut to a longest length, and are then compared as text or read
 * back through report_xml::Read. The last tests cover the report's size limit and the number texts
 * made for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/diag/CrashReport.h"
#include "tests/support/ReportXml.h"

TEST(CrashReport, ValuesAreEscapedAsXmlText)
{
    struct Case {
        const char* value;
        const char* element;
    };
    // An "&" made by escaping is not escaped again, a null value counts as empty, and a value that
    // contains a closing tag cannot end its element early.
    const Case cases[] = {
        {"plain", "<V>plain</V>"},
        {"", "<V></V>"},
        {"a<b>c", "<V>a&lt;b&gt;c</V>"},
        {"Tom & Jerry", "<V>Tom &amp; Jerry</V>"},
        {"</V><FORGED>x", "<V>&lt;/V&gt;&lt;FORGED&gt;x</V>"},
        {nullptr, "<V></V>"},
    };
    for (const Case& c : cases) {
        CrashReport report;
        report.AppendElement("V", c.value);
        EXPECT_STREQ(report.Text(), c.element) << (c.value ? c.value : "(null)");
    }
}

// Whatever bytes a value holds, an XML parser reads the report and gets the value back: what XML
// text cannot hold comes back as U+FFFD, one for each byte, and a carriage return stays one.
TEST(CrashReport, AnyValueReadsBackThroughAnXmlParser)
{
    const std::string replaced = "\xEF\xBF\xBD";
    const auto times = [&replaced](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += replaced;
        return text;
    };
    struct Case {
        const char* what;
        std::string value;
        std::string readBack;
    };
    // One replacement stands for each bad byte, so the three bytes of a surrogate come back as
    // three. The literal after FE is split, since the following "a" would otherwise be read as
    // another hex digit.
    const Case cases[] = {
        {"markup", "a<b>&c]]>", "a<b>&c]]>"},
        {"line ends", "one\r\ntwo\rthree\nfour\tfive", "one\r\ntwo\rthree\nfour\tfive"},
        {"control bytes", "\x01x\x1B[0m\x1F", replaced + "x" + replaced + "[0m" + replaced},
        {"characters of two to four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\x85", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\x85"},
        {"stray bytes", "\xFF\xFE" "a\x80", replaced + replaced + "a" + replaced},
        {"a character cut short", "a\xE2\x82", "a" + replaced + replaced},
        {"an overlong slash", "\xC0\xAF", replaced + replaced},
        {"a surrogate", "\xED\xA0\x80", times(3)},
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", times(6)},
        {"past U+10FFFF", "\xF4\x90\x80\x80", times(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrashReport report;
        // An element before the tested one shows that a bad value does not spill over into its
        // neighbour.
        report.AppendElement("KERNEL", "Linux 6.1 #1 SMP");
        report.AppendElement("V", c.value.c_str());
        report_xml::Elements elements;
        std::string error;
        ASSERT_TRUE(report_xml::Read(report.Text(), elements, &error)) << error << ": " << report.Text();
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(elements[1].second, c.readBack);
        EXPECT_EQ(elements[0].second, "Linux 6.1 #1 SMP");
    }
}

// The longest value is cut on a character's first byte, never inside one.
TEST(CrashReport, TheCutFallsBetweenCharacters)
{
    // The lead leaves 1 + shift bytes below the limit. The four-byte character therefore fits
    // whole at shift 3 and is dropped entirely at 0 to 2.
    for (int shift = 0; shift < 4; ++shift) {
        const std::string lead(CrashReport::MaxValue - 1 - shift, 'a');
        const std::string value = lead + "\xF0\x9F\x98\x80" + "tail";
        CrashReport report;
        report.AppendElement("V", value.c_str());
        report_xml::Elements elements;
        ASSERT_TRUE(report_xml::Read(report.Text(), elements)) << shift;
        const std::string kept = elements.at(0).second;
        EXPECT_EQ(kept, shift >= 3 ? lead + "\xF0\x9F\x98\x80" : lead) << shift;
    }
}

TEST(CrashReport, AFullReportKeepsWholeElementsOnly)
{
    CrashReport report;
    const std::string value(CrashReport::MaxValue, 'x');
    int added = 0;
    for (int i = 0; i < 100; ++i) {
        const int before = report.Length();
        report.AppendElement("LONG", value.c_str());
        // An element that does not fit leaves the length as it was, so this counts the ones taken
        // whole.
        if (report.Length() > before)
            ++added;
    }
    // 13 is the 6 characters of the opening tag plus the 7 of the closing one; one byte of the
    // capacity goes to the terminator.
    EXPECT_EQ(added, (CrashReport::Capacity - 1) / (CrashReport::MaxValue + 13));
    const std::string text = report.Text();
    EXPECT_EQ(text.size() % (CrashReport::MaxValue + 13), 0u);
    EXPECT_EQ(text.substr(text.size() - 7), "</LONG>");
    // A value longer than the longest kept is cut.
    CrashReport one;
    one.AppendElement("V", std::string(CrashReport::MaxValue + 50, 'y').c_str());
    EXPECT_EQ(one.Length(), CrashReport::MaxValue + 7);
}

TEST(CrashReport, NumbersAreWrittenWithTheirLeadingZeros)
{
    struct Case {
        std::string got;
        const char* expected;
    };
    using Value = CrashReport::Value;
    // The second argument is a least number of digits, not a fixed one: 123 with 2 stays "123".
    const Case cases[] = {
        {Value().AddHex(27, 4).Add(":").AddHex(27, 8).Text(), "001B:0000001B"},
        {Value().AddDecimal(1, 2).Add(":").AddDecimal(2, 2).Add(":").AddDecimal(3, 2).Text(), "01:02:03"},
        {Value().AddDecimal(123, 2).Text(), "123"},
        {Value().AddDecimal(0).Text(), "0"},
        {Value().AddSigned(-1).Add(" x ").AddSigned(480).Text(), "-1 x 480"},
        {Value().AddHex(0xFFFFFFFFu, 8).Text(), "FFFFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

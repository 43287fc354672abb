#include <gtest/gtest.h>

#include <string>

#include "engine/diag/CrashReport.h"

TEST(CrashReport, ValuesAreEscapedAsXmlText)
{
    struct Case {
        const char* value;
        const char* element;
    };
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

TEST(CrashReport, AFullReportKeepsWholeElementsOnly)
{
    CrashReport report;
    const std::string value(CrashReport::MaxValue, 'x');
    int added = 0;
    for (int i = 0; i < 100; ++i) {
        const int before = report.Length();
        report.AppendElement("LONG", value.c_str());
        if (report.Length() > before)
            ++added;
    }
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

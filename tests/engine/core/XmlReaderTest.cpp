/*
 * Checks a reader that walks a text or a file and hands back its top-level tag pairs one after
 * another until none is left. Nested elements are not parsed but stay in the content as raw text,
 * so a second reader over that content goes one level deeper. The cases also settle how loosely
 * tags are matched and what a damaged, missing or empty input yields.
 */
#include "engine/core/XmlReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Takes ownership of the raw pointer, so each element is freed with its test variable; null means
// that the reader found no further element.
std::unique_ptr<XmlElement> Next(XmlReader& reader)
{
    return std::unique_ptr<XmlElement>(reader.NextElement());
}

TEST(XmlReader, NestedElementsComeBackAsRawContent)
{
    XmlReader reader;
    // Text around the pair is skipped, and the lower-case closing tag ends SONG because closing
    // tags are matched without regard to case.
    reader.OpenString("junk <SONG>\r\n\t<NAME>Main</NAME>\n\t<HEX>1a</HEX>\n</song> tail");
    auto song = Next(reader);
    ASSERT_TRUE(song);
    EXPECT_STREQ(song->Name(), "SONG");
    EXPECT_STREQ(song->Content(), "<NAME>Main</NAME><HEX>1a</HEX>");  // line breaks and tabs dropped
    EXPECT_EQ(Next(reader), nullptr);
    EXPECT_EQ(Next(reader), nullptr);  // and ever after

    XmlReader inner;
    inner.OpenString(song->Content());
    auto name = Next(inner);
    auto hex = Next(inner);
    ASSERT_TRUE(name && hex);
    EXPECT_STREQ(name->Name(), "NAME");
    EXPECT_STREQ(name->Content(), "Main");
    EXPECT_STREQ(hex->Name(), "HEX");
    EXPECT_STREQ(hex->Content(), "1a");
}

TEST(XmlReader, EdgeCasesOfTheTagPairForm)
{
    // closed tells whether the closing tag was found. In the last row that tag lacks its ">", so
    // it does not count and its characters stay in the content.
    const struct {
        const char* input;
        const char* name;     // null: no element
        const char* content;
        bool closed;
    } cases[] = {
        {"no tags at all", nullptr, nullptr, false},
        {"<A>x</B>y", "A", "x</B>y", false},                   // unclosed: runs to the end
        {"<A x=\"1\">v</A>", "A x=\"1\"", "v</A>", false},     // an attribute never matches its closing tag
        {"<A>1<A>2</A>3</A>", "A", "1<A>2", true},            // the first closing tag of that name ends it
        {"<A>a > b < c</A>", "A", "a > b < c", true},
        {"<unterminated", nullptr, nullptr, false},
        {"<R>caf\xc3\xa9</R>", "R", "caf\xc3\xa9", true},     // bytes above 127 are not control characters
        {"<E></E>", "E", "", true},
        {"<E></e>", "E", "", true},
        {"<E></E", "E", "</E", false},
    };
    for (const auto& c : cases) {
        XmlReader reader;
        reader.OpenString(c.input);
        auto element = Next(reader);
        if (!c.name) {
            EXPECT_EQ(element, nullptr) << c.input;
            continue;
        }
        ASSERT_TRUE(element) << c.input;
        EXPECT_STREQ(element->Name(), c.name) << c.input;
        EXPECT_STREQ(element->Content(), c.content) << c.input;
        EXPECT_EQ(element->closed, c.closed) << c.input;
    }
}

TEST(XmlReader, FindElementTakesTheFirstTopLevelElementOfThatExactName)
{
    // R inside A is part of A's content and is not looked at, and "r" does not equal "R": unlike
    // closing tags, the name asked for is matched by case.
    EXPECT_EQ(XmlReader::FindElement("<A><R>x</R></A><r>y</r>", "R"), nullptr);
    const auto found = XmlReader::FindElement("<A><R>x</R></A><R>y</R><R>z</R>", "R");
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->Content(), "y");
    EXPECT_EQ(XmlReader::FindElement(nullptr, "R"), nullptr);
}

TEST(XmlReader, LongNamesAreCutNotOverrun)
{
    const std::string longName(1000, 'N');
    XmlReader reader;
    reader.OpenString(("<" + longName + ">body</" + longName + "><B>2</B>").c_str());
    auto element = Next(reader);
    ASSERT_TRUE(element);
    EXPECT_EQ(std::string(element->Name()), longName.substr(0, XmlReader::MaxNameLength));
    // the cut name does not match the long closing tag, so the content runs on
    EXPECT_EQ(Next(reader), nullptr);
}

TEST(XmlReader, ReadsFilesAndYieldsNothingForAMissingOne)
{
    // A writable array, as mkstemp replaces the X characters in place with the name it creates.
    char path[] = "/tmp/tw-xml-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::string text = "<BEGINNERRACE><TIME>61.5</TIME></BEGINNERRACE>";
    text += "<PAD>" + std::string(10000, 'p') + "</PAD><LAST>z</LAST>";
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);

    XmlReader reader(path, 1u << 20);
    auto race = Next(reader);
    auto pad = Next(reader);
    auto last = Next(reader);
    ASSERT_TRUE(race && pad && last);
    EXPECT_STREQ(race->Content(), "<TIME>61.5</TIME>");
    EXPECT_EQ(std::string(pad->Content()).size(), 10000u);
    EXPECT_STREQ(last->Content(), "z");
    EXPECT_EQ(Next(reader), nullptr);
    unlink(path);

    // A constructor returns no result, so the failed open shows here as a null first element.
    XmlReader missing("/tmp/does-not-exist/racedata.xml", 1u << 20);
    EXPECT_EQ(Next(missing), nullptr);
    missing.OpenString("<OK>1</OK>");  // a reader can be reused over a text
    auto ok = Next(missing);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(ok->Content(), "1");
}

TEST(XmlReader, AnEmptyOrOneByteFileOpensAndYieldsNothing)
{
    for (const std::string text : {"", "<", "x"}) {
        char path[] = "/tmp/tw-xml-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
        XmlReader reader;
        // Success here means that the file could be opened, not that it holds an element.
        EXPECT_TRUE(reader.OpenFile(path, 1u << 20)) << '"' << text << '"';
        EXPECT_EQ(Next(reader), nullptr) << '"' << text << '"';
        unlink(path);
    }
}

} // namespace

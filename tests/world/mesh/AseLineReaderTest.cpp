#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/mesh/AseLineReader.h"

namespace {

std::vector<std::string> Lines(const std::string& text, bool collapse)
{
    AseLineReader reader;
    reader.OpenBytes(std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<std::string> lines;
    while (const char* line = reader.ReadLine(collapse)) lines.push_back(line);
    return lines;
}

} // namespace

TEST(AseLineReader, LinesEndAtCarriageReturnsAndAnEmptyLineEndsTheFile)
{
    EXPECT_EQ(Lines("*A 1\r\n\t*B\t\t2  3\r\n*C\r\n\r\n*D\r\n", true),
              (std::vector<std::string>{"*A 1", "*B 2 3", "*C"}));
    // Without collapse the inner control characters and blanks stay.
    EXPECT_EQ(Lines("\t*B\t\t2  3\r", false), (std::vector<std::string>{"*B\t\t2  3"}));
    // Line feeds alone do not end a line: such a file reads as one long line.
    EXPECT_EQ(Lines("*A 1\n*B 2\n", true), (std::vector<std::string>{"*A 1 *B 2 "}));
    // The last line needs no terminator.
    EXPECT_EQ(Lines("*A\r*B", true), (std::vector<std::string>{"*A", "*B"}));
    EXPECT_TRUE(Lines("", true).empty());
}

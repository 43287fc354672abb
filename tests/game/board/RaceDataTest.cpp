/*
 * Checks how RaceData reads one race's times from an XML file and picks the time to beat. The file
 * tests write racedata.xml into a temporary folder, through content::WriteRaceData or as raw text,
 * then call Load and compare the stored hundredths of a second. The last test fills the medal
 * times by hand and needs no file.
 */
#include "game/board/RaceData.h"

#include "content/writers/XmlWriter.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class RaceDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = tw_test::NewTemporaryFolder("racedata");
        path = folder + "/racedata.xml";
    }
    void TearDown() override
    {
        // rmdir removes only an empty folder, so the file has to go first.
        std::remove(path.c_str());
        rmdir(folder.c_str());
    }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load opens the file; a second call replaces the earlier text.
    void WriteText(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::string folder;
    std::string path;
};

} // namespace

TEST_F(RaceDataTest, ReadsTimesInHundredthsWithMarginOnReferenceTimes)
{
    content::RaceTimes beginner{"BEGINNERRACE", 60, 20, 22, 28, 34, 42};
    content::RaceTimes dizzy{"DIZZYRACE", 45.5f, 10, 30.25f, 35, 40, 45.5f};
    ASSERT_TRUE(content::WriteRaceData(path, {beginner, dizzy}));

    RaceData data;
    ASSERT_EQ(data.Load("DIZZYRACE", path.c_str()), RaceData::Loaded);
    // The limit is converted as it stands, while the other five times gain 9: 45.5 gives a limit
    // of 4550 but a bronze time of 4559, and 30.25 gives 3025 + 9 = 3034.
    EXPECT_EQ(data.timeLimit, 4550);
    EXPECT_EQ(data.par, 1009);
    EXPECT_EQ(data.weaselTime, 3034);
    EXPECT_EQ(data.goldTime, 3509);
    EXPECT_EQ(data.silverTime, 4009);
    EXPECT_EQ(data.bronzeTime, 4559);   // nine hundredths over the same seconds of TIME

    ASSERT_EQ(data.Load("BEGINNERRACE", path.c_str()), RaceData::Loaded);
    EXPECT_EQ(data.timeLimit, 6000);
    EXPECT_EQ(data.goldTime, 2809);
}

TEST_F(RaceDataTest, MatchesAnyCaseAndLaterValuesWin)
{
    WriteText("<uprace><Time>12.349</Time><gold>abc</gold><GOLD>-1.5</GOLD></uprace>\n"
              "<UpRace><PAR>7</PAR></UpRace><OTHER><TIME>99</TIME></OTHER>");
    RaceData data;
    ASSERT_EQ(data.Load("UPRACE", path.c_str()), RaceData::Loaded);
    EXPECT_EQ(data.timeLimit, 1234);   // truncated
    EXPECT_EQ(data.goldTime, -150 + 9);
    EXPECT_EQ(data.par, 709);
    EXPECT_EQ(data.weaselTime, 0);   // missing tag
    EXPECT_EQ(data.bronzeTime, 0);
}

TEST_F(RaceDataTest, UnparsableAndAbsurdNumbersStayInRange)
{
    WriteText("<SKYRACE><TIME>fast</TIME><PAR>1e300</PAR><GOLD>nan</GOLD><SILVER>-1e300</SILVER>"
              "<BRONZE> 3</BRONZE></SKYRACE>");
    RaceData data;
    ASSERT_EQ(data.Load("skyrace", path.c_str()), RaceData::Loaded);
    EXPECT_EQ(data.timeLimit, 0);
    EXPECT_GT(data.par, 0);
    // A value that is present but unusable counts as 0 and still gets the margin, unlike a missing
    // tag, which stays at 0.
    EXPECT_EQ(data.goldTime, 9);
    EXPECT_LT(data.silverTime, 0);
    EXPECT_EQ(data.bronzeTime, 309);
}

TEST_F(RaceDataTest, MissingFileOrRaceIsReportedAndLeavesZeroTimes)
{
    RaceData data;
    // A new object starts with a par of 100, so the 0 below shows that Load clears old values even
    // when there is no file.
    EXPECT_EQ(data.par, 100);
    EXPECT_EQ(data.Load("BEGINNERRACE", path.c_str()), RaceData::FileMissing);
    EXPECT_EQ(data.timeLimit, 0);
    EXPECT_EQ(data.par, 0);

    ASSERT_TRUE(content::WriteRaceData(path, {{"TOWERRACE", 50, 1, 2, 3, 4, 5}}));
    EXPECT_EQ(data.Load("MASTERRACE", path.c_str()), RaceData::RaceMissing);
    EXPECT_EQ(data.timeLimit, 0);
    EXPECT_EQ(data.weaselTime, 0);

    for (const char* text : {"", "<"}) {
        WriteText(text);
        EXPECT_EQ(data.Load("TOWERRACE", path.c_str()), RaceData::RaceMissing) << '"' << text << '"';
    }
}

TEST(RaceDataTargetTest, TargetIsTheNextMedalToEarn)
{
    RaceData data;
    data.weaselTime = 1;
    data.goldTime = 2;
    data.silverTime = 3;
    data.bronzeTime = 4;
    struct Case {
        bool bronze, silver, gold;
        int target;
    };
    const Case cases[] = {
        {false, false, false, 4},
        {true, false, false, 3},
        {true, true, false, 2},
        {true, true, true, 1},
        {false, false, true, 1},   // the highest medal held decides
        {true, false, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data.TargetTime(c.bronze, c.silver, c.gold), c.target)
            << c.bronze << c.silver << c.gold;
}

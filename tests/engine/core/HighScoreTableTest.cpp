/*
 * Checks the ranking rules of HighScoreTable in memory, then how it loads and saves its file of
 * fixed-size records. The file tests share a fixture that makes a temporary folder, writes chosen
 * records or raw bytes, and removes the folder afterwards. The rule behind many of them is that a
 * load either replaces the entries with what the file holds or, when there is no readable file,
 * leaves them alone. Saving is refused where it would destroy something that could not be read.
 */
#include "engine/core/HighScoreTable.h"

#include "platform/files/ByteWriter.h"
#include "platform/files/Files.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Five falling scores fill a table of five, so one more Add has to push an entry out or be turned
// down.
void Fill(HighScoreTable& table)
{
    const struct {
        const char* name;
        int32_t score;
    } defaults[] = {{"Ann", 70045}, {"Ben", 45322}, {"Cat", 26424}, {"Dan", 16877}, {"Eve", 18}};
    for (const auto& d : defaults)
        table.Add(d.name, d.score);
}

std::vector<int32_t> Scores(HighScoreTable& table)
{
    std::vector<int32_t> out;
    for (int i = 0; i < table.Count(); ++i)
        out.push_back(table.Score(i));
    return out;
}

class HighScoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = tw_test::NewTemporaryFolder("hs");
        fs::create_directories(root + "/DATA");
        // Backslashes and the lower-case folder are deliberate: the file functions must find
        // root/DATA/HS.CFG from this spelling. Tests that use std::filesystem need the real
        // spelling instead.
        path = root + "\\data\\HS.CFG";
    }
    void TearDown() override { fs::remove_all(root); }
    // A record is a 32-bit score followed by a name field of fixed size. The extra bytes go after
    // the last record, to form an incomplete one.
    void WriteRecords(const std::vector<std::pair<int32_t, std::string>>& records, size_t extraBytes = 0)
    {
        platform::ByteWriter w;
        for (const auto& [score, name] : records) {
            w.WriteI32(score);
            w.WriteFixedName(name, HighScoreTable::NameFieldSize);
        }
        for (size_t i = 0; i < extraBytes; ++i)
            w.WriteU8('z');
        ASSERT_TRUE(platform::WriteWholeFile(path, w.Bytes()));
    }
    std::string root;
    std::string path;
};

// Ranks count from 1, and 0 means that the score earns no place. An equal score ranks below the
// entry that was there first.
TEST(HighScoreTable, RankAndAddFollowTies)
{
    HighScoreTable table(5);
    Fill(table);
    EXPECT_EQ(table.RankOf(26424), 4);  // equal does not beat
    // The new entry goes in at index 3, behind the equal score of Cat; Dan moves down to the last
    // place and Eve drops out.
    table.Add("New", 26424);
    EXPECT_EQ(Scores(table), (std::vector<int32_t>{70045, 45322, 26424, 26424, 16877}));
    EXPECT_STREQ(table.Name(3), "New");

    // 5 is below the last score in a full table, so it has no rank and the Add that follows
    // changes nothing.
    EXPECT_EQ(table.RankOf(5), 0);
    table.Add("Low", 5);
    EXPECT_EQ(table.Count(), 5);
    EXPECT_EQ(table.Score(4), 16877);

    EXPECT_STREQ(table.Name(5), "Bob");
    EXPECT_EQ(table.Score(-1), 0);

    HighScoreTable roomy(5);
    roomy.Add("Only", 100);
    EXPECT_EQ(roomy.RankOf(100), 0);  // free places do not count as a rank
    // Although it had no rank, a low score still goes into a free place. Its name is cut to 255
    // characters.
    roomy.Add(std::string(400, 'n').c_str(), 1);
    EXPECT_EQ(std::string(roomy.Name(1)).size(), 255u);
}

TEST_F(HighScoreFile, SaveAndLoadRoundTrip)
{
    HighScoreTable table(5);
    Fill(table);
    ASSERT_TRUE(table.Save(path.c_str()));
    EXPECT_EQ(platform::FileSize(path), 5 * HighScoreTable::RecordSize);
    HighScoreTable loaded(5);
    // This entry must be gone after the load, which replaces the contents and does not add to
    // them.
    loaded.Add("Default", 1);
    ASSERT_TRUE(loaded.Load(path.c_str()));
    EXPECT_EQ(Scores(loaded), Scores(table));
    EXPECT_STREQ(loaded.Name(0), "Ann");
}

TEST_F(HighScoreFile, MissingEmptyShortAndDamagedFiles)
{
    HighScoreTable table(5);
    Fill(table);
    EXPECT_FALSE(table.Load((root + "/DATA/NONE.CFG").c_str()));
    EXPECT_EQ(table.Count(), 5);  // defaults kept

    // A file without one whole record empties the table, and the empty table is what is saved.
    for (size_t bytes : {size_t(0), size_t(1), size_t(HighScoreTable::RecordSize - 1)}) {
        SCOPED_TRACE(bytes);
        HighScoreTable emptied(5);
        Fill(emptied);
        WriteRecords({}, bytes);
        // A file that can be read but holds no whole record counts as a successful load; a missing
        // file does not.
        EXPECT_TRUE(emptied.Load(path.c_str()));
        EXPECT_EQ(emptied.Count(), 0);
        EXPECT_STREQ(emptied.Name(0), "Bob");
        EXPECT_EQ(emptied.Score(0), 0);
        EXPECT_EQ(emptied.RankOf(1000000), 0) << "no entry to beat";
        ASSERT_TRUE(emptied.Save(path.c_str()));
        EXPECT_EQ(fs::file_size(root + "/DATA/HS.CFG"), 0u);
    }

    WriteRecords({{500, "One"}, {400, "Two"}}, 100);  // a partial third record is ignored
    table.Load(path.c_str());
    EXPECT_EQ(Scores(table), (std::vector<int32_t>{500, 400}));
    // 450 beats 400 but not 500, so it is second, and the Add below puts it between them without
    // dropping anything.
    EXPECT_EQ(table.RankOf(450), 2);
    table.Add("Three", 450);
    EXPECT_EQ(Scores(table), (std::vector<int32_t>{500, 450, 400})) << "a short table fills up";

    // a name field with no terminator ends at its last byte
    platform::ByteWriter w;
    // One whole record whose name field is filled to the last byte, so the loader has to supply
    // the end of the string itself.
    w.WriteI32(9);
    for (int i = 0; i < HighScoreTable::NameFieldSize; ++i)
        w.WriteU8('A');
    ASSERT_TRUE(platform::WriteWholeFile(path, w.Bytes()));
    table.Load(path.c_str());
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(std::string(table.Name(0)), std::string(255, 'A'));
}

// The file is taken as it is ordered, and only as many records as the table holds are read,
// however large the file (a sparse one of 2 GiB here).
TEST_F(HighScoreFile, RecordsAreTakenInFileOrderUpToTheCapacity)
{
    std::vector<std::pair<int32_t, std::string>> records;
    for (int i = 0; i < 40; ++i)
        records.push_back({(i * 37) % 101, "P" + std::to_string(i)});
    WriteRecords(records);
    HighScoreTable table(5);
    ASSERT_TRUE(table.Load(path.c_str()));
    EXPECT_EQ(Scores(table), (std::vector<int32_t>{0, 37, 74, 10, 47}));
    EXPECT_STREQ(table.Name(4), "P4");

    // Growing the file keeps the records at its start. The size, 2147483648, is one more than a
    // signed 32-bit number can hold.
    fs::resize_file(root + "/DATA/HS.CFG", uintmax_t(2) << 30);
    HighScoreTable big(5);
    ASSERT_TRUE(big.Load(path.c_str()));
    EXPECT_EQ(Scores(big), (std::vector<int32_t>{0, 37, 74, 10, 47}));
    EXPECT_FALSE(big.FileUnreadable());
}

// A file that is there but cannot be read (a FIFO, a folder) leaves the table as it was and is
// never saved over, however the table changes; a missing one is.
TEST_F(HighScoreFile, AFileThatCannotBeReadIsNeverSavedOver)
{
    const std::string file = root + "/DATA/HS.CFG";
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a Load that
    // did that would hang the test.
    const auto fifo = [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); };
    // The folder inside keeps this one from being empty, so it cannot simply be removed as an
    // empty folder.
    const auto folder = [&] { fs::create_directories(file + "/inside"); };
    const std::vector<std::function<void()>> makers = {fifo, folder};
    for (const auto& make : makers) {
        fs::remove_all(file);
        make();
        const auto type = fs::status(file).type();
        HighScoreTable table(5);
        Fill(table);
        EXPECT_FALSE(table.Load(path.c_str()));
        EXPECT_TRUE(table.FileUnreadable());
        EXPECT_EQ(table.Score(0), 70045);
        table.Add("Zed", 1000000);
        EXPECT_FALSE(table.Save(path.c_str()));
        // The refused save must leave the same kind of object at the path, not a regular file in
        // its place.
        EXPECT_EQ(fs::status(file).type(), type);
    }
    fs::remove_all(file);
    HighScoreTable table(5);
    // A missing file also makes Load return false, but it does not set FileUnreadable, and so the
    // save below is allowed. Callers need the flag to tell the two cases apart.
    EXPECT_FALSE(table.Load(path.c_str()));
    EXPECT_FALSE(table.FileUnreadable());
    Fill(table);
    EXPECT_TRUE(table.Save(path.c_str()));
}

TEST_F(HighScoreFile, FailedSaveKeepsThePreviousFile)
{
    HighScoreTable table(5);
    Fill(table);
    ASSERT_TRUE(table.Save(path.c_str()));
    const auto before = fs::file_size(root + "/DATA/HS.CFG");
    // a folder where the temporary file would go makes the next save of the same file fail
    const std::string blocker = root + "/DATA/HS.CFG.tmp" + std::to_string(getpid());
    fs::create_directories(blocker + "/inside");
    table.Add("Zed", 1000000);
    EXPECT_FALSE(table.Save(path.c_str()));
    EXPECT_EQ(fs::file_size(root + "/DATA/HS.CFG"), before);
    fs::remove_all(blocker);
    // Save does not create a missing folder.
    EXPECT_FALSE(table.Save((root + "/NOFOLDER/HS.CFG").c_str()));

    HighScoreTable loaded(5);
    loaded.Load(path.c_str());
    // The first score is still Ann's, so the million added before the failed save never reached
    // the file.
    EXPECT_EQ(loaded.Score(0), 70045);
}

} // namespace

namespace {

TEST_F(HighScoreFile, RandomFilesGiveTheirFirstWholeRecords)
{
    // A fixed seed gives the same files on each run, so a failure can be repeated.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after few steps, so they are shifted out.
        return state >> 8;
    };
    for (int round = 0; round < 50; ++round) {
        // Lengths run from 0 to one byte short of twelve records, so files with no whole record,
        // with a partial one and with more than the table holds can all occur.
        std::vector<uint8_t> bytes(next() % (HighScoreTable::RecordSize * 12));
        for (auto& b : bytes)
            b = static_cast<uint8_t>(next());
        ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
        HighScoreTable table(5);
        ASSERT_TRUE(table.Load(path.c_str()));
        ASSERT_EQ(table.Count(), std::min<int>(5, int(bytes.size() / HighScoreTable::RecordSize)));
        for (int i = 0; i < table.Count(); ++i) {
            // Random scores may be negative or unsorted, and the table has to give them back
            // unchanged in file order.
            int32_t score;
            std::memcpy(&score, bytes.data() + size_t(i) * HighScoreTable::RecordSize, sizeof score);
            EXPECT_EQ(table.Score(i), score);
            EXPECT_LT(std::strlen(table.Name(i)), size_t(HighScoreTable::NameFieldSize));
        }
    }
}

} // namespace

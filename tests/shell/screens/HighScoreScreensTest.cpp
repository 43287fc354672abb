// The high-score entry (typing a name, OKAY and CANCEL, the file written at once) and the table
// (its rows sliding in, DONE back to where it came from), over full, short and empty tables.

#include "tests/shell/menus/MenuFixture.h"

#include "tests/support/RecordedQuads.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/HighScoreTable.h"
#include "game/board/PlayerRecord.h"
#include "platform/files/ByteWriter.h"
#include "platform/files/Files.h"
#include "shell/menus/MainMenu.h"
#include "shell/screens/HighScoreEntry.h"
#include "shell/screens/HighScoreScreen.h"

namespace {

class HighScoreScreensTest : public MenuFixture {
protected:
    HighScoreEntry& Entry(float score)
    {
        game->playerRecords[0].score = score;
        entry = &Add(new HighScoreEntry(game.get(), &game->playerRecords[0]));
        return *entry;
    }

    void Type(const std::string& keys)
    {
        for (char key : keys)
            entry->KeyDown(key);
    }

    // The leftmost text drawn on each row's line, in logical x (1e9: nothing); the wide fills are
    // not text.
    std::vector<float> RowLefts(HighScoreScreen& table)
    {
        const float scale = game->mouseScaleX;
        backend->calls.clear();
        table.Draw(game->graphics);
        std::vector<float> lefts(HighScoreScreen::kRows, 1e9f);
        for (const platform::RecordedCall* call : backend->Calls(platform::RecordedKind::DrawUP)) {
            const Rect quad = QuadBounds(*call);
            if (quad.width / scale > 200.0f)
                continue;
            for (int i = 0; i < HighScoreScreen::kRows; ++i) {
                const float line = float(150 + 65 * i);
                if (quad.y / game->mouseScaleY >= line - 5.0f && quad.y / game->mouseScaleY < line + 45.0f)
                    lefts[size_t(i)] = std::min(lefts[size_t(i)], quad.x / scale);
            }
        }
        return lefts;
    }

    // The table as an HS.CFG of these records would leave it.
    void LoadTable(const std::vector<std::pair<int32_t, std::string>>& records)
    {
        platform::ByteWriter bytes;
        for (const auto& [score, name] : records) {
            bytes.WriteI32(score);
            bytes.WriteFixedName(name, HighScoreTable::NameFieldSize);
        }
        ASSERT_TRUE(platform::WriteWholeFile(GameApp::HighScoreFile, bytes.Bytes()));
        ASSERT_TRUE(game->highScores->Load(GameApp::HighScoreFile));
        ASSERT_EQ(game->highScores->Count(), int(records.size()));
    }

    HighScoreEntry* entry = nullptr;
};

} // namespace

TEST_F(HighScoreScreensTest, TypingTakesLetterKeysAsCapitalsUpToTwelve)
{
    HighScoreEntry& e = Entry(50000);
    EXPECT_TRUE(game->gadgetManager->focus == &e) << "focused when added";
    e.KeyDown(8);
    EXPECT_STREQ(e.typedName, "") << "backspace on an empty name does nothing";
    Type("AB");   // the letter keys' codes are those of the capitals
    EXPECT_STREQ(e.typedName, "AB");
    e.KeyDown(8);
    EXPECT_STREQ(e.typedName, "A");
    // Arrows, function keys and the like type nothing; the period key types a period.
    for (int key : {37, 38, 39, 40, 112, 16, 46})
        e.KeyDown(key);
    e.KeyDown(190);
    EXPECT_STREQ(e.typedName, "A.");
    Type("BCDEFGHIJKLMN");
    EXPECT_STREQ(e.typedName, "A.BCDEFGHIJK") << "a thirteenth character is ignored";
}

TEST_F(HighScoreScreensTest, AcceptStoresAndWritesTheFileAtOnceCancelStoresNothing)
{
    // The game makes its folder as "Data"; its own paths find it whatever the case.
    const std::filesystem::path file = playerData / "HS.CFG";
    std::filesystem::remove(file);
    const struct {
        const char* how;
        int key;          // 0: a click on a button
        float clickX;     // the button's middle
        int button;
        bool stored;
    } cases[] = {
        {"Enter", 13, 0, 0, true},
        {"Escape", 27, 0, 0, false},
        {"right click on OKAY", 0, 325, 1, true},
        {"click on CANCEL", 0, 495, 0, false},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        HighScoreEntry& e = Entry(float(80000 + stored));
        Type("Z");
        if (c.key)
            e.KeyDown(c.key);
        else
            Click(c.clickX, 515, c.button);
        EXPECT_TRUE(e.killed);
        if (c.stored)
            ++stored;
        EXPECT_EQ(std::string(game->highScores->Name(0)), c.stored ? "Z" : (stored ? "Z" : "R. MOSSEL"));
        EXPECT_EQ(std::filesystem::exists(file), stored > 0) << "written at once on accept";
        game->Update();
        HighScoreScreen* table = Listed<HighScoreScreen>();
        ASSERT_NE(table, nullptr) << "the table follows either way";
        EXPECT_TRUE(table->fromTournament);
        table->Kill();
        game->Update();
    }
    HighScoreTable reread(5);
    ASSERT_TRUE(reread.Load("DATA\\HS.CFG"));
    EXPECT_EQ(reread.Score(0), 80001);
    EXPECT_EQ(reread.Score(1), 80000);
    EXPECT_EQ(reread.Score(2), 70045);
}

TEST_F(HighScoreScreensTest, TableRowsArriveEightTicksApartFromAlternateSides)
{
    HighScoreScreen& table = Add(new HighScoreScreen(game.get(), false));
    auto rowLefts = [&] { return RowLefts(table); };
    int arrived[HighScoreScreen::kRows] = {};
    std::vector<std::vector<float>> lefts;   // per tick
    std::vector<std::vector<float>> offsets;
    for (int tick = 1; tick <= 200; ++tick) {
        game->Update();
        lefts.push_back(rowLefts());
        offsets.emplace_back(std::begin(table.rowOffset), std::end(table.rowOffset));
        for (int i = 0; i < HighScoreScreen::kRows; ++i)
            if (arrived[i] == 0 && table.rowOffset[i] == 0.0f)
                arrived[i] = tick;
    }
    for (int i = 1; i < HighScoreScreen::kRows; ++i)
        EXPECT_EQ(arrived[i] - arrived[i - 1], 8) << i;
    EXPECT_EQ(table.fade, 0.75f);
    EXPECT_EQ(table.counter, 100.0f);

    // Where each row rests, and on the way in: the first, third and fifth rows come from the
    // right, the second and fourth from the left, each by its offset.
    const std::vector<float> resting = lefts.back();
    for (int i = 0; i < HighScoreScreen::kRows; ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(resting[size_t(i)], 1e9f) << "the row is drawn";
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        for (int tick : {arrived[i] - 8, arrived[i] - 2}) {
            const float offset = offsets[size_t(tick - 1)][size_t(i)];
            ASSERT_GT(offset, 0.0f);
            EXPECT_NEAR(lefts[size_t(tick - 1)][size_t(i)] - resting[size_t(i)], side * offset, 1.0f) << tick;
        }
    }
}

// An empty or short table still shows its five rows (a place it does not fill reads as the
// table's "Bob" and 0). After a tournament a score that beats no entry goes straight to the
// table, and one that beats an entry of a short table is entered and takes a place.
TEST_F(HighScoreScreensTest, EmptyAndShortTablesShowEveryRowAndFillUp)
{
    const std::vector<std::pair<int32_t, std::string>> two = {{500, "ONE"}, {400, "TWO"}};
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, std::string>> records;
        float score;
        bool entered;
        int places;   // filled afterwards
    } cases[] = {
        {"empty", {}, 999999.0f, false, 0},
        {"short, none beaten", two, 300.0f, false, 2},
        {"short, an entry beaten", two, 450.0f, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadTable(c.records);
        game->playerRecords[0].score = c.score;
        game->OpenHighScoreScreen(nullptr);
        if (c.entered) {
            entry = Listed<HighScoreEntry>();
            ASSERT_NE(entry, nullptr);
            Ticks(60);
            backend->calls.clear();
            entry->Draw(game->graphics);
            EXPECT_FALSE(backend->Calls(platform::RecordedKind::DrawUP).empty());
            Type("Z");
            entry->KeyDown(13);
        } else {
            EXPECT_EQ(Listed<HighScoreEntry>(), nullptr);
        }
        HighScoreScreen* table = Listed<HighScoreScreen>();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(game->highScores->Count(), c.places);
        Ticks(120);   // every row has slid in
        const std::vector<float> lefts = RowLefts(*table);
        for (int i = 0; i < HighScoreScreen::kRows; ++i)
            EXPECT_LT(lefts[size_t(i)], 1e9f) << "row " << i << " is drawn";
        EXPECT_STREQ(game->highScores->Name(c.places), "Bob");
        table->Kill();
        Ticks(1);
    }
    HighScoreTable reread(5);
    ASSERT_TRUE(reread.Load(GameApp::HighScoreFile));
    EXPECT_EQ(reread.Count(), 3) << "the entry was saved into the short table";
    EXPECT_STREQ(reread.Name(1), "Z");
}

TEST_F(HighScoreScreensTest, DoneFromTheMainMenuReturnsToIt)
{
    HighScoreScreen& table = Add(new HighScoreScreen(game.get(), false));
    game->Update();
    ASSERT_STREQ(table.CurrentId(), "BACK");
    Tap(kActionKey);
    EXPECT_EQ(Listed<HighScoreScreen>(), nullptr) << "gone";
    ASSERT_NE(game->currentMenu, nullptr);
    EXPECT_NE(dynamic_cast<MainMenu*>(game->currentMenu), nullptr);
}

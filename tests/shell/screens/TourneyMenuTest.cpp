// The tournament screen: its items by the state of the tournament, the lost message and roll
// back, the unlock banner, the strip following the next race, leaving to the main menu with the
// tournament saved (or, once won, deleted), and the save after a roll back.

#include "tests/shell/menus/MenuFixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "shell/app/Tournament.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/dialogs/RollBackDialog.h"
#include "shell/dialogs/SaveTourneyDialog.h"
#include "shell/menus/MainMenu.h"
#include "shell/menus/MenuItem.h"
#include "shell/screens/HighScoreScreen.h"
#include "shell/screens/TourneyMenu.h"

namespace {

class TourneyMenuTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        platform::DeleteFile(Tournament::SaveFile);
    }

    Tournament& New(int raceIndex, int difficulty = GameApp::Normal)
    {
        delete game->tournament;
        game->tournament = new Tournament(game.get(), false);
        game->tournament->raceIndex = raceIndex;
        game->difficulty = difficulty;
        return *game->tournament;
    }

    static std::vector<std::string> Ids(const TourneyMenu& menu)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < menu.items.Count(); ++i)
            if (const MenuItem* item = menu.Item(i); !item->IsGap())
                ids.push_back(item->id.Text());
        return ids;
    }

    static const MenuItem* ItemOf(const TourneyMenu& menu, const char* id)
    {
        for (int i = 0; i < menu.items.Count(); ++i)
            if (const MenuItem* item = menu.Item(i); !item->IsGap() && std::strcmp(item->id.Text(), id) == 0)
                return item;
        return nullptr;
    }

    static std::vector<uint8_t> Saved()
    {
        std::vector<uint8_t> bytes;
        platform::ReadWholeFile(Tournament::SaveFile, bytes, SIZE_MAX);
        return bytes;
    }

    template <class T>
    static T At(const std::vector<uint8_t>& bytes, size_t offset)
    {
        T value{};
        if (bytes.size() >= offset + sizeof value)
            std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
};

} // namespace

TEST_F(TourneyMenuTest, ItemsFollowTheTournamentState)
{
    struct Case {
        const char* what;
        int raceIndex;
        bool lost, finished;
        std::vector<std::string> ids;
        float playGreen;   // the PLAY item's green: 1 to play on, 0.75 greyed
    };
    const Case cases[] = {
        {"before the first race", 0, false, false, {"PLAY", "RXLL", "BACK"}, 1.0f},
        {"later on", 4, false, false, {"PLAY", "ROLL", "BACK"}, 1.0f},
        {"lost at the first race", 0, true, false, {"PLAY", "ROLL", "BACK"}, 0.75f},
        {"won", 12, false, true, {"BACK"}, 0.0f},
    };
    for (const Case& c : cases) {
        Tournament& t = New(c.raceIndex);
        t.lost = c.lost;
        t.finished = c.finished;
        TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
        EXPECT_EQ(Ids(menu), c.ids) << c.what;
        if (const MenuItem* play = ItemOf(menu, "PLAY")) {
            EXPECT_FLOAT_EQ(play->colour.g, c.playGreen) << c.what;
            EXPECT_FLOAT_EQ(play->colour.r, 0.75f) << c.what;
        }
        if (const MenuItem* inert = ItemOf(menu, "RXLL")) {
            EXPECT_FLOAT_EQ(inert->colour.r, 0.75f) << "a grey item that does nothing";
            menu.OnSelect("RXLL");
            EXPECT_EQ(Listed<RollBackDialog>(), nullptr);
        }
        menu.Kill();
        Ticks(1);
    }
}

TEST_F(TourneyMenuTest, ALostTournamentRefusesToPlayUntilRolledBackWithoutLosingARace)
{
    Tournament& t = New(5);
    t.lost = true;
    TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
    menu.OnSelect("play");   // ids ignore case
    ASSERT_NE(Listed<OkayDialog>(), nullptr) << "the LOST TOURNAMENT message";
    EXPECT_STREQ(Listed<OkayDialog>()->title.Text(), "LOST TOURNAMENT");
    EXPECT_FALSE(menu.leaving);
    Listed<OkayDialog>()->Close();

    menu.RollBack();
    EXPECT_FALSE(t.lost);
    EXPECT_EQ(t.raceIndex, 5) << "clearing the loss does not step back";
    EXPECT_TRUE(t.rolledBack);
    EXPECT_TRUE(menu.killed);
    TourneyMenu* again = Listed<TourneyMenu>();
    ASSERT_NE(again, nullptr);
    again->RollBack();
    EXPECT_EQ(t.raceIndex, 4) << "a roll back of a running tournament steps back one race";
}

TEST_F(TourneyMenuTest, TheRaceAfterTheScreenIsUnlockedOnceAndNeverOnPipsqueak)
{
    struct Case {
        int raceIndex, difficulty;
        int unlocked;   // index into raceUnlocked, or -1
    };
    const Case cases[] = {
        {3, GameApp::Normal, 0},      // before Dizzy
        {11, GameApp::Frenzied, 8},   // before Master
        {2, GameApp::Normal, -1},     // before Intermediate, which is never locked
        {3, GameApp::Pipsqueak, -1},
    };
    for (const Case& c : cases) {
        for (bool& unlocked : game->raceUnlocked)
            unlocked = false;
        New(c.raceIndex, c.difficulty);
        TourneyMenu& first = Add(new TourneyMenu(game.get(), false));
        EXPECT_EQ(first.banner.shown, c.unlocked >= 0) << c.raceIndex << " " << c.difficulty;
        for (int i = 0; i < GameApp::UnlockCount; ++i)
            EXPECT_EQ(game->raceUnlocked[i], i == c.unlocked) << c.raceIndex << " slot " << i;
        // Opened again before the same race (after a roll back): no second banner.
        TourneyMenu& second = Add(new TourneyMenu(game.get(), false));
        EXPECT_FALSE(second.banner.shown);
        first.Kill();
        second.Kill();
        Ticks(1);
    }
}

TEST_F(TourneyMenuTest, TheUnlockBannerGrowsStandsAndShrinksAway)
{
    New(3);
    TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
    ASSERT_TRUE(menu.banner.shown);
    int grown = 0;
    while (menu.banner.state == 0 && grown < 100) {
        menu.Update();
        ++grown;
    }
    EXPECT_EQ(grown, 23) << "from 0.05 by 1.15 a tick to full size";
    EXPECT_FLOAT_EQ(menu.banner.scale, 1.0f);
    for (int i = 0; i < TourneyMenu::kBannerHold; ++i)
        menu.Update();
    EXPECT_EQ(menu.banner.state, 2);
    for (int i = 0; i < 20; ++i)
        menu.Update();
    EXPECT_FALSE(menu.banner.shown);
    EXPECT_EQ(menu.banner.state, 3);
}

TEST_F(TourneyMenuTest, TheStripGlidesToTheNextRaceAndKeepsItsScroll)
{
    Tournament& t = New(11);
    TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
    int previous = menu.stripScroll;
    for (int i = 0; i < 1000; ++i) {
        menu.Update();
        EXPECT_LE(menu.stripScroll - previous, TourneyMenu::kStripSteps);
        previous = menu.stripScroll;
    }
    const int row = 11 * TourneyMenu::kRowHeight - menu.stripScroll + TourneyMenu::kStripTop;
    EXPECT_GE(row, TourneyMenu::kStripTop);
    EXPECT_LE(row, TourneyMenu::kStripBottom);
    menu.OnSelect("PLAY");
    EXPECT_TRUE(menu.leaving);
    EXPECT_EQ(t.stripScroll, menu.stripScroll) << "the scroll is kept in the tournament";
}

TEST_F(TourneyMenuTest, MainMenuSavesARunningTournamentAndTheMessageClosesTheScreen)
{
    Tournament& t = New(4);
    t.stripScroll = 17;
    TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
    platform::DeleteFile(Tournament::SaveFile);
    menu.OnSelect("BACK");
    EXPECT_EQ(Saved().size(), size_t(Tournament::SaveFileSize));
    EXPECT_EQ(At<int32_t>(Saved(), 0), 4);
    SaveTourneyDialog* dialog = Listed<SaveTourneyDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(game->gadgetManager->focus == dialog);
    EXPECT_FALSE(menu.killed) << "the screen waits for the message";
    dialog->Close();
    EXPECT_TRUE(menu.killed);
    EXPECT_NE(Listed<MainMenu>(), nullptr);
    EXPECT_NE(game->backdrop, nullptr);
    for (int32_t latch : game->pressLatch)
        EXPECT_EQ(latch, GameApp::PressLatched) << "the closing press does not reach the main menu";
}

// A dialog's message as one line, as it was before it was wrapped.
static std::string Unwrapped(std::string text)
{
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

// A save path that cannot be written (a folder in its place): leaving says that the tournament
// was not saved, every time, and never that it was; once the save works again, it says so.
TEST_F(TourneyMenuTest, MainMenuSaysSavedOnlyAfterASaveThatSucceeded)
{
    New(4);
    ASSERT_TRUE(platform::CreateFolders(Tournament::SaveFile));
    for (int leave = 0; leave < 3; ++leave) {
        SCOPED_TRACE(leave);
        TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
        menu.OnSelect("BACK");
        SaveTourneyDialog* dialog = Listed<SaveTourneyDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->title.Text(), "NOT SAVED!");
        EXPECT_EQ(Unwrapped(dialog->message.Text()).find("HAS BEEN SAVED"), std::string::npos) << dialog->message.Text();
        dialog->Close();
        EXPECT_TRUE(menu.killed) << "closing the message still leaves";
        game->Update();   // the closed screens go
    }
    EXPECT_LE(system->MessageBoxes().size(), 1u) << "the save on opening the screen is reported once a run at most";

    std::filesystem::remove(platform::ResolvePath(Tournament::SaveFile));
    platform::ForgetResolvedFolders();
    TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
    menu.OnSelect("BACK");
    SaveTourneyDialog* dialog = Listed<SaveTourneyDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->title.Text(), "TOURNAMENT");
    EXPECT_EQ(Unwrapped(dialog->message.Text()), "YOUR TOURNAMENT GAME HAS BEEN SAVED SO THAT YOU CAN CONTINUE IT LATER");
    EXPECT_EQ(Saved().size(), size_t(Tournament::SaveFileSize));
}

TEST_F(TourneyMenuTest, AWonTournamentIsNeitherSavedAgainNorLost)
{
    Tournament& t = New(12);
    t.finished = true;
    game->playerRecords[0].score = 160000.0f;
    // The table's DONE after the win shows the final ranking; the tournament stays won.
    HighScoreScreen& table = Add(new HighScoreScreen(game.get(), true));
    table.OnSelect("BACK2TOURNAMENT");
    TourneyMenu* ranking = Listed<TourneyMenu>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->rank, 11) << "STUNT GERBIL from 150000";
    EXPECT_FALSE(t.lost);
    EXPECT_EQ(t.raceIndex, 12);
    EXPECT_FALSE(platform::FileExists(Tournament::SaveFile)) << "no screen writes a won tournament back";

    platform::WriteWholeFile(Tournament::SaveFile, std::vector<uint8_t>(Tournament::SaveFileSize));
    ranking->OnSelect("BACK");
    EXPECT_FALSE(platform::FileExists(Tournament::SaveFile));
    EXPECT_EQ(Listed<SaveTourneyDialog>(), nullptr);
    EXPECT_TRUE(ranking->killed);
    EXPECT_NE(Listed<MainMenu>(), nullptr);
}

TEST_F(TourneyMenuTest, TheTableAfterALossGoesBackMarkedLost)
{
    Tournament& t = New(6);
    HighScoreScreen& table = Add(new HighScoreScreen(game.get(), true));
    table.OnSelect("BACK2TOURNAMENT");
    EXPECT_TRUE(t.lost);
    EXPECT_EQ(t.raceIndex, 5);
    ASSERT_NE(Listed<TourneyMenu>(), nullptr);
    EXPECT_EQ(At<uint8_t>(Saved(), 133), 1) << "saved as lost";
}

TEST_F(TourneyMenuTest, ARollBackRestoresTheRaceStartAndSavesIt)
{
    // Race 4 was lost; the clock recorded when race 3 ended is what race 4 starts on again.
    Tournament& t = New(4);
    t.raceStartTime[3] = 4250;
    t.raceStartScore[3] = 31000;
    t.raceStartTime[4] = 3900;
    t.raceStartScore[4] = 36000;
    game->playerRecords[0].clock = 0;
    game->playerRecords[0].score = 42000.0f;
    TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
    menu.OnSelect("ROLL");
    RollBackDialog* dialog = Listed<RollBackDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->OnYes();
    EXPECT_EQ(t.raceIndex, 3);
    EXPECT_EQ(game->playerRecords[0].clock, 4250);
    EXPECT_EQ(game->playerRecords[0].score, 0.0f);
    const std::vector<uint8_t> saved = Saved();
    EXPECT_EQ(At<int32_t>(saved, 0), 3);
    EXPECT_EQ(At<uint8_t>(saved, 132), 1) << "rolled back";
    EXPECT_EQ(At<int32_t>(saved, 139), 4250) << "the file holds the restored clock";
    EXPECT_EQ(At<float>(saved, 143), 0.0f) << "and the score as it now is";
}

TEST_F(TourneyMenuTest, RaceNamesAndIntroductionsFollowTheRaceToCome)
{
    EXPECT_STREQ(TourneyMenu::NextRaceName(0), "WARM-UP RACE");
    EXPECT_STREQ(TourneyMenu::NextRaceName(11), "MASTER RACE");
    EXPECT_STREQ(TourneyMenu::NextRaceName(12), "YOU FOUND A BUG RACE");
    for (int i = 0; i < Tournament::LastRace; ++i)
        EXPECT_GT(std::strlen(TourneyMenu::Introduction(i)), 40u) << i;
    EXPECT_STREQ(TourneyMenu::Introduction(12), "");
    New(7);
    TourneyMenu& menu = Add(new TourneyMenu(game.get(), false));
    EXPECT_NE(std::strchr(menu.introduction, '\n'), nullptr) << "wrapped to the column";
}

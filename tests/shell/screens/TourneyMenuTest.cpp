// The tournament screen: its items by the state of the tournament, the lost message and roll
// back, the unlock banner, the strip following the next race, leaving to the main menu with the
// tournament saved (or, once won, deleted) and the dialog telling what the file holds, the save
// after a roll back, and the introductions against the races' hard-only objects.

#include "tests/shell/menus/MenuFixture.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/board/Board.h"
#include "game/courses/races/RaceBoard.h"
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
    EXPECT_TRUE(system->MessageBoxes().empty()) << "the screen's other saves say nothing";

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

// The dialog on leaving tells what the file holds, whichever save of the screen wrote it: a
// folder in the place of the save's temporary file makes one save fail, the screen's opening
// save or the one on leaving.
TEST_F(TourneyMenuTest, MainMenuSaysSavedWhenTheFileHoldsTheTournamentAsItIsLeft)
{
    const std::string temporary = platform::ResolvePath(Tournament::SaveFile) + ".tmp" + std::to_string(getpid());
    const auto block = [&] { ASSERT_TRUE(std::filesystem::create_directories(temporary + "/inside")); };
    const auto unblock = [&] { std::filesystem::remove_all(temporary); };
    const auto leave = [&](TourneyMenu& menu) -> std::string {
        menu.OnSelect("BACK");
        SaveTourneyDialog* dialog = Listed<SaveTourneyDialog>();
        if (!dialog)
            return "no dialog";
        const std::string title = dialog->title.Text();
        dialog->Close();
        game->Update();
        return title;
    };
    const auto setUp = [&] {
        Tournament& t = New(4);
        t.raceStartTime[4] = 3900;
        t.raceStartScore[4] = 36000;
        t.stripScroll = 0;   // far from race 5's row: the strip glides while the screen is open
        game->playerRecords[0].clock = 3900;
        game->playerRecords[0].score = 36000.0f;
        return &t;
    };

    // The opening save fails, the one on leaving succeeds.
    setUp();
    block();
    TourneyMenu* menu = &Add(new TourneyMenu(game.get(), false));
    EXPECT_TRUE(Saved().empty()) << "the opening save failed";
    unblock();
    EXPECT_EQ(leave(*menu), "TOURNAMENT");
    EXPECT_EQ(At<int32_t>(Saved(), 139), 3900);

    // The opening save succeeds, the one on leaving fails: the file holds the screen as it is
    // left, though its strip has moved since.
    platform::DeleteFile(Tournament::SaveFile);
    Tournament* t = setUp();
    menu = &Add(new TourneyMenu(game.get(), false));
    const std::vector<uint8_t> opened = Saved();
    ASSERT_EQ(opened.size(), size_t(Tournament::SaveFileSize));
    Ticks(30);
    ASSERT_NE(menu->stripScroll, t->stripScroll) << "the strip glided";
    block();
    EXPECT_EQ(leave(*menu), "TOURNAMENT");
    EXPECT_EQ(Saved(), opened) << "the file is the opening save's";
    unblock();

    // A roll back: the new screen's save succeeds, the save of the restored clock fails and so
    // does the one on leaving: the file holds the clock before the restore.
    platform::DeleteFile(Tournament::SaveFile);
    t = setUp();
    t->raceStartTime[3] = 4250;
    t->raceStartScore[3] = 31000;
    menu = &Add(new TourneyMenu(game.get(), false));
    menu->RollBack();
    menu = Listed<TourneyMenu>();
    ASSERT_NE(menu, nullptr);
    block();
    menu->RestartFrom(t->raceIndex - 1);
    EXPECT_EQ(At<int32_t>(Saved(), 139), 3900) << "the restored clock was not saved";
    EXPECT_EQ(leave(*menu), "NOT SAVED!");
    unblock();

    // Nothing saved at all, and an older tournament in the file.
    setUp();
    ASSERT_TRUE(platform::WriteWholeFile(Tournament::SaveFile, std::vector<uint8_t>(Tournament::SaveFileSize)));
    block();
    menu = &Add(new TourneyMenu(game.get(), false));
    EXPECT_EQ(leave(*menu), "NOT SAVED!");
    unblock();
    EXPECT_TRUE(system->MessageBoxes().empty());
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

// Each introduction tells what PIPSQUEAK holds before "ON NORMAL AND FRENZIED" and what the
// harder difficulties add after it: an object the race's markers build only off PIPSQUEAK is
// not named before, and is named after.
TEST_F(TourneyMenuTest, IntroductionsNameTheHardOnlyObjectsOnlyForTheHarderDifficulties)
{
    // What the introductions call the objects of the keywords built only off PIPSQUEAK.
    const std::map<std::string, std::string> words = {
        {"BLOCKDAWG", "BLOCKDAWG"}, {"BONK", "HAMMER"}, {"FAN", "FAN"},         {"GLUEBIE", "GLUEBIE"},
        {"MACE", "MACE"},           {"POPCYLINDER", "CYLINDER"}, {"SAW", "SAW"}, {"SAWBLADE", "SAW"},
        {"TIPPER", "TIPP"},
    };
    const std::string harder = "ON NORMAL AND FRENZIED";
    int racesWithHardOnlyObjects = 0;
    for (int race = 1; race <= Tournament::LastRace; ++race) {
        std::unique_ptr<Board> board{RaceBoard::Create(game.get(), race)};
        const auto* raceBoard = dynamic_cast<const RaceBoard*>(board.get());
        ASSERT_NE(raceBoard, nullptr);
        const std::string text = TourneyMenu::Introduction(race - 1);
        SCOPED_TRACE("race " + std::to_string(race) + ": " + text);
        const std::vector<const char*> hardOnly = raceBoard->Binder().HardOnlyKeywords();
        if (hardOnly.empty())
            continue;
        ++racesWithHardOnlyObjects;
        const size_t split = text.find(harder);
        ASSERT_NE(split, std::string::npos);
        for (const char* keyword : hardOnly) {
            std::string name = keyword;
            while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
                name.pop_back();
            const auto word = words.find(name);
            ASSERT_NE(word, words.end()) << keyword << ": what do the introductions call it?";
            EXPECT_EQ(text.substr(0, split).find(word->second), std::string::npos) << keyword << " is not on PIPSQUEAK";
            EXPECT_NE(text.find(word->second, split), std::string::npos) << keyword;
        }
    }
    EXPECT_EQ(racesWithHardOnlyObjects, 6);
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

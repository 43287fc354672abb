/*
 * Drives the game, party, practice, arena and time-trial menus by calling OnSelect with item ids,
 * then checks their rows, the dialogs they raise and the quads they draw. Open lists a menu and
 * runs one update before a test reads it, and Dialog runs another before looking at the gadget in
 * focus. The menus read unlock flags, medals and controller choices from the shared game object,
 * so tests set these before opening a menu, or refresh its rows afterwards. The drawing tests
 * clear the recorded calls, draw the menu once and pick out quads by their texture.
 */
#include "tests/shell/menus/MenuFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/input/Controller.h"
#include "platform/files/Files.h"
#include "shell/app/Tournament.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/menus/ArenaMenu.h"
#include "shell/menus/GameMenu.h"
#include "shell/menus/MenuColours.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/PartyMenu.h"
#include "shell/menus/PracticeMenu.h"
#include "shell/menus/TimeTrialMenu.h"
#include "tests/support/RecordedQuads.h"

namespace {

class FrontEndMenusTest : public MenuFixture {
protected:
    template <class T>
    T& Open()
    {
        T& menu = Add(new T(game.get()));
        game->Update();
        return menu;
    }

    // The item of that text, or null.
    static MenuItem* ItemTexted(const SimpleMenu& menu, const char* text)
    {
        // Compares the whole visible text, case included, and returns the first match. Several
        // callers use the result unchecked, so a reworded label crashes those tests instead of
        // failing an expectation.
        for (int i = 0; i < menu.items.Count(); ++i)
            if (std::strcmp(menu.Item(i)->text.Text(), text) == 0)
                return menu.Item(i);
        return nullptr;
    }

    // The dialog on top after the update, or null.
    template <class T>
    T* Dialog()
    {
        // OnSelect is called outside the update, so one turn has to pass before the new dialog is
        // looked for. With Gadget as T any focused gadget matches, and the caller must tell by its
        // name which one it got.
        game->Update();
        return dynamic_cast<T*>(game->gadgetManager->focus);
    }
};

// Without joysticks: the keyboard and the mouse are all there is.
class FrontEndMenusKeyboardOnlyTest : public FrontEndMenusTest {
protected:
    const char* Joysticks() const override { return nullptr; }
};

}  // namespace

TEST_F(FrontEndMenusTest, WithoutUnlocksRacesFromTheFourthOnAreLockedAndSaySo)
{
    struct Chooser {
        SimpleMenu* menu;
        const char* message;
    };
    // Both choosers are open through the whole loop. OnSelect is called on each directly, so it
    // does not matter which of them has the focus.
    PracticeMenu& practice = Open<PracticeMenu>();
    ArenaMenu& arenas = Open<ArenaMenu>();
    const Chooser choosers[] = {
        {&practice, "TO UNLOCK DIZZY RACE, YOU NEED TO REACH IT"},
        {&arenas, "TO UNLOCK DIZZY ARENA, YOU NEED TO FIND THE SECRET UNLOCK SPOT IN THE DIZZY RACE"},
    };
    for (const Chooser& c : choosers) {
        std::vector<std::string> ids;
        for (int i = 0; i < c.menu->items.Count(); ++i) {
            const MenuItem* item = c.menu->Item(i);
            if (item->IsGap())
                continue;
            ids.push_back(item->id.Text());
            const bool locked = std::strncmp(item->id.Text(), "LOCKED", 6) == 0;
            // Open races and BACK must carry no picture at all, so the null case is checked as
            // well as the lock.
            EXPECT_EQ(item->picture, locked ? game->lockSprite : nullptr) << item->id.Text();
            if (locked) {
                EXPECT_EQ(item->colour.r, MenuColours::Grey.r);
            }
        }
        // The order matters too: three open races with their numbers as ids, nine locked ones
        // whose ids carry a name in place of a number, then BACK.
        EXPECT_EQ(ids, (std::vector<std::string>{"0", "1", "2", "LOCKED DIZZY", "LOCKED TOWER", "LOCKED UP", "LOCKED EXPERT",
                                                 "LOCKED ODD", "LOCKED TOOB", "LOCKED WOBBLY", "LOCKED SKY", "LOCKED MASTER",
                                                 "BACK"}));
        c.menu->OnSelect("LOCKED DIZZY");
        auto* message = Dialog<OkayDialog>();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message->title.Text(), "NOT UNLOCKED!");
        std::string text = message->message.Text();
        // The dialog text holds line breaks. Turning them into spaces keeps the search independent
        // of where the lines are broken.
        for (char& ch : text)
            ch = ch == '\n' ? ' ' : ch;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        message->Kill();
        // Lets the manager deal with the killed dialog before the next chooser raises its own, so
        // Dialog cannot find the old one.
        game->Update();
        EXPECT_FALSE(c.menu->killed) << "the chooser stays under its message";
    }

    // The first three races need no flag, so flag n belongs to race n + 3: raceUnlocked[0] gives
    // id "3" and arenaUnlocked[8] gives id "11". New choosers are opened below to read the changed
    // flags.
    game->raceUnlocked[0] = true;
    game->arenaUnlocked[8] = true;
    const PracticeMenu& unlocked = Open<PracticeMenu>();
    EXPECT_STREQ(ItemTexted(unlocked, "DIZZY RACE")->id.Text(), "3");
    EXPECT_STREQ(ItemTexted(Open<ArenaMenu>(), "MASTER ARENA")->id.Text(), "11");
}

TEST_F(FrontEndMenusTest, TheMirrorTournamentReadsTheSameLockedOrNot)
{
    for (bool unlocked : {false, true}) {
        game->mirrorUnlocked = unlocked;
        GameMenu& menu = Open<GameMenu>();
        // The lookup by the same text succeeds in both rounds; only the id tells whether the
        // tournament is locked.
        const MenuItem* item = ItemTexted(menu, "MIRROR TOURNAMENT");
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->id.Text(), unlocked ? "1PMT" : "LOCKED");
        menu.Kill();
    }
    // The loop ends with the tournament unlocked, so the flag is cleared before the menu that is
    // to refuse it is built.
    game->mirrorUnlocked = false;
    GameMenu& menu = Open<GameMenu>();
    menu.OnSelect("LOCKED");
    auto* message = Dialog<OkayDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message->message.Text()).find("MIRROR"), std::string::npos);
}

TEST_F(FrontEndMenusTest, ASavedTournamentIsOfferedAndNoDeletesIt)
{
    Tournament saved(game.get(), false);
    saved.raceIndex = 4;
    // Frenzied is set only while saving and Normal put back after it. Finding Frenzied after a
    // resume therefore shows that the difficulty came from the save.
    game->difficulty = GameApp::Frenzied;
    ASSERT_TRUE(saved.Save(Tournament::SaveFile));
    game->difficulty = GameApp::Normal;

    GameMenu& menu = Open<GameMenu>();
    menu.OnSelect("1PT");
    Gadget* question = Dialog<Gadget>();
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->name, "Quit Dialog");
    question->KeyDown('N');
    game->Update();
    EXPECT_FALSE(platform::FileExists(Tournament::SaveFile)) << "NO deletes the save first";
    // The order of the two tests matters: killed is read only while the manager still lists the
    // menu, because a menu no longer listed may be gone.
    EXPECT_TRUE(!game->gadgetManager->IsListed(&menu) || menu.killed) << "the game menu goes";
    auto* difficulty = dynamic_cast<SimpleMenu*>(game->gadgetManager->focus);
    ASSERT_NE(difficulty, nullptr);
    EXPECT_STREQ(difficulty->heading, "CHOOSE A DIFFICULTY!");

    // NO has deleted the file, so the YES half needs a new save, again made under Frenzied.
    game->difficulty = GameApp::Frenzied;
    ASSERT_TRUE(saved.Save(Tournament::SaveFile));
    game->difficulty = GameApp::Normal;
    difficulty->Kill();
    game->mirrorUnlocked = true;
    GameMenu& again = Open<GameMenu>();
    // The mirror tournament is chosen on purpose while the save is of a plain one. Resuming must
    // follow the save, which is why mirrorMode is expected to be false below.
    again.OnSelect("1PMT");
    Dialog<Gadget>()->KeyDown('Y');
    game->Update();
    ASSERT_NE(game->tournament, nullptr);
    EXPECT_EQ(game->tournament->raceIndex, 4) << "YES resumes the saved race";
    EXPECT_EQ(game->difficulty, GameApp::Frenzied) << "at its difficulty";
    EXPECT_FALSE(game->mirrorMode) << "and mirroring";
    EXPECT_STREQ(game->gadgetManager->focus->name, "Tourney Menu");
}

TEST_F(FrontEndMenusKeyboardOnlyTest, PlayerTwoCyclesThroughWhatIsThere)
{
    PartyMenu& menu = Open<PartyMenu>();
    game->controllerChoice[1] = 0;
    // The choice was changed behind the open menu's back, so its rows are rebuilt before the
    // cycling starts.
    menu.RefreshRows();
    // Starting from the keyboard, four presses pass through every choice and come back to the
    // keyboard, which shows the wrap. No pad appears between the mouse and COMPUTER because none
    // is connected.
    const char* expected[] = {"PLAYER 2: Mouse/Trackball", "PLAYER 2: COMPUTER", "PLAYER 2: OFF", "PLAYER 2: Keyboard"};
    for (const char* text : expected) {
        menu.OnSelect("CONTROL2");
        EXPECT_NE(ItemTexted(menu, text), nullptr) << text;
    }
    EXPECT_TRUE(game->partyMode);
    // Player 1 skips what is not connected.
    game->controllerChoice[0] = 1;
    // Choice 1 is the mouse and the next ones would be pads. With none connected player 1 wraps to
    // 0, the keyboard, and is not offered COMPUTER or OFF.
    menu.OnSelect("CONTROL1");
    EXPECT_EQ(game->controllerChoice[0], 0);
}

TEST_F(FrontEndMenusTest, RowsShowWhoPlaysWithWhatAndConflictsInRed)
{
    // Players 1 and 2 share choice 0, the keyboard, so both their rows turn red, not just the
    // later one. Choice 2 is the first pad, after keyboard 0 and mouse 1.
    game->controllerChoice[0] = 0;
    game->controllerChoice[1] = 0;
    game->controllerChoice[2] = GameApp::ComputerPlayer;
    game->controllerChoice[3] = 2;
    PartyMenu& menu = Open<PartyMenu>();
    struct Row {
        const char* text;
        float r, g, b;
    };
    const Row rows[] = {
        {"PLAYER 1: Keyboard", 1, 0, 0},
        {"PLAYER 2: Keyboard", 1, 0, 0},
        {"PLAYER 3: COMPUTER", 0.5f, 1, 0.5f},
        {"PLAYER 4: Pad One", 1, 1, 1},
    };
    for (const Row& row : rows) {
        const MenuItem* item = ItemTexted(menu, row.text);
        ASSERT_NE(item, nullptr) << row.text;
        EXPECT_TRUE(item->small);
        EXPECT_EQ(item->colour.r, row.r) << row.text;
        EXPECT_EQ(item->colour.g, row.g) << row.text;
        EXPECT_EQ(item->colour.b, row.b) << row.text;
    }
    // No row shows the mouse at this point, yet the menu must already be wide enough for it, so
    // that cycling to a longer name still fits.
    const int widest = game->fontShowcard16->Width("CONTROLLER 2:") + game->fontShowcard16->Width("Mouse/Trackball") + 20;
    EXPECT_GE(menu.minimumWidth, widest);

    // The party race wants two people; the arena game any second player.
    game->controllerChoice[1] = GameApp::ComputerPlayer;
    // Player 4 still holds Pad One, so two people are in fact playing. The race is refused all the
    // same, because player 2 is the computer.
    menu.OnSelect("2PRACE");
    auto* refusal = Dialog<OkayDialog>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_STREQ(refusal->title.Text(), "TWO PLAYERS!");
    refusal->Kill();
    // Starts at 1 so that player 1 stays in; being alone is what the arena game must refuse.
    for (int i = 1; i < GameApp::PlayerCount; ++i)
        game->controllerChoice[i] = GameApp::PlayerOff;
    menu.OnSelect("RUMBLE");
    EXPECT_NE(Dialog<OkayDialog>(), nullptr);
    EXPECT_FALSE(menu.killed);
}

TEST_F(FrontEndMenusTest, TheTimeTrialChooserShowsTheMedalsWon)
{
    // The first index is one more than the race's number in the choosers: the Dizzy race has id
    // "3" there and its medals in row 4. The second index runs bronze, silver, gold, golden
    // weasel.
    game->medals[1][0] = game->medals[1][1] = game->medals[1][2] = 1;
    game->medals[2][3] = 1;
    game->medals[4][0] = 1;   // the Dizzy race, still locked
    TimeTrialMenu& menu = Open<TimeTrialMenu>();
    const MenuItem* warmUp = ItemTexted(menu, "WARM-UP RACE");
    ASSERT_EQ(warmUp->extraPictures.Count(), 3);
    EXPECT_EQ(warmUp->extraPictures.Get(0), game->bronzeIconSprite);
    EXPECT_EQ(warmUp->extraPictures.Get(2), game->goldIconSprite);
    // Only medal 3 is won here, yet its icon is picture 0: medals not won leave no empty place.
    EXPECT_EQ(ItemTexted(menu, "BEGINNER RACE")->extraPictures.Get(0), game->goldenWeaselIconSprite);
    EXPECT_EQ(ItemTexted(menu, "DIZZY RACE")->extraPictures.Count(), 0) << "locked entries show none";
}

TEST_F(FrontEndMenusTest, TheRacePreviewStaysBetweenTheBandAndTheMenu)
{
    // Every medal on the first race makes the widest time-trial menu.
    for (int medal = 0; medal < 4; ++medal)
        game->medals[1][medal] = 1;
    TimeTrialMenu& menu = Open<TimeTrialMenu>();
    ASSERT_NE(menu.previews[0], nullptr);
    const platform::DeviceTexture* preview = menu.previews[0]->material.texture->deviceTexture;
    // Drops what opening the menu recorded, so that the count below covers this one Draw.
    backend->calls.clear();
    menu.Draw(game->graphics);
    int drawn = 0;
    for (const platform::RecordedCall* call : backend->Calls(platform::RecordedKind::DrawUP)) {
        if (call->texture != preview)
            continue;
        ++drawn;
        const Rect r = QuadBounds(*call);
        // Recorded quads are in window pixels, while the band and the panel are in logical units,
        // so the edges are divided by the scale first.
        const float left = r.x / game->mouseScaleX, right = (r.x + r.width) / game->mouseScaleX;
        EXPECT_GE(left, 167.0f) << "clear of the yellow band";
        EXPECT_LE(right, float(menu.PanelLeft())) << "clear of the menu's panel";
        // A preview squeezed to nothing would pass both limits above, so a least width is asked
        // for too.
        EXPECT_GT(right - left, 50.0f) << "and still to be seen";
    }
    // Also guards the loop itself: with no matching quad none of the checks inside would have run.
    EXPECT_EQ(drawn, 1) << "the highlighted race's preview";
}

TEST_F(FrontEndMenusTest, ScoreBallsCountWinsInTheirPlayersColours)
{
    // Players 1, 3 and 4 in the arena game: player 3 takes the second place, player 4 the third.
    game->controllerChoice[1] = GameApp::PlayerOff;
    game->controllerChoice[2] = GameApp::ComputerPlayer;
    game->controllerChoice[3] = 0;
    ArenaMenu& menu = Open<ArenaMenu>();
    backend->calls.clear();
    menu.Draw(game->graphics);
    const platform::DeviceTexture* ball = nullptr;
    {
        const Texture* texture = game->scoreBallSprite->material.texture;
        ASSERT_NE(texture, nullptr);
        ball = texture->deviceTexture;
    }
    struct Seen {
        Rect place;
        uint32_t colour;
    };
    std::vector<Seen> seen;
    for (const platform::RecordedCall* call : backend->Calls(platform::RecordedKind::DrawUP)) {
        if (call->texture != ball)
            continue;
        uint32_t colour;
        // The colour lies 16 bytes into the vertex and is copied out because the raw data need not
        // be aligned for a uint32_t. Only the first vertex is read, standing for the whole quad.
        std::memcpy(&colour, call->vertices.data() + 16, sizeof colour);
        const Rect r = QuadBounds(*call);
        const float s = game->mouseScaleX;
        seen.push_back({Rect(r.x / s, r.y / s, r.width / s, r.height / s), colour});
    }
    // Player 2 is off and gets no ball, so there are three. The check must stop the test on
    // failure, since the lines below index all three.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].colour, Color(1, 1, 1, 1).ToARGB());
    EXPECT_EQ(seen[1].colour, Color(1, 0.25f, 0.25f, 1).ToARGB()) << "player 3's colour";
    EXPECT_EQ(seen[2].colour, Color(1, 1, 0, 1).ToARGB()) << "player 4's colour";
    EXPECT_NEAR(seen[0].place.x, -25, 0.5f);
    EXPECT_NEAR(seen[0].place.width, 150, 0.5f);
    EXPECT_NEAR(seen[1].place.x, 40, 0.5f);
    // The third ball is checked by its centre, so its size may change without failing the test as
    // long as it stays centred on (75, 525).
    EXPECT_NEAR(seen[2].place.x + seen[2].place.width / 2, 75, 0.5f);
    EXPECT_NEAR(seen[2].place.y + seen[2].place.height / 2, 525, 0.5f);
}

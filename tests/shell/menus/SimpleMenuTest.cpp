#include "tests/shell/menus/MenuFixture.h"

#include "tests/support/RecordedQuads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/gadget/Rect.h"
#include "platform/system/Clock.h"
#include "platform/system/Script.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/SimpleMenu.h"

namespace {

// A menu that remembers what was chosen and adjusted.
class TestMenu : public SimpleMenu {
public:
    explicit TestMenu(GameApp* game) : SimpleMenu(game)
    {
        const Color white(1, 1, 1, 1);
        AddItem("FIRST", "A", white);
        AddItem("SECOND", "B", white);
        AddGap(GapHeight);
        AddItem("THIRD", "C", white);
    }
    void OnSelect(const char* id) override { chosen.push_back(id); }
    void KeyDown(int key) override
    {
        if (key == NavigateDown)
            ++downs;
        SimpleMenu::KeyDown(key);
    }
    void OnAdjust(const char* id, int direction) override { adjusted.push_back(std::string(id) + std::to_string(direction)); }

    std::vector<std::string> chosen;
    std::vector<std::string> adjusted;
    int downs = 0;
};

// Drawing it takes that many milliseconds of the virtual clock, which sets the loop's frame
// rate, and once, from a given time on, a stall of its own.
class SlowDrawing : public Gadget {
public:
    SlowDrawing(App* app, platform::Clock& clock, uint32_t ms) : Gadget(app), clock(clock), ms(ms) {}
    void Draw(Graphics*) override
    {
        if (stallMs && static_cast<int32_t>(clock.Now() - stallAt) >= 0) {
            clock.Advance(stallMs);
            stallMs = 0;
        } else {
            clock.Advance(ms);
        }
    }

    platform::Clock& clock;
    uint32_t ms;
    uint32_t stallAt = 0, stallMs = 0;
};

class SimpleMenuTest : public MenuFixture {
protected:
    TestMenu& Menu()
    {
        menu = &Add(new TestMenu(game.get()));
        game->Update();   // the first update lays the menu out and takes the focus
        return *menu;
    }

    // The middle of an item's region, in logical units.
    void ClickItem(const char* id, int button)
    {
        const Rect r = menu->GetItemRect(id);
        Click(r.x + r.width / 2, r.y + r.height / 2, button);
    }

    // The main loop on the virtual clock for ms milliseconds.
    void RunLoopFor(uint32_t ms)
    {
        const uint32_t end = system->GetTickCount() + ms;
        while (static_cast<int32_t>(system->GetTickCount() - end) < 0)
            ASSERT_TRUE(game->RunPass());
    }

    // The main loop with each frame taking drawMs, the down key held for holdMs from startMs on;
    // returns how many items the highlight moved down.
    int DownsOfAPress(uint32_t drawMs, uint32_t startMs, uint32_t holdMs, int stallAtMs = 0, uint32_t stallMs = 0)
    {
        if (menu) {
            menu->Kill();
            slowDrawing->Kill();
            game->Update();
        }
        TestMenu& m = Menu();
        slowDrawing = &Add(new SlowDrawing(game.get(), system->GetClock(), drawMs));
        slowDrawing->stallAt = system->GetTickCount() + static_cast<uint32_t>(static_cast<int>(startMs) + stallAtMs);
        slowDrawing->stallMs = stallMs;
        std::vector<platform::ScriptStep> steps;
        std::string error;
        const std::string script = std::to_string(startMs) + " keydown DOWN\n+" + std::to_string(holdMs) + " keyup DOWN\n";
        EXPECT_TRUE(platform::ParseScript(script, system->GetTickCount(), steps, error)) << error;
        system->Script().SetSteps(std::move(steps));
        game->BeginRun();
        // Till the loop has caught up with the press and the stall.
        RunLoopFor(static_cast<uint32_t>(std::max(static_cast<int>(startMs + holdMs), static_cast<int>(startMs) + stallAtMs +
                                                                                         static_cast<int>(stallMs))) +
                   600);
        return m.downs;
    }

    TestMenu* menu = nullptr;
    SlowDrawing* slowDrawing = nullptr;
};

}  // namespace

TEST_F(SimpleMenuTest, KeysWrapAroundAndSkipGaps)
{
    TestMenu& m = Menu();
    ASSERT_STREQ(m.CurrentId(), "A");
    struct Step {
        int code;
        const char* after;
    };
    const Step steps[] = {
        {SimpleMenu::NavigateUp, "C"},    // up from the first wraps to the last
        {SimpleMenu::NavigateUp, "B"},    // the gap above the last is skipped
        {SimpleMenu::NavigateDown, "C"},  // and again going down
        {SimpleMenu::NavigateDown, "A"},  // down from the last wraps to the first
        {27, "A"},                        // window key codes are not the menu's
    };
    for (const Step& step : steps) {
        m.KeyDown(step.code);
        EXPECT_STREQ(m.CurrentId(), step.after) << step.code;
    }
    m.KeyDown(SimpleMenu::NavigateLeft);
    m.KeyDown(SimpleMenu::NavigateRight);
    EXPECT_EQ(m.adjusted, (std::vector<std::string>{"A-1", "A1"}));
}

TEST_F(SimpleMenuTest, AHeldPushMovesAtOnceThenEveryFifteenTurns)
{
    TestMenu& m = Menu();
    // The menu was opened with nothing held: the first push moves at once.
    m.stickRepeat = 0;
    Input().SetKey(kDownKey, true);
    game->Update();
    EXPECT_STREQ(m.CurrentId(), "B");
    Ticks(SimpleMenu::RepeatDelay - 1);
    EXPECT_STREQ(m.CurrentId(), "B");
    game->Update();
    EXPECT_STREQ(m.CurrentId(), "C");
    Input().SetKey(kDownKey, false);
    game->Update();
    Input().SetKey(kDownKey, true);
    game->Update();
    EXPECT_STREQ(m.CurrentId(), "A") << "a new push after letting go moves at once";
}

// However the press falls between the frames, and however many update turns a slow frame leaves
// to catch up, a tap shorter than the repeat moves one item: never none, never two.
TEST_F(SimpleMenuTest, ATapMovesOneItemAtEveryFrameRate)
{
    const uint32_t drawTimes[] = {2, 40, 100, 160};   // about 75, 20, 9 and 6 frames a second
    const uint32_t holdTimes[] = {30, 60, 100, 150};
    for (uint32_t draw : drawTimes) {
        for (uint32_t hold : holdTimes) {
            for (uint32_t start = 300; start < 300 + draw + 11; start += 13) {
                SCOPED_TRACE("frame " + std::to_string(draw) + " ms, held " + std::to_string(hold) + " ms from " +
                             std::to_string(start));
                EXPECT_EQ(DownsOfAPress(draw, start, hold), 1);
            }
        }
    }
}

// After a frame that stalls the loop for longer than one run of catch-up turns can make up,
// the loop catches up over several frames: a tap then still moves one item.
TEST_F(SimpleMenuTest, ATapMovesOneItemWhileTheLoopCatchesUpAfterAStall)
{
    const uint32_t holdTimes[] = {30, 60, 100, 150};
    // When the stall starts, from the press: it ends that long before the press, or the press
    // or its release falls into it.
    const int endsBefore[] = {0, 50, 200};
    for (int stall : {200, 400, 1500}) {
        std::vector<int> stallTimes = {-60, 20};
        for (int end : endsBefore)
            stallTimes.push_back(-stall - end);
        for (uint32_t hold : holdTimes) {
            for (int at : stallTimes) {
                SCOPED_TRACE("stall " + std::to_string(stall) + " ms at " + std::to_string(at) + ", held " +
                             std::to_string(hold) + " ms");
                EXPECT_EQ(DownsOfAPress(30, static_cast<uint32_t>(stall + 300), hold, at, static_cast<uint32_t>(stall)), 1);
            }
        }
    }
}

TEST_F(SimpleMenuTest, AHeldKeyRepeatsEveryFifteenTurnsAtEveryFrameRate)
{
    // A second held is about 91 update turns: the first move and one every 15 turns after it,
    // give or take the turns of one frame; a frame rate too low for 91 turns a second has
    // fewer turns in the second.
    const struct {
        uint32_t draw;
        int fewest, most;
    } cases[] = {{2, 6, 7}, {40, 5, 7}, {100, 5, 7}, {160, 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        const int downs = DownsOfAPress(c.draw, 300, 1000);
        EXPECT_GE(downs, c.fewest);
        EXPECT_LE(downs, c.most);
    }
}

TEST_F(SimpleMenuTest, APushHeldFromThePreviousScreenWaits)
{
    Input().SetKey(kDownKey, true);
    game->Update();
    TestMenu& m = Menu();
    Ticks(SimpleMenu::FirstRepeatDelay - 3);
    EXPECT_STREQ(m.CurrentId(), "A");
    Ticks(3);
    EXPECT_STREQ(m.CurrentId(), "B");
}

TEST_F(SimpleMenuTest, OnlyAPurelyVerticalStickMoves)
{
    TestMenu& m = Menu();
    m.stickRepeat = 0;
    Stick(0).x = 700;
    Stick(0).y = 700;
    Ticks(30);
    EXPECT_STREQ(m.CurrentId(), "A") << "diagonal";
    Stick(0).x = 50;   // inside the dead zone: x reads as exactly 0
    Stick(0).y = -900;
    game->Update();
    EXPECT_STREQ(m.CurrentId(), "C");
}

TEST_F(SimpleMenuTest, ActionKeyChoosesOncePerPress)
{
    TestMenu& m = Menu();
    m.KeyDown(SimpleMenu::NavigateDown);
    Input().SetKey(kActionKey, true);
    Ticks(5);
    Input().SetKey(kActionKey, false);
    game->Update();
    EXPECT_EQ(m.chosen, (std::vector<std::string>{"B"}));
    Stick(1).buttons[0] = 0x80;
    game->Update();
    EXPECT_EQ(m.chosen, (std::vector<std::string>{"B", "B"})) << "a joystick button chooses too";
}

TEST_F(SimpleMenuTest, TheEnterOfAnAltEnterSwitchesTheScreenAndChoosesNothing)
{
    platform::Message altEnter;
    altEnter.kind = platform::MessageKind::SysKeyDown;
    altEnter.key = platform::vk::Return;
    // What the keyboard reads while the Enter is down and after, each case ending with every key up.
    struct Case {
        const char* name;
        std::function<void()> whileDown;
    };
    const Case cases[] = {
        {"held for some turns",
         [this] {
             Ticks(5);
             Input().SetKey(kActionKey, false);
         }},
        {"let go before the slow frame of the mode change ends, first read on a catch-up turn",
         [this] {
             Input().SetKey(kActionKey, false);
             game->catchUpTurn = true;
             game->Update();
             game->catchUpTurn = false;
         }},
        {"held while the window is in the background and after it comes back",
         [this] {
             Input().Script().foreground = false;
             Ticks(3);
             Input().Script().foreground = true;
             Ticks(3);
             Input().SetKey(kActionKey, false);
         }},
        {"let go while the window is in the background",
         [this] {
             Input().Script().foreground = false;
             Ticks(3);
             Input().SetKey(kActionKey, false);
             Input().Script().foreground = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (menu) {
            menu->Kill();
            game->Update();
        }
        TestMenu& m = Menu();
        const bool fullscreen = game->fullscreen;
        Input().SetKey(kActionKey, true);
        game->WindowProc(altEnter);
        c.whileDown();
        altEnter.kind = platform::MessageKind::SysKeyUp;
        game->WindowProc(altEnter);
        altEnter.kind = platform::MessageKind::SysKeyDown;
        Ticks(3);
        EXPECT_NE(game->fullscreen, fullscreen);
        EXPECT_TRUE(m.chosen.empty());
        Tap(kActionKey);
        EXPECT_EQ(m.chosen, (std::vector<std::string>{"A"})) << "the next press chooses";
    }
}

TEST_F(SimpleMenuTest, TheMouseHighlightsAndOnlyTheLeftButtonChooses)
{
    TestMenu& m = Menu();
    const Rect third = m.GetItemRect("C");
    MoveTo(third.x + 5, third.y + 5);
    EXPECT_STREQ(m.CurrentId(), "C");
    ClickItem("B", 1);
    EXPECT_STREQ(m.CurrentId(), "B");
    EXPECT_TRUE(m.chosen.empty()) << "a right click does not choose";
    ClickItem("B", 0);
    EXPECT_EQ(m.chosen, (std::vector<std::string>{"B"}));
    // Away from the items, a held mouse button is no press.
    MoveTo(10, 10);
    game->MouseDown(10, 10, 0);
    game->Update();
    game->MouseUp(10, 10, 0);
    EXPECT_EQ(m.chosen.size(), 1u);
}

TEST_F(SimpleMenuTest, ItemsSharingAnIdChangeTogetherAndTheFirstAnswers)
{
    TestMenu& m = Add(new TestMenu(game.get()));
    m.AddItem("AGAIN", "b", Color(1, 1, 1, 1));
    game->Update();
    m.SetItemText("CHANGED", "B");
    m.SetItemColor(1, 0, 0, 1, "B");
    EXPECT_STREQ(m.Item(1)->text.Text(), "CHANGED");
    EXPECT_STREQ(m.Item(4)->text.Text(), "CHANGED");
    EXPECT_EQ(m.Item(4)->colour.g, 0.0f);
    EXPECT_EQ(m.GetItemRect("B").y, m.Item(1)->region.y);
    const Rect none = m.GetItemRect("NONE");
    EXPECT_EQ(none.x + none.y + none.width + none.height, 0.0f);
}

TEST_F(SimpleMenuTest, WidthFollowsTheWidestItemAndTheMinimum)
{
    const Font& font = *game->fontShowcard28;
    TestMenu& plain = Add(new TestMenu(game.get()));
    game->Update();
    EXPECT_EQ(plain.menuWidth, font.Width("SECOND") + 2);
    for (const char* id : {"A", "B", "C"})
        EXPECT_EQ(plain.GetItemRect(id).width, float(plain.menuWidth));
    // The panel's right edge stays 10 units in from 790.
    EXPECT_EQ(plain.GetItemRect("A").x, float(int(790 - (plain.menuWidth + 10))));

    auto* wide = new TestMenu(game.get());
    wide->minimumWidth = 350;
    wide->AddItem("X", "X", Color(1, 1, 1, 1));
    Add(wide);
    game->Update();
    EXPECT_EQ(wide->menuWidth, 350);

    // A heading wider than every item widens the panel, so that it is not cut at the edge.
    auto* headed = new TestMenu(game.get());
    headed->heading = "A HEADING FAR WIDER THAN ANY OF THE ITEMS";
    Add(headed);
    game->Update();
    EXPECT_EQ(headed->menuWidth, game->fontShowcard14->Width(headed->heading));
}

TEST_F(SimpleMenuTest, TheHeadingSitsInABandOnTopOfThePanel)
{
    TestMenu& m = Add(new TestMenu(game.get()));
    game->Update();
    const float scale = game->mouseScaleY;
    const float panelTop = float(int(590 - (m.totalHeight + 20)));
    auto drawnRects = [&] {
        backend->calls.clear();
        m.Draw(game->graphics);
        std::vector<Rect> rects;
        for (const platform::RecordedCall* call : backend->Calls(platform::RecordedKind::DrawUP)) {
            const Rect r = QuadBounds(*call);
            rects.emplace_back(r.x / scale, r.y / scale, r.width / scale, r.height / scale);
        }
        return rects;
    };
    float top = 600;
    for (const Rect& r : drawnRects())
        top = std::min(top, r.y);
    EXPECT_NEAR(top, panelTop, 0.5f) << "without a heading nothing lies above the panel";

    m.heading = "HEADING";
    bool band = false;
    for (const Rect& r : drawnRects())
        band = band || (std::fabs(r.y - (panelTop - 20)) < 0.5f && std::fabs(r.height - 20) < 0.5f &&
                        std::fabs(r.width - float(m.menuWidth + 20)) < 0.5f);
    EXPECT_TRUE(band);
}

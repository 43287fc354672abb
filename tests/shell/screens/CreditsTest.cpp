// The credits: only link lines react to a click, the list scrolls and wraps for ever, and the
// background turns dark blue.

#include "tests/shell/menus/MenuFixture.h"

#include <string>

#include "platform/system/headless/HeadlessSystem.h"
#include "shell/menus/MainMenu.h"
#include "shell/screens/CreditsGadget.h"

namespace {

class CreditsTest : public MenuFixture {
protected:
    CreditsGadget& Credits()
    {
        credits = &Add(new CreditsGadget(game.get()));
        game->Update();   // laid out
        return *credits;
    }

    CreditsGadget::Line* FirstOf(CreditsGadget::Line::Kind kind) const
    {
        for (int i = 0; i < credits->lines.Count(); ++i) {
            auto* line = static_cast<CreditsGadget::Line*>(credits->lines.Get(i));
            if (line->kind == kind)
                return line;
        }
        return nullptr;
    }

    void ClickLine(const CreditsGadget::Line& line, int button = 0)
    {
        Click(line.x + line.width / 2, line.y + line.height / 2, button);
        game->Update();   // the link gadget opens the link when it is listed
    }

    CreditsGadget* credits = nullptr;
};

} // namespace

TEST_F(CreditsTest, OnlyLinkLinesReactToAClick)
{
    CreditsGadget& c = Credits();
    // h a heading, n a name, w a web link, blank a spacer: 44 lines, six links under their roles.
    const std::string kinds = "hn  hn hn hnw hnnw hnw hnw hn hnw hnw  hhh  ";
    ASSERT_EQ(c.lines.Count(), int(kinds.size()));
    for (int i = 0; i < c.lines.Count(); ++i) {
        auto* line = static_cast<CreditsGadget::Line*>(c.lines.Get(i));
        const char kind = line->kind == CreditsGadget::Line::Heading ? 'h'
                          : line->kind == CreditsGadget::Line::Name  ? 'n'
                          : line->kind == CreditsGadget::Line::Link  ? 'w'
                                                                     : ' ';
        EXPECT_EQ(kind, kinds[size_t(i)]) << "line " << i + 1 << ": " << line->text;
    }
    for (int i = 0; i < c.lines.Count(); ++i) {
        auto* line = static_cast<CreditsGadget::Line*>(c.lines.Get(i));
        EXPECT_EQ(line->enabled, line->kind == CreditsGadget::Line::Link) << line->text;
        if (line->kind == CreditsGadget::Line::Link) {
            EXPECT_EQ(std::string(line->Shown()).rfind("https://", 0), 0u) << "a web address: " << line->text;
        }
    }
    const auto& opened = static_cast<platform::HeadlessSystem&>(platform::CurrentSystem()).OpenedLinks();
    ClickLine(*FirstOf(CreditsGadget::Line::Heading));
    ClickLine(*FirstOf(CreditsGadget::Line::Name));
    EXPECT_TRUE(opened.empty());
    CreditsGadget::Line* link = FirstOf(CreditsGadget::Line::Link);
    // Scrolled up until the link is well inside the screen.
    for (int i = 0; i < 3000 && link->y > 450.0f; ++i)
        game->Update();
    ASSERT_LE(link->y, 450.0f);
    ClickLine(*link, 1);
    EXPECT_TRUE(opened.empty()) << "the right button opens nothing";
    ClickLine(*link);
    ClickLine(*link);
    ASSERT_EQ(opened.size(), 2u) << "once per click";
    EXPECT_EQ(opened[0], link->Shown());
}

TEST_F(CreditsTest, ScrollsUpForEverAndTheBackgroundTurnsDarkBlue)
{
    CreditsGadget& c = Credits();
    auto* first = static_cast<CreditsGadget::Line*>(c.lines.Get(0));
    auto* last = static_cast<CreditsGadget::Line*>(c.lines.Get(c.lines.Count() - 1));
    EXPECT_EQ(first->y, 300.0f);
    Ticks(3);
    EXPECT_EQ(first->y, 299.0f) << "one unit every third tick";
    Ticks(374);
    EXPECT_FLOAT_EQ(c.backdropBlue, 0.75f) << "black to (0, 0, 0.75) over 375 ticks";
    // Once the first line has gone past the top it comes back below the last one.
    int ticks = 0;
    while (first->y > 0.0f && ticks++ < 5000)
        game->Update();
    float lowest = first->y;
    while (first->y <= lowest && ticks++ < 5000) {
        lowest = std::min(lowest, first->y);
        game->Update();
    }
    EXPECT_EQ(lowest, -100.0f) << "a line leaves once it falls below -100";
    EXPECT_EQ(first->y, float(c.wrapPosition));
    EXPECT_GT(first->y, last->y) << "the first line follows the last";
    EXPECT_EQ(c.backdropBlue, 0.75f);
}

TEST_F(CreditsTest, DoneReturnsToTheMainMenu)
{
    CreditsGadget& c = Credits();
    c.OnSelect("BACK");
    EXPECT_TRUE(c.killed);
    EXPECT_NE(dynamic_cast<MainMenu*>(game->currentMenu), nullptr);
}

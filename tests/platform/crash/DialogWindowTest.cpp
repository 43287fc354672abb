// The dialog window without a display: clicks, closing and scrolling reach the handler and
// the controls through the system's message queue, and the picture shows what was painted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/crash/DialogFont.h"
#include "platform/crash/headless/HeadlessDialogWindow.h"
#include "platform/system/headless/HeadlessSystem.h"
#include "tests/support/TestPlatform.h"

using platform::ControlKind;
using platform::DialogFont;
using platform::Message;
using platform::MessageKind;
using platform::Rgb;

namespace {

// Three distinct colours, so that a pixel tells whether it came from the handler's paint, the
// box's background or its text.
constexpr Rgb kPaper{10, 20, 30};
constexpr Rgb kBoxBackground{100, 0, 0};
constexpr Rgb kBoxText{255, 255, 255};

class Handler : public platform::DialogHandler {
public:
    // The controls start at 20,20 or beyond, so this corner shows nothing but the handler's own
    // fill.
    void OnPaint(platform::Canvas& canvas) override { canvas.Fill({0, 0, 20, 20}, kPaper); }
    void OnClose() override { ++closes; }
    void OnCommand(int id, int code) override { commands.emplace_back(id, code); }
    // Only control 1, the edit box, gets colours of its own; for the others false is returned with
    // both references left untouched.
    bool OnControlColor(int id, Rgb& text, Rgb& background) override
    {
        if (id != 1)
            return false;
        text = kBoxText;
        background = kBoxBackground;
        return true;
    }
    int closes = 0;
    std::vector<std::pair<int, int>> commands;
};

std::string ManyLines(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

class DialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testPlatform.Install();
        system = testPlatform.headless;
        window = std::make_unique<platform::HeadlessDialogWindow>("Test", 300, 200, handler);
        // The rectangle is x, y, width and height, so the edit box spans x 20 to 220 and y 20 to
        // 120. The two flags at the end are visible and enabled, in that order.
        window->AddControl({1, ControlKind::Edit, {20, 20, 200, 100}, ManyLines(30), true, true});
        window->AddControl({2, ControlKind::Button, {20, 150, 80, 30}, "Send", true, true});
        window->AddControl({3, ControlKind::Button, {110, 150, 80, 30}, "Off", true, false});
        window->AddControl({4, ControlKind::Button, {200, 150, 80, 30}, "Hidden", false, true});
    }

    // This only queues the message; a test has to call PumpMessages before it looks at the result.
    void Post(MessageKind kind, int x = 0, int y = 0, int delta = 0, int key = 0)
    {
        Message m;
        m.kind = kind;
        m.x = x;
        m.y = y;
        m.delta = delta;
        m.key = key;
        system->PostMessage(m);
    }

    void Click(int downX, int downY, int upX, int upY)
    {
        Post(MessageKind::MouseDown, downX, downY);
        Post(MessageKind::MouseUp, upX, upY);
        window->PumpMessages();
    }

    // Members are destroyed in reverse order, so the window, declared last, goes while the handler
    // and the test platform still exist.
    tw_test::TestPlatform testPlatform;
    platform::HeadlessSystem* system = nullptr;
    Handler handler;
    std::unique_ptr<platform::HeadlessDialogWindow> window;
};

}  // namespace

TEST_F(DialogWindowTest, OnlyAFinishedClickOnAnEnabledVisibleButtonSendsItsCommand)
{
    struct Case {
        const char* name;
        int downX, downY, upX, upY;
        bool command;
    };
    // Send covers x 20 to 100 and y 150 to 180, so 50,160 and 60,170 both lie on it, while the
    // release at 150,60 lands in the edit box. 130,160 is on the disabled button and 230,160 on
    // the hidden one.
    const Case cases[] = {
        {"click", 50, 160, 60, 170, true},
        {"released outside", 50, 160, 150, 60, false},
        {"disabled", 130, 160, 130, 160, false},
        {"hidden", 230, 160, 230, 160, false},
        {"beside every button", 5, 5, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.commands.clear();
        Click(c.downX, c.downY, c.upX, c.upY);
        EXPECT_EQ(handler.commands.size(), c.command ? 1u : 0u);
        if (c.command) {
            EXPECT_EQ(handler.commands[0], std::make_pair(2, 0));
        }
    }
    // Once disabled, the same click does nothing.
    window->EnableControl(2, false);
    handler.commands.clear();
    Click(50, 160, 50, 160);
    EXPECT_TRUE(handler.commands.empty());
}

TEST_F(DialogWindowTest, ClosingTheWindowTellsTheHandler)
{
    Post(MessageKind::Close);
    window->PumpMessages();
    EXPECT_EQ(handler.closes, 1);
}

TEST_F(DialogWindowTest, TheWheelKeysAndScrollBarScrollTheEditBoxWithinItsText)
{
    // Text keeps 4 pixels from the box's top and bottom, which leaves 92 of its 100, and the
    // division drops a line that would show only in part.
    const int visible = (100 - 8) / DialogFont::kLineHeight;
    // The largest first line that still fills the box: if 7 lines were visible, it would be 31 - 7
    // = 24, with the empty line at the bottom.
    const int last = 31 - visible;  // 30 lines and the empty one after the last break
    // A negative delta scrolls down, and 120 is one notch of the wheel.
    Post(MessageKind::MouseWheel, 50, 50, -120);
    window->PumpMessages();
    EXPECT_EQ(window->ScrollLine(1), platform::DialogWindow::kWheelLines);
    // No click has come before, so the box takes the key without having been chosen with the
    // mouse.
    Post(MessageKind::KeyDown, 0, 0, 0, platform::vk::End);
    window->PumpMessages();
    EXPECT_EQ(window->ScrollLine(1), last);
    Post(MessageKind::MouseWheel, 50, 50, -120 * 5);
    window->PumpMessages();
    EXPECT_EQ(window->ScrollLine(1), last) << "never past the last line";
    // The scroll bar's up arrow, at the box's top right inside its edge.
    Click(20 + 200 - 2 - 8, 20 + 2 + 8, 20 + 200 - 2 - 8, 20 + 2 + 8);
    EXPECT_EQ(window->ScrollLine(1), last - 1);
    Post(MessageKind::KeyDown, 0, 0, 0, platform::vk::Home);
    window->PumpMessages();
    EXPECT_EQ(window->ScrollLine(1), 0);
    Post(MessageKind::MouseWheel, 50, 50, 120);
    window->PumpMessages();
    EXPECT_EQ(window->ScrollLine(1), 0) << "never before the first line";
}

TEST_F(DialogWindowTest, ThePictureShowsTheHandlersPaintAndTheEditBoxInItsColours)
{
    // The test has posted nothing, yet the first pump has to paint the whole window.
    window->PumpMessages();
    const platform::Canvas& picture = window->Picture();
    EXPECT_EQ(picture.PixelAt(5, 5), kPaper);
    EXPECT_EQ(picture.PixelAt(200, 110), kBoxBackground) << "inside the box, below its text's width";
    // The first line starts 4 pixels inside the box's corner at 20,20. One pixel in the exact text
    // colour is enough, so the test does not depend on the shape of the glyphs.
    bool textDrawn = false;
    for (int y = 24; y < 24 + DialogFont::kLineHeight; ++y)
        for (int x = 24; x < 60; ++x)
            textDrawn = textDrawn || picture.PixelAt(x, y) == kBoxText;
    EXPECT_TRUE(textDrawn);
    EXPECT_EQ(window->Presented(), 1);
    window->PumpMessages();
    EXPECT_EQ(window->Presented(), 1) << "nothing changed, nothing shown again";
}

TEST(DialogFont, TextIsBrokenAtLineBreaksAndBetweenWords)
{
    // Widths are measured with the font itself, so the cases hold even if its glyphs change.
    const int space = DialogFont::GlyphFor(' ').advance;
    const int word = DialogFont::TextWidth("abcd", 0, 4);
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // The width 2 * word + space is exactly that of "abcd abcd", so a line that just fits is not
    // broken, and the space at the break belongs to neither line. "abcdabcd" has no space and is
    // cut inside the word. At width 1 a line still takes one character, without which wrapping
    // could not move on.
    const Case cases[] = {
        {"empty", "", 100, {""}},
        {"line breaks", "ab\r\ncd\nef", 1000, {"ab", "cd", "ef"}},
        {"empty line", "ab\r\n\r\ncd", 1000, {"ab", "", "cd"}},
        {"between words", "abcd abcd abcd", 2 * word + space, {"abcd abcd", "abcd"}},
        {"a word wider than the line", "abcdabcd", word, {"abcd", "abcd"}},
        {"not even one character fits", "ab", 1, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // Wrap gives positions in the text, so cutting out the pieces also shows that the break
        // characters are left out.
        for (const DialogFont::Line& line : DialogFont::Wrap(c.text, c.width))
            lines.push_back(c.text.substr(line.start, line.length));
        EXPECT_EQ(lines, c.lines);
    }
    // Comparing addresses shows that the control character is given the very glyph of the question
    // mark.
    EXPECT_EQ(&DialogFont::GlyphFor('\x01'), &DialogFont::GlyphFor('?'));
}

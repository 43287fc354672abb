/*
 * Checks the message and yes/no dialogs: which press, key or click closes them, what the answer
 * does to the game, and where their text and buttons are placed. Dialogs are mostly added to the
 * gadget manager, given an update, and then driven by keys, a joystick or the pointer. An answer
 * marks the dialog as killed, and a later update takes it off the list, so the tests read the flag
 * before that update and ask only whether the dialog is listed after it.
 */
#include "tests/shell/menus/MenuFixture.h"

#include <string>

#include <memory>

#include "shell/dialogs/AbortDialog.h"
#include "shell/dialogs/ContinueTournamentDialog.h"
#include "shell/dialogs/OkayDialog.h"
#include "shell/dialogs/QuitDialog.h"
#include "shell/dialogs/RollBackDialog.h"

namespace {

class DialogTest : public MenuFixture {
protected:
    // The middle of a region of a dialog, in logical units.
    void ClickRegion(const Gadget& dialog, const MouseRegion& region)
    {
        // Regions are relative to their dialog, so its position is added before clicking.
        Click(dialog.x + region.x + region.width / 2, dialog.y + region.y + region.height / 2);
    }
};

}  // namespace

TEST_F(DialogTest, AnOkayDialogIgnoresAPressHeldWhenItOpened)
{
    Input().SetKey(kActionKey, true);
    game->Update();   // the press is counted by whatever opened the dialog
    // Takes the press and sets the latch, so the key still held down is not a new press for the
    // dialog.
    game->AnyControllerPressed(GameApp::MenuControllers);
    OkayDialog& dialog = Add(new OkayDialog(game.get(), "TITLE", "A MESSAGE", 600));
    EXPECT_EQ(game->gadgetManager->exclusive, &dialog);
    Ticks(10);
    EXPECT_FALSE(dialog.killed);
    // The latch clears only once an update has seen the key up; the press after that is a new one.
    Input().SetKey(kActionKey, false);
    game->Update();
    Input().SetKey(kActionKey, true);
    game->Update();
    // The dialog may be gone by now, so only its address is looked up.
    EXPECT_FALSE(game->gadgetManager->IsListed(&dialog)) << "closed and removed";
    EXPECT_EQ(game->pressLatch[0], GameApp::PressLatched) << "the closing press goes no further";
}

TEST_F(DialogTest, AnOkayDialogClosesOnItsButtonOnly)
{
    OkayDialog& dialog = Add(new OkayDialog(game.get(), "TITLE", "A MESSAGE", 600));
    game->Update();
    // Inside the dialog near its corner, but off the button.
    Click(dialog.x + 5, dialog.y + 5);
    EXPECT_FALSE(dialog.killed);
    ClickRegion(dialog, dialog.okayRegion);
    EXPECT_TRUE(dialog.killed);
}

TEST_F(DialogTest, ALongMessageIsCutToTheWrapBuffer)
{
    std::string words;
    while (words.size() < 5000)
        words += "WORD ";
    OkayDialog& dialog = Add(new OkayDialog(game.get(), "LONG", words.c_str(), 600));
    EXPECT_GT(dialog.message.Length(), 500);
    // One place in the buffer is kept for the terminating zero. The lower bound above shows that
    // the text was shortened and not dropped.
    EXPECT_LE(dialog.message.Length(), int(OkayDialog::WrapBufferSize) - 1);
    EXPECT_NE(std::string(dialog.message.Text()).find('\n'), std::string::npos) << "wrapped";
}

TEST_F(DialogTest, QuitDialogKeys)
{
    struct Case {
        int key;
        bool quits;
    };
    for (const Case c : {Case{QuitDialog::KeyEscape, false}, Case{QuitDialog::KeyNo, false}, Case{QuitDialog::KeyYes, true}}) {
        game->quit = false;
        QuitDialog& dialog = Add(new QuitDialog(game.get()));
        game->Update();
        EXPECT_EQ(game->gadgetManager->focus, &dialog);
        game->KeyDown(c.key);
        EXPECT_EQ(game->quit, c.quits) << c.key;
        EXPECT_EQ(dialog.killed, !c.quits) << c.key;
        // A yes sets quit but leaves the dialog open, so it is closed here before the next round
        // adds its own.
        dialog.Kill();
        game->Update();
    }
}

// The yes/no questions open with no button highlighted, their buttons on the row their
// question puts them: YES and NO boxes as wide as "YES" plus 30, 55 high.
TEST_F(DialogTest, YesNoButtonsStandOnTheirRowsAndNoneIsHighlighted)
{
    const int lh28 = game->fontShowcard28->lineHeight, lh14 = game->fontShowcard14->lineHeight;
    const float yesWidth = float(game->fontShowcard28->Width("YES"));
    // The dialogs are owned here and never added to the manager. Rows follow from the font's line
    // heights, so they hold for whatever size the loaded fonts have.
    const struct {
        std::unique_ptr<QuitDialog> dialog;
        float width, row;
    } cases[] = {
        {std::make_unique<QuitDialog>(game.get()), 575, float(3 * lh28 + 43)},
        {std::make_unique<AbortDialog>(game.get(), nullptr), 575, float(7 * lh14 + lh28 + 30)},
        {std::make_unique<RollBackDialog>(game.get(), nullptr), 575, float(7 * lh14 + lh28 + 30)},
        {std::make_unique<ContinueTournamentDialog>(game.get(), nullptr), 600, float(4 * lh28 + 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->width);
        EXPECT_EQ(c.dialog->highlighted, nullptr);
        EXPECT_EQ(c.dialog->width, c.width);
        EXPECT_EQ(c.dialog->yesRegion.y, c.row);
        EXPECT_EQ(c.dialog->noRegion.y, c.row);
        // Half the text width is a whole number: a width of 61 gives 30. NO is placed by the width
        // of "YES" too, which keeps both boxes the same size.
        EXPECT_EQ(c.dialog->yesRegion.x, c.width / 2 - 110 - float(int(yesWidth) / 2));
        EXPECT_EQ(c.dialog->noRegion.x, c.width / 2 + 88 - float(int(yesWidth) / 2));
        EXPECT_EQ(c.dialog->yesRegion.width, yesWidth + 30);
        EXPECT_EQ(c.dialog->noRegion.height, 55.0f);
    }
    // One of these dialogs may still be the exclusive gadget, and they are destroyed at the end of
    // the test, so the manager must not keep the pointer.
    game->gadgetManager->exclusive = nullptr;
}

TEST_F(DialogTest, PressesAnswerForTheHighlightOrYes)
{
    struct Case {
        int stickX;       // joystick 1's push before the press
        bool mouseOverNo; // the pointer rests on NO
        bool quits;
    };
    const Case cases[] = {
        {0, false, true},       // nothing highlighted: yes
        {-900, false, true},    // pushed left: YES
        {900, false, false},    // pushed right: NO
    };
    for (const Case& c : cases) {
        game->quit = false;
        QuitDialog& dialog = Add(new QuitDialog(game.get()));
        // The stick is pushed for one update and then centred; the highlight it set has to last
        // until the action key is pressed.
        Stick(0).x = c.stickX;
        game->Update();
        Stick(0).x = 0;
        game->Update();
        Input().SetKey(kActionKey, true);
        game->Update();
        Input().SetKey(kActionKey, false);
        game->Update();
        EXPECT_EQ(game->quit, c.quits) << c.stickX;
        // An answered dialog may already be off the list and gone, so this is asked before it is
        // touched.
        if (game->gadgetManager->IsListed(&dialog))
            dialog.Kill();
        game->Update();
    }

    // The pointer on a button takes over from the highlight, and a click answers.
    game->quit = false;
    QuitDialog& dialog = Add(new QuitDialog(game.get()));
    // Puts the highlight on NO, so that moving the pointer onto YES has something to clear.
    Input().SetKey(kRightKey, true);
    game->Update();
    Input().SetKey(kRightKey, false);
    EXPECT_EQ(dialog.highlighted, &dialog.noRegion);
    MoveTo(dialog.x + dialog.yesRegion.x + 5, dialog.y + dialog.yesRegion.y + 5);
    game->Update();
    EXPECT_EQ(dialog.highlighted, nullptr);
    // The click answers by where it lands: NO, although the pointer was on YES before.
    ClickRegion(dialog, dialog.noRegion);
    EXPECT_TRUE(dialog.killed);
    EXPECT_FALSE(game->quit);
}

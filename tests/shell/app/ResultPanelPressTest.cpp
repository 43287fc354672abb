// The result panels with the game's own controllers and press latches: a controller with its
// latch clear and any button down is a new press, a key still held from steering too, once per
// hold; a click counts however short.

#include "tests/support/SampleDataGameTest.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "game/board/ArenaWinnerPopup.h"
#include "game/board/FinishBannerPopup.h"
#include "game/board/RaceCompletePopup.h"
#include "game/board/TimeTrialResultPopup.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "shell/app/Tournament.h"

namespace {

class ResultPanelPressTest : public SampleDataGameTest<DirectStartGame> {
protected:
    void SetUp() override
    {
        SampleDataGameTest<DirectStartGame>::SetUp();
        game->StartTimeTrial(0);
        ASSERT_NE(game->tournament, nullptr);
        board = game->tournament->board;
        ASSERT_NE(board, nullptr);
    }

    platform::HeadlessInputDevice& Input()
    {
        return static_cast<platform::HeadlessInputDevice&>(*game->inputSystem->device);
    }

    // The panel shown by the board, which updates it in its tick.
    template <class T>
    T& Show(T* popup)
    {
        board->popups.Add(popup);
        return *popup;
    }
    bool Shown(Popup* popup) const
    {
        for (int i = 0; i < board->popups.Count(); ++i)
            if (board->popups.Get(i) == popup)
                return true;
        return false;
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            game->Update();
    }

    Board* board = nullptr;
};

}  // namespace

TEST_F(ResultPanelPressTest, AKeyHeldFromSteeringIsANewPress)
{
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        PlayerRecord* record = &game->playerRecords[0];
        Popup* popup = kind == 0   ? static_cast<Popup*>(new RaceCompletePopup(board, record))
                       : kind == 1 ? static_cast<Popup*>(new ArenaWinnerPopup(board, record))
                                   : static_cast<Popup*>(new FinishBannerPopup(board, record));
        // Still steering when the panel comes: the keyboard's latch is clear and a key is down.
        Input().SetKey(Keyboard::DefaultUp, true);
        Ticks(1);
        Show(popup);
        Ticks(60);
        EXPECT_GT(popup->frame, 70) << "the held key hurried the panel";
        Input().SetKey(Keyboard::DefaultUp, false);
        Ticks(1);
        if (Shown(popup)) {
            board->popups.Remove(popup);
            delete popup;
        }
    }
}

// A press counts once per hold: while any key of the keyboard stays down, letting another go
// and pressing it again is no new press; a key pressed after all were let go is.
TEST_F(ResultPanelPressTest, APressCountsOncePerHold)
{
    auto& popup = Show(new RaceCompletePopup(board, &game->playerRecords[0]));
    Input().SetKey(Keyboard::DefaultUp, true);
    Input().SetKey(Keyboard::DefaultLeft, true);
    for (int i = 0; i < 100 && popup.frame < 425; ++i)
        Ticks(1);
    ASSERT_GE(popup.frame, 425) << "the first press fast-forwards to the score";
    const int from = popup.frame;
    Input().SetKey(Keyboard::DefaultLeft, false);
    Ticks(5);
    Input().SetKey(Keyboard::DefaultLeft, true);
    Ticks(40);
    EXPECT_EQ(popup.frame, from + 45) << "one frame a tick while a key stays held";
    ASSERT_TRUE(popup.waiting);

    Input().SetKey(Keyboard::DefaultUp, false);
    Input().SetKey(Keyboard::DefaultLeft, false);
    Ticks(1);
    Input().SetKey(Keyboard::DefaultLeft, true);
    Ticks(1);
    for (int i = 0; i < 5 && popup.holding; ++i)
        Ticks(1);
    EXPECT_FALSE(popup.holding) << "a key pressed after all were let go is a new press: it ends the wait";
    Input().SetKey(Keyboard::DefaultLeft, false);
}

TEST_F(ResultPanelPressTest, AClickShorterThanATickEndsTheTimeTrialPanel)
{
    auto& popup = Show(new TimeTrialResultPopup(board, &game->playerRecords[0]));
    for (int i = 0; i < 1100 && !popup.waiting; ++i)
        Ticks(1);
    ASSERT_TRUE(popup.waiting);
    Ticks(5);
    ASSERT_TRUE(Shown(&popup));
    EXPECT_TRUE(popup.holding);
    // Pressed and let go between two update turns, as a quick click is.
    game->MouseDown(320, 240, 0);
    game->MouseUp(320, 240, 0);
    Ticks(2);
    EXPECT_TRUE(!Shown(&popup) || !popup.holding) << "the click ended the wait";
}

/*
 * Drives the loading screen frame by frame: loading its queue, showing the prompt, leaving by key
 * or mouse, and showing logos read from the settings. Most of the input tests swap the long
 * startup queue for three sounds, so that a few frames finish the loading. A drawn frame loads one
 * item and the update turn after it handles presses and removes killed gadgets, so both have to
 * run in that order. Once a screen is killed, an update turn deletes it, and later checks go
 * through the game's own pointers.
 */
#include "tests/shell/ShellFixture.h"

#include "engine/audio/JukeboxSong.h"
#include "engine/audio/Music.h"
#include "engine/audio/MusicSystem.h"
#include "engine/gadget/LinkGadget.h"
#include "engine/gadget/LoaderItem.h"
#include "engine/input/Keyboard.h"
#include "shell/screens/LoadingScreen.h"
#include "shell/screens/MenuBackdrop.h"

namespace {

constexpr int kAction1 = Keyboard::DefaultAction1;

// Adds a short loading queue and helpers that advance the game by whole frames.
class LoadingScreenTest : public ShellFixture {
protected:
    // The started game with a short queue of three sounds in place of the global resources.
    LoadingScreen& StartShort()
    {
        Start();
        // The screen is created by Start, so this pointer can be taken only after it.
        screen = static_cast<LoadingScreen*>(game->loadingScreen);
        while (screen->items.Count() > 0) {
            auto* item = static_cast<LoaderItem*>(screen->items.Get(0));
            // The item leaves the list before it is deleted, so the list does not hold a pointer
            // to freed memory.
            screen->items.Remove(item);
            delete item;
        }
        // Taken by reference, so the loader gets the address of the fixture's own slot and not
        // that of a loop copy that would be gone when the item is loaded.
        for (Sound*& sound : sounds)
            screen->AddSound(&sound, "sounds\\missing", 0);
        return *screen;
    }

    // One drawn frame and the update turn after it; the screen is gone once the game clears it.
    void Frame()
    {
        // A killed screen is no longer drawn, and after its removal the game's pointer is null, so
        // both are checked before drawing.
        if (game->loadingScreen && !game->loadingScreen->killed)
            game->loadingScreen->Draw(game->graphics);
        game->Update();
    }

    // Takes two frames, one with the key down and one with it up, so a following Tap of the same
    // key is a new press. While loading, a Tap therefore also loads two items.
    void Tap(int key)
    {
        Input().SetKey(key, true);
        Frame();
        Input().SetKey(key, false);
        Frame();
    }

    // Not owned; it dangles once the game has deleted the screen.
    LoadingScreen* screen = nullptr;
    Sound* sounds[3] = {};
};

}  // namespace

TEST_F(LoadingScreenTest, PressesCountOnlyOnceLoadedAndWhileTheScreenIsAlone)
{
    LoadingScreen& s = StartShort();
    Tap(kAction1);   // two frames: two items loaded
    EXPECT_FALSE(s.promptShown);
    EXPECT_FALSE(s.promptRegion.enabled);
    // The third frame loads the last of the three items, which completes the progress and turns
    // the prompt on.
    Frame();
    EXPECT_EQ(s.progress, 1.0f);
    EXPECT_TRUE(s.promptShown);
    EXPECT_TRUE(s.promptRegion.enabled);
    // Further frames give a remembered early press the chance to act, and must not push the
    // progress past 1 either.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(s.killed);   // the press during loading was not kept
    EXPECT_EQ(s.progress, 1.0f);

    // Another gadget on screen holds the press back.
    Gadget* other = new Gadget(game.get());
    game->gadgetManager->Add(other);
    // The press is lost, not postponed: the screen is still there after the other gadget has gone.
    Tap(kAction1);
    EXPECT_FALSE(s.killed);
    other->Kill();
    // This update turn removes the killed gadget; until then it would still hold back the next
    // press.
    Frame();

    Tap(kAction1);   // the press ends the screen; it is deleted in that update turn
    // The screen that s refers to has been deleted by now, so only the game is asked from here on.
    EXPECT_NE(game->backdrop, nullptr);
    EXPECT_STREQ(game->trace, "FinishLoad(OK)");
    EXPECT_EQ(game->loadingScreen, nullptr);
}

// The Enter of Alt+Enter is also the action key that continues from the prompt, so the shortcut
// must switch the screen mode without counting as a press.
TEST_F(LoadingScreenTest, AnAltEnterTappedByHandOnThePromptOnlySwitchesTheScreen)
{
    LoadingScreen& s = StartShort();
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_TRUE(s.promptShown);
    const bool fullscreen = game->fullscreen;
    // Alt comes down first, on a turn of its own, and goes up last.
    auto key = [&](int code, int virtualKey, bool down) {
        // A key reaches the game in two ways, as device state read in Update and as a window
        // message. Both are sent here, as with a real keyboard, because the shortcut and the press
        // are seen by different paths.
        Input().SetKey(code, down);
        platform::Message message;
        // Windows reports Alt, and other keys pressed while it is down, with the system variants
        // of the key messages.
        message.kind = down ? platform::MessageKind::SysKeyDown : platform::MessageKind::SysKeyUp;
        message.key = virtualKey;
        game->WindowProc(message);
        Frame();
        // The second frame lets the key be seen as held, or as up, for a whole turn before the
        // next change.
        Frame();
    };
    key(Keyboard::LeftAlt, platform::vk::Menu, true);
    key(kAction1, platform::vk::Return, true);
    key(kAction1, platform::vk::Return, false);
    key(Keyboard::LeftAlt, platform::vk::Menu, false);
    // Compared with the mode before, so a switch made twice, once for the key going down and once
    // for it coming up, would fail too.
    EXPECT_NE(game->fullscreen, fullscreen);
    EXPECT_FALSE(s.killed);
    Tap(kAction1);
    EXPECT_EQ(game->loadingScreen, nullptr) << "an Enter after it goes on";
}

TEST_F(LoadingScreenTest, MouseContinuesOnlyOnThePrompt)
{
    LoadingScreen& s = StartShort();
    // An early click must have no effect at all, neither now nor once the prompt appears.
    s.MouseDown(300, 570, 0);   // on the prompt before it shows
    game->buttonHeld[0] = true;
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_TRUE(s.promptShown);
    EXPECT_FALSE(s.killed);     // a held mouse button is no press here
    s.MouseDown(100, 100, 0);
    s.MouseDown(289, 570, 0);   // just left of the prompt
    EXPECT_FALSE(s.killed);
    // Still on the prompt at x = 509 and y = 589, and button 1 continues just as well.
    s.MouseDown(509, 589, 1);
    // No update turn has run since the click, so the killed screen still exists and can be asked.
    EXPECT_TRUE(s.killed);
    EXPECT_NE(game->backdrop, nullptr);
}

TEST_F(LoadingScreenTest, MakerLogoOpensTheWebSiteAndHoldsPressesWhileItLasts)
{
    LoadingScreen& s = StartShort();
    // The centre of the default logo: it is placed at 672, 472, and adding 64 to each gives 736,
    // 536.
    s.MouseDown(736, 536, 0);
    ASSERT_EQ(system->OpenedLinks().size(), 1u);
    // A search that may match only at position 0 tests whether the link begins with this text.
    EXPECT_EQ(system->OpenedLinks()[0].rfind("https://", 0), 0u);
    // The click has put a second gadget beside the loading screen, and that is what holds back the
    // key press below.
    EXPECT_EQ(game->gadgetManager->gadgets.Count(), 2);
    for (int i = 0; i < 4; ++i)
        Frame();
    Tap(kAction1);
    EXPECT_FALSE(s.killed);
    // Exactly 64 from the centre, so the distance test excludes the rim itself.
    s.MouseDown(736 + 64, 536, 0);   // the rim is outside the circle
    EXPECT_EQ(system->OpenedLinks().size(), 1u);
}

TEST_F(LoadingScreenTest, LogosComeFromTheRegistryUpToTheFirstGap)
{
    PutText("LOGO1", "<XPOS>10</XPOS><YPOS>20</YPOS><IMAGE>textures\\partner.png</IMAGE>");
    PutText("LOGO2", "<XPOS>30</XPOS><IMAGE>..\\..\\secret.png</IMAGE>");
    // LOGO3 is missing, so the search stops there and this entry is not read, leaving two logos.
    PutText("LOGO4", "<XPOS>50</XPOS><YPOS>60</YPOS>");
    // The logos are read while the game starts, so the values have to be planted before this.
    Start();
    auto* s = static_cast<LoadingScreen*>(game->loadingScreen);
    ASSERT_EQ(s->logos.Count(), 2);
    auto* first = static_cast<LoadingLogo*>(s->logos.Get(0));
    auto* second = static_cast<LoadingLogo*>(s->logos.Get(1));
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, 20);
    EXPECT_NE(first->sprite, nullptr);
    EXPECT_EQ(second->x, 30);
    // The entry has no YPOS, and a missing position reads as -1000, which lies off the screen.
    EXPECT_EQ(second->y, -1000);
    EXPECT_EQ(second->sprite, nullptr);   // refused: outside the game's folders
}

// The search begins at LOGO1, so a gap there hides LOGO2, and a similar name such as LOGO1x does
// not fill it.
TEST_F(LoadingScreenTest, WithoutAFirstLogoOnlyTheDefaultShows)
{
    PutText("LOGO2", "<XPOS>30</XPOS><YPOS>40</YPOS>");
    Put("LOGO1x", platform::ValueType::Text, "", 1);
    Start();
    auto* s = static_cast<LoadingScreen*>(game->loadingScreen);
    ASSERT_EQ(s->logos.Count(), 1);
    auto* logo = static_cast<LoadingLogo*>(s->logos.Get(0));
    // The default logo's top left corner; its centre is the point clicked in the test of the
    // maker's logo.
    EXPECT_EQ(logo->x, 672);
    EXPECT_EQ(logo->y, 472);
    EXPECT_NE(logo->sprite, nullptr);
}

// Paths come from the settings, so they are limited to relative ones with a picture ending. Both
// slash directions count as separators, and ".." is refused only as a whole path part, so
// "a..b.bmp" passes.
TEST(LoadingScreenPathTest, LogoPicturesMustLieInsideTheGameFolders)
{
    const struct {
        const char* path;
        bool allowed;
    } cases[] = {
        {"partner.png", true},
        {"textures\\partner.PNG", true},
        {"textures/logos/partner.jpg", true},
        {"a..b.bmp", true},
        {"", false},
        {"/etc/logo.png", false},
        {"\\\\server\\share\\logo.png", false},
        {"C:\\logo.png", false},
        {"C:logo.png", false},
        {"..\\logo.png", false},
        {"textures/../../logo.png", false},
        {"textures\\..", false},
        {"logo.exe", false},
        {"logo", false},
        {"textures\\logo.png\\..", false},
        {"logo\n.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadingScreen::IsLogoPicturePath(c.path), c.allowed) << c.path;
    // A null path gives a plain no, and so does one of 304 characters, although its ending is
    // fine.
    EXPECT_FALSE(LoadingScreen::IsLogoPicturePath(nullptr));
    EXPECT_FALSE(LoadingScreen::IsLogoPicturePath((std::string(300, 'a') + ".png").c_str()));
}

TEST_F(LoadingScreenTest, BackdropStartsTheThemeAndFadesItOutWhenRemoved)
{
    Start();
    Music* music = new Music(game->musicSystem);
    music->songs.Add(new JukeboxSong("Main Theme", 0));
    music->songs.Add(new JukeboxSong("Main Theme - No Intro", 8));
    game->musicSystem->musics.Add(music);
    game->menuMusic = music;

    // With true the theme starts at once at full volume; with false, further down, it fades in
    // from 0.
    game->ShowBackdrop(true);
    EXPECT_FALSE(music->fadingIn);
    EXPECT_EQ(music->volume, 1.0f);
    game->StopGame(false);
    EXPECT_EQ(game->backdrop, nullptr);
    // StopGame clears the game's pointer right away, but the fade starts only when this turn
    // removes the backdrop.
    game->Update();   // the killed backdrop is removed
    EXPECT_TRUE(music->fadingOut);
    // 88 / 100 * 0.01 gives 0.0088 per step; the small tolerance allows for float rounding.
    EXPECT_NEAR(music->fadeStep, 88.0f / 100.0f * 0.01f, 1e-7f);

    game->ShowBackdrop(false);
    EXPECT_TRUE(music->fadingIn);
    EXPECT_FALSE(music->fadingOut);
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_STREQ(game->backdrop->name, "Demo");
}

// The options menu (the display mode cycle, pending display settings applied once on BACK,
// the sliders at once) and the key remapping menu.

#include "tests/shell/menus/MenuFixture.h"

#include <string>

#include "engine/audio/MusicSystem.h"
#include "engine/audio/SoundSystem.h"
#include "engine/graphics/Graphics.h"
#include "engine/input/Keyboard.h"
#include "platform/render/recording/RecordingRenderSystem.h"
#include "shell/menus/MainMenu.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/OptionsMenu.h"
#include "shell/menus/RemapMenu.h"

namespace {

// Opens the options menu over the fixture's game and looks items up by id, since their texts
// change with the settings under test.
class OptionsMenuTest : public MenuFixture {
protected:
    // The menu takes its starting values from the game, so a test sets game->fullscreen and the
    // window size before calling this. "MAIN" names the screen that BACK returns to.
    OptionsMenu& Options()
    {
        options = &Add(new OptionsMenu(game.get(), "MAIN"));
        game->Update();
        return *options;
    }

    // Counts all resets recorded so far, so callers compare the count before and after a step.
    size_t Resets() const { return backend->Count(platform::RecordedKind::Reset); }

    // Returns the first item's text for that id. An unknown id gives an empty string, which looks
    // the same as an item without text.
    std::string Text(const SimpleMenu& menu, const char* id) const
    {
        for (int i = 0; i < menu.items.Count(); ++i) {
            const MenuItem* item = menu.Item(i);
            if (!item->IsGap() && item->id.Text() == std::string(id))
                return item->text.Text();
        }
        return "";
    }

    // Stops at the first remap menu in the list: if that one is already killed the answer is null,
    // even if another follows.
    RemapMenu* Remap() const
    {
        for (int i = 0; i < game->gadgetManager->gadgets.Count(); ++i)
            if (auto* remap = dynamic_cast<RemapMenu*>(static_cast<Gadget*>(game->gadgetManager->gadgets.Get(i))))
                return remap->killed ? nullptr : remap;
        return nullptr;
    }

    OptionsMenu* options = nullptr;
};

} // namespace

TEST_F(OptionsMenuTest, ResolutionCycleFollowsTheOfferedModes)
{
    Graphics& graphics = *game->graphics;
    // The cycle looks one step ahead only. If the next size is not offered it returns to 640 x 480
    // instead of trying the one after: in the last case 800 x 600 is missing, and 1024 x 768 is
    // not taken although it is offered.
    const struct {
        bool offered[4];   // 640 x 480, 800 x 600, 1024 x 768, 1280 x 1024
        int width, height;
        int nextWidth, nextHeight;
    } cases[] = {
        {{true, true, false, false}, 640, 480, 800, 600},
        {{true, true, false, false}, 800, 600, 640, 480},     // 1024 x 768 not offered
        {{true, true, true, true}, 1024, 768, 1280, 1024},
        {{true, true, true, true}, 1280, 1024, 640, 480},
        {{true, true, true, true}, 1000, 700, 640, 480},       // not one of the four
        {{true, false, true, true}, 640, 480, 640, 480},
    };
    for (const auto& c : cases) {
        graphics.mode640x480 = c.offered[0];
        graphics.mode800x600 = c.offered[1];
        graphics.mode1024x768 = c.offered[2];
        graphics.mode1280x1024 = c.offered[3];
        // NextMode writes its result over the size it is given, so it works on copies and the
        // table keeps the starting size for the messages.
        int w = c.width, h = c.height;
        OptionsMenu::NextMode(&graphics, w, h);
        EXPECT_EQ(w, c.nextWidth) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.nextHeight) << c.width << "x" << c.height;
    }
    OptionsMenu& menu = Options();
    menu.windowWidth = 640;
    menu.windowHeight = 480;
    menu.fullscreen = false;
    // The last case of the table left this mode switched off, and without it REZ would stay at 640
    // x 480.
    graphics.mode800x600 = true;
    menu.OnSelect("REZ");
    EXPECT_EQ(Text(menu, "REZ"), "Resolution: 800 x 600");
}

// Full screen draws at the desktop's size, so REZ names it and leaves it; in a window REZ
// names and cycles the window size. A display with one colour depth is offered that one only.
TEST_F(OptionsMenuTest, ResolutionAndColourNameWhatTheDisplayDraws)
{
    Graphics& graphics = *game->graphics;
    // The desktop and window sizes differ, so the REZ text shows which of the two the menu is
    // naming.
    graphics.desktopMode.width = 1280;
    graphics.desktopMode.height = 1024;
    graphics.mode800x600 = true;
    graphics.depth16Offered = false;
    graphics.depth32Offered = true;
    game->fullscreen = true;
    game->windowWidth = 640;
    game->windowHeight = 480;
    OptionsMenu& menu = Options();
    EXPECT_EQ(Text(menu, "REZ"), "Resolution: 1280 x 1024");
    menu.OnSelect("REZ");
    EXPECT_EQ(Text(menu, "REZ"), "Resolution: 1280 x 1024");
    EXPECT_EQ(Text(menu, "CM"), "COLOR QUALITY: 32-Bit");
    menu.OnSelect("CM");
    EXPECT_EQ(Text(menu, "CM"), "COLOR QUALITY: 32-Bit");
    // Leaving full screen brings up the untouched window size: the REZ press made in full screen
    // has not moved it on to 800 x 600.
    menu.OnSelect("FS");
    EXPECT_EQ(Text(menu, "REZ"), "Resolution: 640 x 480");
    menu.OnSelect("REZ");
    EXPECT_EQ(Text(menu, "REZ"), "Resolution: 800 x 600");
    // The menu is already open, so this also shows that the offered depths are looked up when CM
    // is chosen, not once when the menu is built.
    graphics.depth16Offered = true;
    menu.OnSelect("CM");
    EXPECT_EQ(Text(menu, "CM"), "COLOR QUALITY: 16-Bit");
}

TEST_F(OptionsMenuTest, DisplaySettingsWaitForBackAndResetTheDeviceOnlyWhenChanged)
{
    const struct {
        const char* toggles;   // ids chosen before BACK, by their first letter
        bool reset;
    } cases[] = {
        {"", false},
        {"FF", false},   // full screen there and back
        {"S", true},     // safe mode resets even alone
        {"P", false},    // the right-button pause needs no reset
        {"FC", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toggles);
        // Read anew for each case, because settings applied by an earlier case stay in the game:
        // after "S" safe mode starts out switched.
        const bool pause = game->rightButtonPause, safe = game->graphics->safeMode;
        OptionsMenu& menu = Options();
        // Each letter stands for one press, and any letter other than F, S or P means CM. "FF"
        // presses FS twice and ends where it began, so BACK has nothing to apply and must not
        // reset.
        for (const char* t = c.toggles; *t; ++t)
            menu.OnSelect(*t == 'F' ? "FS" : *t == 'S' ? "SM" : *t == 'P' ? "PWRB" : "CM");
        EXPECT_EQ(game->rightButtonPause, pause) << "nothing applied before BACK";
        const size_t before = Resets();
        menu.OnSelect("BACK");
        EXPECT_EQ(Resets() > before, c.reset);
        EXPECT_EQ(game->rightButtonPause, std::string(c.toggles) == "P" ? !pause : pause);
        EXPECT_EQ(game->graphics->safeMode, std::string(c.toggles) == "S" ? !safe : safe);
        EXPECT_TRUE(menu.killed);
        EXPECT_NE(dynamic_cast<MainMenu*>(game->currentMenu), nullptr) << "MAIN goes back to the main menu";
        // Gives the manager a turn to deal with the killed menu before the next case opens
        // another.
        game->Update();
    }
}

TEST_F(OptionsMenuTest, SlidersTakeEffectAtOnce)
{
    OptionsMenu& menu = Options();
    ASSERT_GT(menu.soundSlider.width, OptionsMenu::kThumbWidth) << "placed right of its item's text";
    // Twelve steps run past the end of the slider. The exact comparison with 0 below then shows
    // that it stops there, without a rounding remainder or a negative volume.
    for (int i = 0; i < 12; ++i)
        menu.OnAdjust("SV", -1);
    menu.OnAdjust("MV", -1);
    menu.OnAdjust("MS", +1);
    // Read after the adjustments but before the update, and still the old values: OnAdjust moves
    // the slider, and the next update passes it on to the game. That is why the checks below
    // expect a difference of 0.1.
    const float music = game->musicSystem->musicVolume;
    const float mouse = game->mouseSensitivity;
    game->Update();
    EXPECT_EQ(game->soundSystem->masterVolume, 0.0f) << "far left is silence";
    EXPECT_NEAR(game->musicSystem->musicVolume, music - 0.1f, 1e-5f);
    EXPECT_NEAR(game->mouseSensitivity, std::min(mouse + 0.1f, 1.0f), 1e-5f);
    // The stick's left and right move the highlighted slider, repeating while held.
    while (menu.CurrentId() != std::string("MV"))
        menu.KeyDown(SimpleMenu::NavigateDown);
    Input().SetKey(kRightKey, true);
    const float startMusic = game->musicSystem->musicVolume;
    // The slider steps on the 1st, 11th and 21st update, so 21 turns make three steps of 0.1,
    // hence the 0.3 below, capped at full volume.
    Ticks(21);
    Input().SetKey(kRightKey, false);
    game->Update();
    EXPECT_NEAR(game->musicSystem->musicVolume, std::min(startMusic + 0.3f, 1.0f), 1e-5f) << "every 10 updates";
}

TEST_F(OptionsMenuTest, RemapTakesTheNextKeyAfterEveryKeyIsUp)
{
    OptionsMenu& menu = Options();
    menu.OnSelect("FS");   // pending, and it must still be pending after the remap menu
    const bool pendingFullscreen = menu.fullscreen;
    menu.OnSelect("REMAP");
    ASSERT_TRUE(menu.remapOpen);
    game->Update();
    RemapMenu* remap = Remap();
    ASSERT_NE(remap, nullptr);
    Keyboard& keyboard = *game->inputSystem->keyboard;
    // Kept so that the binding can be put back at the end.
    const int up = keyboard.KeyUp;

    Input().SetKey(kActionKey, true);   // the press that chooses UP is still held
    remap->OnSelect("UP");
    EXPECT_EQ(Text(*remap, "UP"), "Key Up:           ...PRESS KEY...");
    Ticks(5);
    EXPECT_EQ(keyboard.KeyUp, up) << "the held key is not taken";
    Input().SetKey(kActionKey, false);
    // This turn with every key up is what lets the capture begin; without it the keys pressed next
    // would still be ignored.
    game->Update();
    Input().SetKey(0x2C, true);   // Z
    Input().SetKey(0x11, true);   // W: two at once, the lower code wins
    game->Update();
    // No update follows these releases until DOWN has been chosen. That update then sees every key
    // up, as the second capture needs before it takes 0x11.
    Input().SetKey(0x2C, false);
    Input().SetKey(0x11, false);
    EXPECT_EQ(keyboard.KeyUp, 0x11);
    EXPECT_FALSE(remap->capturing);
    EXPECT_EQ(Text(*remap, "UP"), std::string("Key Up:           ") + keyboard.KeyName(0x11));

    remap->OnSelect("DOWN");
    game->Update();
    Input().SetKey(0x11, true);   // the key Up already has: nothing forbids it
    game->Update();
    Input().SetKey(0x11, false);
    EXPECT_EQ(keyboard.KeyDown, 0x11);

    remap->OnSelect("BACK");
    EXPECT_FALSE(menu.remapOpen);
    EXPECT_EQ(menu.fullscreen, pendingFullscreen) << "the options menu comes back as it was";
    // Both keys were remapped to 0x11, so the bindings are put back and the keyboard does not keep
    // this test's choices.
    keyboard.KeyUp = up;
    keyboard.KeyDown = Keyboard::DefaultDown;
}

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/system/sdl/SdlSubsystems.h"
#include "platform/system/sdl/SdlSystem.h"
#include "tests/support/VirtualDisplay.h"

// The SDL backend on SDL's offscreen driver: a real window with no display.
TEST(SdlSystem, MainWindowIsCreatedRestyledAndDestroyed)
{
    auto system = platform::CreateSdlSystem(true, true);
    ASSERT_TRUE(system->CreateMainWindow({"Tumblewick", 63, 63, 640, 480, false}));
    ASSERT_TRUE(system->HasMainWindow());
    EXPECT_NE(system->NativeWindow(), nullptr);
    platform::Rect32 r = system->MainWindowClientRect();
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);

    system->SetMainWindowStyle(false, 63, 63, 800, 600);
    r = system->MainWindowClientRect();
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);

    // The queue drains without blocking; without a display a message box only reports.
    platform::Message m;
    for (int i = 0; i < 100 && system->PeekMessage(m);)
        ++i;
    system->ShowMessageBox("Caption", "Text");
    EXPECT_FALSE(system->OpenLink("not a link"));

    system->DestroyMainWindow();
    EXPECT_FALSE(system->HasMainWindow());
    EXPECT_EQ(system->NativeWindow(), nullptr);
}

namespace {

// The client position of a button press made at a window position.
platform::Message PressAt(platform::System& system, SDL_Window* window, int x, int y)
{
    platform::Message m;
    while (system.PeekMessage(m)) {
    }
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
    while (system.PeekMessage(m))
        if (m.kind == platform::MessageKind::MouseDown)
            return m;
    ADD_FAILURE() << "no press arrived";
    return m;
}

}  // namespace

// Full screen covers the desktop whatever modes the display has; the client area the program
// asked for is scaled to fit it, and mouse positions arrive in client pixels.
TEST(SdlSystem, FullScreenCoversTheDesktopAndPressesArriveInClientPixels)
{
    auto system = platform::CreateSdlSystem(true, true);
    ASSERT_TRUE(system->CreateMainWindow({"Tumblewick", 1, 1, 640, 480, true}));
    SDL_Window* window = static_cast<SDL_Window*>(system->NativeWindow());
    SDL_Rect desktop;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);

    // Back to a window and full screen again: the same every time.
    system->SetMainWindowStyle(false, 63, 63, 640, 480);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    platform::Message m = PressAt(*system, window, 320, 240);
    EXPECT_EQ(m.x, 320);
    EXPECT_EQ(m.y, 240);
    system->SetMainWindowStyle(true, 0, 0, 640, 480);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);

    // A window of a wider aspect shows the client area between bars left and right.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, 1280, 720);
    struct Case {
        int windowX, windowY, clientX, clientY;
    };
    const Case cases[] = {{640, 360, 320, 240}, {160, 0, 0, 0}, {1119, 719, 639, 479}, {100, 360, -40, 240}};
    for (const Case& c : cases) {
        m = PressAt(*system, window, c.windowX, c.windowY);
        EXPECT_EQ(m.x, c.clientX) << c.windowX;
        EXPECT_EQ(m.y, c.clientY) << c.windowY;
    }
    system->DestroyMainWindow();
}

// A subsystem start made while another runs on its thread waits for that one to end first.
TEST(SdlSubsystems, AStartWaitsForTheStartOnItsThread)
{
    bool backgroundDone = false;
    platform::StartSdlSubsystemInBackground([&backgroundDone] {
        // Long enough that a start which did not wait would come first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        backgroundDone = true;
    });
    ASSERT_TRUE(platform::StartSdlSubsystem(SDL_INIT_EVENTS));
    EXPECT_TRUE(backgroundDone);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    platform::WaitForSdlBackgroundStart();  // nothing left to wait for
}

// A key that comes while the loop waits for a message is handed on by the pump right after the
// wait: SDL's own poll ends at the mark its earlier gathering left, and the keyboard's state has
// already counted the key (the Enter of an Alt+Enter chose the highlighted menu item a turn
// before its message latched it).
TEST(SdlSystem, AKeyThatCameDuringTheWaitIsHandedOnRightAfterIt)
{
    // On an X server: SDL waits for the display's events there in a way of its own. The server
    // outlives the connection the start opens on a thread of its own to load the driver.
    static tw_test::VirtualDisplay display;
    if (display.name.empty())
        GTEST_SKIP() << "Xvfb is needed";
    setenv("DISPLAY", display.name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto system = platform::CreateSdlSystem(false, false);
    ASSERT_TRUE(system->CreateMainWindow({"Tumblewick", 63, 63, 640, 480, false}));
    platform::Message m;
    while (system->PeekMessage(m)) {
    }
    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        key.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&key);
    });
    system->WaitForMessage(10000);  // ends when the key comes
    presser.join();
    bool enter = false;
    while (system->PeekMessage(m))
        enter = enter || (m.kind == platform::MessageKind::KeyDown && m.key == platform::vk::Return);
    EXPECT_TRUE(enter);
    system.reset();
    unsetenv("DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
}

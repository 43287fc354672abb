#include <gtest/gtest.h>

#include "platform/system/sdl/SdlSystem.h"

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

// The game in a real SDL window on a virtual X server, driven by key presses sent to the
// server (xdotool) and looked at through dumps of the server's screen (xwd): main menu, a
// practice race, its pause menu, and back to the practice chooser. Skipped where Xvfb, xdotool or
// xwd are not installed.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/Screenshot.h"
#include "tests/support/VirtualDisplay.h"
#include "BuildPaths.h"

namespace {

namespace fs = std::filesystem;

bool Installed(const char* program)
{
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// A big-endian 32-bit field of the dump's header.
uint32_t Field(const std::string& bytes, size_t index)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * index;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The game's window on an X server as a picture, read from xwd's dump (24-bit colour in 32-bit
// pixels, the server's byte order); empty when it cannot be read.
content::Image DumpScreen(const std::string& display, const fs::path& file)
{
    content::Image image;
    const std::string command = "xwd -silent -name Tumblewick -display " + display + " > '" + file.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return image;
    const std::string bytes = e2e::ReadFile(file);
    if (bytes.size() < 100)
        return image;
    const uint32_t headerSize = Field(bytes, 0), width = Field(bytes, 4), height = Field(bytes, 5);
    const uint32_t byteOrder = Field(bytes, 7), bitsPerPixel = Field(bytes, 11), bytesPerLine = Field(bytes, 12);
    const uint32_t colours = Field(bytes, 19);
    const size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    if (bitsPerPixel != 32 || bytes.size() < pixels + size_t(bytesPerLine) * height)
        return image;
    image = content::Image(int(width), int(height), 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + pixels + size_t(y) * bytesPerLine + 4 * x;
            uint8_t* out = image.At(int(x), int(y));
            // Least significant byte first: blue, green, red.
            out[0] = byteOrder == 0 ? p[2] : p[1];
            out[1] = byteOrder == 0 ? p[1] : p[2];
            out[2] = byteOrder == 0 ? p[0] : p[3];
            out[3] = 255;
        }
    return image;
}

// What a command prints on its standard output.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// Polls every 100 ms for at most seconds.
bool WaitFor(const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Installed("Xvfb") || !Installed("xdotool") || !Installed("xwd"))
            GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
        dir = e2e::SessionFolder("xvfb-practice");
        fs::remove_all(dir);
        // The window at its default size, 640 x 480.
        fs::create_directories(dir / "config" / "Quorvane" / "Tumblewick");
        std::ofstream(dir / "config" / "Quorvane" / "Tumblewick" / "settings.txt")
            << "# Tumblewick settings: type, bytes in hexadecimal, name\nbinary 00 Fullscreen\n";
        e2e::LinkSampleData(dir);
        // The server picks a free display and writes its number.
        const fs::path number = dir / "display.txt";
        server = fork();
        if (server == 0) {
            const std::string fd = number.string();
            execlp("sh", "sh", "-c", ("exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>'" + fd + "' 2>/dev/null").c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(server, 0);
        ASSERT_TRUE(WaitFor([&] { return e2e::ReadFile(number).find('\n') != std::string::npos; }, 20))
            << "Xvfb did not start";
        display = ":" + e2e::ReadFile(number).substr(0, e2e::ReadFile(number).find('\n'));
    }

    void TearDown() override
    {
        if (game > 0) {
            kill(game, SIGTERM);
            waitpid(game, nullptr, 0);
        }
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    void StartGame()
    {
        game = fork();
        if (game == 0) {
            fs::current_path(dir);
            setenv("DISPLAY", display.c_str(), 1);
            setenv("TUMBLEWICK_VIDEO", "sdl", 1);
            setenv("TUMBLEWICK_AUDIO", "null", 1);
            setenv("TUMBLEWICK_INPUT", "sdl", 1);
            setenv("TUMBLEWICK_DATA", dir.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
            setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
            setenv("XDG_CACHE_HOME", e2e::SharedCacheHome().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("TUMBLEWICK_SCRIPT");
            unsetenv("TUMBLEWICK_CLOCK");
            freopen("stderr.txt", "w", stderr);
            freopen("stdout.txt", "w", stdout);
            execl(TW_BINARY_DIR "/tumblewick", "tumblewick", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(game, 0);
    }

    // A real key press on the server: down, held a tenth of a second, up, in one call so that the
    // hold stays short on a busy machine (a longer hold of an arrow repeats in the menus).
    void Press(const char* key)
    {
        const std::string k = key;
        std::system(("DISPLAY=" + display + " xdotool keydown " + k + " sleep 0.1 keyup " + k).c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    content::Image Screen() { return DumpScreen(display, dir / "screen.xwd"); }

    // Waits until the screen shows what test looks for.
    bool Shows(const std::function<bool(const content::Image&)>& test, int seconds = 60)
    {
        return WaitFor([&] { return test(last = Screen()); }, seconds);
    }

    bool GameRunning() { return game > 0 && waitpid(game, &status, WNOHANG) == 0; }

    fs::path dir;
    std::string display;
    pid_t server = -1;
    pid_t game = -1;
    int status = 0;
    content::Image last;
};

e2e::Rgb At(const content::Image& image, int x, int y) { return e2e::Texel(image, x, y); }

// The dark blue of a menu panel at the bottom right, where every menu puts it.
bool MenuPanelAtBottomRight(const content::Image& image)
{
    const e2e::Rgb c = At(image, image.width - image.width / 80 - 2, image.height - image.height / 60 - 2);
    return c.b > 150 && c.r < 90 && c.g < 90;
}

// The loading screen's blue prompt under the logo, once everything is loaded.
bool PromptShown(const content::Image& image)
{
    int blue = 0;
    for (int y = image.height * 560 / 600; y < image.height * 585 / 600; ++y)
        for (int x = image.width * 300 / 800; x < image.width * 500 / 800; ++x) {
            const e2e::Rgb c = At(image, x, y);
            blue += c.b > 180 && c.r < 60 && c.g < 60;
        }
    return blue > 20;
}

// A chooser's yellow band down the left edge.
bool ChooserBand(const content::Image& image)
{
    const e2e::Rgb c = At(image, image.width / 5, image.height - 10);
    return c.r > 180 && c.g > 180 && c.b < 100;
}

}  // namespace

TEST_F(RealWindow, MainMenuToAPracticeRaceAndBackByKeyPresses)
{
    StartGame();
    // The loading screen is white around its pictures, and fills the screen.
    ASSERT_TRUE(Shows([](const content::Image& s) { return s.width > 0 && At(s, 5, s.height / 2).r > 240; }))
        << "no loading screen";
    const int width = last.width, height = last.height;
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The window carries the game's icon, for a taskbar to show.
    if (Installed("xprop")) {
        const std::string icon = Output("xprop -display " + display + " -name Tumblewick _NET_WM_ICON 2>&1");
        EXPECT_NE(icon.find("Icon (128 x 128)"), std::string::npos) << icon.substr(0, 200);
    }
    // Loaded, the prompt shows in blue below the logo; a press opens the main menu.
    ASSERT_TRUE(Shows(PromptShown, 120)) << "loading never ended";
    // The window may take a moment to get the keyboard: the press is repeated until it is seen.
    bool menu = false;
    for (int attempt = 0; attempt < 10 && !menu; ++attempt) {
        Press("Return");
        menu = Shows(MenuPanelAtBottomRight, 2);
    }
    ASSERT_TRUE(menu) << "no main menu";
    // What is drawn fills the window: the backdrop reaches every corner, no black border.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{width - 3, 2}, std::pair{2, height - 3}})
        EXPECT_GT(At(last, x, y).r + At(last, x, y).g + At(last, x, y).b, 60) << x << ", " << y;

    Press("Return");            // LET'S PLAY!
    Press("Down");
    Press("Down");              // PRACTICE
    Press("Return");
    ASSERT_TRUE(Shows(ChooserBand, 20)) << "no practice chooser";
    Press("Return");            // WARM-UP RACE
    ASSERT_TRUE(Shows([](const content::Image& s) { return !ChooserBand(s) && !MenuPanelAtBottomRight(s); }, 30))
        << "no race";
    Press("Escape");
    ASSERT_TRUE(Shows(MenuPanelAtBottomRight, 20)) << "no pause menu";
    Press("Down");
    Press("Down");
    Press("Down");              // QUIT THIS RACE
    Press("Return");
    ASSERT_TRUE(Shows(ChooserBand, 30)) << "not back at the practice chooser";

    // Back through the menus to the desktop.
    Press("Up");                // PREVIOUS MENU
    Press("Return");
    Press("Up");                // PREVIOUS
    Press("Return");
    ASSERT_TRUE(Shows([](const content::Image& s) { return MenuPanelAtBottomRight(s) && !ChooserBand(s); }, 20));
    Press("Up");                // EXIT TO DESKTOP
    Press("Return");
    Press("y");
    ASSERT_TRUE(WaitFor([&] { return !GameRunning(); }, 20)) << "the game did not quit";
    game = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e2e::ReadFile(dir / "stderr.txt");
}

// The display goes away while the game runs (its server ends): the game ends at once, with a
// message, instead of waiting on the lost display for ever.
TEST(DisplayLost, TheGameEndsWhenItsDisplayGoesAway)
{
    std::optional<tw_test::VirtualDisplay> display;
    display.emplace();
    if (display->name.empty())
        GTEST_SKIP() << "Xvfb is needed";
    e2e::SessionOptions options;
    options.video = "sdl";
    options.clock = "real";
    options.stopAfterSeconds = 150;
    options.environment = {"DISPLAY=" + display->name, "SDL_VIDEODRIVER=x11"};
    // No log of an earlier run may be taken for this one's.
    fs::remove_all(e2e::SessionFolder("display-lost"));
    std::atomic<bool> ended = false;
    e2e::Session session;
    std::thread game([&] {
        session = e2e::RunScripted("display-lost", "600000 quit\n", options);
        ended = true;
    });
    const fs::path log = e2e::SessionFolder("display-lost") / "session.log";
    const bool windowMade = WaitFor([&] { return e2e::ReadFile(log).find(" window \"") != std::string::npos; }, 120);
    display.reset();
    EXPECT_TRUE(windowMade) << e2e::ReadFile(log);
    EXPECT_TRUE(WaitFor([&] { return ended.load(); }, 60)) << "the game went on without its display";
    game.join();
    EXPECT_EQ(session.exitCode, 1) << session.err;
    EXPECT_NE(session.err.find("the connection to the display was lost"), std::string::npos) << session.err;
}

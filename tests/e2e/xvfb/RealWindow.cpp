/*
 * Drives the game in a window on a virtual X server, with keys sent by xdotool and results read
 * from the pixels of xwd dumps. OpenRealWindow builds a RealWindowGame, whose constructor lays out
 * a fresh folder and starts the server and, if asked, openbox; StartGame must follow before keys
 * or pictures mean anything. Screen then turns a dump into an image, and the picture tests look at
 * it in the menus' 800 x 600 units. Nothing here is told when the game is ready, so waits go
 * through WaitFor, which asks again until a condition holds or time runs out.
 */
#include "tests/e2e/xvfb/RealWindow.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "platform/system/ScreenFit.h"
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/Screenshot.h"

namespace e2e {

namespace {

bool Installed(const char* program)
{
    return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

// A big-endian 32-bit field of the dump's header.
uint32_t Field(const std::string& bytes, size_t index)
{
    // Unsigned bytes keep a value above 127 from being sign-extended. Index 4 reads bytes 16 to
    // 19, so 00 00 03 20 gives a width of 800.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * index;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The game's window on an X server as a picture, read from xwd's dump (24-bit colour in 32-bit
// pixels, the server's byte order); empty when it cannot be read.
content::Image DumpWindow(const std::string& display, const fs::path& file)
{
    content::Image image;
    const std::string command = "xwd -silent -name Tumblewick -display " + display + " > '" + file.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return image;
    const std::string bytes = ReadFile(file);
    if (bytes.size() < 100)
        return image;
    const uint32_t headerSize = Field(bytes, 0), width = Field(bytes, 4), height = Field(bytes, 5);
    const uint32_t byteOrder = Field(bytes, 7), bitsPerPixel = Field(bytes, 11), bytesPerLine = Field(bytes, 12);
    const uint32_t colours = Field(bytes, 19);
    // The pixels follow the header and a colour table of 12 bytes an entry: a header of 107 bytes
    // and 256 colours put them at 107 + 3072 = 3179.
    const size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    // A dump cut short is refused here, because the loop below reads up to the last row without
    // further checks.
    if (bitsPerPixel != 32 || bytes.size() < pixels + size_t(bytesPerLine) * height)
        return image;
    image = content::Image(int(width), int(height), 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by the dump's own line length, which may include padding after the
            // last pixel.
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + pixels + size_t(y) * bytesPerLine + 4 * x;
            uint8_t* out = image.At(int(x), int(y));
            // Least significant byte first: blue, green, red.
            out[0] = byteOrder == 0 ? p[2] : p[1];
            // In the other byte order the unused byte comes first, then red, green and blue.
            out[1] = byteOrder == 0 ? p[1] : p[2];
            out[2] = byteOrder == 0 ? p[0] : p[3];
            out[3] = 255;
        }
    return image;
}

// The colour at a logical point of the game's picture.
Rgb AtLogical(const content::Image& screen, int x, int y)
{
    // The point is scaled into the fitted picture and moved by its offset: in a picture of 1600 x
    // 1200 at the origin, (788, 588) is read at (1576, 1176).
    const Picture picture = PictureIn(screen);
    return Texel(screen, picture.x + x * picture.width / 800, picture.y + y * picture.height / 600);
}

// The light blue of a menu's highlight band, grey-blue (a heading's band is greener; text on the
// band is white, the panel a deeper blue).
bool HighlightColour(const Rgb& c)
{
    return c.b >= 230 && c.r >= 95 && c.r <= 165 && std::abs(c.r - c.g) <= 4;
}

// Runs a program with the given variables set, its output to a file; -1 when it cannot start.
pid_t Launch(const std::vector<std::pair<std::string, std::string>>& variables, const fs::path& output,
             const fs::path& folder, const char* program)
{
    // The caller gets -1 only from a failed fork. A program that cannot be executed shows up
    // later, as a child that exits with 127, or with 126 when its output files cannot be opened.
    const pid_t child = fork();
    if (child == 0) {
        // A test that ends before it could end what it started leaves nothing running.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Set after the fork, so the test program's own environment stays as it is.
        for (const auto& [name, value] : variables)
            setenv(name.c_str(), value.c_str(), 1);
        unsetenv("TUMBLEWICK_SCRIPT");
        unsetenv("TUMBLEWICK_CLOCK");
        fs::current_path(folder);
        if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen((output.string() + ".err").c_str(), "w", stderr))
            _exit(126);
        execlp(program, program, static_cast<char*>(nullptr));
        // _exit leaves out the exit handlers and buffered output that the child copied from the
        // test program.
        _exit(127);
    }
    return child;
}

// Resets the caller's variable to -1, so a second call does nothing. The check for zero and below
// matters: kill with 0 or -1 would signal a whole group of processes instead of one child. The
// wait has no time limit and lasts until the child is gone.
void End(pid_t& child)
{
    if (child <= 0)
        return;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    child = -1;
}

}  // namespace

bool WaitFor(const std::function<bool()>& done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look after the deadline, for a condition that came true during the final sleep;
    // with zero seconds it is the only look.
    return done();
}

std::string MissingPrograms(bool windowManager)
{
    std::string missing;
    for (const char* program : {"Xvfb", "xdotool", "xwd", "xprop", "openbox"}) {
        if (!windowManager && std::string(program) == "openbox")
            continue;
        if (!Installed(program))
            missing += std::string(missing.empty() ? "" : ", ") + program;
    }
    return missing;
}

Picture PictureIn(const content::Image& screen)
{
    const platform::FitRect fit = platform::FitInside(800, 600, screen.width, screen.height);
    return {fit.x, fit.y, fit.width, fit.height};
}

// An empty image, which is what a failed dump gives, counts as not shown here and in the tests
// below, so a polling caller simply tries again.
bool MenuPanelAtBottomRight(const content::Image& screen)
{
    if (screen.width <= 0)
        return false;
    const Rgb c = AtLogical(screen, 788, 588);
    return c.b > 150 && c.r < 90 && c.g < 90;
}

bool PromptShown(const content::Image& screen)
{
    if (screen.width <= 0)
        return false;
    // Of 2500 sampled points more than 10 must be strongly blue, so a few stray pixels do not pass
    // for the prompt.
    int blue = 0;
    for (int y = 560; y < 585; ++y)
        for (int x = 300; x < 500; x += 2) {
            const Rgb c = AtLogical(screen, x, y);
            blue += c.b > 180 && c.r < 60 && c.g < 60;
        }
    return blue > 10;
}

bool ChooserBand(const content::Image& screen)
{
    if (screen.width <= 0)
        return false;
    const Rgb c = AtLogical(screen, 160, 592);
    return c.r > 180 && c.g > 180 && c.b < 100;
}

bool HighlightShown(const content::Image& screen) { return HighlightRow(screen) >= 0; }

// Gives the band's middle in logical units from the picture's top, or -1 without a band, so rows
// compare across window sizes.
int HighlightRow(const content::Image& screen)
{
    if (screen.width <= 0)
        return -1;
    const Picture picture = PictureIn(screen);
    // Menus stand at the right; the band runs across the panel, under the item's text.
    const int left = picture.x + picture.width * 600 / 800, right = picture.x + picture.width * 785 / 800;
    // The band is the longest run of rows lit across most of that width.
    int bestFirst = -1, bestLast = -1, first = -1;
    // Runs one row past the picture, where nothing is counted as lit, so that a band touching the
    // bottom edge is closed too.
    for (int y = picture.y; y <= picture.y + picture.height; ++y) {
        int lit = 0;
        for (int x = left; x < right && y < picture.y + picture.height; ++x)
            lit += HighlightColour(Texel(screen, x, y));
        // Two fifths of the width is enough, as the item's white text interrupts the band. In a
        // picture 800 wide, 74 of the 185 columns must be lit.
        if (lit * 5 >= (right - left) * 2) {
            if (first < 0)
                first = y;
            continue;
        }
        if (first >= 0 && y - first > bestLast - bestFirst) {
            bestFirst = first;
            bestLast = y;
        }
        first = -1;
    }
    // bestLast is the first row after the band. Rows 600 to 639 of a picture 1200 high at the top
    // give (600 + 640) / 2 = 620, which is logical row 310.
    return bestFirst < 0 ? -1 : ((bestFirst + bestLast) / 2 - picture.y) * 600 / picture.height;
}

// Problems with the server or the window manager are kept in failure, not thrown, so the caller
// has to ask Failure() before going on.
RealWindowGame::RealWindowGame(const std::string& name, bool useWindowManager, bool fullscreen)
    : dir(SessionFolder(name))
{
    fs::remove_all(dir);
    fs::create_directories(dir / "config" / "Quorvane" / "Tumblewick");
    for (const char* folder : {"share", "cache", "home"})
        fs::create_directories(dir / folder);
    if (!fullscreen)
        std::ofstream(dir / "config" / "Quorvane" / "Tumblewick" / "settings.txt")
            << "# Tumblewick settings: type, bytes in hexadecimal, name\nbinary 00 Fullscreen\n";
    LinkSampleData(dir);
    server = std::make_unique<tw_test::VirtualDisplay>();
    display = server->name;
    if (display.empty()) {
        failure = "Xvfb did not start";
        return;
    }
    if (!useWindowManager)
        return;
    windowManager = Launch({{"DISPLAY", display}, {"HOME", (dir / "home").string()},
                            {"XDG_CONFIG_HOME", (dir / "config").string()}, {"XDG_CACHE_HOME", (dir / "cache").string()}},
                           dir / "openbox.txt", dir, "openbox");
    // A window manager that runs announces itself on the root window.
    const std::string ask = "xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK > '" +
                            (dir / "wm-check.txt").string() + "' 2>/dev/null";
    // The answer's text is checked besides the exit status, since only a line naming a window id
    // shows that the property is set.
    if (!WaitFor([&] { return std::system(ask.c_str()) == 0 && ReadFile(dir / "wm-check.txt").find("window id") != std::string::npos; }, 30))
        failure = "openbox did not start: " + ReadFile(dir / "openbox.txt.err");
}

// The clients end before the server whose display they use.
RealWindowGame::~RealWindowGame()
{
    End(game);
    End(windowManager);
    server.reset();
}

void RealWindowGame::StartGame()
{
    // Puts the pointer in the top left corner before the window opens, away from the menus at the
    // right.
    Xdotool("mousemove 0 0");
    game = Launch({{"DISPLAY", display},
                   {"TUMBLEWICK_VIDEO", "sdl"},
                   {"TUMBLEWICK_AUDIO", "null"},
                   {"TUMBLEWICK_INPUT", "sdl"},
                   {"TUMBLEWICK_DATA", dir.string()},
                   {"XDG_CONFIG_HOME", (dir / "config").string()},
                   {"XDG_DATA_HOME", (dir / "share").string()},
                   {"XDG_CACHE_HOME", (dir / "cache").string()},
                   {"HOME", (dir / "home").string()},
                   {"SDL_VIDEODRIVER", "x11"}},
                  dir / "stdout.txt", dir, TW_BINARY_DIR "/tumblewick");
}

bool RealWindowGame::GameRunning()
{
    int status = 0;
    // With WNOHANG, waitpid gives 0 as long as the child has not ended.
    return game > 0 && waitpid(game, &status, WNOHANG) == 0;
}

// status receives waitpid's raw value, to be taken apart with WIFEXITED and its relatives. Once
// the child is collected its number may be reused, so game is cleared and the destructor's End
// signals nobody.
bool RealWindowGame::WaitForExit(int seconds, int& status)
{
    const bool ended = WaitFor([&] { return game > 0 && waitpid(game, &status, WNOHANG) == game; }, seconds);
    if (ended)
        game = -1;
    return ended;
}

void RealWindowGame::Xdotool(const std::string& arguments)
{
    // A hand keeps time however busy the machine is: the presser runs ahead of other work, so
    // that a tap is not held into the menus' repeat while it waits for a processor.
    std::system(("DISPLAY=" + display + " nice -n -5 xdotool " + arguments + " 2>/dev/null").c_str());
}

// Error output is part of the result, so a missing window gives xprop's message as text.
std::string RealWindowGame::WindowProperty(const std::string& property)
{
    std::string text;
    const std::string command = "xprop -display " + display + " -name Tumblewick " + property + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// Press, pause and release go in one xdotool command, so that starting a second process does not
// lengthen the hold.
void RealWindowGame::Tap(const std::string& key) { Xdotool("keydown " + key + " sleep 0.03 keyup " + key); }

void RealWindowGame::KeyDown(const std::string& key) { Xdotool("keydown " + key); }

void RealWindowGame::KeyUp(const std::string& key) { Xdotool("keyup " + key); }

void RealWindowGame::AltEnter()
{
    KeyDown("Alt_L");
    Tap("Return");
    KeyUp("Alt_L");
}

bool RealWindowGame::WaitForTheKeyboard(int seconds)
{
    const std::string ask = "DISPLAY=" + display + " xdotool getwindowfocus getwindowname > '" +
                            (dir / "focus.txt").string() + "' 2>/dev/null";
    // The name must match exactly, including the line end that xdotool prints.
    return WaitFor([&] { return std::system(ask.c_str()) == 0 && ReadFile(dir / "focus.txt") == "Tumblewick\n"; }, seconds);
}

content::Image RealWindowGame::Screen() { return DumpWindow(display, dir / "screen.xwd"); }

// last keeps the newest dump, so after a failure it holds the picture the final attempt judged.
bool RealWindowGame::Shows(const std::function<bool(const content::Image&)>& test, int seconds)
{
    const bool shown = WaitFor([&] { return test(last = Screen()); }, seconds);
    // What was there instead, for the one who reads the failure.
    if (!shown && last.width > 0)
        content::WritePng((dir / "not-shown.png").string(), last, false);
    return shown;
}

::testing::AssertionResult RealWindowGame::TapAndSeeTheHighlightMove(const std::string& key, int seconds)
{
    const int before = HighlightRow(last = Screen());
    Tap(key);
    // The new row counts once two dumps in a row show it.
    int seen = -1;
    // A move counts beyond 4 logical units. From 310, dumps at 330, 350 and 350 succeed on the
    // third; the first dump can never succeed, as seen starts at -1.
    const bool moved = Shows([&](const content::Image& s) {
        const int row = HighlightRow(s), previous = seen;
        seen = row;
        return row >= 0 && std::abs(row - before) > 4 && row == previous;
    }, seconds);
    // Each step's rows, to tell a lost press from a repeated one.
    std::printf("%s: highlight at %d, then %d\n", key.c_str(), before, seen);
    if (moved)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << key << " left the highlight at " << before << " (last seen at " << seen << ")";
}

// A skip or a failed assertion returns only from this function and leaves game untouched, so the
// calling test must check for that itself. The game is not started yet.
void OpenRealWindow(std::unique_ptr<RealWindowGame>& game, const std::string& name, bool windowManager)
{
    const std::string missing = MissingPrograms(windowManager);
    if (!missing.empty())
        GTEST_SKIP() << "not installed: " << missing;
    auto opened = std::make_unique<RealWindowGame>(name, windowManager);
    ASSERT_EQ(opened->Failure(), "");
    game = std::move(opened);
}

}  // namespace e2e

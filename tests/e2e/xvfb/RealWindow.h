#pragma once

// The game in a real SDL window on a virtual X server of its own, with or without a window
// manager (openbox), driven by key presses sent to the server as a person makes them (xdotool:
// one call a tap, held well under the menus' repeat) and looked at through dumps of the game's
// window (xwd). Every wait has a bound; none is a fixed time.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/writers/ImageWriter.h"
#include "tests/support/VirtualDisplay.h"

namespace e2e {

// Polls every 50 ms until done, for at most seconds.
bool WaitFor(const std::function<bool()>& done, int seconds);

// The programs a real window needs that are not installed, as text ("" when all are).
std::string MissingPrograms(bool windowManager);

// Where the game's 800 x 600 picture lies in a dump of its window (the whole window in a window,
// with bars at the sides or above and below in full screen on another aspect).
struct Picture {
    int x = 0, y = 0, width = 0, height = 0;
};
Picture PictureIn(const content::Image& screen);

// What the screen shows, read in the game's logical units.
bool MenuPanelAtBottomRight(const content::Image& screen);  // every menu's dark blue panel
bool PromptShown(const content::Image& screen);             // the loading screen's prompt
bool ChooserBand(const content::Image& screen);             // a chooser's yellow band
// The logical height (0 to 600) of the middle of a menu's highlight band; -1 when none shows.
int HighlightRow(const content::Image& screen);
bool HighlightShown(const content::Image& screen);

class RealWindowGame {
public:
    // A server of 1024 x 768, under openbox when asked; the game's folders (data linked, player
    // folders empty) in the session folder of that name, windowed at 640 x 480 unless fullscreen.
    RealWindowGame(const std::string& name, bool windowManager, bool fullscreen = false);
    // Ends the game, the window manager and the server.
    ~RealWindowGame();
    RealWindowGame(const RealWindowGame&) = delete;
    RealWindowGame& operator=(const RealWindowGame&) = delete;

    // Empty when the server (and window manager) run; else what went wrong.
    const std::string& Failure() const { return failure; }

    // Starts the game with the pointer parked where no menu item ever is (the top left corner).
    void StartGame();
    bool GameRunning();
    // Waits for the game to end; its exit status in status.
    bool WaitForExit(int seconds, int& status);

    // A key as a person taps it: down, held 30 ms, up, in one call.
    void Tap(const std::string& key);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    // Alt down, Enter tapped, Alt up: three calls, as a hand does it.
    void AltEnter();
    // Waits until the game's window has the keyboard (a window manager gives it back after a
    // switch in its own time; a key pressed before goes elsewhere).
    bool WaitForTheKeyboard(int seconds = 30);
    // What xprop says of a property of the game's window.
    std::string WindowProperty(const std::string& property);

    content::Image Screen();
    // Waits until the screen shows what test looks for; the screen looked at last is kept (and
    // written to not-shown.png in the session folder when it never showed).
    bool Shows(const std::function<bool(const content::Image&)>& test, int seconds = 30);
    // Taps the key and waits until the menu's highlight has left the row it was on.
    ::testing::AssertionResult TapAndSeeTheHighlightMove(const std::string& key, int seconds = 20);

    std::filesystem::path dir;
    content::Image last;

private:
    void Xdotool(const std::string& arguments);

    std::unique_ptr<tw_test::VirtualDisplay> server;
    std::string display;
    std::string failure;
    pid_t windowManager = -1;
    pid_t game = -1;
};

// Sets up a test's game under that session name: skips the test where a program is missing,
// fails it where the server or window manager does not start; game stays null then.
void OpenRealWindow(std::unique_ptr<RealWindowGame>& game, const std::string& name, bool windowManager);

}  // namespace e2e

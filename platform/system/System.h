#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The system service: the main window, its messages, timers, the tick count, cursors,
// mouse capture, message boxes, opening links and ending the process.
//
// Backends, picked once from the environment by CreateSystem():
//   TUMBLEWICK_VIDEO = sdl (default) | offscreen (SDL's offscreen driver) | headless (no SDL)
//   TUMBLEWICK_CLOCK = real (default) | virtual (starts at 0, advances only by yields and sleeps)
//   TUMBLEWICK_SCRIPT = a session script (see platform/system/Script.h)
//   TUMBLEWICK_SCRIPT_LOG = a file that receives a record of the scripted session
//
// Engine code reaches the one system through CurrentSystem(); tests install their own
// (usually a HeadlessSystem) with InstallSystem().
namespace platform {

// Windows' virtual-key codes; the game's key handling and its settings rely on these values.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
              Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int Numpad0 = 96, Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111;
constexpr int F1 = 112;  // F1..F12 are consecutive
constexpr int OemSemicolon = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190,
              OemSlash = 191, OemTilde = 192, OemOpenBracket = 219, OemBackslash = 220,
              OemCloseBracket = 221, OemQuote = 222;
// Letters are their upper-case character codes, digits their ASCII codes.
}  // namespace vk

// Name -> virtual-key code ("RETURN", "ESCAPE", "LEFT", "A", "7", "F5", ...), -1 when unknown.
// Names are compared regardless of case.
int VirtualKeyFromName(const std::string& name);
const char* VirtualKeyName(int virtualKey);  // "" when the code has no name

enum class MessageKind {
  Move,         // the main window moved (x, y: client origin in screen coordinates)
  Size,         // the main window's client area changed (width, height)
  Close,        // the user asked to close the window
  Activate,     // active: the application gained or lost the foreground
  SetCursor,    // the pointer entered the window: show the current cursor again
  KeyDown,      // key: virtual-key code (auto-repeat arrives as repeated KeyDown)
  KeyUp,        // key
  Char,         // key: the character typed
  SysKeyDown,   // key pressed while Alt is held (Alt itself included)
  SysKeyUp,     // key released while Alt is held, and Alt's own release
  MouseMove,    // x, y: client pixels, signed (left of or above the client area is negative)
  MouseDown,    // button (0 left, 1 right, 2 middle), x, y
  MouseUp,      // button, x, y
  MouseWheel,   // delta: signed, 120 a notch, positive away from the user
  Timer,        // timerId
};

constexpr int kMainWindow = 1;

struct Message {
  MessageKind kind = MessageKind::Move;
  int window = kMainWindow;  // Activate for another window carries 0
  int x = 0, y = 0;
  int width = 0, height = 0;
  int button = 0;
  int key = 0;
  int delta = 0;
  bool active = false;
  int timerId = 0;
};

struct WindowDesc {
  std::string title;
  int x = 0, y = 0;
  int width = 640, height = 480;
  bool fullscreen = false;
};

struct Rect32 {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Cursor handles. The four standard shapes and the blank (invisible) one.
enum class Cursor { None, Arrow, Wait, Hand, IBeam, Blank };

class System {
 public:
  virtual ~System() = default;

  // Main window: one at a time, created OpenGL-capable with the title given.
  virtual bool CreateMainWindow(const WindowDesc& desc) = 0;
  virtual void DestroyMainWindow() = 0;
  virtual bool HasMainWindow() const = 0;
  // Why the last window could not be made, for the one message that says so; empty when it was
  // made or there is nothing to add.
  virtual std::string WindowFailure() const { return {}; }
  // Re-styles and places the window (fullscreen popup or framed window), then shows it.
  virtual void SetMainWindowStyle(bool fullscreen, int x, int y, int width, int height) = 0;
  virtual void MoveMainWindow(int x, int y) = 0;
  virtual void HideMainWindow() = 0;
  virtual Rect32 MainWindowClientRect() const = 0;  // screen coordinates
  // The native window (an SDL_Window*) for the GL backend; null when headless.
  virtual void* NativeWindow() const = 0;
  virtual bool IsPointerOverMainWindow() const = 0;

  // Client pixels are those of the client area the program asked for (its width x height).
  // A window that the display made larger (full screen) shows that area scaled to fit; mouse
  // messages still carry client pixels.
  // The virtual screen the program draws on, in which scripted pointer positions are given.
  virtual void SetVirtualScreen(int width, int height) = 0;
  virtual void VirtualToClient(int& x, int& y) const = 0;
  // A client pixel in screen coordinates (for SetCursorPos).
  virtual void ClientToScreen(int& x, int& y) const = 0;

  // Takes the next message, if any. Also runs due timers and scripted steps.
  virtual bool PeekMessage(Message& out) = 0;
  // Puts a message at the end of the queue (scripted steps and tests use it).
  virtual void PostMessage(const Message& message) = 0;

  // Repeating timers, delivered as Timer messages.
  virtual void SetTimer(int timerId, uint32_t intervalMs) = 0;
  virtual void KillTimer(int timerId) = 0;

  // 32-bit millisecond count; wraps.
  virtual uint32_t GetTickCount() = 0;
  virtual void Yield() = 0;                // gives up the processor, never blocks
  // Gives up the processor until a message may be there to take or ms have passed, whichever
  // comes first (a timer or a scripted step that falls due counts as a message).
  virtual void WaitForMessage(uint32_t ms) = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // Whether a scripted session still has steps (or key releases) to come.
  virtual bool ScriptPending() const { return false; }

  // Cursors.
  virtual void SetCursor(Cursor cursor) = 0;
  virtual Cursor GetCursor() const = 0;
  virtual void GetCursorPos(int& x, int& y) const = 0;  // screen coordinates
  virtual void SetCursorPos(int x, int y) = 0;          // screen coordinates
  virtual void CaptureMouse(bool capture) = 0;
  virtual bool IsMouseCaptured() const = 0;

  // A modal message box while a display exists (not in scripted sessions); always also
  // written to stderr.
  virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;

  // Opens an http:// or https:// link or an existing local file with the desktop's handler.
  // Anything else is refused. Returns false when refused or when the handler could not start.
  virtual bool OpenLink(const std::string& target) = 0;

  // Ends the process with std::exit, so that the global objects are destroyed.
  // A test backend may intercept it (it then throws ExitRequest instead).
  [[noreturn]] virtual void Exit(int code) = 0;
};

// Thrown by an intercepting backend in place of ending the process.
struct ExitRequest {
  int code;
};

// The backend the environment asks for.
std::unique_ptr<System> CreateSystem();

// The one system: created from the environment on first use (this may happen while the
// global objects are built), or the one a test installed.
System& CurrentSystem();
// Replaces the current system; the previous one is deleted.
void InstallSystem(std::unique_ptr<System> system);

// True when target is a link or an existing file that OpenLink may hand on.
bool IsOpenableTarget(const std::string& target);

}  // namespace platform

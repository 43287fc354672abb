#include "platform/system/sdl/SdlSystem.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/system/ScreenFit.h"
#include "platform/system/SystemBase.h"
#include "platform/system/sdl/DesktopArea.h"
#include "platform/system/sdl/DisplayPointer.h"
#include "platform/system/sdl/GlDriverPreload.h"
#include "platform/system/sdl/SdlSubsystems.h"
#include "platform/system/sdl/WindowIcon.h"
#include "platform/system/sdl/X11WindowManager.h"

namespace platform {

namespace {

struct KeyMap {
  SDL_Keycode sdl;
  int vk;
};

constexpr KeyMap kKeyMap[] = {
    {SDLK_BACKSPACE, vk::Back},   {SDLK_TAB, vk::Tab},           {SDLK_RETURN, vk::Return},
    {SDLK_KP_ENTER, vk::Return},  {SDLK_LSHIFT, vk::Shift},      {SDLK_RSHIFT, vk::Shift},
    {SDLK_LCTRL, vk::Control},    {SDLK_RCTRL, vk::Control},     {SDLK_LALT, vk::Menu},
    {SDLK_RALT, vk::Menu},        {SDLK_PAUSE, vk::Pause},       {SDLK_CAPSLOCK, vk::Capital},
    {SDLK_ESCAPE, vk::Escape},    {SDLK_SPACE, vk::Space},       {SDLK_PAGEUP, vk::Prior},
    {SDLK_PAGEDOWN, vk::Next},    {SDLK_END, vk::End},           {SDLK_HOME, vk::Home},
    {SDLK_LEFT, vk::Left},        {SDLK_UP, vk::Up},             {SDLK_RIGHT, vk::Right},
    {SDLK_DOWN, vk::Down},        {SDLK_INSERT, vk::Insert},     {SDLK_DELETE, vk::Delete},
    {SDLK_KP_MULTIPLY, vk::Multiply}, {SDLK_KP_PLUS, vk::Add},   {SDLK_KP_MINUS, vk::Subtract},
    {SDLK_KP_PERIOD, vk::Decimal}, {SDLK_KP_DIVIDE, vk::Divide}, {SDLK_SEMICOLON, vk::OemSemicolon},
    {SDLK_EQUALS, vk::OemPlus},   {SDLK_COMMA, vk::OemComma},    {SDLK_MINUS, vk::OemMinus},
    {SDLK_PERIOD, vk::OemPeriod}, {SDLK_SLASH, vk::OemSlash},    {SDLK_BACKQUOTE, vk::OemTilde},
    {SDLK_LEFTBRACKET, vk::OemOpenBracket}, {SDLK_BACKSLASH, vk::OemBackslash},
    {SDLK_RIGHTBRACKET, vk::OemCloseBracket}, {SDLK_QUOTE, vk::OemQuote},
    {SDLK_KP_0, vk::Numpad0},     {SDLK_KP_1, vk::Numpad0 + 1},  {SDLK_KP_2, vk::Numpad0 + 2},
    {SDLK_KP_3, vk::Numpad0 + 3}, {SDLK_KP_4, vk::Numpad0 + 4},  {SDLK_KP_5, vk::Numpad0 + 5},
    {SDLK_KP_6, vk::Numpad0 + 6}, {SDLK_KP_7, vk::Numpad0 + 7},  {SDLK_KP_8, vk::Numpad0 + 8},
    {SDLK_KP_9, vk::Numpad0 + 9},
};

int VirtualKeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return vk::F1 + (key - SDLK_F1);
  for (const KeyMap& entry : kKeyMap)
    if (entry.sdl == key) return entry.vk;
  return 0;
}

int ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// SDL asks for the session bus while its video starts (input methods, the screen saver). With
// none to reach (no address given, no socket at the standard place) D-Bus's client would try to
// start one by running dbus-launch: a fork of the whole program that holds up the start by a
// tenth of a second or more, and where dbus-launch is installed a bus daemon left behind. SDL is
// given an address that fails at once instead, and the environment is as it was after its start.
class NoSessionBusLaunch {
 public:
  NoSessionBusLaunch() {
    if (std::getenv(kVariable)) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0) return;
    set_ = setenv(kVariable, "unix:path=/nonexistent/no-session-bus", 0) == 0;
  }
  ~NoSessionBusLaunch() {
    if (set_) unsetenv(kVariable);
  }
  NoSessionBusLaunch(const NoSessionBusLaunch&) = delete;
  NoSessionBusLaunch& operator=(const NoSessionBusLaunch&) = delete;

 private:
  static constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
  bool set_ = false;
};

// SDL's video driver will be X11's: a display is named and no other driver is asked for.
bool WillDrawOnX11() {
  const char* display = std::getenv("DISPLAY");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return display && *display && (!asked || !*asked || std::strcmp(asked, "x11") == 0);
}

// Keys that also type a control character, as the Windows keyboard translation does.
bool TypesControlCharacter(int key) {
  return key == vk::Back || key == vk::Tab || key == vk::Return || key == vk::Escape;
}

// A display that goes away (its server ended, the session closed) fails every later call on it.
// Xlib's own answer ends the process through exit(), whose clean-up then waits on the lost
// display for ever; the game ends at once instead, with a message. Files are written whole or
// not at all, so ending here loses no more than the game in progress.
void EndWhenTheDisplayIsLost() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using IOErrorHandler = int (*)(void*);
  using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
  if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) {
    set([](void*) -> int {
      static const char message[] = "tumblewick: the connection to the display was lost; the game ends\n";
      if (write(STDERR_FILENO, message, sizeof message - 1) < 0) {}
      _exit(1);
    });
  }
  dlclose(x11);  // SDL keeps the library loaded
}

class SdlSystem : public SystemBase {
 public:
  SdlSystem(bool offscreen, bool virtualClock) : SystemBase(virtualClock), offscreen_(offscreen) {
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const NoSessionBusLaunch noBusLaunch;
    // Started once the variable above is set: the only change of the environment the thread
    // can meet is that variable's removal, and it is the last entry.
    if (!offscreen && WillDrawOnX11()) PreloadGlDriver();
    // The game tells the player once that it has no window; these say why.
    if (!StartSdlSubsystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
      windowFailure_ = std::string("no display to open a window on: ") + SDL_GetError();
      EndGlDriverPreload();
      return;
    }
    // Without a display SDL falls back to a driver that shows nothing; a game nobody can see
    // must not start. A driver named in SDL_VIDEODRIVER is taken as asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!offscreen && (!asked || !*asked) && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      return;
    }
    video_ = true;
    if (driver && std::strcmp(driver, "x11") == 0) EndWhenTheDisplayIsLost();
    const SDL_SystemCursor shapes[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_WAIT,
                                       SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_IBEAM};
    for (int i = 0; i < 4; ++i) cursors_[i] = SDL_CreateSystemCursor(shapes[i]);
    SDL_StartTextInput();
    pointer_ = DisplayPointer::For(nullptr);
  }

  ~SdlSystem() override {
    DestroyMainWindow();
    for (SDL_Cursor* cursor : cursors_)
      if (cursor) SDL_FreeCursor(cursor);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool CreateMainWindow(const WindowDesc& desc) override {
    DestroyMainWindow();
    if (!video_) return false;
    // The drawing context is made later on this window; its pixel format is fixed here.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    int x = desc.x, y = desc.y, width = desc.width, height = desc.height;
    if (desc.fullscreen) {
      flags |= SDL_WINDOW_BORDERLESS;
      if (AskForFullScreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      DesktopBounds(x, y, width, height);
    }
    fullscreen_ = desc.fullscreen;
    window_ = SDL_CreateWindow(desc.title.c_str(), x, y, width, height, flags);
    if (!window_) {
      windowFailure_ = std::string("the window could not be made: ") + SDL_GetError();
      return false;
    }
    windowFailure_.clear();
    SetGameIcon(window_);
    pointer_ = DisplayPointer::For(window_);
    SetClientSize(desc.width, desc.height);
    Log("window \"" + desc.title + "\" " + Describe(desc.fullscreen));
    return true;
  }

  void DestroyMainWindow() override {
    if (!window_) return;
    pointer_ = DisplayPointer::For(nullptr);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  bool HasMainWindow() const override { return window_ != nullptr; }
  std::string WindowFailure() const override { return window_ ? std::string() : windowFailure_; }

  // Full screen covers the desktop at its own mode, whatever modes the display has; the client
  // area is scaled to fit it. The window is also placed over the desktop by hand, since without
  // a window manager asking for full screen changes nothing on the display.
  void SetMainWindowStyle(bool fullscreen, int x, int y, int width, int height) override {
    if (!window_) return;
    SetClientSize(width, height);
    if (fullscreen) {
      int dx = 0, dy = 0, dw = width, dh = height;
      DesktopBounds(dx, dy, dw, dh);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, dx, dy);
      SDL_SetWindowSize(window_, dw, dh);
      if (AskForFullScreen()) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, width, height);
      PlaceFramed(x, y, width, height);
    }
    SDL_ShowWindow(window_);
    fullscreen_ = fullscreen;
    Log("window " + Describe(fullscreen));
  }

  void MoveMainWindow(int x, int y) override {
    if (!window_ || fullscreen_) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    PlaceFramed(x, y, width, height);
  }

  void HideMainWindow() override {
    if (window_) SDL_HideWindow(window_);
  }

  Rect32 MainWindowClientRect() const override {
    if (!window_) return {};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    return {x, y, x + w, y + h};
  }

  void* NativeWindow() const override { return window_; }

  bool IsPointerOverMainWindow() const override { return window_ && SDL_GetMouseFocus() == window_; }

  void ClientToScreen(int& x, int& y) const override {
    if (!window_) return;
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_, &wx, &wy);
    PictureToArea(ClientFit(), clientWidth_, clientHeight_, x, y);
    x += wx;
    y += wy;
  }

  void SetCursor(Cursor cursor) override {
    current_ = cursor;
    if (!video_) return;
    if (cursor == Cursor::Blank || cursor == Cursor::None) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_Cursor* shape = cursors_[static_cast<int>(cursor) - static_cast<int>(Cursor::Arrow)];
    if (shape) SDL_SetCursor(shape);
    SDL_ShowCursor(SDL_ENABLE);
  }

  Cursor GetCursor() const override { return current_; }

  // Reading the pointer asks the display server: it is read once per event pump and served
  // from there, and moved only when it is not where it is asked to be. The offscreen driver has
  // no pointer to move or ask: the position is the last one set.
  void GetCursorPos(int& x, int& y) const override {
    if (!pointerKnown_ && !offscreen_) {
      pointerX_ = pointerY_ = 0;
      if (video_) pointer_->Read(pointerX_, pointerY_);
      pointerKnown_ = true;
    }
    x = pointerX_;
    y = pointerY_;
  }

  void SetCursorPos(int x, int y) override {
    int nowX = 0, nowY = 0;
    GetCursorPos(nowX, nowY);
    if (x == nowX && y == nowY) return;
    if (video_ && !offscreen_) pointer_->Move(nowX, nowY, x, y);
    pointerX_ = x;
    pointerY_ = y;
  }

  void CaptureMouse(bool capture) override {
    captured_ = capture;
    if (video_) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
  }

  bool IsMouseCaptured() const override { return captured_; }

  void ShowMessageBox(const std::string& caption, const std::string& text) override {
    EchoMessageBox(caption, text);
    Log("message box [" + caption + "] " + text);
    // A scripted session has nobody to click the box away: it only reports.
    if (video_ && !offscreen_ && !Script().Active())
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window_);
  }

  bool OpenLink(const std::string& target) override {
    if (!IsOpenableTarget(target)) return false;
    return LaunchLinkHandler(target);
  }

  [[noreturn]] void Exit(int code) override {
    Log("exit " + std::to_string(code));
    std::exit(code);
  }

 protected:
  void WaitNative(uint32_t ms) override {
    // Nothing is held back while the loop waits.
    if (video_ && !offscreen_) pointer_->Send();
    if (video_)
      SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    else
      GetClock().Sleep(ms);
  }

  void PumpNative() override {
    // While the pointer is being read (a mouse steers a ball by it every turn), every pump asks
    // where it is, so that the read finds the answer waiting.
    pumpsSinceRead_ = pointerKnown_ ? 0 : std::min(pumpsSinceRead_ + 1, kPumpsAskingAfterARead);
    pointerKnown_ = false;
    if (video_ && !offscreen_) {
      if (pumpsSinceRead_ < kPumpsAskingAfterARead)
        pointer_->Ask();
      else
        pointer_->Send();
    }
    if (!video_) return;
    SDL_Event event;
    bool took = false;
    while (!took && NextEvent(event)) took = Translate(event);
  }

  // SDL's poll ends at a mark its last gathering of the display's events left behind; what the
  // wait for a message gathered after that mark is already counted in the keyboard's state, and
  // is taken in the same pass too. Else a key read down one turn before its message was handed
  // on: the Enter of an Alt+Enter chose the highlighted item before its message latched it.
  static bool NextEvent(SDL_Event& event) {
    if (SDL_PollEvent(&event)) return true;
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 && SDL_PollEvent(&event);
  }

 private:
  bool Translate(const SDL_Event& event) {
    Message m;
    switch (event.type) {
      case SDL_QUIT:
        m.kind = MessageKind::Close;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE: m.kind = MessageKind::Close; break;
          case SDL_WINDOWEVENT_MOVED:
            m.kind = MessageKind::Move;
            m.x = event.window.data1;
            m.y = event.window.data2;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            m.kind = MessageKind::Size;
            m.width = event.window.data1;
            m.height = event.window.data2;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            m.kind = MessageKind::Activate;
            m.active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
          case SDL_WINDOWEVENT_ENTER: m.kind = MessageKind::SetCursor; break;
          default: return false;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        m.key = VirtualKeyFromSdl(event.key.keysym.sym);
        if (!m.key) return false;
        const bool down = event.type == SDL_KEYDOWN;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 || m.key == vk::Menu;
        const bool system = alt || m.key == vk::F1 + 9;
        m.kind = down ? (system ? MessageKind::SysKeyDown : MessageKind::KeyDown)
                      : (system ? MessageKind::SysKeyUp : MessageKind::KeyUp);
        PostMessage(m);
        if (down && !system && TypesControlCharacter(m.key)) {
          Message c;
          c.kind = MessageKind::Char;
          c.key = m.key;
          PostMessage(c);
        }
        return true;
      }
      case SDL_TEXTINPUT: {
        if (SDL_GetModState() & KMOD_ALT) return false;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(event.text.text);
        bool any = false;
        while (*p) {
          // Only characters of the first 256 code points can be typed into the game's fonts.
          unsigned code = *p++;
          if (code >= 0xC0 && code < 0xE0 && (*p & 0xC0) == 0x80) code = ((code & 0x1F) << 6) | (*p++ & 0x3F);
          else if (code >= 0x80) { while ((*p & 0xC0) == 0x80) ++p; continue; }
          if (code > 0xFF) continue;
          Message c;
          c.kind = MessageKind::Char;
          c.key = static_cast<int>(code);
          PostMessage(c);
          any = true;
        }
        return any;
      }
      case SDL_MOUSEMOTION: {
        // The App shows its current cursor again before every move.
        Message cursor;
        cursor.kind = MessageKind::SetCursor;
        PostMessage(cursor);
        m.kind = MessageKind::MouseMove;
        m.x = event.motion.x;
        m.y = event.motion.y;
        WindowToClient(m.x, m.y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        m.button = ButtonFromSdl(event.button.button);
        if (m.button < 0) return false;
        m.kind = event.type == SDL_MOUSEBUTTONDOWN ? MessageKind::MouseDown : MessageKind::MouseUp;
        m.x = event.button.x;
        m.y = event.button.y;
        WindowToClient(m.x, m.y);
        break;
      case SDL_MOUSEWHEEL:
        m.kind = MessageKind::MouseWheel;
        m.delta = event.wheel.y * 120 * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        if (!m.delta) return false;
        break;
      default:
        return false;
    }
    PostMessage(m);
    return true;
  }

  // A window is placed with its frame on the desktop's usable area, clear of the panels, where
  // it fits there.
  void PlaceFramed(int x, int y, int width, int height) {
    const DesktopArea area = DesktopAreaOf(window_);
    KeepFramedInside(area.usable, area.frame, width, height, x, y);
    SDL_SetWindowPosition(window_, x, y);
  }

  void DesktopBounds(int& x, int& y, int& width, int& height) const {
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
    x = bounds.x;
    y = bounds.y;
    width = bounds.w;
    height = bounds.h;
  }

  // Where the client area shows in the window (the window's own units).
  FitRect ClientFit() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return FitInside(clientWidth_, clientHeight_, w, h);
  }

  void WindowToClient(int& x, int& y) const {
    if (window_) AreaToPicture(ClientFit(), clientWidth_, clientHeight_, x, y);
  }

  std::string Describe(bool fullscreen) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    char text[96];
    std::snprintf(text, sizeof text, "%s %dx%d in %dx%d", fullscreen ? "fullscreen" : "windowed", clientWidth_,
                  clientHeight_, w, h);
    return text;
  }

  // Without a window manager on X11 a full-screen request changes nothing on the display (the
  // window placed over the desktop is the full screen), yet SDL waits 100 ms for one to act on
  // it: the request is made only where a window manager can.
  bool AskForFullScreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !(driver && std::strcmp(driver, "x11") == 0 && X11DisplayHasNoWindowManager());
  }

  bool offscreen_;
  bool video_ = false;
  bool fullscreen_ = false;
  std::string windowFailure_;
  mutable bool pointerKnown_ = false;
  mutable int pointerX_ = 0, pointerY_ = 0;
  std::unique_ptr<DisplayPointer> pointer_;
  static constexpr int kPumpsAskingAfterARead = 8;
  int pumpsSinceRead_ = kPumpsAskingAfterARead;
  SDL_Window* window_ = nullptr;
  SDL_Cursor* cursors_[4] = {};
  Cursor current_ = Cursor::Arrow;
  bool captured_ = false;
};

}  // namespace

std::unique_ptr<System> CreateSdlSystem(bool offscreen, bool virtualClock) {
  auto system = std::make_unique<SdlSystem>(offscreen, virtualClock);
  system->LoadScriptFromEnvironment();
  return system;
}

}  // namespace platform

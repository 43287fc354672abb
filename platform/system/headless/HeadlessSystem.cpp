/*
 * Keeps the window, pointer and other desktop state in plain fields, and writes the main events to
 * the session log. Creating or restyling the window also hands its size to the base class. The
 * client rectangle, the conversion to screen coordinates and the pointer test all read window_, so
 * its position is the client area's origin, with no frame and no scaling.
 */
#include "platform/system/headless/HeadlessSystem.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

std::string Describe(const WindowDesc& w) {
  char text[160];
  std::snprintf(text, sizeof text, "%s %dx%d at (%d, %d)", w.fullscreen ? "fullscreen" : "windowed",
                w.width, w.height, w.x, w.y);
  return text;
}

}  // namespace

HeadlessSystem::HeadlessSystem(bool virtualClock) : SystemBase(virtualClock) {}

bool HeadlessSystem::CreateMainWindow(const WindowDesc& desc) {
  // A refusal comes before any change, so the earlier window record and the creation count stay as
  // they were.
  if (refuseWindows_) return false;
  window_ = desc;
  SetClientSize(desc.width, desc.height);
  hasWindow_ = true;
  visible_ = true;
  ++windowsCreated_;
  Log("window \"" + desc.title + "\" " + Describe(desc));
  return true;
}

void HeadlessSystem::DestroyMainWindow() {
  // A repeated call logs nothing. window_ keeps its last values after the window is gone; only the
  // flags change.
  if (!hasWindow_) return;
  hasWindow_ = false;
  visible_ = false;
  Log("window destroyed");
}

void HeadlessSystem::SetMainWindowStyle(bool fullscreen, int x, int y, int width, int height) {
  window_.fullscreen = fullscreen;
  window_.x = x;
  window_.y = y;
  window_.width = width;
  window_.height = height;
  SetClientSize(width, height);
  visible_ = true;
  Log("window " + Describe(window_));
}

void HeadlessSystem::MoveMainWindow(int x, int y) {
  window_.x = x;
  window_.y = y;
}

Rect32 HeadlessSystem::MainWindowClientRect() const {
  return {window_.x, window_.y, window_.x + window_.width, window_.y + window_.height};
}

void HeadlessSystem::ClientToScreen(int& x, int& y) const {
  x += window_.x;
  y += window_.y;
}

bool HeadlessSystem::IsPointerOverMainWindow() const {
  // -1 means no override; 0 or 1 decides even when there is no window.
  if (pointerOverride_ >= 0) return pointerOverride_ == 1;
  const Rect32 r = MainWindowClientRect();
  // The right and bottom edges are outside: a window at x 100, 640 wide, takes pointer positions
  // 100 to 739.
  return hasWindow_ && cursorX_ >= r.left && cursorX_ < r.right && cursorY_ >= r.top && cursorY_ < r.bottom;
}

void HeadlessSystem::GetCursorPos(int& x, int& y) const {
  x = cursorX_;
  y = cursorY_;
}

void HeadlessSystem::SetCursorPos(int x, int y) {
  cursorX_ = x;
  cursorY_ = y;
}

void HeadlessSystem::ShowMessageBox(const std::string& caption, const std::string& text) {
  EchoMessageBox(caption, text);
  boxes_.emplace_back(caption, text);
  Log("message box [" + caption + "] " + text);
}

bool HeadlessSystem::OpenLink(const std::string& target) {
  const bool ok = IsOpenableTarget(target);
  // An accepted target is only recorded, and no handler is started.
  if (ok) links_.push_back(target);
  Log(std::string(ok ? "open " : "refused open ") + target);
  return ok;
}

void HeadlessSystem::Exit(int code) {
  Log("exit " + std::to_string(code));
  // Throwing hands control back to a test that catches the request, and still never returns to the
  // caller, as [[noreturn]] demands.
  if (interceptExit_) throw ExitRequest{code};
  std::exit(code);
}

}  // namespace platform

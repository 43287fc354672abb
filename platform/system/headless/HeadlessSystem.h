#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/system/SystemBase.h"

namespace platform {

// A system without a display: the window is a record, messages come from tests or the
// session script, message boxes and opened links are recorded, the clock is usually virtual.
class HeadlessSystem : public SystemBase {
 public:
  explicit HeadlessSystem(bool virtualClock = true);

  bool CreateMainWindow(const WindowDesc& desc) override;
  void DestroyMainWindow() override;
  bool HasMainWindow() const override { return hasWindow_; }
  void SetMainWindowStyle(bool fullscreen, int x, int y, int width, int height) override;
  void MoveMainWindow(int x, int y) override;
  void HideMainWindow() override { visible_ = false; }
  Rect32 MainWindowClientRect() const override;
  void* NativeWindow() const override { return nullptr; }
  bool IsPointerOverMainWindow() const override;
  void ClientToScreen(int& x, int& y) const override;

  void SetCursor(Cursor cursor) override { cursor_ = cursor; }
  Cursor GetCursor() const override { return cursor_; }
  void GetCursorPos(int& x, int& y) const override;
  void SetCursorPos(int x, int y) override;
  void CaptureMouse(bool capture) override { captured_ = capture; }
  bool IsMouseCaptured() const override { return captured_; }

  void ShowMessageBox(const std::string& caption, const std::string& text) override;
  bool OpenLink(const std::string& target) override;
  [[noreturn]] void Exit(int code) override;

  // For tests.
  const WindowDesc& Window() const { return window_; }
  bool WindowVisible() const { return visible_; }
  int WindowsCreated() const { return windowsCreated_; }
  const std::vector<std::pair<std::string, std::string>>& MessageBoxes() const { return boxes_; }
  const std::vector<std::string>& OpenedLinks() const { return links_; }
  void InterceptExit(bool intercept) { interceptExit_ = intercept; }
  // Without an override, the pointer is over the window when it lies inside the client area.
  void SetPointerOverMainWindow(bool over) { pointerOverride_ = over ? 1 : 0; }
  // As on a machine without a display: no window can be made.
  void RefuseWindows(bool refuse) { refuseWindows_ = refuse; }

 private:
  WindowDesc window_;
  bool hasWindow_ = false;
  bool visible_ = false;
  int windowsCreated_ = 0;
  Cursor cursor_ = Cursor::Arrow;
  int cursorX_ = 0, cursorY_ = 0;
  bool captured_ = false;
  int pointerOverride_ = -1;
  bool interceptExit_ = false;
  bool refuseWindows_ = false;
  std::vector<std::pair<std::string, std::string>> boxes_;
  std::vector<std::string> links_;
};

}  // namespace platform

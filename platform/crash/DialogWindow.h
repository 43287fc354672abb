#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/crash/Canvas.h"

namespace platform {

enum class ControlKind {
  Static,  // wrapped text on the window's face
  Edit,    // read-only text box with a sunken edge and a vertical scroll bar
  Button,  // push button; a click sends a command
};

struct DialogControl {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  DialogRect rect;
  std::string text;  // lines end in CR LF or LF
  bool visible = true;
  bool enabled = true;
};

// What a dialog window tells its owner, as a window procedure would be told.
class DialogHandler {
 public:
  virtual ~DialogHandler() = default;
  // Paints the window's own area; the controls are drawn over it afterwards.
  virtual void OnPaint(Canvas& canvas) = 0;
  // The user asked to close the window.
  virtual void OnClose() = 0;
  // A button was clicked: its id, notification code 0.
  virtual void OnCommand(int id, int code) = 0;
  // The text and background colours of an edit box; false keeps the defaults.
  virtual bool OnControlColor(int id, Rgb& text, Rgb& background) {
    (void)id, (void)text, (void)background;
    return false;
  }
};

// A small window with child controls that needs no data files: the crash report window.
// It takes its input from the system's message queue (so scripted sessions drive it too),
// paints into a Canvas and shows that picture. The scripted step "screenshot FILE.png"
// saves the picture while the window exists.
class DialogWindow {
 public:
  static constexpr int kScrollBarWidth = 16;
  static constexpr int kWheelLines = 3;  // lines a wheel notch scrolls

  DialogWindow(std::string title, int width, int height, DialogHandler& handler);
  virtual ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  const std::string& Title() const { return title_; }
  // Whether a person can see the window (and so answer it): false for one that only paints
  // into memory or onto an offscreen driver, which only a scripted session can answer.
  virtual bool Seen() const { return true; }
  int ClientWidth() const { return canvas_.Width(); }
  int ClientHeight() const { return canvas_.Height(); }

  void AddControl(const DialogControl& control);
  void ShowControl(int id, bool visible);
  void EnableControl(int id, bool enabled);
  void SetControlText(int id, const std::string& text);
  const DialogControl* Control(int id) const;
  // First line shown by an edit box.
  int ScrollLine(int id) const;

  // The window is painted again at the end of the next PumpMessages.
  void Invalidate() { dirty_ = true; }
  // Takes every pending message of the system: clicks, wheel turns and keys go to the
  // controls, a finished button click and closing the window to the handler. Then paints
  // and shows the window when anything changed.
  void PumpMessages();
  // The window as last painted.
  const Canvas& Picture() const { return canvas_; }

 protected:
  virtual void Present(const Canvas& canvas) = 0;

 private:
  struct Child {
    DialogControl control;
    int scroll = 0;
    bool pressed = false;
  };
  Child* Find(int id);
  const Child* Find(int id) const;
  Child* ChildAt(int x, int y);
  Child* VisibleEdit();
  void MouseDown(int x, int y);
  void MouseUp(int x, int y);
  void MouseMove(int x, int y);
  void Scroll(Child& edit, int lines);
  void ScrollTo(Child& edit, int line);
  int VisibleLines(const Child& edit) const;
  int LineCount(const Child& edit) const;
  void Paint();
  void PaintStatic(const Child& child);
  void PaintEdit(const Child& child);
  void PaintButton(const Child& child);

  std::string title_;
  DialogHandler& handler_;
  Canvas canvas_;
  std::vector<Child> children_;
  int captured_ = -1;  // the button held down by the mouse, by id
  bool dirty_ = true;
};

// The window for the video backend the environment names (TUMBLEWICK_VIDEO): an SDL window,
// or without a display one that only paints in memory. Null when no window can be opened.
std::unique_ptr<DialogWindow> CreateDialogWindow(const std::string& title, int x, int y, int width, int height,
                                                 DialogHandler& handler);

}  // namespace platform

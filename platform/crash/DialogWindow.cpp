/*
 * Runs a small window of controls in software: messages change the controls' state, and the
 * picture is then drawn anew into one canvas. PumpMessages drives it, routing input by position or
 * by the captured button's id, while scroll and pressed hold what the input changed and dirty_
 * records that a repaint is due. It paints and presents only once the queue is empty, so a burst
 * of input costs one repaint. Text is wrapped afresh whenever it is needed, by one width rule for
 * both scrolling and drawing edit boxes.
 */
#include "platform/crash/DialogWindow.h"

#include <algorithm>
#include <cstdio>

#include "platform/backends/Backends.h"
#include "platform/crash/DialogFont.h"
#include "platform/crash/headless/HeadlessDialogWindow.h"
#include "platform/crash/sdl/SdlDialogWindow.h"
#include "platform/system/Script.h"
#include "platform/system/System.h"

namespace platform {

namespace {

// The classic control colours.
constexpr Rgb kFace{212, 208, 200};
constexpr Rgb kHighlight{255, 255, 255};
constexpr Rgb kLight{232, 230, 226};
constexpr Rgb kShadow{128, 128, 128};
constexpr Rgb kDarkShadow{64, 64, 64};
constexpr Rgb kText{0, 0, 0};
constexpr Rgb kGrayText{128, 128, 128};
constexpr Rgb kTrack{236, 234, 230};

constexpr int kEdge = 2;        // a sunken client edge
constexpr int kTextMargin = 2;  // between an edit box's edge and its text

// Swapping the two outer colours makes the same frame look pressed in. The bottom and right lines
// come after the top and left ones and so take the corners they share.
void RaisedFrame(Canvas& c, const DialogRect& r, bool sunken) {
  const Rgb topLeft = sunken ? kDarkShadow : kHighlight;
  const Rgb bottomRight = sunken ? kHighlight : kDarkShadow;
  c.HorizontalLine(r.x, r.y, r.width, topLeft);
  c.VerticalLine(r.x, r.y, r.height, topLeft);
  c.HorizontalLine(r.x, r.y + r.height - 1, r.width, bottomRight);
  c.VerticalLine(r.x + r.width - 1, r.y, r.height, bottomRight);
  if (!sunken) {
    c.HorizontalLine(r.x + 1, r.y + r.height - 2, r.width - 2, kShadow);
    c.VerticalLine(r.x + r.width - 2, r.y + 1, r.height - 2, kShadow);
  }
}

void SunkenEdge(Canvas& c, const DialogRect& r) {
  c.HorizontalLine(r.x, r.y, r.width, kShadow);
  c.VerticalLine(r.x, r.y, r.height, kShadow);
  c.HorizontalLine(r.x, r.y + r.height - 1, r.width, kHighlight);
  c.VerticalLine(r.x + r.width - 1, r.y, r.height, kHighlight);
  c.HorizontalLine(r.x + 1, r.y + 1, r.width - 2, kDarkShadow);
  c.VerticalLine(r.x + 1, r.y + 1, r.height - 2, kDarkShadow);
  c.HorizontalLine(r.x + 1, r.y + r.height - 2, r.width - 2, kLight);
  c.VerticalLine(r.x + r.width - 2, r.y + 1, r.height - 2, kLight);
}

// A small filled triangle pointing up or down, centred in r.
void Arrow(Canvas& c, const DialogRect& r, bool up, Rgb color) {
  const int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  // Rows are 2 * half + 1 pixels wide: 1, 3, 5, 7 from the top for up, and 7, 5, 3, 1 for down.
  for (int row = 0; row < 4; ++row) {
    const int half = up ? row : 3 - row;
    c.HorizontalLine(cx - half, cy - 2 + row, 2 * half + 1, color);
  }
}

// Shared by hit testing and painting, so that a click lands on the part that is drawn there.
struct ScrollParts {
  DialogRect up, down, track, thumb;
};

ScrollParts ScrollBarParts(const DialogRect& box, int first, int visible, int total) {
  const int w = DialogWindow::kScrollBarWidth;
  const int x = box.x + box.width - kEdge - w;
  const int top = box.y + kEdge, height = box.height - 2 * kEdge;
  ScrollParts parts;
  parts.up = {x, top, w, w};
  parts.down = {x, top + height - w, w, w};
  parts.track = {x, top + w, w, std::max(height - 2 * w, 0)};
  // The thumb's height is the visible share of the track, at least 8, and first from 0 to maxFirst
  // is spread over the room left. A box 104 high has a 68-pixel track; with 5 of 10 lines visible
  // the thumb is 34 high, and first = 5 puts it 34 down, against the track's end. Callers test
  // thumb.height before using the thumb.
  if (total > visible && parts.track.height > 0) {
    const int thumb = std::max(parts.track.height * visible / total, 8);
    const int room = parts.track.height - thumb;
    const int maxFirst = total - visible;
    parts.thumb = {x, parts.track.y + room * first / maxFirst, w, thumb};
  }
  return parts;
}

// A box 200 wide leaves 200 - 4 - 16 - 4 = 176 for text. LineCount and PaintEdit must both wrap to
// this width, or the scroll range would not match the lines drawn.
int TextWidthOf(const DialogRect& box) {
  return box.width - 2 * kEdge - DialogWindow::kScrollBarWidth - 2 * kTextMargin;
}

}  // namespace

DialogWindow::DialogWindow(std::string title, int width, int height, DialogHandler& handler)
    : title_(std::move(title)), handler_(handler), canvas_(width, height) {
  // The callback holds this and so is valid only while the window lives; the destructor therefore
  // registers one that captures nothing under the same name.
  RegisterScriptStep("screenshot", [this](System&, const ScriptStep& step, std::string& error) {
    if (step.args.size() != 1) {
      error = "screenshot takes one file name";
      return false;
    }
    if (!canvas_.SavePng(step.args[0])) std::fprintf(stderr, "screenshot: cannot write %s\n", step.args[0].c_str());
    return true;
  });
  ScriptLog(CurrentSystem().GetTickCount(),
            "dialog \"" + title_ + "\" " + std::to_string(width) + "x" + std::to_string(height));
}

DialogWindow::~DialogWindow() {
  RegisterScriptStep("screenshot", [](System&, const ScriptStep&, std::string& error) {
    error = "screenshot: no window";
    return false;
  });
}

void DialogWindow::AddControl(const DialogControl& control) {
  children_.push_back({control});
  dirty_ = true;
}

// Of controls with the same id, the one added first is found. The pointer goes into children_, so
// it must not be kept across AddControl, which may move the elements.
DialogWindow::Child* DialogWindow::Find(int id) {
  for (Child& child : children_)
    if (child.control.id == id) return &child;
  return nullptr;
}

const DialogWindow::Child* DialogWindow::Find(int id) const { return const_cast<DialogWindow*>(this)->Find(id); }

const DialogControl* DialogWindow::Control(int id) const {
  const Child* child = Find(id);
  return child ? &child->control : nullptr;
}

int DialogWindow::ScrollLine(int id) const {
  const Child* child = Find(id);
  return child ? child->scroll : 0;
}

void DialogWindow::ShowControl(int id, bool visible) {
  if (Child* child = Find(id)) {
    child->control.visible = visible;
    dirty_ = true;
  }
}

void DialogWindow::EnableControl(int id, bool enabled) {
  if (Child* child = Find(id)) {
    child->control.enabled = enabled;
    if (!enabled) child->pressed = false;
    dirty_ = true;
  }
}

void DialogWindow::SetControlText(int id, const std::string& text) {
  if (Child* child = Find(id)) {
    child->control.text = text;
    // The old position could lie past the end of the new text.
    child->scroll = 0;
    dirty_ = true;
  }
}

// Paint draws in the order of children_, so searching backwards finds the control on top. Disabled
// controls are found too and shield what lies under them.
DialogWindow::Child* DialogWindow::ChildAt(int x, int y) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (it->control.visible && it->control.rect.Contains(x, y)) return &*it;
  return nullptr;
}

DialogWindow::Child* DialogWindow::VisibleEdit() {
  for (Child& child : children_)
    if (child.control.visible && child.control.kind == ControlKind::Edit) return &child;
  return nullptr;
}

// Counts whole lines only, though PaintEdit also draws one cut off at the bottom. The minimum of 1
// keeps a page step from being zero in a very low box.
int DialogWindow::VisibleLines(const Child& edit) const {
  return std::max((edit.control.rect.height - 2 * kEdge - 2 * kTextMargin) / DialogFont::kLineHeight, 1);
}

int DialogWindow::LineCount(const Child& edit) const {
  return int(DialogFont::Wrap(edit.control.text, TextWidthOf(edit.control.rect)).size());
}

// Keeps the last page full: with 12 lines and 5 visible the range is 0 to 7, and the End key's 12
// becomes 7. An unchanged position leaves dirty_ alone, so pushing against either end causes no
// repaint.
void DialogWindow::ScrollTo(Child& edit, int line) {
  const int last = std::max(LineCount(edit) - VisibleLines(edit), 0);
  const int clamped = std::clamp(line, 0, last);
  if (clamped != edit.scroll) {
    edit.scroll = clamped;
    dirty_ = true;
  }
}

void DialogWindow::Scroll(Child& edit, int lines) { ScrollTo(edit, edit.scroll + lines); }

void DialogWindow::MouseDown(int x, int y) {
  Child* child = ChildAt(x, y);
  if (!child) return;
  if (child->control.kind == ControlKind::Button && child->control.enabled) {
    // The press only arms the button; the command waits for MouseUp. The id is kept instead of a
    // pointer, as children_ may grow meanwhile.
    child->pressed = true;
    captured_ = child->control.id;
    dirty_ = true;
  } else if (child->control.kind == ControlKind::Edit) {
    const ScrollParts parts =
        ScrollBarParts(child->control.rect, child->scroll, VisibleLines(*child), LineCount(*child));
    const int page = VisibleLines(*child);
    // A click on the track pages towards the pointer; one on the thumb itself does nothing.
    if (parts.up.Contains(x, y)) Scroll(*child, -1);
    else if (parts.down.Contains(x, y)) Scroll(*child, 1);
    else if (parts.track.Contains(x, y) && parts.thumb.height > 0 && y < parts.thumb.y) Scroll(*child, -page);
    else if (parts.track.Contains(x, y) && parts.thumb.height > 0 && y >= parts.thumb.y + parts.thumb.height)
      Scroll(*child, page);
  }
}

void DialogWindow::MouseMove(int x, int y) {
  if (captured_ < 0) return;
  if (Child* button = Find(captured_)) {
    const bool inside = button->control.rect.Contains(x, y);
    if (inside != button->pressed) {
      button->pressed = inside;
      dirty_ = true;
    }
  }
}

void DialogWindow::MouseUp(int x, int y) {
  if (captured_ < 0) return;
  const int id = captured_;
  // Capture and pressed state are cleared before the handler runs, and the button is not touched
  // after it, since OnCommand may add controls and move children_. Releasing outside the button
  // cancels the click.
  captured_ = -1;
  Child* button = Find(id);
  if (!button) return;
  button->pressed = false;
  dirty_ = true;
  if (button->control.visible && button->control.enabled && button->control.rect.Contains(x, y))
    handler_.OnCommand(id, 0);
}

// Handlers are called from inside the loop, which goes on using the window afterwards, so a
// handler must not destroy it. As dirty_ starts out true, the first call paints.
void DialogWindow::PumpMessages() {
  Message m;
  while (CurrentSystem().PeekMessage(m)) {
    switch (m.kind) {
      case MessageKind::Close:
        handler_.OnClose();
        break;
      case MessageKind::MouseDown:
        if (m.button == 0) MouseDown(m.x, m.y);
        break;
      case MessageKind::MouseUp:
        if (m.button == 0) MouseUp(m.x, m.y);
        break;
      case MessageKind::MouseMove:
        MouseMove(m.x, m.y);
        break;
      case MessageKind::MouseWheel: {
        Child* child = ChildAt(m.x, m.y);
        if (!child || child->control.kind != ControlKind::Edit) child = VisibleEdit();
        // A positive delta scrolls towards the start: 120 gives -1 * 3, three lines up.
        if (child) Scroll(*child, -m.delta / 120 * kWheelLines);
        break;
      }
      case MessageKind::KeyDown:
        if (Child* edit = VisibleEdit()) {
          const int page = VisibleLines(*edit);
          switch (m.key) {
            case vk::Up: Scroll(*edit, -1); break;
            case vk::Down: Scroll(*edit, 1); break;
            case vk::Prior: Scroll(*edit, -page); break;
            case vk::Next: Scroll(*edit, page); break;
            case vk::Home: ScrollTo(*edit, 0); break;
            case vk::End: ScrollTo(*edit, LineCount(*edit)); break;
            default: break;
          }
        }
        break;
      default:
        break;
    }
  }
  if (dirty_) {
    Paint();
    Present(canvas_);
    dirty_ = false;
  }
}

void DialogWindow::Paint() {
  canvas_.ResetClip();
  canvas_.Fill({0, 0, canvas_.Width(), canvas_.Height()}, kFace);
  handler_.OnPaint(canvas_);
  for (const Child& child : children_) {
    if (!child.control.visible) continue;
    // Set anew for each visible child, because PaintEdit and PaintButton change the clip and leave
    // it changed.
    canvas_.SetClip(child.control.rect);
    switch (child.control.kind) {
      case ControlKind::Static: PaintStatic(child); break;
      case ControlKind::Edit: PaintEdit(child); break;
      case ControlKind::Button: PaintButton(child); break;
    }
  }
  canvas_.ResetClip();
}

void DialogWindow::PaintStatic(const Child& child) {
  const DialogRect& r = child.control.rect;
  canvas_.Fill(r, kFace);
  int y = r.y;
  for (const DialogFont::Line& line : DialogFont::Wrap(child.control.text, r.width)) {
    canvas_.DrawText(r.x, y, child.control.text, line.start, line.length, kText);
    y += DialogFont::kLineHeight;
  }
}

void DialogWindow::PaintEdit(const Child& child) {
  const DialogRect& r = child.control.rect;
  Rgb text = kText, background = kFace;
  handler_.OnControlColor(child.control.id, text, background);
  canvas_.Fill(r, background);
  SunkenEdge(canvas_, r);

  const std::vector<DialogFont::Line> lines = DialogFont::Wrap(child.control.text, TextWidthOf(r));
  const DialogRect inside{r.x + kEdge, r.y + kEdge, r.width - 2 * kEdge - kScrollBarWidth, r.height - 2 * kEdge};
  // Keeps a line cut off at the bottom from running over the edge; the scroll bar needs the whole
  // box again.
  canvas_.SetClip(inside);
  int y = inside.y + kTextMargin;
  for (size_t i = size_t(child.scroll); i < lines.size() && y < inside.y + inside.height; ++i) {
    canvas_.DrawText(inside.x + kTextMargin, y, child.control.text, lines[i].start, lines[i].length, text);
    y += DialogFont::kLineHeight;
  }

  canvas_.SetClip(r);
  const int visible = VisibleLines(child);
  const int total = int(lines.size());
  const ScrollParts parts = ScrollBarParts(r, child.scroll, visible, total);
  canvas_.Fill(parts.track, kTrack);
  const bool scrollable = total > visible;
  for (const DialogRect* button : {&parts.up, &parts.down}) {
    canvas_.Fill(*button, kFace);
    RaisedFrame(canvas_, *button, false);
    Arrow(canvas_, *button, button == &parts.up, scrollable ? kText : kGrayText);
  }
  if (parts.thumb.height > 0) {
    canvas_.Fill(parts.thumb, kFace);
    RaisedFrame(canvas_, parts.thumb, false);
  }
}

void DialogWindow::PaintButton(const Child& child) {
  const DialogRect& r = child.control.rect;
  canvas_.Fill(r, kFace);
  RaisedFrame(canvas_, r, child.pressed);
  const std::string& label = child.control.text;
  const int width = DialogFont::TextWidth(label, 0, label.size());
  // A pressed label moves one pixel with its frame: a 50-wide label on an 80-wide button starts at
  // 15, or at 16 when pressed.
  const int shift = child.pressed ? 1 : 0;
  const int x = r.x + (r.width - width) / 2 + shift;
  const int y = r.y + (r.height - DialogFont::kLineHeight) / 2 + shift;
  canvas_.SetClip({r.x + 2, r.y + 2, r.width - 4, r.height - 4});
  if (child.control.enabled) {
    canvas_.DrawText(x, y, label, kText);
  } else {
    // The highlight copy goes first, one pixel down and right, so that the grey text over it
    // leaves just a light rim and looks engraved.
    canvas_.DrawText(x + 1, y + 1, label, kHighlight);
    canvas_.DrawText(x, y, label, kGrayText);
  }
}

std::unique_ptr<DialogWindow> CreateDialogWindow(const std::string& title, int x, int y, int width, int height,
                                                 DialogHandler& handler) {
  // The headless window takes no screen position, so x and y go unused there; Offscreen still goes
  // through SDL, marked by the last argument.
  const VideoBackend video = ChosenVideo();
  if (video == VideoBackend::Headless) return std::make_unique<HeadlessDialogWindow>(title, width, height, handler);
  return CreateSdlDialogWindow(title, x, y, width, height, handler, video == VideoBackend::Offscreen);
}

}  // namespace platform

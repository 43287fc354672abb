#pragma once

#include "platform/crash/DialogWindow.h"

namespace platform {

// A dialog window without a display: it paints into memory only, so tests and scripted
// sessions can still look at it and click it.
class HeadlessDialogWindow : public DialogWindow {
 public:
  using DialogWindow::DialogWindow;
  int Presented() const { return presented_; }
  bool Seen() const override { return false; }

 protected:
  void Present(const Canvas&) override { ++presented_; }

 private:
  int presented_ = 0;
};

}  // namespace platform

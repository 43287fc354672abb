#pragma once

#include <memory>
#include <string>

#include "platform/crash/DialogWindow.h"

namespace platform {

// A plain SDL window (no drawing context) that shows the dialog's picture; null when the
// video driver cannot open one.
std::unique_ptr<DialogWindow> CreateSdlDialogWindow(const std::string& title, int x, int y, int width, int height,
                                                    DialogHandler& handler, bool offscreen);

}  // namespace platform

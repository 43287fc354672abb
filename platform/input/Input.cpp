#include "platform/input/Input.h"

#include <cstdlib>
#include <cstring>

#include "platform/input/headless/HeadlessInputDevice.h"
#include "platform/input/sdl/SdlInputDevice.h"

namespace platform {

std::unique_ptr<InputDevice> CreateInputDevice() {
  const char* input = std::getenv("TUMBLEWICK_INPUT");
  const char* video = std::getenv("TUMBLEWICK_VIDEO");
  // Without a display nothing can have the keyboard focus: input then comes from scripts and tests.
  bool displayless = video && (std::strcmp(video, "headless") == 0 || std::strcmp(video, "offscreen") == 0);
  bool headless = input ? std::strcmp(input, "headless") == 0 : displayless;
  if (headless) return std::make_unique<HeadlessInputDevice>();
  return std::make_unique<SdlInputDevice>();
}

}  // namespace platform

/*
 * Picks the input device to build: the scripted headless one when ChosenInput() asks for it,
 * otherwise the SDL one.
 */
#include "platform/input/Input.h"

#include "platform/backends/Backends.h"
#include "platform/input/headless/HeadlessInputDevice.h"
#include "platform/input/sdl/SdlInputDevice.h"

namespace platform {

std::unique_ptr<InputDevice> CreateInputDevice() {
  if (ChosenInput() == InputBackend::Headless) return std::make_unique<HeadlessInputDevice>();
  return std::make_unique<SdlInputDevice>();
}

}  // namespace platform

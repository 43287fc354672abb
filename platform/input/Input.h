#pragma once
// Keyboard state by DirectInput key code, and joysticks.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

constexpr int kKeyCount = 256;
constexpr std::uint8_t kKeyDown = 0x80;  // bit 7 of a key's state byte

constexpr int kJoystickAxisMin = -1000;
constexpr int kJoystickAxisMax = 1000;
constexpr int kJoystickButtonCount = 128;
constexpr int kJoystickPovCount = 4;
constexpr int kJoystickSliderCount = 2;
// A point-of-view hat at rest; else hundredths of a degree clockwise from forward.
constexpr std::int32_t kJoystickPovCentred = -1;

struct JoystickState {
  std::int32_t x = 0, y = 0, z = 0;
  std::int32_t sliders[kJoystickSliderCount] = {};
  std::int32_t pov[kJoystickPovCount] = {};
  std::uint8_t buttons[kJoystickButtonCount] = {};
};

enum class JoystickResult { kOk, kInputLost, kFailed };

class InputDevice {
public:
  virtual ~InputDevice() = default;

  // False while the window is in the background: the caller treats every key as up.
  // A key pressed since the previous call reads down even when it is up again, so that a
  // press shorter than the time between two calls is not lost.
  virtual bool GetKeyboardState(std::uint8_t state[kKeyCount]) = 0;

  // Attached game controllers at start, in order.
  virtual int JoystickCount() = 0;
  virtual std::string JoystickProductName(int index) = 0;
  // Opens a joystick exclusively with axes scaled to -1000..1000; false drops it.
  virtual bool OpenJoystick(int index) = 0;
  virtual JoystickResult PollJoystick(int index) = 0;
  virtual JoystickResult AcquireJoystick(int index) = 0;
  // Fails while unplugged or in the background.
  virtual bool GetJoystickState(int index, JoystickState* state) = 0;
};

// TUMBLEWICK_INPUT=sdl|headless; without it, headless when TUMBLEWICK_VIDEO is headless or offscreen.
// Headless joysticks at start: TUMBLEWICK_JOYSTICKS="name;name".
// Null when no input can be had.
std::unique_ptr<InputDevice> CreateInputDevice();

}  // namespace platform

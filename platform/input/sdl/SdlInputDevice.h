#pragma once
#include <memory>
#include <vector>

#include "platform/input/Input.h"

struct _SDL_Joystick;
union SDL_Event;

namespace platform {

// DirectInput key code of an SDL scancode; 0 when the key has none.
int KeyCodeFromScancode(int scancode);

// Keyboard and joysticks through SDL; a session script's key presses count as well.
class SdlInputDevice : public InputDevice {
public:
  SdlInputDevice();
  ~SdlInputDevice() override;

  bool GetKeyboardState(std::uint8_t state[kKeyCount]) override;
  int JoystickCount() override { return int(joysticks_.size()); }
  std::string JoystickProductName(int index) override;
  bool OpenJoystick(int index) override;
  JoystickResult PollJoystick(int index) override;
  JoystickResult AcquireJoystick(int index) override;
  bool GetJoystickState(int index, JoystickState* state) override;

private:
  struct Slot {
    int deviceIndex = 0;
    std::string name;
    _SDL_Joystick* joystick = nullptr;
  };
  Slot* SlotAt(int index);
  bool InForeground() const;

  static int WatchEvent(void* device, ::SDL_Event* event);

  bool joystickSystem_ = false;
  // Keys that went down since the last read (taken from the key events as SDL queues them).
  std::uint8_t pressed_[kKeyCount] = {};
  std::vector<Slot> joysticks_;
  // Keys pressed by a session script, added to the real keyboard's.
  std::shared_ptr<std::vector<std::uint8_t>> scriptedKeys_;
  int keyListener_ = 0;
};

}  // namespace platform

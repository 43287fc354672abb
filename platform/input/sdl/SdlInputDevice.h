#pragma once
#include <memory>
#include <vector>

#include "platform/input/Input.h"

struct _SDL_Joystick;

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

  bool joystickSystem_ = false;
  std::vector<Slot> joysticks_;
  // Keys pressed by a session script, added to the real keyboard's.
  std::shared_ptr<std::vector<std::uint8_t>> scriptedKeys_;
  int keyListener_ = 0;
};

}  // namespace platform

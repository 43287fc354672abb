#pragma once
// Input from tests and session scripts: key states and joysticks set from outside.
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace platform {

// DirectInput key code of a Windows virtual-key code; 0 when there is none.
int KeyCodeFromVirtualKey(int virtualKey);

class HeadlessInputDevice : public InputDevice {
public:
  struct Joystick {
    std::string name;
    bool failOpen = false;
    bool plugged = true;
    int inputLostPolls = 0;  // the next polls that report input lost
    JoystickState state;
  };
  struct State {
    std::uint8_t keys[kKeyCount] = {};
    std::uint8_t pressed[kKeyCount] = {};  // went down since the last read
    bool foreground = true;
    std::vector<Joystick> joysticks;

    void Set(int code, bool down) {
      keys[code] = down ? kKeyDown : 0;
      if (down) pressed[code] = kKeyDown;
    }
  };

  // Follows scripted key presses and adds the joystick steps to session scripts.
  HeadlessInputDevice();
  ~HeadlessInputDevice() override;

  State& Script() { return *state_; }
  void SetKey(int code, bool down);
  int AddJoystick(const std::string& name);

  bool GetKeyboardState(std::uint8_t state[kKeyCount]) override;
  int JoystickCount() override { return int(state_->joysticks.size()); }
  std::string JoystickProductName(int index) override;
  bool OpenJoystick(int index) override;
  JoystickResult PollJoystick(int index) override;
  JoystickResult AcquireJoystick(int index) override;
  bool GetJoystickState(int index, JoystickState* state) override;

private:
  Joystick* At(int index);
  std::shared_ptr<State> state_;
  int keyListener_ = 0;
};

}  // namespace platform

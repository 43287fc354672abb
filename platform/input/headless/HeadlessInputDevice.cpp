/*
 * Emulates a keyboard and joysticks in memory, driven by script steps, a script key listener and
 * direct calls instead of hardware. They all change one shared State, which the device holds
 * strongly and the callbacks only weakly, so a callback that outlives the device finds nothing to
 * change. A scripted key goes from virtual-key code through a lookup table to a key code, then
 * into the held and pressed arrays, which GetKeyboardState merges. Polling, acquiring and reading
 * a joystick first check its plugged flag and the shared foreground flag.
 */
#include "platform/input/headless/HeadlessInputDevice.h"

#include <cstdlib>
#include <cstring>

#include "platform/system/Script.h"

namespace platform {

namespace {

struct VirtualKeyCode {
  int virtualKey;
  int key;
};

// Digits and capital letters have virtual-key codes equal to their ASCII characters, so they are
// written that way: 'A' gives 30. The side-neutral shift, control and alt codes (16, 17, 18) give
// the left-hand keys 42, 29 and 56.
constexpr VirtualKeyCode kVirtualKeyCodes[] = {
    {8, 14},   {9, 15},   {13, 28},  {16, 42},  {17, 29},  {18, 56},  {19, 197}, {20, 58},
    {27, 1},   {32, 57},  {33, 201}, {34, 209}, {35, 207}, {36, 199}, {37, 203}, {38, 200},
    {39, 205}, {40, 208}, {45, 210}, {46, 211}, {'0', 11}, {'1', 2},  {'2', 3},  {'3', 4},
    {'4', 5},  {'5', 6},  {'6', 7},  {'7', 8},  {'8', 9},  {'9', 10}, {'A', 30}, {'B', 48},
    {'C', 46}, {'D', 32}, {'E', 18}, {'F', 33}, {'G', 34}, {'H', 35}, {'I', 23}, {'J', 36},
    {'K', 37}, {'L', 38}, {'M', 50}, {'N', 49}, {'O', 24}, {'P', 25}, {'Q', 16}, {'R', 19},
    {'S', 31}, {'T', 20}, {'U', 22}, {'V', 47}, {'W', 17}, {'X', 45}, {'Y', 21}, {'Z', 44},
    {96, 82},  {97, 79},  {98, 80},  {99, 81},  {100, 75}, {101, 76}, {102, 77}, {103, 71},
    {104, 72}, {105, 73}, {106, 55}, {107, 78}, {109, 74}, {110, 83}, {111, 181}, {112, 59},
    {113, 60}, {114, 61}, {115, 62}, {116, 63}, {117, 64}, {118, 65}, {119, 66}, {120, 67},
    {121, 68}, {122, 87}, {123, 88}, {186, 39}, {187, 13}, {188, 51}, {189, 12}, {190, 52},
    {191, 53}, {192, 41}, {219, 26}, {220, 43}, {221, 27}, {222, 40},
};

// Accepts only a text that is a decimal number to its end: "12" passes, while "12x" and an empty
// text fail and leave value untouched.
bool ParseInt(const std::string& text, int* value) {
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0') return false;
  *value = int(v);
  return true;
}

// joystick N plug|unplug ; joyaxis N X Y [Z] ; joybutton N B down|up ; joypov N P VALUE
void RegisterJoystickSteps(const std::weak_ptr<HeadlessInputDevice::State>& weak) {
  // Scripts count joysticks from 1, so "joystick 2 plug" reaches joysticks[1]. Once the device is
  // gone the lock fails and the step reports an error. The returned pointer must be used at once,
  // since adding a joystick can move the vector's elements.
  auto joystickAt = [weak](const ScriptStep& step, std::string& error) -> HeadlessInputDevice::Joystick* {
    auto state = weak.lock();
    int n = 0;
    if (!state || step.args.empty() || !ParseInt(step.args[0], &n) || n < 1 ||
        n > int(state->joysticks.size())) {
      error = "no such joystick";
      return nullptr;
    }
    return &state->joysticks[std::size_t(n - 1)];
  };
  RegisterScriptStep("joystick", [joystickAt](System&, const ScriptStep& step, std::string& error) {
    HeadlessInputDevice::Joystick* j = joystickAt(step, error);
    if (!j) return false;
    if (step.args.size() != 2 || (step.args[1] != "plug" && step.args[1] != "unplug")) {
      error = "joystick N plug|unplug";
      return false;
    }
    j->plugged = step.args[1] == "plug";
    return true;
  });
  RegisterScriptStep("joyaxis", [joystickAt](System&, const ScriptStep& step, std::string& error) {
    HeadlessInputDevice::Joystick* j = joystickAt(step, error);
    if (!j) return false;
    int v[3] = {0, 0, 0};
    if (step.args.size() < 3 || step.args.size() > 4) {
      error = "joyaxis N X Y [Z]";
      return false;
    }
    // args[0] is the joystick number, so args[i] lands in v[i - 1]: "joyaxis 1 0 -500" gives v =
    // {0, -500, 0}. Checking every value before storing keeps a rejected step from moving the
    // joystick halfway.
    for (std::size_t i = 1; i < step.args.size(); ++i) {
      if (!ParseInt(step.args[i], &v[i - 1]) || v[i - 1] < kJoystickAxisMin || v[i - 1] > kJoystickAxisMax) {
        error = "axis values run from -1000 to 1000";
        return false;
      }
    }
    j->state.x = v[0];
    j->state.y = v[1];
    // Without a Z argument the axis keeps its earlier value rather than returning to 0.
    if (step.args.size() == 4) j->state.z = v[2];
    return true;
  });
  RegisterScriptStep("joybutton", [joystickAt](System&, const ScriptStep& step, std::string& error) {
    HeadlessInputDevice::Joystick* j = joystickAt(step, error);
    if (!j) return false;
    int button = 0;
    if (step.args.size() != 3 || !ParseInt(step.args[1], &button) || button < 0 ||
        button >= kJoystickButtonCount || (step.args[2] != "down" && step.args[2] != "up")) {
      error = "joybutton N BUTTON(0-127) down|up";
      return false;
    }
    j->state.buttons[button] = step.args[2] == "down" ? kKeyDown : 0;
    return true;
  });
  RegisterScriptStep("joypov", [joystickAt](System&, const ScriptStep& step, std::string& error) {
    HeadlessInputDevice::Joystick* j = joystickAt(step, error);
    if (!j) return false;
    int pov = 0, value = 0;
    if (step.args.size() != 3 || !ParseInt(step.args[1], &pov) || pov < 0 || pov >= kJoystickPovCount ||
        !ParseInt(step.args[2], &value)) {
      error = "joypov N POV(0-3) VALUE";
      return false;
    }
    j->state.pov[pov] = value;
    return true;
  });
}

// Joysticks a headless run starts with: TUMBLEWICK_JOYSTICKS="name1;name2".
void AddJoysticksFromEnvironment(HeadlessInputDevice& device) {
  const char* list = std::getenv("TUMBLEWICK_JOYSTICKS");
  if (!list) return;
  std::string text = list;
  std::size_t start = 0;
  // Empty names are skipped: "a;;b" adds "a" and "b" as indices 0 and 1. At the last name end
  // equals the text's size, so start passes it and the loop stops.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) device.AddJoystick(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

int KeyCodeFromVirtualKey(int virtualKey) {
  for (const VirtualKeyCode& entry : kVirtualKeyCodes) {
    if (entry.virtualKey == virtualKey) return entry.key;
  }
  return 0;
}

HeadlessInputDevice::HeadlessInputDevice() : state_(std::make_shared<State>()) {
  std::weak_ptr<State> weak = state_;
  keyListener_ = AddScriptKeyListener([weak](int virtualKey, bool down) {
    auto state = weak.lock();
    int code = KeyCodeFromVirtualKey(virtualKey);
    if (state && code != 0) state->Set(code, down);
  });
  RegisterJoystickSteps(weak);
  AddJoysticksFromEnvironment(*this);
}

HeadlessInputDevice::~HeadlessInputDevice() { RemoveScriptKeyListener(keyListener_); }

// The range check belongs here because State::Set indexes its arrays unchecked.
void HeadlessInputDevice::SetKey(int code, bool down) {
  if (code >= 0 && code < kKeyCount) state_->Set(code, down);
}

int HeadlessInputDevice::AddJoystick(const std::string& name) {
  Joystick j;
  j.name = name;
  // A fresh JoystickState has 0 in each hat, which means pushed forward, so the hats are centred
  // explicitly.
  for (std::int32_t& pov : j.state.pov) pov = kJoystickPovCentred;
  state_->joysticks.push_back(j);
  return int(state_->joysticks.size()) - 1;
}

HeadlessInputDevice::Joystick* HeadlessInputDevice::At(int index) {
  if (index < 0 || index >= int(state_->joysticks.size())) return nullptr;
  return &state_->joysticks[std::size_t(index)];
}

// A key pressed and released between two reads has keys 0 but pressed 0x80, so it reads down once
// and up the next time. In the background the pressed marks are dropped, so they do not surface
// later, while held keys stay recorded.
bool HeadlessInputDevice::GetKeyboardState(std::uint8_t state[kKeyCount]) {
  if (!state_->foreground) {
    std::memset(state, 0, kKeyCount);
    std::memset(state_->pressed, 0, kKeyCount);
    return false;
  }
  for (int code = 0; code < kKeyCount; ++code) state[code] = state_->keys[code] | state_->pressed[code];
  std::memset(state_->pressed, 0, kKeyCount);
  return true;
}

std::string HeadlessInputDevice::JoystickProductName(int index) {
  Joystick* j = At(index);
  return j ? j->name : std::string();
}

bool HeadlessInputDevice::OpenJoystick(int index) {
  Joystick* j = At(index);
  return j && !j->failOpen;
}

// Polling reports a pending loss without using it up; only AcquireJoystick lowers the count. With
// inputLostPolls at 2, two acquires report the loss and the third succeeds.
JoystickResult HeadlessInputDevice::PollJoystick(int index) {
  Joystick* j = At(index);
  if (!j || !j->plugged || !state_->foreground) return JoystickResult::kFailed;
  if (j->inputLostPolls > 0) return JoystickResult::kInputLost;
  return JoystickResult::kOk;
}

JoystickResult HeadlessInputDevice::AcquireJoystick(int index) {
  Joystick* j = At(index);
  if (!j || !j->plugged || !state_->foreground) return JoystickResult::kFailed;
  if (j->inputLostPolls > 0) {
    --j->inputLostPolls;
    return JoystickResult::kInputLost;
  }
  return JoystickResult::kOk;
}

// A pending input loss does not stop a read; only polling and acquiring report it.
bool HeadlessInputDevice::GetJoystickState(int index, JoystickState* state) {
  Joystick* j = At(index);
  if (!j || !j->plugged || !state_->foreground) {
    *state = JoystickState();
    return false;
  }
  *state = j->state;
  return true;
}

}  // namespace platform

/*
 * Reads the keyboard and joysticks through SDL and translates them to DirectInput key codes and
 * joystick ranges. A keyboard read merges three sources: SDL's current key array, keys held down
 * by scripts, and presses that an event watch latched since the last read. Joysticks are listed
 * once in the constructor, and each must be opened before it can be polled, acquired or read.
 * Losing keyboard focus makes those three calls and the keyboard read fail. The watch holds a bare
 * pointer to the device, so the destructor has to unregister it.
 */
#include "platform/input/sdl/SdlInputDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/input/headless/HeadlessInputDevice.h"
#include "platform/system/Script.h"
#include "platform/system/sdl/SdlSubsystems.h"

namespace platform {

namespace {

// Scancodes name a key's physical position, not the character it types, so the mapping does not
// change with the user's keyboard layout.
struct ScancodeKey {
  SDL_Scancode scancode;
  int key;  // DirectInput key code
};

// Every key that has a name in the game's key table. The wake key has no SDL scancode.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, 1},       {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},            {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},            {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},            {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},            {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},           {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},      {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},         {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},           {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},           {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},           {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},           {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},           {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},       {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},           {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},           {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},           {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},           {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},   {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},       {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},   {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},           {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},           {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},           {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},       {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},       {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},       {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},          {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},          {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},          {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},          {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},          {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},        {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},        {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},        {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},        {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},        {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},        {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},   {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},         {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},        {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_KP_EQUALS, 141},  {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_AUDIONEXT, 153},  {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_RCTRL, 157},      {SDL_SCANCODE_MUTE, 160},
    {SDL_SCANCODE_AUDIOMUTE, 160},  {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162},  {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174}, {SDL_SCANCODE_VOLUMEUP, 176},
    {SDL_SCANCODE_AC_HOME, 178},    {SDL_SCANCODE_KP_COMMA, 179},
    {SDL_SCANCODE_KP_DIVIDE, 181},  {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},      {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},         {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},       {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},        {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},   {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},     {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},       {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_POWER, 222},      {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229},  {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231}, {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_AC_FORWARD, 233}, {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235},   {SDL_SCANCODE_MAIL, 236},
    {SDL_SCANCODE_MEDIASELECT, 237},
};

// The largest value of SDL's signed 16-bit axis; the smallest is one further from zero, -32768.
constexpr int kSdlAxisMax = 32767;
// SDL only numbers its axes, so this order decides their meaning: the first three are x, y and z,
// and axes 3 and 4 feed the two sliders.
constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2, kFirstSliderAxis = 3;

// Multiplies in int before dividing, so nothing is lost or overflows: 16384 becomes 16384000 /
// 32767 = 500. Division truncates toward zero, so -32768 still gives -1000.
std::int32_t ScaleAxis(Sint16 value) {
  int scaled = int(value) * kJoystickAxisMax / kSdlAxisMax;
  return std::clamp(scaled, kJoystickAxisMin, kJoystickAxisMax);
}

// Each step clockwise adds 4500, an eighth of a turn in hundredths of a degree. The centred
// position and any impossible combination of directions fall to the default.
std::int32_t PovOfHat(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kJoystickPovCentred;
  }
}

}  // namespace

// Returns 0 for a scancode outside the table; no entry uses that code, so callers can take it as
// "no key".
int KeyCodeFromScancode(int scancode) {
  for (const ScancodeKey& entry : kScancodeKeys) {
    if (entry.scancode == scancode) return entry.key;
  }
  return 0;
}

SdlInputDevice::SdlInputDevice()
    : scriptedKeys_(std::make_shared<std::vector<std::uint8_t>>(kKeyCount, 0)) {
  // The listener holds the key array weakly, so a call that comes after the device is gone changes
  // nothing.
  std::weak_ptr<std::vector<std::uint8_t>> weak = scriptedKeys_;
  keyListener_ = AddScriptKeyListener([weak](int virtualKey, bool down) {
    auto keys = weak.lock();
    int code = KeyCodeFromVirtualKey(virtualKey);
    if (keys && code != 0) (*keys)[std::size_t(code)] = down ? kKeyDown : 0;
  });
  // The watch sees events as they enter SDL's queue, whoever later takes them out, which lets it
  // catch presses that are over before the next read.
  SDL_AddEventWatch(&SdlInputDevice::WatchEvent, this);
  joystickSystem_ = StartSdlSubsystem(SDL_INIT_JOYSTICK);
  // Without the joystick subsystem the list stays empty and the keyboard still works.
  if (!joystickSystem_) return;
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    Slot slot;
    slot.deviceIndex = i;
    // SDL returns null for a joystick without a known name, which must not be assigned to a
    // std::string.
    const char* name = SDL_JoystickNameForIndex(i);
    slot.name = name ? name : "";
    joysticks_.push_back(slot);
  }
}

// The watch goes first so that no event can reach a half-destroyed device. Joysticks are closed
// while their subsystem still runs, and that is quit only if it was started here, because SDL
// counts the starts.
SdlInputDevice::~SdlInputDevice() {
  SDL_DelEventWatch(&SdlInputDevice::WatchEvent, this);
  RemoveScriptKeyListener(keyListener_);
  for (Slot& slot : joysticks_) {
    if (slot.joystick) SDL_JoystickClose(slot.joystick);
  }
  if (joystickSystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

SdlInputDevice::Slot* SdlInputDevice::SlotAt(int index) {
  if (index < 0 || index >= int(joysticks_.size())) return nullptr;
  return &joysticks_[std::size_t(index)];
}

// SDL returns null when none of this program's windows has the keyboard focus.
bool SdlInputDevice::InForeground() const { return SDL_GetKeyboardFocus() != nullptr; }

int SdlInputDevice::WatchEvent(void* device, SDL_Event* event) {
  // Auto-repeat is ignored: a repeat arriving after a read would latch a held key again, and it
  // would read down once more after its release.
  if (event->type == SDL_KEYDOWN && !event->key.repeat) {
    const int code = KeyCodeFromScancode(event->key.keysym.scancode);
    if (code != 0) static_cast<SdlInputDevice*>(device)->pressed_[code] = kKeyDown;
  }
  // SDL ignores what an event watch returns; the value matters only for event filters.
  return 1;
}

// Clearing first matters because the merging below only sets bits. That also lets two scancodes
// share a code: MUTE and AUDIOMUTE both give 160, and holding either is enough.
bool SdlInputDevice::GetKeyboardState(std::uint8_t state[kKeyCount]) {
  std::memset(state, 0, kKeyCount);
  if (!InForeground()) {
    // Presses latched before the focus was lost are dropped, so they do not appear when the window
    // returns.
    std::memset(pressed_, 0, sizeof pressed_);
    return false;
  }
  int count = 0;
  // SDL owns this array and updates it as events are pumped; this method pumps none, so it shows
  // the keys as of the last pump.
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (const ScancodeKey& entry : kScancodeKeys) {
    if (entry.scancode < count && keys[entry.scancode]) state[entry.key] = kKeyDown;
  }
  for (int code = 0; code < kKeyCount; ++code) state[code] |= (*scriptedKeys_)[std::size_t(code)] | pressed_[code];
  std::memset(pressed_, 0, sizeof pressed_);
  return true;
}

std::string SdlInputDevice::JoystickProductName(int index) {
  Slot* slot = SlotAt(index);
  return slot ? slot->name : std::string();
}

bool SdlInputDevice::OpenJoystick(int index) {
  Slot* slot = SlotAt(index);
  if (!slot) return false;
  // Opening again reuses the handle, so the single close in the destructor is enough.
  if (!slot->joystick) slot->joystick = SDL_JoystickOpen(slot->deviceIndex);
  return slot->joystick != nullptr;
}

JoystickResult SdlInputDevice::PollJoystick(int index) {
  Slot* slot = SlotAt(index);
  if (!slot || !slot->joystick) return JoystickResult::kFailed;
  // Refreshes the axes, hats, buttons and attachment that SDL keeps; GetJoystickState does not do
  // so itself, so poll before reading.
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(slot->joystick) || !InForeground()) return JoystickResult::kFailed;
  return JoystickResult::kOk;
}

JoystickResult SdlInputDevice::AcquireJoystick(int index) {
  Slot* slot = SlotAt(index);
  // An unplugged device stays in its slot; it is not "lost" in a way that acquiring can mend.
  if (!slot || !slot->joystick || !SDL_JoystickGetAttached(slot->joystick)) return JoystickResult::kFailed;
  return InForeground() ? JoystickResult::kOk : JoystickResult::kFailed;
}

bool SdlInputDevice::GetJoystickState(int index, JoystickState* state) {
  *state = JoystickState();
  Slot* slot = SlotAt(index);
  if (!slot || !slot->joystick || !SDL_JoystickGetAttached(slot->joystick) || !InForeground()) return false;
  SDL_Joystick* joystick = slot->joystick;
  int axes = SDL_JoystickNumAxes(joystick);
  // An axis the device lacks reads 0, its rest position, so a two-axis stick reports z and both
  // sliders as 0.
  auto axis = [&](int i) { return i < axes ? ScaleAxis(SDL_JoystickGetAxis(joystick, i)) : 0; };
  state->x = axis(kAxisX);
  state->y = axis(kAxisY);
  state->z = axis(kAxisZ);
  for (int i = 0; i < kJoystickSliderCount; ++i) state->sliders[i] = axis(kFirstSliderAxis + i);
  int hats = SDL_JoystickNumHats(joystick);
  for (int i = 0; i < kJoystickPovCount; ++i) {
    // Missing hats must be set to centred, since the 0 left by the reset would mean forward.
    state->pov[i] = i < hats ? PovOfHat(SDL_JoystickGetHat(joystick, i)) : kJoystickPovCentred;
  }
  // Buttons past the 128th are ignored, and those the device lacks keep the 0 from the reset.
  int buttons = std::min(SDL_JoystickNumButtons(joystick), kJoystickButtonCount);
  for (int i = 0; i < buttons; ++i) state->buttons[i] = SDL_JoystickGetButton(joystick, i) ? kKeyDown : 0;
  return true;
}

}  // namespace platform

/*
 * Keeps a table of modules and a text log of the calls made, without producing sound. Calls are
 * logged before they are checked, so failed ones appear in the log too. Init must come before
 * Start, LoadModule, Stop and Free, while calls on a handle only need a module that is still in
 * the table. Playback moves on only through AdvanceRows.
 */
#include "platform/music/null/NullMusicLibrary.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kRowsPerOrder = 64;

std::string Call(const char* name, std::initializer_list<long long> args) {
  std::string text = name;
  text += '(';
  bool first = true;
  for (long long a : args) {
    if (!first) text += ',';
    text += std::to_string(a);
    first = false;
  }
  return text + ')';
}
}  // namespace

void NullMusicLibrary::Log(std::string call) {
  // At 4096 entries the oldest 2048 go at once, so the costly shift of the vector comes once in
  // 2048 calls.
  if (calls.size() >= kCallLimit) {
    calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(kCallLimit / 2));
    droppedCalls += kCallLimit / 2;
  }
  calls.push_back(std::move(call));
}

bool NullMusicLibrary::Fail(int code) {
  error = code;
  return false;
}

NullMusicLibrary::Module* NullMusicLibrary::FindModule(MusicHandle handle) {
  auto it = modules.find(handle);
  return it == modules.end() ? nullptr : &it->second;
}

const NullMusicLibrary::Module* NullMusicLibrary::Find(MusicHandle handle) const {
  auto it = modules.find(handle);
  return it == modules.end() ? nullptr : &it->second;
}

bool NullMusicLibrary::Init(int dev, int frequency) {
  Log(Call("Init", {dev, frequency}));
  if (initialized) return Fail(kMusicErrorAlreadyInitialized);
  // Injected failures come before the device check, so a test can give any device number its own
  // code.
  auto fail = initFails.find(dev);
  if (fail != initFails.end()) return Fail(fail->second);
  if (dev != kMusicDeviceNone && dev != kMusicDeviceDefault) return Fail(kMusicErrorDevice);
  initialized = true;
  device = dev;
  error = kMusicOk;
  return true;
}

bool NullMusicLibrary::Start() {
  Log("Start()");
  if (!initialized) return Fail(kMusicErrorNotInitialized);
  error = kMusicOk;
  return true;
}

bool NullMusicLibrary::SetGlobalMusicVolume(int volume) {
  Log(Call("SetGlobalMusicVolume", {volume}));
  globalVolume = std::clamp(volume, 0, 100);
  error = kMusicOk;
  return true;
}

MusicHandle NullMusicLibrary::LoadModule(const char* path, bool loop) {
  Log(std::string("LoadModule(") + path + "," + (loop ? "1" : "0") + ")");
  if (!initialized) {
    Fail(kMusicErrorNotInitialized);
    return 0;
  }
  if (loadFailCode != kMusicOk) {
    Fail(loadFailCode);
    return 0;
  }
  std::vector<unsigned char> bytes;
  // The bytes are dropped after the read: an unreadable file fails, but the contents are not
  // parsed, so no format error arises here.
  int code = ReadMusicFile(path, &bytes);
  if (code != kMusicOk) {
    Fail(code);
    return 0;
  }
  // Handles keep counting up across Free, so one from before it is not found afterwards.
  MusicHandle handle = nextHandle_++;
  Module& m = modules[handle];
  m.path = path;
  m.loop = loop;
  error = kMusicOk;
  return handle;
}

bool NullMusicLibrary::Play(MusicHandle handle, int position, int flags, bool reset) {
  Log(Call("Play", {handle, position, flags, reset ? 1 : 0}));
  Module* m = FindModule(handle);
  if (!m) return Fail(kMusicErrorHandle);
  // Position 131077 is 2 * 65536 + 5, which gives order 5, row 2.
  m->order = MusicOrderOf(position);
  m->row = MusicRowOf(position);
  // Any flags value other than kMusicPlayKeepFlags plays once.
  m->looping = flags == kMusicPlayKeepFlags ? m->loop : false;
  m->playing = true;
  ++m->plays;
  error = kMusicOk;
  return true;
}

bool NullMusicLibrary::SetChannelVolume(MusicHandle handle, int volume) {
  Log(Call("SetChannelVolume", {handle, volume}));
  Module* m = FindModule(handle);
  if (!m) return Fail(kMusicErrorHandle);
  m->channelVolume = std::clamp(volume, 0, 100);
  error = kMusicOk;
  return true;
}

bool NullMusicLibrary::StopChannel(MusicHandle handle) {
  Log(Call("StopChannel", {handle}));
  Module* m = FindModule(handle);
  if (!m) return Fail(kMusicErrorHandle);
  m->playing = false;
  error = kMusicOk;
  return true;
}

bool NullMusicLibrary::Stop() {
  Log("Stop()");
  if (!initialized) return Fail(kMusicErrorNotInitialized);
  for (auto& entry : modules) entry.second.playing = false;
  error = kMusicOk;
  return true;
}

bool NullMusicLibrary::Free() {
  Log("Free()");
  if (!initialized) return Fail(kMusicErrorNotInitialized);
  modules.clear();
  initialized = false;
  device = kMusicDeviceNone;
  error = kMusicOk;
  return true;
}

void NullMusicLibrary::AdvanceRows(int rows) {
  for (auto& entry : modules) {
    Module& m = entry.second;
    if (!m.playing) continue;
    // With 16 orders, end is 1024. From order 15, row 60, a step of 10 rows leads to 1030: a
    // looping module wraps to 6 (order 0, row 6), another stops at 1023 (order 15, row 63).
    int at = m.order * kRowsPerOrder + m.row + rows;
    int end = orderCount * kRowsPerOrder;
    if (at >= end) {
      if (!m.looping) {
        m.playing = false;
        at = end - 1;
      } else {
        at %= end;
      }
    }
    m.order = at / kRowsPerOrder;
    m.row = at % kRowsPerOrder;
  }
}

}  // namespace platform

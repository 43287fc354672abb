#pragma once
// A music library that plays nothing and records what was asked of it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/music/Music.h"

namespace platform {

class NullMusicLibrary : public MusicLibrary {
public:
  struct Module {
    std::string path;
    bool loop = false;      // as loaded
    bool looping = false;   // as playing
    bool playing = false;
    int order = 0;
    int row = 0;
    int channelVolume = 100;
    int plays = 0;
  };

  bool Init(int device, int frequency) override;
  bool Start() override;
  bool SetGlobalMusicVolume(int volume) override;
  MusicHandle LoadModule(const char* path, bool loop) override;
  bool Play(MusicHandle handle, int position, int flags, bool reset) override;
  bool SetChannelVolume(MusicHandle handle, int volume) override;
  bool StopChannel(MusicHandle handle) override;
  int ErrorGetCode() override { return error; }
  bool Stop() override;
  bool Free() override;

  // Moves every playing module on by rows (64 rows to an order); a module that
  // does not loop stops after its last order.
  void AdvanceRows(int rows);
  const Module* Find(MusicHandle handle) const;

  // Failures to inject: Init of a device in initFails fails with its code.
  std::map<int, int> initFails;
  int loadFailCode = kMusicOk;  // non-zero: every load fails with it
  int orderCount = 16;          // orders of every module, for AdvanceRows

  // The log keeps the latest calls only, so that a long run's memory stays flat; when it is
  // full its older half goes and is counted in droppedCalls.
  static constexpr std::size_t kCallLimit = 4096;
  std::vector<std::string> calls;  // e.g. "Init(1,44100)", "Play(1,5,-1,1)"
  std::uint64_t droppedCalls = 0;
  bool initialized = false;
  int device = kMusicDeviceNone;
  int globalVolume = 100;
  int error = kMusicOk;
  std::map<MusicHandle, Module> modules;

private:
  void Log(std::string call);
  bool Fail(int code);
  Module* FindModule(MusicHandle handle);
  MusicHandle nextHandle_ = 1;
};

}  // namespace platform

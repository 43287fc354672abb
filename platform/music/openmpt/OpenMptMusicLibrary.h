#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/music/Music.h"

namespace platform {

class AudioMixer;

// Modules decoded by libopenmpt and mixed into the shared audio output.
class OpenMptMusicLibrary : public MusicLibrary {
public:
  OpenMptMusicLibrary();
  ~OpenMptMusicLibrary() override;

  bool Init(int device, int frequency) override;
  bool Start() override;
  bool SetGlobalMusicVolume(int volume) override;
  MusicHandle LoadModule(const char* path, bool loop) override;
  bool Play(MusicHandle handle, int position, int flags, bool reset) override;
  bool SetChannelVolume(MusicHandle handle, int volume) override;
  bool StopChannel(MusicHandle handle) override;
  int ErrorGetCode() override { return error_; }
  bool Stop() override;
  bool Free() override;

  class Module;

private:
  bool Fail(int code);
  Module* Find(MusicHandle handle);

  bool initialized_ = false;
  int device_ = kMusicDeviceNone;
  int error_ = kMusicOk;
  std::shared_ptr<AudioMixer> mixer_;
  // Global volume as a shared gain so that every module sees changes at once.
  std::shared_ptr<float> globalGain_;
  MusicHandle nextHandle_ = 1;
  std::map<MusicHandle, std::unique_ptr<Module>> modules_;
};

}  // namespace platform

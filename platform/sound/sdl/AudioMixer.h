#pragma once
// The one audio output of the process: sound effects and music mix into it.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/sdl/MixLimiter.h"

namespace platform {

// Something that adds its samples to the mix. Called on the audio thread with the mixer locked.
class MixerSource {
public:
  virtual ~MixerSource() = default;
  // Adds frames of interleaved stereo floats (-1..1) into out; false when it has
  // ended, and the mixer then drops it.
  virtual bool MixInto(float* out, int frames) = 0;
};

class AudioMixer {
public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  // Shared by every user; opens the SDL audio device on first use, or takes the one OpenAhead
  // opened. Null when it cannot.
  static std::shared_ptr<AudioMixer> Acquire();
  // Starts opening the device on a thread of its own, so that it opens while the main thread
  // does other work (SDL subsystem starts wait for it: see SdlSubsystems.h).
  static void OpenAhead();

  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Sources are only touched while holding this lock (the audio thread holds it too).
  std::mutex& Lock() { return mutex_; }
  // Both expect the lock to be held.
  void AddSource(MixerSource* source);
  void RemoveSource(MixerSource* source);

private:
  AudioMixer() = default;
  static std::shared_ptr<AudioMixer> Open();
  static void Callback(void* self, unsigned char* stream, int length);
  void Mix(short* out, int frames);

  unsigned device_ = 0;
  std::mutex mutex_;
  std::vector<MixerSource*> sources_;
  std::vector<float> scratch_;
  MixLimiter limiter_{kRate};
};

}  // namespace platform

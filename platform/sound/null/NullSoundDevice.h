#pragma once
// A sound device that plays nothing and records what was asked of it.
#include <memory>
#include <vector>

#include "platform/sound/Sound.h"

namespace platform {

struct NullSoundEvent {
  enum Kind { kCreate, kDuplicate, kPlay, kPlayLooping, kStop, kVolume, kRelease };
  Kind kind;
  int buffer;  // id of the buffer, in creation order from 0
  int value;   // volume for kVolume, the original's id for kDuplicate
};

struct NullSoundBufferRecord {
  int id = 0;
  int original = -1;  // for a duplicate, the id it was made from
  WaveFormat format;
  std::shared_ptr<std::vector<unsigned char>> samples;  // shared with duplicates
  bool playing = false;
  bool looping = false;
  bool released = false;
  int volume = kSoundVolumeFull;
  int plays = 0;
};

class NullSoundDevice : public SoundDevice {
public:
  std::unique_ptr<SoundBuffer> CreateStaticBuffer(const WaveFormat& format, std::uint32_t bytes) override;

  // Failures to inject into the next calls.
  bool failCreate = false;
  bool failLock = false;
  bool failUnlock = false;

  std::vector<NullSoundEvent> events;
  std::vector<std::shared_ptr<NullSoundBufferRecord>> buffers;

  int CountEvents(NullSoundEvent::Kind kind) const;
  // Ids of the buffers played (once or looping), in order.
  std::vector<int> PlayedBuffers() const;
};

}  // namespace platform

#pragma once
// A sound device that plays nothing and records what was asked of it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/sound/Sound.h"

namespace platform {

struct NullSoundEvent {
  enum Kind { kCreate, kDuplicate, kPlay, kPlayLooping, kStop, kVolume, kRelease };
  Kind kind;
  int buffer;  // id of the buffer, in creation order from 0
  int value;   // volume for kVolume, the source buffer's id for kDuplicate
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

  // The log keeps the latest calls only, so that a long run's memory stays flat; the older
  // ones are counted in droppedEvents.
  static constexpr std::size_t kEventLimit = 4096;
  std::deque<NullSoundEvent> events;
  std::uint64_t droppedEvents = 0;
  std::vector<std::shared_ptr<NullSoundBufferRecord>> buffers;

  void Log(const NullSoundEvent& event);
  // Of the calls still in the log.
  int CountEvents(NullSoundEvent::Kind kind) const;
  // Ids of the buffers played (once or looping), in order, of the calls still in the log.
  std::vector<int> PlayedBuffers() const;
};

}  // namespace platform

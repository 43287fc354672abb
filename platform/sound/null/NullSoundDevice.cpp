/*
 * Provides sound buffers that stay silent and note what is asked of them. Creation, duplication,
 * playing, stopping, volume changes and release go to a bounded log in the device, while a record
 * for each buffer holds its current state. Buffer and device share that record, so it can be
 * inspected after the buffer is gone. Buffers point back to the device without owning it, so the
 * device must outlive them.
 */
#include "platform/sound/null/NullSoundDevice.h"

namespace platform {

namespace {

class NullSoundBuffer : public SoundBuffer {
public:
  NullSoundBuffer(NullSoundDevice* device, std::shared_ptr<NullSoundBufferRecord> record)
      : device_(device), record_(std::move(record)) {}

  ~NullSoundBuffer() override {
    // The record stays in the device's list, so the ids, which are indexes into that list, keep
    // their meaning.
    record_->released = true;
    record_->playing = false;
    Log(NullSoundEvent::kRelease, 0);
  }

  void* Lock(std::uint32_t* bytes) override {
    // A second Lock before Unlock gives null. The pointer handed out leads to the shared samples
    // themselves, so writes reach the duplicates at once.
    if (device_->failLock || locked_) return nullptr;
    locked_ = true;
    if (bytes) *bytes = std::uint32_t(record_->samples->size());
    return record_->samples->data();
  }

  bool Unlock() override {
    if (device_->failUnlock || !locked_) return false;
    locked_ = false;
    return true;
  }

  std::unique_ptr<SoundBuffer> Duplicate() override {
    // Copying the record copies its pointer to the samples, not the samples; format and volume
    // carry over, and only the identity and play state are reset below.
    auto record = std::make_shared<NullSoundBufferRecord>(*record_);
    record->id = int(device_->buffers.size());
    record->original = record_->id;
    record->playing = false;
    record->plays = 0;
    device_->buffers.push_back(record);
    device_->Log({NullSoundEvent::kDuplicate, record->id, record_->id});
    return std::make_unique<NullSoundBuffer>(device_, record);
  }

  bool Play(bool looping) override {
    record_->playing = true;
    record_->looping = looping;
    ++record_->plays;
    Log(looping ? NullSoundEvent::kPlayLooping : NullSoundEvent::kPlay, 0);
    return true;
  }

  bool Stop() override {
    record_->playing = false;
    Log(NullSoundEvent::kStop, 0);
    return true;
  }

  bool SetVolume(int hundredthsOfDecibel) override {
    // Kept as given, without clamping, so the record shows exactly what was asked.
    record_->volume = hundredthsOfDecibel;
    Log(NullSoundEvent::kVolume, hundredthsOfDecibel);
    return true;
  }

  // No time passes here: a one-shot counts as playing until Stop or release.
  bool IsPlaying() const override { return record_->playing; }
  const WaveFormat& Format() const override { return record_->format; }

private:
  void Log(NullSoundEvent::Kind kind, int value) { device_->Log({kind, record_->id, value}); }

  NullSoundDevice* device_;
  std::shared_ptr<NullSoundBufferRecord> record_;
  bool locked_ = false;
};

}  // namespace

std::unique_ptr<SoundBuffer> NullSoundDevice::CreateStaticBuffer(const WaveFormat& format,
                                                                 std::uint32_t bytes) {
  if (failCreate || !IsSupportedSoundFormat(format) || bytes < format.blockAlign) return nullptr;
  auto record = std::make_shared<NullSoundBufferRecord>();
  // Taken before the push, so the id equals the record's index in buffers.
  record->id = int(buffers.size());
  record->format = format;
  record->samples = std::make_shared<std::vector<unsigned char>>(bytes, 0);
  buffers.push_back(record);
  Log({NullSoundEvent::kCreate, record->id, 0});
  return std::make_unique<NullSoundBuffer>(this, record);
}

void NullSoundDevice::Log(const NullSoundEvent& event) {
  // Makes room before adding: after 4097 calls the log holds 4096 and droppedEvents is 1.
  if (events.size() >= kEventLimit) {
    events.pop_front();
    ++droppedEvents;
  }
  events.push_back(event);
}

int NullSoundDevice::CountEvents(NullSoundEvent::Kind kind) const {
  int count = 0;
  for (const NullSoundEvent& e : events) count += e.kind == kind;
  return count;
}

std::vector<int> NullSoundDevice::PlayedBuffers() const {
  std::vector<int> ids;
  for (const NullSoundEvent& e : events) {
    // A buffer played twice is listed twice.
    if (e.kind == NullSoundEvent::kPlay || e.kind == NullSoundEvent::kPlayLooping) ids.push_back(e.buffer);
  }
  return ids;
}

}  // namespace platform

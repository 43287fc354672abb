/*
 * Implements buffers that play through the shared mixer, each with its own position and gain over
 * samples it shares with its duplicates. The caller's thread and the audio thread meet in the
 * voice and the sample bytes, so changes to either are made under the mixer's lock. Writing goes
 * through a staging copy, so the audio thread is held up only while the finished bytes are copied
 * back, not while the caller fills them.
 */
#include "platform/sound/sdl/SdlSoundDevice.h"

#include <cstring>
#include <vector>

#include "platform/sound/sdl/SampleVoice.h"

namespace platform {

namespace {

// The samples of one buffer, shared by its duplicates.
struct SampleData {
  WaveFormat format;
  std::vector<unsigned char> bytes;
};

class SdlSoundBuffer : public SoundBuffer, public MixerSource {
public:
  SdlSoundBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<SampleData> data)
      : mixer_(std::move(mixer)), data_(std::move(data)),
        voice_(data_->format, data_->bytes.size(), AudioMixer::kRate) {}

  ~SdlSoundBuffer() override {
    // The mixer holds a plain pointer to this buffer, so it must be taken out before the members
    // go; the lock waits for a mix in progress.
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    mixer_->RemoveSource(this);
  }

  void* Lock(std::uint32_t* bytes) override {
    if (locked_) return nullptr;
    // Starts from the current samples, so a caller that writes only a part keeps the rest.
    staging_.assign(data_->bytes.begin(), data_->bytes.end());
    locked_ = true;
    if (bytes) *bytes = std::uint32_t(staging_.size());
    return staging_.data();
  }

  bool Unlock() override {
    if (!locked_) return false;
    {
      std::lock_guard<std::mutex> guard(mixer_->Lock());
      // The sizes match because the sample vector keeps its length after creation. Duplicates,
      // even playing ones, get the new samples too.
      std::memcpy(data_->bytes.data(), staging_.data(), staging_.size());
    }
    staging_.clear();
    staging_.shrink_to_fit();
    locked_ = false;
    return true;
  }

  std::unique_ptr<SoundBuffer> Duplicate() override {
    // The copy starts out stopped, with the same samples and gain.
    auto copy = std::make_unique<SdlSoundBuffer>(mixer_, data_);
    copy->voice_.SetGain(voice_.Gain());
    return copy;
  }

  bool Play(bool looping) override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    // Rewinds a buffer that is already playing; AddSource then leaves its single entry alone.
    voice_.Start(looping);
    if (voice_.Playing()) mixer_->AddSource(this);
    return true;
  }

  bool Stop() override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    voice_.Stop();
    mixer_->RemoveSource(this);
    return true;
  }

  bool SetVolume(int hundredthsOfDecibel) override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    voice_.SetGain(SoundGainOf(hundredthsOfDecibel));
    return true;
  }

  bool IsPlaying() const override {
    // Needed even for a read, since the audio thread clears the flag when a one-shot ends.
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    return voice_.Playing();
  }

  const WaveFormat& Format() const override { return data_->format; }

  // Runs with the mixer already locked, so it must not take that lock again: the mutex is not
  // recursive.
  bool MixInto(float* out, int frames) override { return voice_.MixInto(data_->bytes.data(), out, frames); }

private:
  std::shared_ptr<AudioMixer> mixer_;
  // Must stay declared before voice_, whose initialiser reads the format and size through it.
  std::shared_ptr<SampleData> data_;
  std::vector<unsigned char> staging_;
  bool locked_ = false;
  // Shared with the audio thread under the mixer lock.
  SampleVoice voice_;
};

}  // namespace

SdlSoundDevice::SdlSoundDevice(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {}

std::unique_ptr<SoundBuffer> SdlSoundDevice::CreateStaticBuffer(const WaveFormat& format,
                                                                std::uint32_t bytes) {
  if (!IsSupportedSoundFormat(format) || bytes < format.blockAlign) return nullptr;
  auto data = std::make_shared<SampleData>();
  data->format = format;
  // Silence is 128 in unsigned 8-bit samples and 0 in 16-bit ones.
  data->bytes.assign(bytes, format.bitsPerSample == 8 ? 128 : 0);
  return std::make_unique<SdlSoundBuffer>(mixer_, std::move(data));
}

}  // namespace platform

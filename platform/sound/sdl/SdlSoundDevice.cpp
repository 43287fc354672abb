#include "platform/sound/sdl/SdlSoundDevice.h"

#include <cstring>
#include <vector>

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
      : mixer_(std::move(mixer)), data_(std::move(data)) {
    frames_ = data_->bytes.size() / data_->format.blockAlign;
    step_ = double(data_->format.samplesPerSec) / AudioMixer::kRate;
  }

  ~SdlSoundBuffer() override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    mixer_->RemoveSource(this);
  }

  void* Lock(std::uint32_t* bytes) override {
    if (locked_) return nullptr;
    staging_.assign(data_->bytes.begin(), data_->bytes.end());
    locked_ = true;
    if (bytes) *bytes = std::uint32_t(staging_.size());
    return staging_.data();
  }

  bool Unlock() override {
    if (!locked_) return false;
    {
      std::lock_guard<std::mutex> guard(mixer_->Lock());
      std::memcpy(data_->bytes.data(), staging_.data(), staging_.size());
    }
    staging_.clear();
    staging_.shrink_to_fit();
    locked_ = false;
    return true;
  }

  std::unique_ptr<SoundBuffer> Duplicate() override {
    auto copy = std::make_unique<SdlSoundBuffer>(mixer_, data_);
    copy->gain_ = gain_;
    return copy;
  }

  bool Play(bool looping) override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    position_ = 0.0;
    looping_ = looping;
    playing_ = frames_ > 0;
    if (playing_) mixer_->AddSource(this);
    return true;
  }

  bool Stop() override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    playing_ = false;
    mixer_->RemoveSource(this);
    return true;
  }

  bool SetVolume(int hundredthsOfDecibel) override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    gain_ = SoundGainOf(hundredthsOfDecibel);
    return true;
  }

  bool IsPlaying() const override {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    return playing_;
  }

  const WaveFormat& Format() const override { return data_->format; }

  bool MixInto(float* out, int frames) override {
    if (!playing_) return false;
    const WaveFormat& format = data_->format;
    for (int i = 0; i < frames; ++i) {
      if (position_ >= double(frames_)) {
        if (!looping_) {
          playing_ = false;
          return false;
        }
        position_ -= double(frames_);
      }
      std::size_t frame = std::size_t(position_);
      float left = SampleAt(frame, 0);
      float right = format.channels == 2 ? SampleAt(frame, 1) : left;
      out[2 * i] += left * gain_;
      out[2 * i + 1] += right * gain_;
      position_ += step_;
    }
    return true;
  }

private:
  float SampleAt(std::size_t frame, int channel) const {
    const WaveFormat& format = data_->format;
    const unsigned char* p = data_->bytes.data() + frame * format.blockAlign;
    if (format.bitsPerSample == 8) return (float(p[channel]) - 128.0f) / 128.0f;
    const unsigned char* s = p + 2 * channel;
    return float(std::int16_t(std::uint16_t(s[0] | (s[1] << 8)))) / 32768.0f;
  }

  std::shared_ptr<AudioMixer> mixer_;
  std::shared_ptr<SampleData> data_;
  std::vector<unsigned char> staging_;
  bool locked_ = false;
  std::size_t frames_ = 0;
  double step_ = 1.0;
  // Shared with the audio thread under the mixer lock.
  double position_ = 0.0;
  float gain_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;
};

}  // namespace

SdlSoundDevice::SdlSoundDevice(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {}

std::unique_ptr<SoundBuffer> SdlSoundDevice::CreateStaticBuffer(const WaveFormat& format,
                                                                std::uint32_t bytes) {
  if (!IsSupportedSoundFormat(format) || bytes < format.blockAlign) return nullptr;
  auto data = std::make_shared<SampleData>();
  data->format = format;
  data->bytes.assign(bytes, format.bitsPerSample == 8 ? 128 : 0);
  return std::make_unique<SdlSoundBuffer>(mixer_, std::move(data));
}

}  // namespace platform

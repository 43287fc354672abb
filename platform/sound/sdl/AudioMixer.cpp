#include "platform/sound/sdl/AudioMixer.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {
constexpr int kCallbackFrames = 1024;

std::mutex& AcquireMutex() {
  static std::mutex mutex;
  return mutex;
}
std::weak_ptr<AudioMixer>& SharedMixer() {
  static std::weak_ptr<AudioMixer> mixer;
  return mixer;
}
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Acquire() {
  std::lock_guard<std::mutex> guard(AcquireMutex());
  if (auto existing = SharedMixer().lock()) return existing;
  // Audio starts SDL's event loop too, whose handlers turn SIGINT and SIGTERM into a quit
  // event; where no SDL window reads those events (headless runs), the signals keep their
  // default course, so that an interrupted or timed-out run still ends.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;

  std::shared_ptr<AudioMixer> mixer(new AudioMixer());
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kCallbackFrames;
  want.callback = &AudioMixer::Callback;
  want.userdata = mixer.get();
  SDL_AudioSpec have{};
  mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (mixer->device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(mixer->device_, 0);
  SharedMixer() = mixer;
  return mixer;
}

AudioMixer::~AudioMixer() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioMixer::AddSource(MixerSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioMixer::RemoveSource(MixerSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void AudioMixer::Callback(void* self, unsigned char* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(self);
  std::lock_guard<std::mutex> guard(mixer->mutex_);
  mixer->Mix(reinterpret_cast<short*>(stream), length / int(sizeof(short) * kChannels));
}

void AudioMixer::Mix(short* out, int frames) {
  scratch_.assign(std::size_t(frames) * kChannels, 0.0f);
  std::size_t kept = 0;
  for (MixerSource* source : sources_) {
    if (source->MixInto(scratch_.data(), frames)) sources_[kept++] = source;
  }
  sources_.resize(kept);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    float v = std::clamp(scratch_[i], -1.0f, 1.0f);
    out[i] = short(v * 32767.0f);
  }
}

}  // namespace platform

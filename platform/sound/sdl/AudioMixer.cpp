#include "platform/sound/sdl/AudioMixer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/sdl/SdlSubsystems.h"

namespace platform {

namespace {
constexpr int kCallbackFrames = 1024;

// The one mixer: made by the first Acquire, or opened ahead on a thread of its own and kept
// here until the first Acquire takes it. A device that could not be opened is not asked again.
struct SharedMixer {
  std::mutex mutex;
  std::weak_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixer> openedAhead;
  bool openFailed = false;
};

SharedMixer& Shared() {
  static SharedMixer shared;
  return shared;
}
}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Open() {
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
  return mixer;
}

void AudioMixer::OpenAhead() {
  {
    SharedMixer& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.mutex);
    if (shared.openFailed || shared.openedAhead || shared.mixer.lock()) return;
  }
  StartSdlSubsystemInBackground([] {
    std::shared_ptr<AudioMixer> mixer = Open();
    SharedMixer& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.mutex);
    shared.openedAhead = std::move(mixer);
    shared.openFailed = !shared.openedAhead;
  });
}

std::shared_ptr<AudioMixer> AudioMixer::Acquire() {
  WaitForSdlBackgroundStart();
  SharedMixer& shared = Shared();
  std::lock_guard<std::mutex> guard(shared.mutex);
  if (auto existing = shared.mixer.lock()) return existing;
  if (shared.openFailed) return nullptr;
  std::shared_ptr<AudioMixer> mixer = shared.openedAhead ? std::move(shared.openedAhead) : Open();
  shared.openedAhead.reset();
  shared.openFailed = !mixer;
  shared.mixer = mixer;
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
  limiter_.Process(scratch_.data(), frames);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    float v = std::clamp(scratch_[i], -1.0f, 1.0f);
    out[i] = short(v * 32767.0f);
  }
}

}  // namespace platform

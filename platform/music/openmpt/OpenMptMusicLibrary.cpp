/*
 * Plays tracker modules by decoding them with libopenmpt as the mixer asks for sound. Init takes
 * the mixer, LoadModule stores a Module under a new handle, and Play adds it to the mixer as a
 * source that delivers frames through MixInto. The audio thread runs beside the caller's, so the
 * decoder pointer, playing flag and gains change under the mixer lock. With kMusicDeviceNone there
 * is no mixer: the calls keep the same state without a lock and nothing is heard.
 */
#include "platform/music/openmpt/OpenMptMusicLibrary.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <mutex>

#include "platform/music/openmpt/ModulePrefetch.h"
#include "platform/sound/sdl/AudioMixer.h"

namespace platform {

namespace {
constexpr int kRepeatForever = -1;
constexpr int kFullVolume = 100;
}  // namespace

// Owns the decoder and the file's bytes, which Play parses again on a reset.
class OpenMptMusicLibrary::Module : public MixerSource {
public:
  Module(std::vector<unsigned char> bytes, openmpt_module* module, bool loop, std::shared_ptr<float> globalGain)
      : bytes_(std::move(bytes)), module_(module), loop_(loop), globalGain_(std::move(globalGain)) {}
  ~Module() override { openmpt_module_destroy(module_); }

  bool MixInto(float* out, int frames) override {
    if (!playing_) return false;
    buffer_.resize(std::size_t(frames) * 2);
    int done = 0;
    // A read can give fewer frames than asked, so it repeats until the block is full or 0 marks
    // the end of the module.
    while (done < frames) {
      std::size_t n = openmpt_module_read_interleaved_float_stereo(module_, AudioMixer::kRate, frames - done,
                                                                   buffer_.data() + 2 * done);
      if (n == 0) break;
      done += int(n);
    }
    float gain = *globalGain_ * channelGain_;
    // Adds to out instead of overwriting it, so that sources can share the block; 512 frames are
    // 1024 floats, left and right in turn.
    for (int i = 0; i < 2 * done; ++i) out[i] += buffer_[i] * gain;
    // A short block means the module has ended; the rest of out is left as it was.
    if (done < frames) playing_ = false;
    return playing_;
  }

  std::vector<unsigned char> bytes_;
  openmpt_module* module_;
  bool loop_;
  std::shared_ptr<float> globalGain_;
  std::vector<float> buffer_;
  // Shared with the audio thread under the mixer lock.
  bool playing_ = false;
  float channelGain_ = 1.0f;
};

OpenMptMusicLibrary::OpenMptMusicLibrary() : globalGain_(std::make_shared<float>(1.0f)) {}

OpenMptMusicLibrary::~OpenMptMusicLibrary() { Free(); }

bool OpenMptMusicLibrary::Fail(int code) {
  error_ = code;
  return false;
}

OpenMptMusicLibrary::Module* OpenMptMusicLibrary::Find(MusicHandle handle) {
  auto it = modules_.find(handle);
  return it == modules_.end() ? nullptr : it->second.get();
}

bool OpenMptMusicLibrary::Init(int device, int frequency) {
  if (initialized_) return Fail(kMusicErrorAlreadyInitialized);
  if (device != kMusicDeviceNone && device != kMusicDeviceDefault) return Fail(kMusicErrorDevice);
  // The frequency is only checked: decoding runs at AudioMixer::kRate.
  if (frequency <= 0) return Fail(kMusicErrorFormat);
  if (device == kMusicDeviceDefault) {
    mixer_ = AudioMixer::Acquire();
    if (!mixer_) return Fail(kMusicErrorDriver);
  }
  device_ = device;
  initialized_ = true;
  error_ = kMusicOk;
  return true;
}

bool OpenMptMusicLibrary::Start() {
  if (!initialized_) return Fail(kMusicErrorNotInitialized);
  error_ = kMusicOk;
  return true;
}

bool OpenMptMusicLibrary::SetGlobalMusicVolume(int volume) {
  // Volume 37 gives 0.37, and 150 is clamped to 1.0.
  float gain = float(std::clamp(volume, 0, kFullVolume)) / kFullVolume;
  if (mixer_) {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    *globalGain_ = gain;
  } else {
    *globalGain_ = gain;
  }
  error_ = kMusicOk;
  return true;
}

MusicHandle OpenMptMusicLibrary::LoadModule(const char* path, bool loop) {
  if (!initialized_) {
    Fail(kMusicErrorNotInitialized);
    return 0;
  }
  PrefetchedModule loaded;
  // A null path skips the prefetch, as no std::string can be made from it, and comes back from
  // ReadModule as an open error.
  if (!path || !TakePrefetchedModule(path, loaded)) loaded = ReadModule(path);
  if (loaded.code != kMusicOk) {
    Fail(loaded.code);
    return 0;
  }
  if (!loaded.module) {
    Fail(kMusicErrorFormat);
    return 0;
  }
  openmpt_module_set_repeat_count(loaded.module, loop ? kRepeatForever : 0);
  MusicHandle handle = nextHandle_++;
  modules_[handle] = std::make_unique<Module>(std::move(loaded.bytes), loaded.module, loop, globalGain_);
  error_ = kMusicOk;
  return handle;
}

bool OpenMptMusicLibrary::Play(MusicHandle handle, int position, int flags, bool reset) {
  Module* m = Find(handle);
  if (!m) return Fail(kMusicErrorHandle);
  // A reset starts from a fresh copy of the module: no notes, tempo or volumes carried over.
  openmpt_module* fresh = reset ? CreateOpenMptModule(m->bytes_) : nullptr;
  // The same bytes were parsed at load, so a failure now is reported as lack of memory.
  if (reset && !fresh) return Fail(kMusicErrorMemory);
  bool loop = flags == kMusicPlayKeepFlags ? m->loop_ : false;

  std::unique_lock<std::mutex> lock;
  if (mixer_) lock = std::unique_lock<std::mutex>(mixer_->Lock());
  // After the swap fresh holds the old decoder, which is destroyed once the lock is released, so
  // that the audio thread is not kept waiting for it.
  if (fresh) std::swap(m->module_, fresh);
  // A fresh copy lacks the repeat count set at load, and flags may override it for this play.
  openmpt_module_set_repeat_count(m->module_, loop ? kRepeatForever : 0);
  openmpt_module_set_position_order_row(m->module_, MusicOrderOf(position), MusicRowOf(position));
  m->playing_ = true;
  if (mixer_) mixer_->AddSource(m);
  if (lock.owns_lock()) lock.unlock();
  if (fresh) openmpt_module_destroy(fresh);
  error_ = kMusicOk;
  return true;
}

bool OpenMptMusicLibrary::SetChannelVolume(MusicHandle handle, int volume) {
  Module* m = Find(handle);
  if (!m) return Fail(kMusicErrorHandle);
  float gain = float(std::clamp(volume, 0, kFullVolume)) / kFullVolume;
  std::unique_lock<std::mutex> lock;
  if (mixer_) lock = std::unique_lock<std::mutex>(mixer_->Lock());
  m->channelGain_ = gain;
  error_ = kMusicOk;
  return true;
}

bool OpenMptMusicLibrary::StopChannel(MusicHandle handle) {
  Module* m = Find(handle);
  if (!m) return Fail(kMusicErrorHandle);
  std::unique_lock<std::mutex> lock;
  if (mixer_) lock = std::unique_lock<std::mutex>(mixer_->Lock());
  m->playing_ = false;
  if (mixer_) mixer_->RemoveSource(m);
  error_ = kMusicOk;
  return true;
}

bool OpenMptMusicLibrary::Stop() {
  if (!initialized_) return Fail(kMusicErrorNotInitialized);
  // StopChannel takes the mixer lock itself, so the lock must not be held here. The modules stay
  // loaded and can be played again.
  for (auto& entry : modules_) StopChannel(entry.first);
  error_ = kMusicOk;
  return true;
}

bool OpenMptMusicLibrary::Free() {
  if (!initialized_) return Fail(kMusicErrorNotInitialized);
  if (mixer_) {
    std::lock_guard<std::mutex> guard(mixer_->Lock());
    // The mixer is given raw pointers, so each module is removed from it before modules_.clear()
    // destroys the module.
    for (auto& entry : modules_) mixer_->RemoveSource(entry.second.get());
  }
  modules_.clear();
  mixer_.reset();
  initialized_ = false;
  device_ = kMusicDeviceNone;
  error_ = kMusicOk;
  return true;
}

}  // namespace platform

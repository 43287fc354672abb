#pragma once
// Module music: load tracker modules and play them from an order position.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Error codes of the last failed call; the engine maps them to its message texts.
enum MusicError : int {
  kMusicOk = 0,
  kMusicErrorMemory = 1,
  kMusicErrorFileOpen = 2,
  kMusicErrorDriver = 3,
  kMusicErrorHandle = 5,
  kMusicErrorFormat = 6,
  kMusicErrorNotInitialized = 8,
  kMusicErrorAlreadyInitialized = 14,
  kMusicErrorNo3D = 21,
  kMusicErrorDevice = 23,
  kMusicErrorUnknown = -1,
};

// Device numbers for Init: 1 is the first real output, 0 plays nothing.
constexpr int kMusicDeviceNone = 0;
constexpr int kMusicDeviceDefault = 1;

// Play flags: keep the looping given at load, or play once.
constexpr int kMusicPlayKeepFlags = -1;
constexpr int kMusicPlayNoLoop = 0;

// A play position: order number in the low 16 bits, row in the high 16 bits.
inline int MusicOrderOf(int position) { return position & 0xFFFF; }
inline int MusicRowOf(int position) { return (position >> 16) & 0xFFFF; }

using MusicHandle = std::uint32_t;  // 0: no module

class MusicLibrary {
public:
  virtual ~MusicLibrary() = default;

  virtual bool Init(int device, int frequency) = 0;
  virtual bool Start() = 0;
  // Volume of every module, 0 to 100.
  virtual bool SetGlobalMusicVolume(int volume) = 0;
  // Loads the whole file; 0 on failure with the reason in ErrorGetCode.
  virtual MusicHandle LoadModule(const char* path, bool loop) = 0;
  virtual bool Play(MusicHandle handle, int position, int flags, bool reset) = 0;
  // Volume of one module's channel, 0 to 100.
  virtual bool SetChannelVolume(MusicHandle handle, int volume) = 0;
  virtual bool StopChannel(MusicHandle handle) = 0;
  virtual int ErrorGetCode() = 0;
  virtual bool Stop() = 0;
  virtual bool Free() = 0;
};

// Reads a module file whole; kMusicOk, kMusicErrorFileOpen or kMusicErrorMemory.
int ReadMusicFile(const char* path, std::vector<unsigned char>* bytes);

// Starts reading and parsing the module file on a thread of its own, so that it is ready by the
// time the music library loads it (the first LoadModule of the path takes it).
void PrefetchMusicModule(const char* path);

// TUMBLEWICK_AUDIO=sdl (default) mixes into the sound output; null records calls.
std::unique_ptr<MusicLibrary> CreateMusicLibrary();

}  // namespace platform

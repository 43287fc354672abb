/*
 * Chooses the music library and whether to prefetch by the audio backend, and reads module files
 * for both libraries.
 */
#include "platform/music/Music.h"

#include <new>

#include "platform/backends/Backends.h"
#include "platform/files/Files.h"
#include "platform/music/null/NullMusicLibrary.h"
#include "platform/music/openmpt/ModulePrefetch.h"
#include "platform/music/openmpt/OpenMptMusicLibrary.h"
#include "platform/sound/Sound.h"

namespace platform {

namespace {

// A module of the game's music runs to a few megabytes; a larger file is not read.
constexpr size_t kMaxModuleFileBytes = size_t(64) << 20;

}  // namespace

int ReadMusicFile(const char* path, std::vector<unsigned char>* bytes) {
  // OpenMptMusicLibrary passes a null path on through ReadModule, so it has to end here as an open
  // error.
  if (!path) return kMusicErrorFileOpen;
  try {
    if (!ReadWholeFile(path, *bytes, kMaxModuleFileBytes)) return kMusicErrorFileOpen;
  } catch (const std::bad_alloc&) {
    return kMusicErrorMemory;
  }
  return kMusicOk;
}

void PrefetchMusicModule(const char* path) {
  // The null library reads the file itself and takes no prefetched module.
  if (path && ChosenAudio() == AudioBackend::Sdl) PrefetchModule(path);
}

std::unique_ptr<MusicLibrary> CreateMusicLibrary() {
  // Every other backend gets the mixing library.
  if (ChosenAudio() == AudioBackend::Null) return std::make_unique<NullMusicLibrary>();
  return std::make_unique<OpenMptMusicLibrary>();
}

}  // namespace platform

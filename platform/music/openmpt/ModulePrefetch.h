#pragma once
// A module file read and parsed ahead on a thread of its own, so that the work overlaps what the
// program does meanwhile (at its start, the window's and the drawing driver's start).

#include <string>
#include <vector>

struct openmpt_module;

namespace platform {

struct PrefetchedModule {
  int code = 0;  // ReadMusicFile's answer
  std::vector<unsigned char> bytes;
  openmpt_module* module = nullptr;  // null when the file could not be read or parsed
};

// A module parsed from the file's bytes, as every load makes it; null when they are no module.
openmpt_module* CreateOpenMptModule(const std::vector<unsigned char>& bytes);

// The file read and parsed, as a load and a prefetch make it.
PrefetchedModule ReadModule(const char* path);

// Starts reading and parsing the file; a module of an earlier call that nobody took is freed.
void PrefetchModule(std::string path);

// The prefetched module of the path, once its parsing is done, owned by the caller from then;
// false (and nothing waited for) when the path was not prefetched or was taken already.
bool TakePrefetchedModule(const std::string& path, PrefetchedModule& out);

}  // namespace platform

/*
 * Holds at most one module being read and parsed ahead. PrefetchModule starts the work with
 * std::async and keeps its future; TakePrefetchedModule waits for that future and hands the module
 * over when the path matches. One mutex guards the slot, so a take and a new prefetch cannot
 * overlap.
 */
#include "platform/music/openmpt/ModulePrefetch.h"

#include <libopenmpt/libopenmpt.h>

#include <future>
#include <mutex>

#include "platform/music/Music.h"

namespace platform {

namespace {

struct PendingModule {
  std::mutex mutex;
  std::string path;
  std::future<PrefetchedModule> result;

  // Frees a module nobody took, once its thread is done.
  void Forget() {
    if (!result.valid()) return;
    // get waits for the thread's result and leaves the future invalid, so a module is either freed
    // here or taken, not both.
    PrefetchedModule unused = result.get();
    if (unused.module) openmpt_module_destroy(unused.module);
  }
  ~PendingModule() { Forget(); }
};

PendingModule& Pending() {
  static PendingModule pending;
  return pending;
}

}  // namespace

openmpt_module* CreateOpenMptModule(const std::vector<unsigned char>& bytes) {
  return openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
}

PrefetchedModule ReadModule(const char* path) {
  PrefetchedModule read;
  read.code = ReadMusicFile(path, &read.bytes);
  if (read.code == kMusicOk) read.module = CreateOpenMptModule(read.bytes);
  return read;
}

void PrefetchModule(std::string path) {
  PendingModule& pending = Pending();
  std::lock_guard<std::mutex> guard(pending.mutex);
  pending.Forget();
  // The path is copied before the lambda below moves it away.
  pending.path = path;
  pending.result = std::async(std::launch::async, [path = std::move(path)] { return ReadModule(path.c_str()); });
}

bool TakePrefetchedModule(const std::string& path, PrefetchedModule& out) {
  PendingModule& pending = Pending();
  std::lock_guard<std::mutex> guard(pending.mutex);
  if (!pending.result.valid() || pending.path != path) return false;
  out = pending.result.get();
  return true;
}

}  // namespace platform

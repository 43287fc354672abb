/*
 * Tells which kernel and library versions the program runs on. Versions sit in one static table of
 * fixed character arrays, built during static initialization, so a later lookup allocates nothing.
 * PublishLibraryVersion fills the slots that LibraryVersion searches.
 */
#include "platform/crash/SystemFacts.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

struct Slot {
  char library[32];
  char version[128];
};

constexpr int kSlots = 8;

struct Table {
  Slot slots[kSlots] = {};
  Table() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d", linked.major, linked.minor, linked.patch);
    Put("SDL2", text);
  }
  // Reuses the slot that already holds this name, else the first empty one; with all eight taken
  // by other names, the new version is dropped.
  void Put(const char* library, const char* version) {
    Slot* free = nullptr;
    for (Slot& slot : slots) {
      if (std::strcmp(slot.library, library) == 0) {
        free = &slot;
        break;
      }
      if (!free && !slot.library[0]) free = &slot;
    }
    if (!free) return;
    // The name goes in last: until then a new slot counts as empty and LibraryVersion skips it.
    std::snprintf(free->version, sizeof free->version, "%s", version ? version : "");
    std::snprintf(free->library, sizeof free->library, "%s", library);
  }
};

Table& Versions() {
  static Table table;
  return table;
}

// Built with the program's other static objects, before any fault can want it.
const bool kVersionsReady = (Versions(), true);

}  // namespace

std::string KernelVersion() {
  utsname names{};
  if (uname(&names) != 0) return "";
  return std::string(names.sysname) + " " + names.release + " " + names.version;
}

// The result points into the table, so publishing the same library again changes the text behind
// it.
const char* LibraryVersion(const char* library) {
  (void)kVersionsReady;
  if (!library) return nullptr;
  for (const Slot& slot : Versions().slots)
    if (slot.library[0] && std::strcmp(slot.library, library) == 0) return slot.version;
  return nullptr;
}

void PublishLibraryVersion(const char* library, const char* version) {
  if (library && *library) Versions().Put(library, version);
}

}  // namespace platform

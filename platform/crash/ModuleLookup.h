#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Finds the loaded object (the program or a shared library) that holds address, and the
// section of it that holds the address: path gets the object's full path (cut to pathSize),
// section the section's number in the object's section table (1 for the first real one),
// offset the address's offset within that section. False when the address lies in no file
// or in no section. Async-signal-safe: it reads /proc/self/maps and the object's ELF headers
// with plain system calls into fixed buffers.
bool FindModuleSection(uintptr_t address, char* path, size_t pathSize, int& section, uint32_t& offset);

}  // namespace platform

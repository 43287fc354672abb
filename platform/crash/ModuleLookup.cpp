/*
 * Turns a run-time address into a section and offset by three lookups, each feeding the next: the
 * memory map gives the file and the file offset, the program headers turn that into a link-time
 * address, and the section headers tell which section surrounds it. Headers are read one entry at
 * a time into stack variables, so nothing is allocated. A lookup that fails ends the search with
 * false.
 */
#include "platform/crash/ModuleLookup.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// Reads a file line by line through a fixed buffer, with nothing but read(2).
class LineReader {
 public:
  // The descriptor stays the caller's to close.
  explicit LineReader(int fd) : fd_(fd) {}

  // The next line without its line break, cut to size - 1 characters; false at the end.
  bool Next(char* line, size_t size) {
    size_t n = 0;
    bool any = false;
    for (;;) {
      if (position_ == length_) {
        ssize_t got;
        do got = read(fd_, buffer_, sizeof buffer_);
        while (got < 0 && errno == EINTR);
        // A read error counts as the end; characters already gathered still come back as a last
        // line.
        if (got <= 0) break;
        length_ = size_t(got);
        position_ = 0;
      }
      const char c = buffer_[position_++];
      any = true;
      if (c == '\n') break;
      // Characters that do not fit are dropped but still consumed, so the next call starts on a
      // new line.
      if (n + 1 < size) line[n++] = c;
    }
    line[n] = '\0';
    return any;
  }

 private:
  int fd_;
  char buffer_[1024];
  size_t position_ = 0, length_ = 0;
};

// Reads a hexadecimal number at p, moving p past it.
uintptr_t Hex(const char*& p) {
  // Stops at the first other character: "1a-" gives 26 and leaves p on the dash.
  uintptr_t value = 0;
  for (;; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') value = value * 16 + uintptr_t(c - '0');
    else if (c >= 'a' && c <= 'f') value = value * 16 + uintptr_t(c - 'a' + 10);
    else return value;
  }
}

// From a space it skips only the spaces, so a call right after Hex lands on the next field.
void SkipField(const char*& p) {
  while (*p && *p != ' ') ++p;
  while (*p == ' ') ++p;
}

// The mapping of /proc/self/maps that holds address: its start, file offset and path.
bool FindMapping(uintptr_t address, uintptr_t& start, uintptr_t& fileOffset, char* path, size_t pathSize) {
  const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  LineReader reader(fd);
  char line[4096 + 128];
  bool found = false;
  while (!found && reader.Next(line, sizeof line)) {
    const char* p = line;
    const uintptr_t from = Hex(p);
    if (*p++ != '-') continue;
    const uintptr_t to = Hex(p);
    if (address < from || address >= to) continue;
    SkipField(p);  // to the permissions
    SkipField(p);  // to the offset
    const uintptr_t offset = Hex(p);
    SkipField(p);  // to the device
    SkipField(p);  // to the inode
    SkipField(p);  // to the path
    // Mappings do not overlap, so no later line could match.
    if (*p != '/') break;  // anonymous memory, the stack, the vdso
    size_t n = 0;
    while (p[n] && n + 1 < pathSize) {
      path[n] = p[n];
      ++n;
    }
    path[n] = '\0';
    start = from;
    fileOffset = offset;
    found = true;
  }
  close(fd);
  return found;
}

bool ReadAt(int fd, void* data, size_t size, off_t at) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= size_t(got);
    at += got;
  }
  return true;
}

// The link-time address of a file offset, from the loadable segments.
bool VirtualAddress(int fd, const ElfW(Ehdr)& header, uintptr_t fileOffset, uintptr_t& address) {
  if (header.e_phentsize != sizeof(ElfW(Phdr))) return false;
  for (int i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    if (!ReadAt(fd, &segment, sizeof segment, off_t(header.e_phoff + i * sizeof segment))) return false;
    if (segment.p_type != PT_LOAD) continue;
    // Bounded by p_filesz, not p_memsz: the zero-filled tail of a segment has no bytes in the
    // file.
    if (fileOffset >= segment.p_offset && fileOffset < segment.p_offset + segment.p_filesz) {
      address = segment.p_vaddr + (fileOffset - segment.p_offset);
      return true;
    }
  }
  return false;
}

bool FindSection(int fd, const ElfW(Ehdr)& header, uintptr_t address, int& section, uint32_t& offset) {
  if (header.e_shentsize != sizeof(ElfW(Shdr))) return false;
  for (int i = 1; i < header.e_shnum; ++i) {
    ElfW(Shdr) entry;
    if (!ReadAt(fd, &entry, sizeof entry, off_t(header.e_shoff + i * sizeof entry))) return false;
    // Sections that are not loaded have address 0 and could match a low address by mistake.
    if (!(entry.sh_flags & SHF_ALLOC)) continue;
    if (address >= entry.sh_addr && address < entry.sh_addr + entry.sh_size) {
      section = i;
      offset = uint32_t(address - entry.sh_addr);
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindModuleSection(uintptr_t address, char* path, size_t pathSize, int& section, uint32_t& offset) {
  if (!path || pathSize == 0) return false;
  path[0] = '\0';
  char fullPath[4096];
  uintptr_t start = 0, mappingOffset = 0;
  if (!FindMapping(address, start, mappingOffset, fullPath, sizeof fullPath)) return false;
  size_t n = 0;
  for (; fullPath[n] && n + 1 < pathSize; ++n) path[n] = fullPath[n];
  path[n] = '\0';
  // Opens the full path, as path may have been cut. The caller's path stays filled even when a
  // later step fails.
  const int fd = open(fullPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ElfW(Ehdr) header;
  uintptr_t linkAddress = 0;
  bool ok = ReadAt(fd, &header, sizeof header, 0) && header.e_ident[EI_MAG0] == ELFMAG0 &&
            header.e_ident[EI_MAG1] == ELFMAG1 && header.e_ident[EI_MAG2] == ELFMAG2 &&
            header.e_ident[EI_MAG3] == ELFMAG3 && header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32);
  // With a mapping at 0x5000 for file offset 0x1000, address 0x5234 is file offset 0x1234; a
  // segment with p_offset 0x1000 and p_vaddr 0x2000 makes it 0x2234, and a section at 0x2200 then
  // gives offset 0x34.
  ok = ok && VirtualAddress(fd, header, address - start + mappingOffset, linkAddress);
  ok = ok && FindSection(fd, header, linkAddress, section, offset);
  close(fd);
  return ok;
}

}  // namespace platform

#include "platform/crash/ReportProcess.h"

#include "platform/files/PlayerFolders.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace platform {

namespace {

constexpr const char* kReportVariable = "TUMBLEWICK_CRASH_REPORT=";

// Variables of the crashed run that the report mode goes without, and the ones it takes
// in their place.
struct Rename {
  const char* from;  // in the crashed run
  const char* to;    // in the report mode
};
constexpr Rename kRenames[] = {
    {"TUMBLEWICK_REPORT_SCRIPT=", "TUMBLEWICK_SCRIPT="},
    {"TUMBLEWICK_REPORT_SCRIPT_LOG=", "TUMBLEWICK_SCRIPT_LOG="},
};
constexpr int kRenameCount = int(sizeof kRenames / sizeof kRenames[0]);
constexpr const char* kLeftOut[] = {kReportVariable, "TUMBLEWICK_SCRIPT=", "TUMBLEWICK_SCRIPT_LOG=",
                                    "TUMBLEWICK_DEBUG_SOCKET="};
constexpr const char* kSelf = "/proc/self/exe";
constexpr size_t kPathSize = 4096;
constexpr size_t kMaxArguments = 256;
constexpr size_t kMaxEnvironment = 1024;

char gReportPath[kPathSize];
// "/proc/self/fd/N" of this crash's report kept in memory, when it could not be written; the
// report mode inherits the descriptor and reads it there.
char gMemoryReportPath[64];
std::vector<char>* gArgumentText = nullptr;  // kept for the whole run
char* gArguments[kMaxArguments + 1];

// Filled by the fault filter: static, since it must not allocate.
char gReportAssignment[kPathSize + 64];
char gRenamed[kRenameCount][kPathSize + 32];
char* gEnvironment[kMaxEnvironment + 3];

// What a report path leaves free for the temporary file's suffix (".tmp" and a process number).
constexpr size_t kTemporarySuffixRoom = 32;

// A folder only this user can change: a real folder (not a link to one) of this user's, which
// nobody else may write to.
bool PrivateFolder(const char* folder) {
  struct stat info;
  return lstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

size_t Copy(char* out, size_t at, size_t size, const char* text) {
  while (*text && at + 1 < size) out[at++] = *text++;
  out[at] = '\0';
  return at;
}

size_t CopyNumber(char* out, size_t at, size_t size, int value) {
  char digits[12];
  int n = 0;
  unsigned v = value < 0 ? 0u : unsigned(value);
  do digits[n++] = char('0' + v % 10), v /= 10;
  while (v && n < 11);
  while (n > 0 && at + 1 < size) out[at++] = digits[--n];
  out[at] = '\0';
  return at;
}

// The first argument without its folders, as a file name.
std::string NameOfProgram(std::string first) {
  const size_t slash = first.rfind('/');
  if (slash != std::string::npos) first = first.substr(slash + 1);
  std::string name;
  for (char c : first)
    if (c != '.' || !name.empty()) name += (c == ' ' ? '_' : c);
  return name.empty() ? "program" : name;
}

}  // namespace

void PrepareReportProcess() {
  if (!gArgumentText) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    gArgumentText = new std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (gArgumentText->empty() || gArgumentText->back() != '\0') gArgumentText->push_back('\0');
    size_t n = 0;
    for (size_t i = 0; i < gArgumentText->size() && n < kMaxArguments; ++n) {
      gArguments[n] = gArgumentText->data() + i;
      i += std::strlen(gArguments[n]) + 1;
    }
    gArguments[n] = nullptr;
  }
  const std::string program = ProgramName();
  const std::string folder = UserFolder("XDG_STATE_HOME", ".local/state");
  // Without a home folder: a folder of this user's own in /tmp, which nobody else can write to.
  const std::string path = folder.empty() ? "/tmp/" + program + "-" + std::to_string(geteuid()) + "/crash-report.xml"
                                          : folder + "/" + program + "/crash-report.xml";
  if (path.size() + kTemporarySuffixRoom < kPathSize) Copy(gReportPath, 0, sizeof gReportPath, path.c_str());
  else gReportPath[0] = '\0';
}

const char* ReportFilePath() { return gReportPath; }

std::string ProgramName() {
  if (gArgumentText) return NameOfProgram(gArgumentText->data());
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string first;
  std::getline(in, first, '\0');
  return NameOfProgram(first);
}

bool WriteReportFile(const char* text, size_t length) {
  if (!gReportPath[0]) return false;
  // Every folder on the way, from the top.
  char folder[kPathSize];
  Copy(folder, 0, sizeof folder, gReportPath);
  char* last = folder;
  for (char* p = folder + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    mkdir(folder, 0700);
    *p = '/';
    last = p;
  }
  *last = '\0';
  // A report not written whole leaves no file, so an earlier crash's is never taken for it.
  if (!PrivateFolder(folder)) {
    unlink(gReportPath);
    return false;
  }
  // Written aside and renamed into place: a link or file planted at the report's path is
  // replaced, never written through.
  char temporary[kPathSize];
  size_t at = Copy(temporary, 0, sizeof temporary, gReportPath);
  at = Copy(temporary, at, sizeof temporary, ".tmp");
  CopyNumber(temporary, at, sizeof temporary, int(getpid()));
  constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(temporary, kCreate, 0600);
  if (fd < 0 && errno == EEXIST && unlink(temporary) == 0) fd = open(temporary, kCreate, 0600);
  bool ok = fd >= 0;
  while (ok && length > 0) {
    const ssize_t written = write(fd, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    text += written;
    length -= size_t(written);
  }
  if (fd >= 0) ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary, gReportPath) == 0;
  if (!ok) {
    unlink(temporary);
    unlink(gReportPath);
  }
  return ok;
}

bool KeepReportInMemory(const char* text, size_t length) {
  // Not closed on exec: the report mode reads it.
  const int fd = memfd_create("crash-report", 0);
  if (fd < 0) return false;
  while (length > 0) {
    const ssize_t written = write(fd, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      close(fd);
      return false;
    }
    text += written;
    length -= size_t(written);
  }
  const size_t at = Copy(gMemoryReportPath, 0, sizeof gMemoryReportPath, "/proc/self/fd/");
  CopyNumber(gMemoryReportPath, at, sizeof gMemoryReportPath, fd);
  return true;
}

char* const* ReportEnvironment(int signal) {
  size_t at = Copy(gReportAssignment, 0, sizeof gReportAssignment, kReportVariable);
  at = CopyNumber(gReportAssignment, at, sizeof gReportAssignment, signal);
  at = Copy(gReportAssignment, at, sizeof gReportAssignment, ":");
  Copy(gReportAssignment, at, sizeof gReportAssignment, gMemoryReportPath[0] ? gMemoryReportPath : gReportPath);

  size_t n = 0;
  gEnvironment[n++] = gReportAssignment;
  for (char** variable = environ; variable && *variable && n < kMaxEnvironment; ++variable) {
    const char* v = *variable;
    for (int i = 0; i < kRenameCount; ++i) {
      if (!StartsWith(v, kRenames[i].from)) continue;
      at = Copy(gRenamed[i], 0, sizeof gRenamed[i], kRenames[i].to);
      Copy(gRenamed[i], at, sizeof gRenamed[i], v + std::strlen(kRenames[i].from));
      gEnvironment[n++] = gRenamed[i];
    }
    bool leftOut = false;
    for (const char* name : kLeftOut) leftOut = leftOut || StartsWith(v, name);
    if (!leftOut) gEnvironment[n++] = *variable;
  }
  gEnvironment[n] = nullptr;
  return gEnvironment;
}

void RestartForReport(int signal) {
  // Only a prepared run with a report to show restarts, and a run in report mode never does.
  if (!gArgumentText || (!gReportPath[0] && !gMemoryReportPath[0])) return;
  for (char** variable = environ; variable && *variable; ++variable)
    if (StartsWith(*variable, kReportVariable)) return;
  char* const* environment = ReportEnvironment(signal);
  // The filter ran with the fault signals blocked; the new program must not inherit that.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(kSelf, gArguments, environment);
}

bool ReportModeRequested(std::string& file, int& signal) {
  const char* value = std::getenv("TUMBLEWICK_CRASH_REPORT");
  if (!value || !*value) return false;
  char* end = nullptr;
  const long number = std::strtol(value, &end, 10);
  if (end == value || *end != ':' || number <= 0 || number >= 128) return false;
  signal = int(number);
  file = end + 1;
  return !file.empty();
}

void WriteToStderr(const char* text) {
  size_t length = std::strlen(text);
  while (length > 0) {
    const ssize_t written = write(2, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= size_t(written);
  }
}

}  // namespace platform

/*
 * Implements the file calls on POSIX descriptors. Functions that take a path send it through
 * ResolvePath first, and those that create, rename or remove something also call
 * ForgetResolvedFolders so that later lookups see the change. Whole files are replaced by writing
 * a temporary beside the target, syncing it and renaming it over the target; copies go the same
 * way but do not replace an existing name. File::Open admits regular files only, and the File it
 * returns owns its descriptor until Close.
 */
#include "platform/files/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <set>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// Changes made here drop the resolver's folder cache: on file systems with coarse
// timestamps it could not tell a folder changed within the same second.

namespace platform {
namespace {

// The process's umask still takes bits away from both modes.
constexpr mode_t FileMask = 0644;
constexpr mode_t FolderMask = 0755;

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can be opened as a
// folder in each case.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Syncing a file does not cover its name: the entry made by a rename or link lasts through a power
// cut only once the folder is synced too.
bool SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    fsync(fd);
    close(fd);
    return true;
}

// write may take fewer bytes than asked, so the loop advances by what was taken until nothing is
// left; a size of zero succeeds without a call. On failure part of the data may already be
// written.
bool WriteAll(int descriptor, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        ssize_t n = write(descriptor, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Opens a regular file and nothing else. O_NONBLOCK keeps the open itself from waiting (a FIFO
// waits there for a writer); a regular file ignores it, and it is cleared again for the reads.
int OpenRegularFile(const std::string& resolved, int flags, ReadFailure* failure)
{
    // FileMask counts only when the flags contain O_CREAT.
    const int fd = open(resolved.c_str(), flags | O_NONBLOCK | O_CLOEXEC, FileMask);
    if (fd < 0) {
        // ENOTDIR means that a component of the path is no folder, so the file cannot exist and
        // counts as missing; other errors, such as lacking rights, give NotReadable.
        if (failure)
            *failure = errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing : ReadFailure::NotReadable;
        return -1;
    }
    struct stat info;
    const int status = fcntl(fd, F_GETFL);
    // The type is asked of the open descriptor, not of the path, so the check and the later reads
    // concern the same file even if the name changes meanwhile. A folder opens without error for
    // reading and is turned away here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        if (failure)
            *failure = ReadFailure::NotReadable;
        return -1;
    }
    return fd;
}

constexpr const char* TemporarySuffix = ".tmp";
// Enough for the largest 32-bit pid, 2147483647, and few enough that strtoull below cannot
// overflow.
constexpr size_t MaxPidDigits = 10;

// The process that named a temporary "<name>.tmp<pid>"; false for any other name.
bool TemporaryOwner(const char* name, pid_t& owner)
{
    // The last ".tmp" counts: "a.tmp.tmp12" gives the digits "12". A name that begins with its
    // only suffix has no file name in front and is refused.
    const char* suffix = std::strstr(name, TemporarySuffix);
    while (suffix && std::strstr(suffix + 1, TemporarySuffix))
        suffix = std::strstr(suffix + 1, TemporarySuffix);
    if (!suffix || suffix == name)
        return false;
    const char* digits = suffix + std::strlen(TemporarySuffix);
    const size_t count = std::strlen(digits);
    // strtoull would also accept leading blanks and signs, so the characters are checked first.
    if (count == 0 || count > MaxPidDigits || std::strspn(digits, "0123456789") != count)
        return false;
    const unsigned long long pid = std::strtoull(digits, nullptr, 10);
    // kill takes 0 and negative numbers as process groups, so neither 0 nor a value that would
    // wrap in pid_t may pass as an owner.
    if (pid == 0 || pid > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max()))
        return false;
    owner = static_cast<pid_t>(pid);
    return true;
}

// Removes, once per folder and run, the temporaries of writers that are gone: a writer
// killed between creating its temporary and renaming it leaves one behind.
void RemoveStaleTemporaries(const std::string& folder)
{
    // Never destroyed: the last writes happen while global objects are destroyed at exit.
    static std::mutex* mutex = new std::mutex;
    static std::set<std::string>* cleaned = new std::set<std::string>;
    {
        std::lock_guard<std::mutex> lock(*mutex);
        // The folder is marked before it is scanned and the lock is released before the scan, so
        // other threads go on with their writes instead of waiting.
        if (!cleaned->insert(folder).second)
            return;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const pid_t self = getpid();
    bool removed = false;
    while (const dirent* entry = readdir(dir)) {
        pid_t owner = 0;
        // A temporary with this process's pid may belong to a write still going on here.
        if (!TemporaryOwner(entry->d_name, owner) || owner == self)
            continue;
        // Signal 0 delivers nothing and only tests for the process. ESRCH alone proves it gone;
        // EPERM means it runs under another user.
        if (kill(owner, 0) == 0 || errno != ESRCH)
            continue;  // the writer may still be at work
        const std::string path = folder + "/" + entry->d_name;
        struct stat info;
        // lstat does not follow links, so a symbolic link or a folder with a matching name stays.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            removed = unlink(path.c_str()) == 0 || removed;
    }
    closedir(dir);
    if (removed)
        ForgetResolvedFolders();
}

// Gives the file the name `to` unless something has that name already. File systems that cannot
// rename that way get a second link instead (the caller removes the first).
bool PlaceWithoutReplacing(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE makes the test for the name and the rename a single step, so a file created
    // in between is not overwritten. link keeps the same rule, as it fails when the name exists.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS) && link(from.c_str(), to.c_str()) == 0;
}

} // namespace

// Folders and devices count too. access follows symbolic links, so a dangling one does not exist
// here.
bool PathExists(std::string_view path)
{
    return access(ResolvePath(path).c_str(), F_OK) == 0;
}

bool FileExists(std::string_view path)
{
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(std::string_view path)
{
    struct stat info;
    return stat(ResolvePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True when the folder is there afterwards, made now or earlier; a file of that name gives false.
// The parent must exist already.
bool CreateFolder(std::string_view path)
{
    const std::string resolved = ResolvePath(path);
    ForgetResolvedFolders();
    if (mkdir(resolved.c_str(), FolderMask) == 0)
        return true;
    struct stat info;
    return errno == EEXIST && stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolders(std::string_view path)
{
    const std::string resolved = ResolvePath(path);
    ForgetResolvedFolders();
    // The search starts at 1 to skip the root's slash: "/a/b/c" makes "/a", then "/a/b", and the
    // last folder after the loop. EEXIST passes without asking what is there, because a file in
    // the way makes the next mkdir fail.
    for (size_t slash = resolved.find('/', 1); slash != std::string::npos; slash = resolved.find('/', slash + 1)) {
        const std::string prefix = resolved.substr(0, slash);
        if (mkdir(prefix.c_str(), FolderMask) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(resolved.c_str(), FolderMask) == 0)
        return true;
    struct stat info;
    return stat(resolved.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DeleteFile(std::string_view path)
{
    const bool deleted = unlink(ResolvePath(path).c_str()) == 0;
    ForgetResolvedFolders();
    return deleted;
}

// An existing target is replaced in one step. Between two file systems rename fails, and no copy
// is tried instead.
bool RenameFile(std::string_view from, std::string_view to)
{
    const bool renamed = rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
    ForgetResolvedFolders();
    return renamed;
}

// -1 stands for a missing path and for anything but a regular file; 0 is the size of an empty
// file.
int64_t FileSize(std::string_view path)
{
    struct stat info;
    if (stat(ResolvePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

// The size is taken once before reading: a file that shrinks meanwhile fails, and bytes appended
// later are left out. An empty file succeeds with no bytes, and `out` is empty after a failure.
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out, size_t maxBytes, ReadFailure* failure)
{
    out.clear();
    ReadFailure why = ReadFailure::None;
    // Open sets `why` whenever it returns no file; the comparison with None at the end relies on
    // that.
    auto file = File::Open(path, FileMode::Read, &why);
    if (file) {
        const int64_t size = file->Size();
        if (size < 0)
            why = ReadFailure::NotReadable;
        else if (uint64_t(size) > maxBytes)
            why = ReadFailure::TooLarge;
        else {
            out.resize(size_t(size));
            if (size > 0 && !file->ReadExact(out.data(), out.size())) {
                out.clear();
                why = ReadFailure::NotReadable;
            }
        }
    }
    if (failure)
        *failure = why;
    return why == ReadFailure::None;
}

bool KeepCopy(std::string_view path, std::string_view copy)
{
    const std::string from = ResolvePath(path), to = ResolvePath(copy);
    ForgetResolvedFolders();
    struct stat existing;
    // With lstat a dangling link also counts as a taken name. This look only saves work early;
    // PlaceWithoutReplacing decides at the end.
    if (lstat(to.c_str(), &existing) == 0)
        return false;
    const int in = OpenRegularFile(from, O_RDONLY, nullptr);
    if (in < 0)
        return false;
    // The bytes go to a temporary that takes the copy's name only when no file has it: a copy
    // is whole or not there, even when the process is killed midway.
    const std::string temporary = to + TemporarySuffix + std::to_string(getpid());
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, FileMask);
    bool ok = out >= 0;
    char buffer[1 << 16];
    while (ok) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file and the only good way out of the loop; a negative count is a
        // read error and spoils the copy.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = WriteAll(out, buffer, size_t(n));
    }
    close(in);
    if (out < 0)
        return false;
    // fsync and close stand first in their conditions so that they run even after a failed copy.
    // The bytes must reach the disk before the name is given, or a power cut could leave a partial
    // file under it.
    ok = fsync(out) == 0 && ok;
    ok = close(out) == 0 && ok;
    ok = ok && PlaceWithoutReplacing(temporary, to);
    // After a rename this name is gone and unlink finds nothing; after a link or a failure it
    // removes the leftover.
    unlink(temporary.c_str());
    if (ok)
        SyncFolder(FolderOf(to));
    return ok;
}

// Readers find either the old content or the new, not a mixture. The temporary lies in the
// target's own folder because rename works only within one file system.
bool WriteWholeFile(std::string_view path, const void* data, size_t size)
{
    const std::string target = ResolvePath(path);
    RemoveStaleTemporaries(FolderOf(target));
    const std::string temporary = target + TemporarySuffix + std::to_string(getpid());
    auto file = File::Open(temporary, FileMode::Write);
    if (!file)
        return false;
    bool ok = file->Write(data, size) && file->Sync();
    // Close runs even when writing failed, and an error it reports also keeps the temporary from
    // replacing the target.
    ok = file->Close() && ok;
    if (ok && rename(temporary.c_str(), target.c_str()) == 0) {
        ForgetResolvedFolders();
        SyncFolder(FolderOf(target));
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

// Write creates the file or empties an existing one; ReadWrite needs the file to exist and keeps
// its content.
std::unique_ptr<File> File::Open(std::string_view path, FileMode mode, ReadFailure* failure)
{
    const std::string resolved = ResolvePath(path);
    int flags = 0;
    switch (mode) {
    case FileMode::Read:
        flags = O_RDONLY;
        break;
    case FileMode::Write:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case FileMode::ReadWrite:
        flags = O_RDWR;
        break;
    }
    const int fd = OpenRegularFile(resolved, flags, failure);
    if (mode == FileMode::Write)
        ForgetResolvedFolders();
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<File>(new File(fd));
}

File::~File()
{
    Close();
}

// May give fewer bytes than asked; 0 is the end of the file and -1 an error or a closed file.
int64_t File::Read(void* buffer, size_t size)
{
    if (descriptor < 0)
        return -1;
    for (;;) {
        ssize_t n = read(descriptor, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

// A file that ends early is a failure, and the bytes read until then stay in the buffer.
bool File::ReadExact(void* buffer, size_t size)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (size > 0) {
        int64_t n = Read(p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool File::Write(const void* data, size_t size)
{
    return descriptor >= 0 && WriteAll(descriptor, data, size);
}

// lseek accepts positions past the end, so success does not mean that there are bytes to read.
bool File::Seek(int64_t offset)
{
    return descriptor >= 0 && offset >= 0 && lseek(descriptor, offset, SEEK_SET) == offset;
}

int64_t File::Tell() const
{
    return descriptor < 0 ? -1 : lseek(descriptor, 0, SEEK_CUR);
}

int64_t File::Size() const
{
    struct stat info;
    if (descriptor < 0 || fstat(descriptor, &info) != 0)
        return -1;
    return info.st_size;
}

bool File::Sync()
{
    return descriptor >= 0 && fsync(descriptor) == 0;
}

bool File::Close()
{
    if (descriptor < 0)
        return true;
    int result = close(descriptor);
    // Cleared even when close failed, since the number may soon belong to another open file. A
    // second Close, such as the destructor's, then does nothing and returns true.
    descriptor = -1;
    return result == 0;
}

} // namespace platform

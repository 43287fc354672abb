#include "platform/files/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Changes made here drop the resolver's folder cache: on file systems with coarse
// timestamps it could not tell a folder changed within the same second.

namespace platform {
namespace {

constexpr mode_t FileMask = 0644;
constexpr mode_t FolderMask = 0755;

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool SyncFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    fsync(fd);
    close(fd);
    return true;
}

} // namespace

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

bool RenameFile(std::string_view from, std::string_view to)
{
    const bool renamed = rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
    ForgetResolvedFolders();
    return renamed;
}

int64_t FileSize(std::string_view path)
{
    struct stat info;
    if (stat(ResolvePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out, size_t maxBytes)
{
    out.clear();
    auto file = File::Open(path, FileMode::Read);
    if (!file)
        return false;
    const int64_t size = file->Size();
    if (size < 0 || uint64_t(size) > maxBytes)
        return false;
    out.resize(size_t(size));
    if (size > 0 && !file->ReadExact(out.data(), out.size())) {
        out.clear();
        return false;
    }
    return true;
}

bool WriteWholeFile(std::string_view path, const void* data, size_t size)
{
    const std::string target = ResolvePath(path);
    const std::string temporary = target + ".tmp" + std::to_string(getpid());
    auto file = File::Open(temporary, FileMode::Write);
    if (!file)
        return false;
    bool ok = file->Write(data, size) && file->Sync();
    ok = file->Close() && ok;
    if (ok && rename(temporary.c_str(), target.c_str()) == 0) {
        ForgetResolvedFolders();
        SyncFolder(FolderOf(target));
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

std::unique_ptr<File> File::Open(std::string_view path, FileMode mode)
{
    const std::string resolved = ResolvePath(path);
    int flags = O_CLOEXEC;
    switch (mode) {
    case FileMode::Read:
        flags |= O_RDONLY;
        break;
    case FileMode::Write:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case FileMode::ReadWrite:
        flags |= O_RDWR;
        break;
    }
    int fd = open(resolved.c_str(), flags, FileMask);
    if (fd < 0)
        return nullptr;
    if (mode == FileMode::Write)
        ForgetResolvedFolders();
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<File>(new File(fd));
}

File::~File()
{
    Close();
}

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
    if (descriptor < 0)
        return false;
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
    descriptor = -1;
    return result == 0;
}

} // namespace platform

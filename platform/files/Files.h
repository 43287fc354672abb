#pragma once

// File access for the whole program. Every path goes through one resolver: backslashes
// become slashes and each component is matched against the existing names regardless of
// case (an exact match wins). Components with no match keep the spelling given, so new
// files and folders are created as the code names them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The host path to use for a program path.
std::string ResolvePath(std::string_view path);
// Drops the resolver's folder cache (it also notices changed folders by itself).
void ForgetResolvedFolders();
// Whether a path named inside a file stays below the folder it is taken from: it is relative
// (no leading slash or backslash, no drive letter) and no component is "..".
bool StaysInsideFolder(std::string_view path);

bool PathExists(std::string_view path);   // a file or a folder
bool FileExists(std::string_view path);   // a regular file
bool FolderExists(std::string_view path);

// Creates one folder; true when it exists afterwards.
bool CreateFolder(std::string_view path);
// Creates every missing folder along the path; true when it exists afterwards.
bool CreateFolders(std::string_view path);

bool DeleteFile(std::string_view path);
// Replaces `to` when it exists.
bool RenameFile(std::string_view from, std::string_view to);
// Size in bytes, -1 when the file is missing or unreadable.
int64_t FileSize(std::string_view path);

// Why a file could not be read.
enum class ReadFailure {
    None,
    Missing,      // nothing at the path
    NotReadable,  // not a regular file (a folder, a FIFO, a device), no permission, or a read error
    TooLarge,     // larger than the reader's maximum
};

// Reads the whole file into `out`. Only a regular file is read, and opening never waits (a FIFO
// or a device is not a file to read). A file larger than maxBytes, the most a real file of its
// kind can hold with a wide margin, is refused without reading any of it. Fails with `out`
// empty, and says why in `failure` when given.
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out, size_t maxBytes, ReadFailure* failure = nullptr);
// Copies the regular file's bytes into a new file `copy`; never replaces an existing one, and
// the copy is whole or not there (it is written aside first).
bool KeepCopy(std::string_view path, std::string_view copy);
// Writes through a temporary file in the same folder renamed over the target, so a failed
// write leaves any previous file as it was. The first write into a folder removes the
// temporaries that writers killed mid-write left there ("<name>.tmp<pid>" of a process that
// is gone).
bool WriteWholeFile(std::string_view path, const void* data, size_t size);
inline bool WriteWholeFile(std::string_view path, const std::vector<uint8_t>& bytes)
{
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

enum class FileMode {
    Read,       // existing file, read only
    Write,      // created or truncated, write only
    ReadWrite,  // existing file, read and write
};

// An open binary file for incremental reads and writes: only ever a regular file, and
// opening never waits.
class File {
public:
    // Null when the file cannot be opened, or is no regular file; `failure` says which.
    static std::unique_ptr<File> Open(std::string_view path, FileMode mode, ReadFailure* failure = nullptr);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Bytes read (0 at the end), -1 on an error.
    int64_t Read(void* buffer, size_t size);
    // True only when all `size` bytes were read.
    bool ReadExact(void* buffer, size_t size);
    // True only when all bytes were written.
    bool Write(const void* data, size_t size);
    bool Seek(int64_t offset);
    int64_t Tell() const;
    int64_t Size() const;
    // Pushes written data to the disk.
    bool Sync();
    bool Close();

private:
    explicit File(int descriptor) : descriptor(descriptor) {}
    int descriptor;
};

} // namespace platform

// Settings in text files: one file per key and scope, one value a line:
//     <type> <hex bytes, or -> <name>
// The type is "text", "binary", "dword" or a number; names are escaped with %XX for "%"
// and control characters. The file is rewritten whole through a temporary file, so an
// interrupted write leaves the old one.
//
// Nothing stored is lost to a file this version cannot read: a line it does not understand
// is written back as it was, and a file that cannot be read (larger than any settings file, or
// a read that fails) is kept under another name before the first write replaces it. Each file
// is parsed once and kept; it is read again only when it changed on disk.

#include "platform/settings/Settings.h"

#include "platform/files/Files.h"
#include "platform/settings/SettingsPath.h"
#include "platform/settings/ValueList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace platform {
namespace {

using settings_detail::StoredValue;
using settings_detail::ValueList;

constexpr const char* FileName = "settings.txt";
constexpr size_t MaxFileBytes = 16u << 20;
constexpr const char* AsideSuffix = ".damaged";
constexpr int MaxAsideCopies = 100;
constexpr size_t MaxTypeDigits = 10;

struct TypeName {
    uint32_t type;
    const char* word;
};
constexpr TypeName TypeNames[] = {
    {uint32_t(ValueType::Text), "text"},
    {uint32_t(ValueType::Binary), "binary"},
    {uint32_t(ValueType::WholeNumber), "dword"},
};

std::string TypeWord(uint32_t type)
{
    for (const auto& t : TypeNames)
        if (t.type == type)
            return t.word;
    return std::to_string(type);
}

bool ParseType(std::string_view word, ValueType& type)
{
    for (const auto& t : TypeNames)
        if (word == t.word) {
            type = static_cast<ValueType>(t.type);
            return true;
        }
    if (word.empty() || word.size() > MaxTypeDigits || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long long number = 0;
    for (char c : word)
        number = number * 10 + unsigned(c - '0');
    if (number > UINT32_MAX)
        return false;
    type = static_cast<ValueType>(number);
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseHex(std::string_view text, std::vector<uint8_t>& out)
{
    out.clear();
    if (text == "-")
        return true;
    if (text.size() % 2 != 0)
        return false;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
}

std::string EscapeName(const std::string& name)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if (c < ' ' || c == '%' || c == 0x7f) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool UnescapeName(std::string_view text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out += static_cast<char>(hi << 4 | lo);
        i += 2;
    }
    return !out.empty();
}

// What a file on disk was when it was read or written: a different one has to be read again.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified = {};

    static FileStamp Of(const struct stat& info)
    {
        return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    }
    bool operator==(const FileStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// One settings file as read, with the changes not written yet.
struct SettingsFile {
    std::string path;
    ValueList list;
    std::vector<std::string> unknownLines;  // written back as they were
    bool readWhole = true;  // false: the old file could not be read and is kept aside before it is replaced
    bool dirty = false;
    FileStamp stamp;
};

void Parse(const std::vector<uint8_t>& bytes, SettingsFile& file)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t first = line.find(' ');
        const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
        StoredValue value;
        if (second == std::string_view::npos || !ParseType(line.substr(0, first), value.type) ||
            !ParseHex(line.substr(first + 1, second - first - 1), value.bytes) ||
            !UnescapeName(line.substr(second + 1), value.name)) {
            file.unknownLines.emplace_back(raw);
            continue;
        }
        // A later line for the same name wins, as a later write would.
        file.list.Put(std::move(value));
    }
}

std::vector<uint8_t> Serialise(const SettingsFile& file)
{
    static const char* digits = "0123456789abcdef";
    std::string out = "# Tumblewick settings: type, bytes in hexadecimal, name\n";
    for (const auto& value : file.list.Values()) {
        out += TypeWord(static_cast<uint32_t>(value.type));
        out += ' ';
        if (value.bytes.empty())
            out += '-';
        for (uint8_t b : value.bytes) {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += ' ';
        out += EscapeName(value.name);
        out += '\n';
    }
    for (const std::string& line : file.unknownLines) {
        out += line;
        out += '\n';
    }
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Keeps a file that could not be read under a name of its own: "<file>.damaged", then
// "<file>.damaged2" and on. A file of a size no settings file reaches is moved there rather
// than copied, so that it cannot fill the disk. False when it could not be kept.
bool KeepAside(const std::string& path)
{
    if (!FileExists(path))
        return true;  // nothing left to keep
    for (int n = 1; n <= MaxAsideCopies; ++n) {
        const std::string aside = path + AsideSuffix + (n == 1 ? "" : std::to_string(n));
        if (PathExists(aside))
            continue;
        // A file that cannot even be read for a copy is moved aside whole instead.
        const int64_t size = FileSize(path);
        const bool copied = size >= 0 && uint64_t(size) <= MaxFileBytes && KeepCopy(path, aside);
        if (!copied && !RenameFile(path, aside))
            return false;
        std::fprintf(stderr, "settings: %s could not be read; it is kept as %s\n", path.c_str(), aside.c_str());
        return true;
    }
    return false;
}

bool StampOf(const std::string& path, FileStamp& stamp)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp = FileStamp::Of(info);
    return true;
}

bool WriteSettingsFile(SettingsFile& file)
{
    if (!file.dirty)
        return true;
    if (!file.readWhole && !KeepAside(file.path))
        return false;  // better unsaved than the old values gone
    if (!WriteWholeFile(file.path, Serialise(file)))
        return false;
    file.dirty = false;
    file.readWhole = true;
    StampOf(file.path, file.stamp);
    return true;
}

// A key opened only for reading writes nothing, so the file stays as it was.
class FileKey : public SettingsKey {
public:
    FileKey(std::shared_ptr<SettingsFile> file, bool writable) : file(std::move(file)), writable(writable) {}
    ~FileKey() override { Flush(); }

    bool ValueInfo(std::string_view name, ValueType* type, uint32_t* size) override
    {
        return file->list.Info(name, type, size);
    }

    bool Query(std::string_view name, void* buffer, uint32_t bufferSize, uint32_t* storedSize) override
    {
        return file->list.Query(name, buffer, bufferSize, storedSize);
    }

    bool Set(std::string_view name, ValueType type, const void* data, uint32_t size) override
    {
        if (!writable || !file->list.Set(name, type, data, size))
            return false;
        file->dirty = true;
        return true;
    }

    bool Flush() override { return !writable || WriteSettingsFile(*file); }

private:
    std::shared_ptr<SettingsFile> file;
    bool writable;
};

class FileSettings : public Settings {
public:
    FileSettings(std::string userRoot, std::string machineRoot)
    {
        roots[int(SettingsScope::Machine)] = std::move(machineRoot);
        roots[int(SettingsScope::User)] = std::move(userRoot);
    }

    std::unique_ptr<SettingsKey> OpenKey(SettingsScope scope, std::string_view path) override
    {
        return Open(scope, path, true);
    }

    std::unique_ptr<SettingsKey> OpenKeyToRead(SettingsScope scope, std::string_view path) override
    {
        return Open(scope, path, false);
    }

    bool CreateKey(SettingsScope scope, std::string_view path) override
    {
        std::string folder;
        if (!FolderFor(scope, path, folder))
            return false;
        const std::string file = folder + "/" + FileName;
        if (FileExists(file))
            return true;
        if (!CreateFolders(folder))
            return false;
        return WriteWholeFile(file, Serialise(SettingsFile()));
    }

private:
    std::unique_ptr<SettingsKey> Open(SettingsScope scope, std::string_view path, bool forWriting)
    {
        std::string folder;
        if (!FolderFor(scope, path, folder))
            return nullptr;
        const std::string file = folder + "/" + FileName;
        FileStamp stamp;
        if (!StampOf(file, stamp))
            return nullptr;
        // Writing replaces the file, which needs the folder and the file writable.
        if (forWriting && (access(folder.c_str(), W_OK) != 0 || access(file.c_str(), W_OK) != 0))
            return nullptr;
        std::shared_ptr<SettingsFile>& kept = files[file];
        if (!kept || (!kept->dirty && !(kept->stamp == stamp))) {
            auto read = std::make_shared<SettingsFile>();
            read->path = file;
            read->stamp = stamp;
            std::vector<uint8_t> bytes;
            read->readWhole = ReadWholeFile(file, bytes, MaxFileBytes);
            Parse(bytes, *read);
            kept = std::move(read);
        }
        return std::make_unique<FileKey>(kept, forWriting);
    }

    bool FolderFor(SettingsScope scope, std::string_view path, std::string& folder) const
    {
        const std::string& root = roots[int(scope)];
        std::vector<std::string> components;
        if (root.empty() || !settings_detail::KeyComponents(path, components))
            return false;
        folder = root;
        for (const auto& c : components)
            folder += "/" + c;
        // Key paths ignore case, as the resolver does.
        folder = ResolvePath(folder);
        return true;
    }

    std::string roots[2];
    // Every file read so far, by its path; keys share them.
    std::map<std::string, std::shared_ptr<SettingsFile>> files;
};

} // namespace

std::unique_ptr<Settings> CreateFileSettings(std::string userRoot, std::string machineRoot)
{
    return std::make_unique<FileSettings>(std::move(userRoot), std::move(machineRoot));
}

} // namespace platform

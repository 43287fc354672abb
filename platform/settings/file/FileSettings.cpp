// Settings in text files: one file per key and scope, one value a line:
//     <type> <hex bytes, or -> <name>
// The type is "text", "binary", "dword" or a number; names are escaped with %XX for "%"
// and control characters. Lines that cannot be read are skipped. The file is rewritten
// whole through a temporary file, so an interrupted write leaves the old one.

#include "platform/settings/Settings.h"

#include "platform/files/Files.h"
#include "platform/settings/SettingsPath.h"
#include "platform/settings/ValueList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {
namespace {

using settings_detail::StoredValue;
using settings_detail::ValueList;

constexpr const char* FileName = "settings.txt";
constexpr size_t MaxFileBytes = 16u << 20;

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

bool ParseType(const std::string& word, ValueType& type)
{
    for (const auto& t : TypeNames)
        if (word == t.word) {
            type = static_cast<ValueType>(t.type);
            return true;
        }
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    type = static_cast<ValueType>(std::stoul(word));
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

bool ParseHex(const std::string& text, std::vector<uint8_t>& out)
{
    out.clear();
    if (text == "-")
        return true;
    if (text.size() % 2 != 0)
        return false;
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

bool UnescapeName(const std::string& text, std::string& out)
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

ValueList Parse(const std::vector<uint8_t>& bytes)
{
    ValueList list;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        size_t first = line.find(' ');
        if (first == std::string::npos)
            continue;
        size_t second = line.find(' ', first + 1);
        if (second == std::string::npos)
            continue;
        StoredValue value;
        if (!ParseType(line.substr(0, first), value.type) ||
            !ParseHex(line.substr(first + 1, second - first - 1), value.bytes) ||
            !UnescapeName(line.substr(second + 1), value.name))
            continue;
        // A later line for the same name wins, as a later write would.
        if (StoredValue* existing = list.Find(value.name))
            *existing = std::move(value);
        else
            list.values.push_back(std::move(value));
    }
    return list;
}

std::vector<uint8_t> Serialise(const std::vector<StoredValue>& values)
{
    static const char* digits = "0123456789abcdef";
    std::string out = "# Tumblewick settings: type, bytes in hexadecimal, name\n";
    for (const auto& value : values) {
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
    return std::vector<uint8_t>(out.begin(), out.end());
}

class FileKey : public SettingsKey {
public:
    FileKey(std::string path, ValueList list) : path(std::move(path)), list(std::move(list)) {}
    ~FileKey() override { Flush(); }

    bool ValueInfo(std::string_view name, ValueType* type, uint32_t* size) override
    {
        return list.Info(name, type, size);
    }

    bool Query(std::string_view name, void* buffer, uint32_t bufferSize, uint32_t* storedSize) override
    {
        return list.Query(name, buffer, bufferSize, storedSize);
    }

    bool Set(std::string_view name, ValueType type, const void* data, uint32_t size) override
    {
        if (!list.Set(name, type, data, size))
            return false;
        dirty = true;
        return true;
    }

    bool Flush() override
    {
        if (!dirty)
            return true;
        if (!WriteWholeFile(path, Serialise(list.values)))
            return false;
        dirty = false;
        return true;
    }

private:
    std::string path;
    ValueList list;
    bool dirty = false;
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
        std::string folder;
        if (!FolderFor(scope, path, folder))
            return nullptr;
        const std::string file = folder + "/" + FileName;
        struct stat info;
        if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return nullptr;
        // Writing replaces the file, which needs the folder and the file writable.
        if (access(folder.c_str(), W_OK) != 0 || access(file.c_str(), W_OK) != 0)
            return nullptr;
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(file, bytes, MaxFileBytes))
            bytes.clear();
        return std::make_unique<FileKey>(file, Parse(bytes));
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
        return WriteWholeFile(file, Serialise({}));
    }

private:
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
};

} // namespace

std::unique_ptr<Settings> CreateFileSettings(std::string userRoot, std::string machineRoot)
{
    return std::make_unique<FileSettings>(std::move(userRoot), std::move(machineRoot));
}

} // namespace platform

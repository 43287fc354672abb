#pragma once

// The settings store: keys addressed by a backslash path, each holding named values with a
// type and their exact bytes; value names are compared regardless of case. Two scopes, as
// the game expects: a machine-wide one that only some users may write, and the user's own.
//
// Backends: TUMBLEWICK_SETTINGS=file (default) or memory.
//  - file: one text file per key and scope, rewritten atomically (temporary file, then
//    rename). The user scope lives under $XDG_CONFIG_HOME (default ~/.config), the machine
//    scope under the folder named by TUMBLEWICK_MACHINE_SETTINGS (absent: no machine scope).
//    The key path gives the folders below that root (a leading "SOFTWARE" is dropped).
//  - memory: nothing leaves the process; tests inspect and shape it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class SettingsScope { Machine, User };

// Value types, numbered as the stored files record them.
enum class ValueType : uint32_t {
    Text = 1,         // terminated text; the size counts the terminator
    Binary = 3,
    WholeNumber = 4,  // 32-bit little-endian
};

// An open key. Changes are written by Flush and by the destructor.
class SettingsKey {
public:
    virtual ~SettingsKey() = default;

    // True when the value exists, whatever its type and size.
    virtual bool ValueInfo(std::string_view name, ValueType* type, uint32_t* size) = 0;
    // Copies the value into buffer when its stored size is at most bufferSize (the bytes
    // past a shorter value are left alone); fails, touching nothing, when the value is
    // missing or longer than the buffer. storedSize gets the stored size either way.
    virtual bool Query(std::string_view name, void* buffer, uint32_t bufferSize, uint32_t* storedSize = nullptr) = 0;
    virtual bool Set(std::string_view name, ValueType type, const void* data, uint32_t size) = 0;
    // Writes the changes made so far; false when they could not be stored.
    virtual bool Flush() = 0;
};

class Settings {
public:
    virtual ~Settings() = default;

    // An existing key opened for reading and writing; null when it is missing or its scope
    // cannot be written.
    virtual std::unique_ptr<SettingsKey> OpenKey(SettingsScope scope, std::string_view path) = 0;
    // An existing key opened for reading only, whether or not its scope can be written: it
    // reads what is stored, fails every Set and leaves the store untouched. Null when missing.
    virtual std::unique_ptr<SettingsKey> OpenKeyToRead(SettingsScope scope, std::string_view path) = 0;
    // Creates the key when it is missing; true when it exists afterwards.
    virtual bool CreateKey(SettingsScope scope, std::string_view path) = 0;

    // The process's backend, made from the environment on first use.
    static Settings& Current();
    // Replaces the process's backend (tests install a memory backend this way).
    static void Install(std::unique_ptr<Settings> backend);
};

// The backend the environment asks for.
std::unique_ptr<Settings> CreateSettingsFromEnvironment();

// The file backend over explicit roots; an empty root means the scope does not exist.
std::unique_ptr<Settings> CreateFileSettings(std::string userRoot, std::string machineRoot);

} // namespace platform

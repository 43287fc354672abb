#pragma once

#include "platform/settings/Settings.h"

#include <cstdint>
#include <memory>

// The application's settings key. Every user opens it, reads or writes its values and
// closes it again; nothing keeps it open across turns. Failures are silent: a key that
// cannot be opened makes every query fail (defaults stay) and loses every write.
class RegistryKey {
public:
    // Null settings: the process's settings backend at each Open.
    explicit RegistryKey(platform::Settings* settings = nullptr);
    virtual ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // The path becomes "SOFTWARE\<subKey>".
    void SetPath(const char* subKey);
    const char* Path() const { return path.c_str(); }

    // The machine-wide key when it exists and may be written, else the user's own key,
    // created when missing; a user's key that cannot be written is opened for reading only,
    // so what it holds is still read.
    bool Open();
    // Writes the changes and closes the key.
    void Close();
    bool IsOpen() const { return key != nullptr; }
    // False while closed or opened for reading only: what is set now is not kept.
    bool CanWrite() const { return key != nullptr && writable; }
    // Which scope the open key lives in.
    platform::SettingsScope OpenScope() const { return scope; }

    // True when the value exists, whatever its type and size; false while closed.
    bool ValueExists(const char* name);
    // Copies the value into buffer when it is at most size bytes long (a shorter value
    // fills only the first bytes); a missing or longer value, or a closed key, fails and
    // leaves the buffer as it was.
    bool QueryValue(const char* name, void* buffer, uint32_t size);
    // A setting of 0 to 1 kept as the 4 bytes of a float (the volumes, the mouse sensitivity):
    // missing, it is fallback; a value that cannot be read (longer than 4 bytes) is 0, a
    // shorter one fills the first bytes of 0. A stored number that is not finite or lies
    // outside 0 to 1 is fallback too, so it is neither used nor saved again.
    float ReadFraction(const char* name, float fallback);
    bool SetValue(const char* name, platform::ValueType type, const void* data, uint32_t size);
    bool SetWholeNumber(const char* name, int32_t value);
    bool SetBinary(const char* name, const void* data, uint32_t size);

private:
    platform::Settings& Backend() const;

    platform::Settings* settings;
    std::unique_ptr<platform::SettingsKey> key;
    platform::SettingsScope scope = platform::SettingsScope::User;
    bool writable = false;
    std::string path;
};

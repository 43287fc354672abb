#pragma once

#include "platform/settings/Settings.h"
#include "platform/settings/ValueList.h"

#include <map>
#include <string>

namespace platform {

// Settings kept in memory: for tests and headless runs. Keys and values can be inspected
// and planted, and a scope can be made read-only (its keys open only for reading).
class MemorySettings : public Settings {
public:
    using Value = settings_detail::StoredValue;
    using Key = settings_detail::ValueList;

    std::unique_ptr<SettingsKey> OpenKey(SettingsScope scope, std::string_view path) override;
    std::unique_ptr<SettingsKey> OpenKeyToRead(SettingsScope scope, std::string_view path) override;
    bool CreateKey(SettingsScope scope, std::string_view path) override;

    // Machine scope is read-only by default, as for an ordinary user.
    void SetWritable(SettingsScope scope, bool writable);
    bool KeyExists(SettingsScope scope, std::string_view path) const;
    // Null when the key or the value is missing.
    const Value* Find(SettingsScope scope, std::string_view path, std::string_view name) const;
    void Put(SettingsScope scope, std::string_view path, std::string_view name, ValueType type,
             const void* data, uint32_t size);

    // Keys by scope and folded path.
    std::map<std::string, Key> keys[2];
    bool writable[2] = {false, true};

private:
    std::unique_ptr<SettingsKey> Open(SettingsScope scope, std::string_view path, bool forWriting);
};

} // namespace platform

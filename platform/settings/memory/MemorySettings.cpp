/*
 * Keeps settings in one map per scope, from a normalised path id to that key's value list.
 * CreateKey and Put add entries; the open calls look one up and wrap it in a MemoryKey that refers
 * straight to it, so keys open on the same path share their values. KeyExists, Find and Put reach
 * the store without opening a key.
 */
#include "platform/settings/memory/MemorySettings.h"

#include "platform/settings/SettingsPath.h"

namespace platform {
namespace {

using settings_detail::Fold;

// Each component is folded and closed with a backslash, so "SOFTWARE\Foo/Bar" and "foo\bar" both
// give "foo\bar\". An empty id means the path was refused; CreateKey and Put never store under it,
// so lookups with it find nothing.
std::string KeyId(std::string_view path)
{
    std::vector<std::string> components;
    if (!settings_detail::KeyComponents(path, components))
        return {};
    std::string id;
    for (const auto& c : components)
        id += Fold(c) + "\\";
    return id;
}

// Works on the stored key directly, so every write is visible at once.
class MemoryKey : public SettingsKey {
public:
    MemoryKey(MemorySettings::Key& key, bool writable) : key(key), writable(writable) {}

    bool ValueInfo(std::string_view name, ValueType* type, uint32_t* size) override
    {
        return key.Info(name, type, size);
    }
    bool Query(std::string_view name, void* buffer, uint32_t bufferSize, uint32_t* storedSize) override
    {
        return key.Query(name, buffer, bufferSize, storedSize);
    }
    bool Set(std::string_view name, ValueType type, const void* data, uint32_t size) override
    {
        return writable && key.Set(name, type, data, size);
    }
    bool Flush() override { return true; }

private:
    // Refers into the MemorySettings that opened it, which must outlive this key.
    MemorySettings::Key& key;
    bool writable;
};

} // namespace

std::unique_ptr<SettingsKey> MemorySettings::OpenKey(SettingsScope scope, std::string_view path)
{
    // Checked only on opening: a key already open for writing can still write after SetWritable
    // turns the scope off.
    if (!writable[static_cast<int>(scope)])
        return nullptr;
    return Open(scope, path, true);
}

std::unique_ptr<SettingsKey> MemorySettings::OpenKeyToRead(SettingsScope scope, std::string_view path)
{
    return Open(scope, path, false);
}

std::unique_ptr<SettingsKey> MemorySettings::Open(SettingsScope scope, std::string_view path, bool forWriting)
{
    auto& map = keys[static_cast<int>(scope)];
    auto it = map.find(KeyId(path));
    if (it == map.end())
        return nullptr;
    return std::make_unique<MemoryKey>(it->second, forWriting);
}

bool MemorySettings::CreateKey(SettingsScope scope, std::string_view path)
{
    const int s = static_cast<int>(scope);
    const std::string id = KeyId(path);
    if (id.empty())
        return false;
    // An existing key counts as success even in a read-only scope; only adding one needs write
    // access.
    if (keys[s].count(id))
        return true;
    if (!writable[s])
        return false;
    keys[s][id];
    return true;
}

void MemorySettings::SetWritable(SettingsScope scope, bool on)
{
    writable[static_cast<int>(scope)] = on;
}

bool MemorySettings::KeyExists(SettingsScope scope, std::string_view path) const
{
    return keys[static_cast<int>(scope)].count(KeyId(path)) != 0;
}

const MemorySettings::Value* MemorySettings::Find(SettingsScope scope, std::string_view path, std::string_view name) const
{
    auto& map = keys[static_cast<int>(scope)];
    auto it = map.find(KeyId(path));
    if (it == map.end())
        return nullptr;
    return it->second.Find(name);
}

// Ignores the writable flag and creates a missing key, so read-only scopes can be filled too. With
// an empty name the key is still created, but no value is stored.
void MemorySettings::Put(SettingsScope scope, std::string_view path, std::string_view name, ValueType type,
                         const void* data, uint32_t size)
{
    const std::string id = KeyId(path);
    if (id.empty())
        return;
    keys[static_cast<int>(scope)][id].Set(name, type, data, size);
}

} // namespace platform

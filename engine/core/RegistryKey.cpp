/*
 * Opens one settings key, passes typed reads and writes through to it and flushes it on closing.
 * SetPath must come before Open, since Open uses the stored path. Reads and writes check for an
 * open key and a non-null name, so they simply fail otherwise.
 */
#include "engine/core/RegistryKey.h"

#include <cmath>
#include <cstdint>

using platform::SettingsScope;

RegistryKey::RegistryKey(platform::Settings* settings) : settings(settings) {}

RegistryKey::~RegistryKey()
{
    Close();
}

platform::Settings& RegistryKey::Backend() const
{
    return settings ? *settings : platform::Settings::Current();
}

void RegistryKey::SetPath(const char* subKey)
{
    path = "SOFTWARE\\";
    path += subKey ? subKey : "";
}

bool RegistryKey::Open()
{
    // Flushes and releases a key left open by an earlier call.
    Close();
    platform::Settings& backend = Backend();
    key = backend.OpenKey(SettingsScope::Machine, path);
    scope = SettingsScope::Machine;
    if (!key) {
        scope = SettingsScope::User;
        key = backend.OpenKey(SettingsScope::User, path);
        if (!key && backend.CreateKey(SettingsScope::User, path))
            key = backend.OpenKey(SettingsScope::User, path);
    }
    // Must be set before the read-only attempt, which would otherwise count as writable; scope is
    // already User by then.
    writable = key != nullptr;
    if (!key)
        key = backend.OpenKeyToRead(SettingsScope::User, path);
    return key != nullptr;
}

void RegistryKey::Close()
{
    if (!key)
        return;
    key->Flush();
    key.reset();
}

bool RegistryKey::ValueExists(const char* name)
{
    return key && name && key->ValueInfo(name, nullptr, nullptr);
}

bool RegistryKey::QueryValue(const char* name, void* buffer, uint32_t size)
{
    return key && name && key->Query(name, buffer, size);
}

float RegistryKey::ReadFraction(const char* name, float fallback)
{
    if (!ValueExists(name))
        return fallback;
    // Stays 0 if the query fails, and 0 passes the range test below.
    float value = 0.0f;
    QueryValue(name, &value, sizeof value);
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f ? value : fallback;
}

bool RegistryKey::SetValue(const char* name, platform::ValueType type, const void* data, uint32_t size)
{
    return key && name && key->Set(name, type, data, size);
}

bool RegistryKey::SetWholeNumber(const char* name, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    // Lowest byte first whatever the machine's byte order: 258 is stored as 2, 1, 0, 0.
    const uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return SetValue(name, platform::ValueType::WholeNumber, bytes, sizeof bytes);
}

bool RegistryKey::SetBinary(const char* name, const void* data, uint32_t size)
{
    return SetValue(name, platform::ValueType::Binary, data, size);
}

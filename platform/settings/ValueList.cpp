/*
 * Keeps one key's values in a vector, with a map from folded name to position for lookups. Reads
 * go through Find; Set packs its arguments into a StoredValue and hands it to Put, which alone
 * adds to both containers. Nothing is ever removed, so indexed positions stay valid.
 */
#include "platform/settings/ValueList.h"

#include "platform/settings/SettingsPath.h"

#include <cstring>

namespace platform::settings_detail {

// The pointer lasts only until Put adds a new name, which may move the vector's elements.
StoredValue* ValueList::Find(std::string_view name)
{
    auto it = index.find(Fold(name));
    return it == index.end() ? nullptr : &values[it->second];
}

const StoredValue* ValueList::Find(std::string_view name) const
{
    return const_cast<ValueList*>(this)->Find(name);
}

bool ValueList::Info(std::string_view name, ValueType* type, uint32_t* size) const
{
    const StoredValue* value = Find(name);
    if (!value)
        return false;
    if (type)
        *type = value->type;
    if (size)
        *size = static_cast<uint32_t>(value->bytes.size());
    return true;
}

bool ValueList::Query(std::string_view name, void* buffer, uint32_t bufferSize, uint32_t* storedSize) const
{
    const StoredValue* value = Find(name);
    if (!value)
        return false;
    const auto size = static_cast<uint32_t>(value->bytes.size());
    if (storedSize)
        *storedSize = size;
    // The stored size is already reported by now: a 6-byte value queried with bufferSize 4 fails
    // with storedSize 6.
    if (size > bufferSize || (size && !buffer))
        return false;
    if (size)
        std::memcpy(buffer, value->bytes.data(), size);
    return true;
}

bool ValueList::Set(std::string_view name, ValueType type, const void* data, uint32_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    return Put({std::string(name), type, std::vector<uint8_t>(p, p + (data ? size : 0))});
}

bool ValueList::Put(StoredValue value)
{
    if (value.name.empty())
        return false;
    // An existing name keeps its position and first spelling: "Volume" then "VOLUME" leaves one
    // entry, "Volume", with the new type and bytes.
    auto [it, added] = index.try_emplace(Fold(value.name), values.size());
    if (added) {
        values.push_back(std::move(value));
    } else {
        values[it->second].type = value.type;
        values[it->second].bytes = std::move(value.bytes);
    }
    return true;
}
} // namespace platform::settings_detail

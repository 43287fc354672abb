#include "platform/settings/ValueList.h"

#include "platform/settings/SettingsPath.h"

#include <cstring>

namespace platform::settings_detail {

StoredValue* ValueList::Find(std::string_view name)
{
    const std::string folded = Fold(name);
    for (auto& value : values)
        if (Fold(value.name) == folded)
            return &value;
    return nullptr;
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
    if (size > bufferSize || (size && !buffer))
        return false;
    if (size)
        std::memcpy(buffer, value->bytes.data(), size);
    return true;
}

bool ValueList::Set(std::string_view name, ValueType type, const void* data, uint32_t size)
{
    if (name.empty())
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> bytes(p, p + (data ? size : 0));
    if (StoredValue* value = Find(name)) {
        value->type = type;
        value->bytes = std::move(bytes);
    } else {
        values.push_back({std::string(name), type, std::move(bytes)});
    }
    return true;
}

} // namespace platform::settings_detail

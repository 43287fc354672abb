#pragma once

#include "platform/settings/Settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::settings_detail {

struct StoredValue {
    std::string name;  // as first written
    ValueType type;
    std::vector<uint8_t> bytes;
};

// The values of one key, named regardless of case: what every backend's key does with them.
class ValueList {
public:
    StoredValue* Find(std::string_view name);
    const StoredValue* Find(std::string_view name) const;

    bool Info(std::string_view name, ValueType* type, uint32_t* size) const;
    bool Query(std::string_view name, void* buffer, uint32_t bufferSize, uint32_t* storedSize) const;
    // A value without a name cannot be stored.
    bool Set(std::string_view name, ValueType type, const void* data, uint32_t size);

    std::vector<StoredValue> values;
};

} // namespace platform::settings_detail

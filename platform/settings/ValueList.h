#pragma once

#include "platform/settings/Settings.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::settings_detail {

struct StoredValue {
    std::string name;  // as first written
    ValueType type;
    std::vector<uint8_t> bytes;
};

// The values of one key, named regardless of case, in the order they were first set: what
// every backend's key does with them. Names are found through an index, so a key of many
// values reads as fast as a small one.
class ValueList {
public:
    StoredValue* Find(std::string_view name);
    const StoredValue* Find(std::string_view name) const;

    bool Info(std::string_view name, ValueType* type, uint32_t* size) const;
    bool Query(std::string_view name, void* buffer, uint32_t bufferSize, uint32_t* storedSize) const;
    // A value without a name cannot be stored.
    bool Set(std::string_view name, ValueType type, const void* data, uint32_t size);
    // The same with a whole value.
    bool Put(StoredValue value);

    const std::vector<StoredValue>& Values() const { return values; }

private:
    std::vector<StoredValue> values;
    std::unordered_map<std::string, size_t> index;  // folded name to position in values
};

} // namespace platform::settings_detail

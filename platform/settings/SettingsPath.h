#pragma once

// Helpers the settings backends share.

#include <string>
#include <string_view>
#include <vector>

namespace platform::settings_detail {

inline std::string Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// The key path's components (split at backslashes or slashes, a leading "SOFTWARE"
// dropped); false when a component could leave the settings root or is unusable.
inline bool KeyComponents(std::string_view path, std::vector<std::string>& out)
{
    out.clear();
    std::string current;
    auto flush = [&]() -> bool {
        if (current.empty())
            return true;  // doubled separators are harmless
        if (current == "." || current == "..")
            return false;
        out.push_back(current);
        current.clear();
        return true;
    };
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!flush())
                return false;
        } else if (c == '\0') {
            return false;
        } else {
            current.push_back(c);
        }
    }
    if (!flush())
        return false;
    if (!out.empty() && Fold(out.front()) == "software")
        out.erase(out.begin());
    return !out.empty();
}

} // namespace platform::settings_detail

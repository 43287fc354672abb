#pragma once
// A scratch folder of a test's own.

#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tw_test {

// Makes a new, empty folder "/tmp/tw-<name>-XXXXXX" and gives its path; the caller removes it.
// Throws where none can be made, which fails the test that asked.
inline std::string NewTemporaryFolder(std::string_view name)
{
    std::string pattern = "/tmp/tw-" + std::string(name) + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

}  // namespace tw_test

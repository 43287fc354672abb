#pragma once

// For tests of what a program does when memory runs out: inside a death test's child, caps
// the address space at what the process maps now plus a margin, so that a large allocation
// fails there instead of succeeding on a big machine. Sanitizer runtimes map far more than
// they use, so those builds skip such tests.

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define TW_ADDRESS_SPACE_LIMITS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_ADDRESS_SPACE_LIMITS 0
#endif
#endif
#ifndef TW_ADDRESS_SPACE_LIMITS
#define TW_ADDRESS_SPACE_LIMITS 1
#endif

namespace tw_test {

inline bool LimitAddressSpace(size_t marginBytes)
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    if (!(statm >> pages))
        return false;
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(marginBytes);
    const rlimit cap{limit, limit};
    return setrlimit(RLIMIT_AS, &cap) == 0;
}

// Expects check to hold in a child process whose address space is capped at what it maps
// plus marginBytes; where no cap can be set, check runs as it is.
inline void ExpectWithLittleMemory(const std::function<bool()>& check, size_t marginBytes)
{
    if (!TW_ADDRESS_SPACE_LIMITS) {
        EXPECT_TRUE(check());
        return;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!LimitAddressSpace(marginBytes)) std::_Exit(99);
            std::_Exit(check() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace tw_test

// The fault filter on real faults, in child processes: a bad write, an abort and an
// exception nothing catches each reach the filter, and the fault then ends the process.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/crash/Fault.h"
#include "platform/crash/ModuleLookup.h"

namespace {

// Says what the filter saw, with write(2) only.
void ReportingFilter(const platform::FaultInfo& fault)
{
    char path[512];
    int section = 0;
    uint32_t offset = 0;
    const bool found = platform::FindModuleSection(fault.address, path, sizeof path, section, offset);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "filter: signal %d exception %d module %d\n", fault.signal,
                                fault.exception ? 1 : 0, found ? 1 : 0);
    if (write(2, line, size_t(n)) < 0)
        return;
}

__attribute__((noinline)) void BadWrite()
{
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

__attribute__((noinline)) void Throw() { throw std::runtime_error("nobody catches this"); }

// Ended by the signal, or by the sanitizer's report of it (a handler from before the filter).
bool EndedBy(int status, int signal)
{
    return (WIFSIGNALED(status) && WTERMSIG(status) == signal) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

int calls = 0;
platform::FaultInfo lastFault;
void CountingFilter(const platform::FaultInfo& fault)
{
    ++calls;
    lastFault = fault;
}

}  // namespace

TEST(FaultDeathTest, ABadWriteReachesTheFilterAndThenEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::SetFaultFilter(ReportingFilter);
            BadWrite();
        },
        [](int status) { return EndedBy(status, SIGSEGV); }, "filter: signal 11 exception 0 module 1");
}

TEST(FaultDeathTest, AnAbortReachesTheFilter)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::SetFaultFilter(ReportingFilter);
            abort();
        },
        [](int status) { return EndedBy(status, SIGABRT); }, "filter: signal 6 exception 0 module 1");
}

TEST(FaultDeathTest, AnExceptionNobodyCatchesReachesTheFilterOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::SetFaultFilter(ReportingFilter);
            // Escapes a function that lets nothing out: std::terminate.
            []() noexcept { Throw(); }();
        },
        [](int status) { return EndedBy(status, SIGABRT); },
        "filter: signal 6 exception 1 module 1\n(.|\n)*filter: signal 6 exception 0");
}

TEST(Fault, TheFilterBeforeIsHandedBackAndSyntheticFaultsReachTheCurrentOne)
{
    const platform::FaultFilter before = platform::SetFaultFilter(CountingFilter);
    ASSERT_EQ(before, nullptr);
    EXPECT_EQ(platform::SetFaultFilter(CountingFilter), &CountingFilter);
    platform::RaiseSyntheticFault({SIGBUS, 1234, false});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastFault.signal, SIGBUS);
    EXPECT_EQ(lastFault.address, 1234u);
    EXPECT_EQ(platform::SetFaultFilter(before), &CountingFilter);
    platform::RaiseSyntheticFault({SIGBUS, 1, false});
    EXPECT_EQ(calls, 1) << "no filter, no call";
}

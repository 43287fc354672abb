#pragma once

#include <cstdint>

namespace platform {

// A fault that reached the top level: a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) or a C++ exception that nothing caught (std::terminate).
struct FaultInfo {
  int signal = 0;         // the signal; SIGABRT for an exception
  uintptr_t address = 0;  // the instruction where it happened
  bool exception = false;
};

// Runs on the faulting thread, on an alternate signal stack for signals: it may only use
// async-signal-safe calls. When it returns, the fault goes on to whatever handled it before
// (the system's default course: the process ends).
using FaultFilter = void (*)(const FaultInfo& fault);

// Makes filter the top-level fault filter and returns the one it replaces (null at first).
// The first call installs the signal handlers, the alternate stack of the calling thread and
// the terminate handler; a null filter leaves faults to their default course.
FaultFilter SetFaultFilter(FaultFilter filter);

// The filter's view of a fault without a real one, for tests.
void RaiseSyntheticFault(const FaultInfo& fault);

}  // namespace platform

#include "platform/crash/Fault.h"

#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <exception>

namespace platform {

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the filter to build and write a report after a stack overflow.
constexpr size_t kAlternateStackSize = 64 * 1024;

std::atomic<FaultFilter> gFilter{nullptr};
bool gInstalled = false;
alignas(16) char gAlternateStack[kAlternateStackSize];
// What handled each fault signal before, and the terminate handler before: a fault the
// filter returns from goes on to them.
struct sigaction gPrevious[sizeof kFaultSignals / sizeof kFaultSignals[0]];
std::terminate_handler gPreviousTerminate = nullptr;

uintptr_t InstructionAddress(const siginfo_t* info, const void* context) {
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  if (uc) return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
  if (uc) return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
  if (uc) return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#endif
  (void)uc;
  return reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
}

// Hands the signal to whoever handled it before (the system's default course at first).
void PassOn(int signal, const siginfo_t* info) {
  for (size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i)
    if (kFaultSignals[i] == signal) sigaction(signal, &gPrevious[i], nullptr);
  // A fault of the processor happens again as the handler returns; a sent signal is sent again.
  if (info && info->si_code > 0 && signal != SIGABRT) return;
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
}

void OnSignal(int signal, siginfo_t* info, void* context) {
  const FaultInfo fault{signal, InstructionAddress(info, context), false};
  if (FaultFilter filter = gFilter.load()) filter(fault);
  PassOn(signal, info);
}

[[noreturn]] void OnTerminate() {
  const FaultInfo fault{SIGABRT, reinterpret_cast<uintptr_t>(__builtin_return_address(0)), true};
  if (FaultFilter filter = gFilter.load()) filter(fault);
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void Install() {
  stack_t stack{};
  stack.ss_sp = gAlternateStack;
  stack.ss_size = sizeof gAlternateStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A fault inside the filter ends the process at once instead of entering it again.
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) sigaddset(&action.sa_mask, signal);
  for (size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i)
    sigaction(kFaultSignals[i], &action, &gPrevious[i]);
  gPreviousTerminate = std::set_terminate(OnTerminate);
  gInstalled = true;
}

}  // namespace

FaultFilter SetFaultFilter(FaultFilter filter) {
  if (filter && !gInstalled) Install();
  return gFilter.exchange(filter);
}

void RaiseSyntheticFault(const FaultInfo& fault) {
  if (FaultFilter filter = gFilter.load()) filter(fault);
}

}  // namespace platform

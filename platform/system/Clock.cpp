/*
 * Counts milliseconds in 32 bits, from the steady clock or from a counter moved by yields and
 * sleeps.
 */
#include "platform/system/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

uint32_t RealMilliseconds() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

Clock::Clock(bool isVirtual) : virtual_(isVirtual) {}

uint32_t Clock::Now() const { return virtual_ ? now_ : RealMilliseconds(); }

void Clock::Yield() {
  if (virtual_)
    now_ += yieldStep_;
  else
    std::this_thread::yield();
}

void Clock::Sleep(uint32_t ms) {
  // Yielding here lets a virtual clock move on even in a loop that sleeps for zero.
  if (ms == 0) {
    Yield();
  } else if (virtual_) {
    now_ += ms;
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace platform

#pragma once

#include <cstdint>

namespace platform {

// The tick count of a system backend: the real monotonic clock, or a virtual one that only
// moves when the program yields or sleeps (or a test advances it), so runs repeat exactly.
class Clock {
 public:
  explicit Clock(bool isVirtual);

  bool IsVirtual() const { return virtual_; }
  uint32_t Now() const;
  void Yield();
  void Sleep(uint32_t ms);

  // Virtual clock only.
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t now) { now_ = now; }
  void SetYieldStep(uint32_t ms) { yieldStep_ = ms; }

 private:
  bool virtual_;
  uint32_t now_ = 0;
  uint32_t yieldStep_ = 1;
};

}  // namespace platform

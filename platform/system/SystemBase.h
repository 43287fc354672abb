#pragma once

#include <deque>
#include <vector>

#include "platform/system/Clock.h"
#include "platform/system/Script.h"
#include "platform/system/System.h"

namespace platform {

// What both backends share: the message queue, timers, the clock and the session script.
class SystemBase : public System {
 public:
  explicit SystemBase(bool virtualClock);

  bool PeekMessage(Message& out) override;
  void PostMessage(const Message& message) override;
  void SetTimer(int timerId, uint32_t intervalMs) override;
  void KillTimer(int timerId) override;
  uint32_t GetTickCount() override { return clock_.Now(); }
  void Yield() override { clock_.Yield(); }
  void Sleep(uint32_t ms) override { clock_.Sleep(ms); }
  void WaitForMessage(uint32_t ms) override;
  bool ScriptPending() const override { return script_.Active() && !script_.Finished(); }

  void SetVirtualScreen(int width, int height) override;
  void VirtualToClient(int& x, int& y) const override;

  Clock& GetClock() { return clock_; }
  ScriptRunner& Script() { return script_; }
  // Loads TUMBLEWICK_SCRIPT when set; a broken script ends the process with a message.
  void LoadScriptFromEnvironment();

 protected:
  // Moves pending native events into the queue.
  virtual void PumpNative() {}
  // Blocks until a native event arrives or ms have passed (real clock only).
  virtual void WaitNative(uint32_t ms) { clock_.Sleep(ms); }
  void Log(const std::string& text) { ScriptLog(clock_.Now(), text); }
  // The client area's size as the program last asked for it.
  void SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
  }
  int clientWidth_ = 0, clientHeight_ = 0;

 private:
  struct Timer {
    int id;
    uint32_t interval;
    uint32_t due;
  };
  void FireTimers();

  Clock clock_;
  ScriptRunner script_;
  std::deque<Message> queue_;
  std::vector<Timer> timers_;
  int virtualWidth_ = 0, virtualHeight_ = 0;
};

// Writes a message box's caption and text to stderr.
void EchoMessageBox(const std::string& caption, const std::string& text);
// Starts the desktop's handler for an already checked target, without a shell.
bool LaunchLinkHandler(const std::string& target);

}  // namespace platform

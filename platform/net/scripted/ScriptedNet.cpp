/*
 * Answers lookups from a table of names and records each host asked for.
 */
#include "platform/net/scripted/ScriptedNet.h"

namespace platform {

namespace {

class ScriptedLookup : public HostLookup {
 public:
  ScriptedLookup(bool found, NetAddress address, int delay) : found_(found), address_(address), delay_(delay) {}

  State Poll(NetAddress& address) override {
    // A delay of 2 gives Pending twice and the answer on the third Poll.
    if (delay_ > 0) {
      --delay_;
      return State::Pending;
    }
    if (!found_) return State::NotFound;
    address = address_;
    return State::Found;
  }

 private:
  bool found_;
  NetAddress address_;
  int delay_;
};

}  // namespace

std::unique_ptr<HostLookup> ScriptedNet::StartLookup(const std::string& host) {
  // Recorded first, so that refused lookups are listed too.
  lookedUp_.push_back(host);
  if (refuse_) return nullptr;
  const auto it = hosts_.find(host);
  return std::make_unique<ScriptedLookup>(it != hosts_.end(), it != hosts_.end() ? it->second : NetAddress{}, delay_);
}

}  // namespace platform

#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/Net.h"

namespace platform {

// Lookups answered from a table, so tests never ask a name server: a name in the table is
// found (after a number of polls), any other is not; connections are real sockets.
class ScriptedNet : public Net {
 public:
  void AddHost(const std::string& name, NetAddress address) { hosts_[name] = address; }
  // Polls that answer Pending before a lookup is answered.
  void SetLookupDelay(int polls) { delay_ = polls; }
  // Lookups cannot start at all.
  void RefuseLookups(bool refuse) { refuse_ = refuse; }
  // Every name looked up, in order.
  const std::vector<std::string>& LookedUp() const { return lookedUp_; }

  std::unique_ptr<HostLookup> StartLookup(const std::string& host) override;

 private:
  std::map<std::string, NetAddress> hosts_;
  std::vector<std::string> lookedUp_;
  int delay_ = 0;
  bool refuse_ = false;
};

}  // namespace platform

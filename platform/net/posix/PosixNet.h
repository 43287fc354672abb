#pragma once

#include "platform/net/Net.h"

namespace platform {

// Looks host names up with getaddrinfo on a helper thread of its own per lookup.
class PosixNet : public Net {
 public:
  std::unique_ptr<HostLookup> StartLookup(const std::string& host) override;
};

}  // namespace platform

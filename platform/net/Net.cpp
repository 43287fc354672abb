/*
 * Keeps the one network service, creating a PosixNet at first use when none is installed.
 */
#include "platform/net/Net.h"

#include "platform/net/posix/PosixNet.h"

namespace platform {

namespace {

std::unique_ptr<Net>& Current() {
  static std::unique_ptr<Net> net;
  return net;
}

}  // namespace

Net& CurrentNet() {
  if (!Current()) Current() = std::make_unique<PosixNet>();
  return *Current();
}

// Destroys the previous service, which ends references from CurrentNet.
void InstallNet(std::unique_ptr<Net> net) { Current() = std::move(net); }

}  // namespace platform

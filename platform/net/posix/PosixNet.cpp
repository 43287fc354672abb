/*
 * Resolves host names on detached threads, since getaddrinfo blocks. The thread writes its answer
 * into a LookupResult that it shares with the PosixLookup, and Poll reads it there under the
 * mutex.
 */
#include "platform/net/posix/PosixNet.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <arpa/inet.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// Shared by the lookup and its thread, which may outlive a cancelled lookup.
struct LookupResult {
  std::mutex mutex;
  bool done = false;
  bool found = false;
  NetAddress address;
};

void Resolve(const std::string& host, const std::shared_ptr<LookupResult>& result) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  // Runs before the mutex is taken, so Poll does not wait for the resolver.
  const bool ok = getaddrinfo(host.c_str(), nullptr, &hints, &list) == 0 && list;
  NetAddress address;
  // Only the first address is used; AF_INET in the hints makes the cast to sockaddr_in valid.
  if (ok) address.ipv4 = ntohl(reinterpret_cast<const sockaddr_in*>(list->ai_addr)->sin_addr.s_addr);
  if (list) freeaddrinfo(list);
  std::lock_guard<std::mutex> lock(result->mutex);
  result->done = true;
  result->found = ok;
  result->address = address;
}

class PosixLookup : public HostLookup {
 public:
  explicit PosixLookup(std::shared_ptr<LookupResult> result) : result_(std::move(result)) {}

  State Poll(NetAddress& address) override {
    std::lock_guard<std::mutex> lock(result_->mutex);
    if (!result_->done) return State::Pending;
    if (!result_->found) return State::NotFound;
    address = result_->address;
    return State::Found;
  }

 private:
  std::shared_ptr<LookupResult> result_;
};

}  // namespace

std::unique_ptr<HostLookup> PosixNet::StartLookup(const std::string& host) {
  auto result = std::make_shared<LookupResult>();
  if (host.empty()) {
    // found stays false, so the first Poll answers NotFound without a thread.
    result->done = true;
    return std::make_unique<PosixLookup>(result);
  }
  try {
    // The thread gets copies of host and result, so it can finish after the caller's string and
    // the lookup are gone.
    std::thread(Resolve, host, result).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  return std::make_unique<PosixLookup>(result);
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The network service: host-name lookups that never block the caller, and non-blocking TCP
// connections.
//
// Backends: the POSIX one (getaddrinfo on a helper thread, real sockets) and a scripted one
// for tests (a table of names, real sockets), installed with InstallNet.
namespace platform {

struct NetAddress {
  uint32_t ipv4 = 0;  // host byte order
};

// One lookup in flight; destroying it cancels it.
class HostLookup {
 public:
  enum class State { Pending, Found, NotFound };
  virtual ~HostLookup() = default;
  // The lookup's state now; the address once Found.
  virtual State Poll(NetAddress& address) = 0;
};

// A TCP connection whose calls never wait.
class NetConnection {
 public:
  enum class Progress { Pending, Done, Failed };

  // Starts connecting to address:port; null when no socket can be made.
  static std::unique_ptr<NetConnection> Open(NetAddress address, int port);
  ~NetConnection();
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;

  // Done once connected, Failed when refused or unreachable.
  Progress PollConnect();
  // Sends what the socket takes now, counting it in sent: Done once all of size is sent.
  Progress Send(const char* data, size_t size, size_t& sent);
  // Bytes received (above 0), 0 when the peer has closed, kNothingYet, or kError.
  static constexpr long kNothingYet = -1, kError = -2;
  long Receive(char* buffer, size_t size);
  // Waits at most ms milliseconds of real time until the connection can be read or written.
  void Wait(int ms);

 private:
  explicit NetConnection(int fd) : fd_(fd) {}
  int fd_;
  bool connected_ = false;
};

class Net {
 public:
  virtual ~Net() = default;
  // Starts looking up a host name or a dotted address; null when the lookup cannot start.
  virtual std::unique_ptr<HostLookup> StartLookup(const std::string& host) = 0;
};

// The one network service: the POSIX one unless a test installed another.
Net& CurrentNet();
void InstallNet(std::unique_ptr<Net> net);

}  // namespace platform

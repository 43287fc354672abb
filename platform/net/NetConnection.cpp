/*
 * Drives one non-blocking IPv4 TCP socket. After Open the caller repeats PollConnect until it is
 * Done, then uses Send and Receive, with Wait to pause between tries. An fd_ of -1 marks a
 * connection that failed at once, and the calls check for it first.
 */
#include "platform/net/Net.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::unique_ptr<NetConnection> NetConnection::Open(NetAddress address, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  std::unique_ptr<NetConnection> connection(new NetConnection(fd));
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(address.ipv4);
  // EINPROGRESS and EINTR both leave the connection attempt running, for PollConnect to follow.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0) {
    connection->connected_ = true;
  } else if (errno != EINPROGRESS && errno != EINTR) {
    // Refused at once: PollConnect reports it.
    close(connection->fd_);
    connection->fd_ = -1;
  }
  return connection;
}

NetConnection::~NetConnection() {
  if (fd_ >= 0) close(fd_);
}

NetConnection::Progress NetConnection::PollConnect() {
  if (fd_ < 0) return Progress::Failed;
  if (connected_) return Progress::Done;
  pollfd ready{fd_, POLLOUT, 0};
  const int n = poll(&ready, 1, 0);
  if (n == 0 || (n < 0 && errno == EINTR)) return Progress::Pending;
  // Writable only means the attempt is over; SO_ERROR tells whether it succeeded.
  int error = 0;
  socklen_t length = sizeof error;
  if (n < 0 || getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return Progress::Failed;
  connected_ = true;
  return Progress::Done;
}

NetConnection::Progress NetConnection::Send(const char* data, size_t size, size_t& sent) {
  if (fd_ < 0) return Progress::Failed;
  // sent carries over between calls: with 600 of 1000 bytes gone, the next call goes on at byte
  // 600.
  while (sent < size) {
    // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE, which by default
    // ends the process.
    const ssize_t n = send(fd_, data + sent, size - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Progress::Pending;
    return Progress::Failed;
  }
  return Progress::Done;
}

long NetConnection::Receive(char* buffer, size_t size) {
  if (fd_ < 0) return kError;
  for (;;) {
    const ssize_t n = recv(fd_, buffer, size, 0);
    if (n >= 0) return long(n);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? kNothingYet : kError;
  }
}

void NetConnection::Wait(int ms) {
  if (fd_ < 0 || ms <= 0) return;
  // A connection attempt ends with the socket writable; once connected_ is set, the wait is for
  // incoming data.
  pollfd ready{fd_, short(connected_ ? POLLIN : POLLOUT), 0};
  poll(&ready, 1, ms);
}

}  // namespace platform

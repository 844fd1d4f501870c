// TcpClient over POSIX sockets with non-blocking connect and poll.
#include "platform/net/tcp.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds until the deadline, never negative, so the result can go straight to poll,
// where a negative timeout would wait forever. A remainder under 1 ms becomes 0 and counts as
// expired.
int LeftMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : int(left);
}

}  // namespace

TcpClient::~TcpClient() { Close(); }

void TcpClient::Close() {
  // Resetting fd_ makes a second Close, such as the destructor's, do nothing; otherwise it could
  // close a descriptor number since reused elsewhere.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool TcpClient::Connect(const std::string& host, int port, int timeoutMs, const std::function<void()>& idle) {
  Close();
  if (host.empty() || port <= 0 || port > 65535) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Tries the resolved addresses in turn until one connects. They share one deadline, so a slow
  // first address leaves less time for the next.
  for (addrinfo* a = list; a && fd_ < 0; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    bool ok = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    if (!ok && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int r = 0;
      for (int left; (left = LeftMs(deadline)) > 0;) {
        // Waits in slices of at most 100 ms so idle keeps running: with 250 ms left, the slices
        // are about 100, 100 and 50.
        r = poll(&p, 1, left < 100 ? left : 100);
        if (r != 0 && !(r < 0 && errno == EINTR)) break;
        if (idle) idle();
      }
      // A failed connect also ends the poll, so SO_ERROR decides whether the socket is really
      // connected.
      int err = 0;
      socklen_t len = sizeof err;
      ok = r == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    if (ok)
      fd_ = fd;
    else
      close(fd);
  }
  freeaddrinfo(list);
  return fd_ >= 0;
}

bool TcpClient::SendAll(const std::string& data) {
  size_t done = 0;
  while (fd_ >= 0 && done < data.size()) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that would end the
    // process. A partial send advances done and the loop sends the rest.
    ssize_t n = send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, 10000) != 1) return false;
      continue;
    }
    if (n <= 0) return false;
    done += size_t(n);
  }
  return fd_ >= 0;
}

bool TcpClient::ReceiveAll(std::string& out, size_t maxBytes, int timeoutMs, const std::function<void()>& idle) {
  out.clear();
  if (fd_ < 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[4096];
  while (out.size() < maxBytes) {
    const int left = LeftMs(deadline);
    if (left == 0) return false;
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, left < 100 ? left : 100);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) {
      if (idle) idle();
      continue;
    }
    // Caps the read so out never exceeds maxBytes: with a limit of 5000, a full first read of 4096
    // leaves 904. It is never 0 here, so a recv result of 0 can only mean closure.
    const size_t want = std::min(sizeof buf, maxBytes - out.size());
    ssize_t n = recv(fd_, buf, want, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return false;
    if (n == 0) return true;  // the peer closed
    out.append(buf, size_t(n));
  }
  return true;
}

}  // namespace net

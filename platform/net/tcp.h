// A TCP client over POSIX sockets: connect by host name with a time limit,
// send everything, receive until the peer closes, a size limit or a deadline.
#pragma once

#include <functional>
#include <string>

namespace net {

class TcpClient {
 public:
  TcpClient() = default;
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Resolves `host` and connects to `port` within `timeoutMs`, running
  // `idle` about every 100 ms while it waits. True when connected.
  bool Connect(const std::string& host, int port, int timeoutMs, const std::function<void()>& idle = {});
  // Sends every byte; false on any failure.
  bool SendAll(const std::string& data);
  // Receives until the peer closes the connection, `maxBytes` arrived or
  // `timeoutMs` passed; `idle` runs about every 100 ms while waiting (the
  // caller's message pump). True when the peer closed or the limit was
  // reached; false on a timeout or an error (`out` keeps what arrived).
  bool ReceiveAll(std::string& out, size_t maxBytes, int timeoutMs, const std::function<void()>& idle = {});
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace net

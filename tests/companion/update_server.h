// A local stand-in for the update server: accepts one connection, reads the
// request (headers and Content-Length bytes of body), records it and sends
// the reply in chunks with pauses, then closes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace update_test {

class TestServer {
 public:
  explicit TestServer(std::vector<std::string> chunks, int pauseMs = 50)
      : chunks_(std::move(chunks)), pauseMs_(pauseMs) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 4);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TestServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  // The bytes received (complete once the client has its reply).
  std::string Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
  }
  bool Connected() {
    if (thread_.joinable()) thread_.join();
    return connected_;
  }

 private:
  void Serve() {
    int c = accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    connected_ = true;
    char buf[4096];
    for (;;) {
      const size_t hdr = request_.find("\r\n\r\n");
      if (hdr != std::string::npos) {
        const size_t cl = request_.find("Content-Length: ");
        const size_t want = cl == std::string::npos ? 0 : size_t(std::atol(request_.c_str() + cl + 16));
        if (request_.size() >= hdr + 4 + want) break;
      }
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request_.append(buf, size_t(n));
    }
    for (const std::string& chunk : chunks_) {
      send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL);
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs_));
    }
    close(c);
  }

  std::vector<std::string> chunks_;
  int pauseMs_;
  int fd_ = -1;
  int port_ = 0;
  std::string request_;
  bool connected_ = false;
  std::thread thread_;
};

}  // namespace update_test

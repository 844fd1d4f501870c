// A pipe (FIFO) a test names where a file is expected: should the code
// under test wait on it (an open waiting for the other end, a write on a
// full pipe), the watchdog takes both ends after a while and drains what
// is written, so that the test ends (and fails on what it checks) instead
// of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class PipeWatchdog {
 public:
  explicit PipeWatchdog(std::string pipe, std::chrono::milliseconds after = std::chrono::milliseconds(2000))
      : thread_([this, pipe = std::move(pipe), after] {
          const auto until = std::chrono::steady_clock::now() + after;
          while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          if (stop_) return;
          // Read and write ends at once: whichever open waits is let go.
          const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
          char buf[4096];
          while (!stop_) {
            if (fd < 0 || ::read(fd, buf, sizeof buf) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          if (fd >= 0) ::close(fd);
        }) {}
  ~PipeWatchdog() {
    stop_ = true;
    thread_.join();
  }
  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testing_support

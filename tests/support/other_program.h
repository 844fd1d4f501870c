// Another program for two-process tests: a child process that opens what it
// needs once and then serves the test's requests one at a time, so that its
// commits fall between this program's sections without an open of its own
// between them.
#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

namespace testing_support {

class OtherProgram {
 public:
  OtherProgram() = default;
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  ~OtherProgram() { Stop(); }

  // Starts the child, which runs `open` once, then `serve` for each request
  // (`size` bytes each). True when `open` succeeded.
  bool Start(size_t size, const std::function<bool()>& open, const std::function<bool(const void* request)>& serve);
  // Sends a request and waits for it to be served: false when `serve`
  // failed or the child stopped.
  bool Ask(const void* request);
  // Ends the child (it stops at the end of its requests) and returns its
  // exit status (128 + the signal when it was killed), or -1 when none ran.
  int Stop();

 private:
  pid_t pid_ = -1;
  size_t size_ = 0;
  int ask_ = -1, tell_ = -1;
};

}  // namespace testing_support

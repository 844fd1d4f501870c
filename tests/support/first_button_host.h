// A host for a child process that stands for another computer with nobody
// at it: every question is answered with its first button (Yes, or OK),
// nothing is retried or typed, and the fatal stop ends the process (code 3).
#pragma once

#include <unistd.h>

#include <string>

#include "core/host/host.h"

namespace testing_support {

class FirstButtonHost : public core::Host {
 public:
  int Message(int, const std::string&, unsigned style) override {
    return (style & core::kMbButtonMask) == core::kMbYesNo ? core::kIdYes : core::kIdOk;
  }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string&) override { _exit(3); }
};

// The same for a computer whose fatal stop the test reads: it is thrown.
class FirstButtonReadStopHost final : public FirstButtonHost {
 public:
  [[noreturn]] void Fatal(const std::string& text) override { throw core::FatalStop(text); }
};

}  // namespace testing_support

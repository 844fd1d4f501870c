// A host that answers every question a damaged or mutated script may ask
// with Cancel or No, and turns the fatal stop into an exception: for tests
// that run input nobody wrote answers for.
#pragma once

#include <string>
#include <vector>

#include "core/host/host.h"

namespace testing_support {

class RefusingHost : public core::Host {
 public:
  RefusingHost() : previous_(core::SetHost(this)) {}
  ~RefusingHost() override { core::SetHost(previous_); }
  int Message(int, const std::string&, unsigned) override { return core::kIdCancel; }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  bool Login(const std::vector<std::string>&, int, std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override { throw core::FatalStop(text); }

 private:
  core::Host* previous_;
};

}  // namespace testing_support

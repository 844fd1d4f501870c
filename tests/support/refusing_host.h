// A host that answers every question a damaged or mutated script may ask
// with Cancel or No, and turns the fatal stop into an exception: for tests
// that run input nobody wrote answers for.
#pragma once

#include <string>
#include <vector>

#include "core/host/host.h"
#include "core/host/quiet.h"

namespace testing_support {

class RefusingHost : public core::Host {
 public:
  RefusingHost() : previous_(core::SetHost(this)) {}
  ~RefusingHost() override { core::SetHost(previous_); }
  int Message(int id, const std::string&, unsigned) override {
    core::CheckLoud("message " + std::to_string(id), id);
    return core::kIdCancel;
  }
  bool RetryLocking(const std::string&) override {
    core::CheckLoud("the \"Data Locking\" question");
    return false;
  }
  bool Prompt(const std::string& caption, const std::string&, std::string&) override {
    core::CheckLoud("prompt \"" + caption + "\"");
    return false;
  }
  bool Login(const std::vector<std::string>&, int, std::string&, std::string&) override {
    core::CheckLoud("the login");
    return false;
  }
  [[noreturn]] void Fatal(const std::string& text) override { throw core::FatalStop(text); }

 private:
  core::Host* previous_;
};

}  // namespace testing_support

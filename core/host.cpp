// The process's current host, and the console host used before a real one is set.
#include "core/host.h"

#include <cstdio>
#include <cstdlib>

namespace core {
namespace {

class ConsoleHost final : public Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    std::fprintf(stderr, "korvo [%d]: %s\n", id, text.c_str());
    switch (style & kMbButtonMask) {
      case kMbYesNo:
      case kMbYesNoCancel:
        return kIdNo;  // nobody to ask: take the cautious answer
      case kMbOkCancel:
        return kIdCancel;
      default:
        return kIdOk;
    }
  }
  bool RetryLocking(const std::string& path) override {
    std::fprintf(stderr, "korvo: cannot lock %s\n", path.c_str());
    return false;
  }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override {
    if (!text.empty()) std::fprintf(stderr, "korvo: %s\n", text.c_str());
    std::exit(1);
  }
};

ConsoleHost g_console;
Host* g_host = nullptr;

}  // namespace

Host& GetHost() { return g_host ? *g_host : g_console; }

Host* SetHost(Host* host) {
  Host* previous = g_host;
  g_host = host;
  return previous;
}

}  // namespace core

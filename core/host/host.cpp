// The process's current host, and the console host used before a real one is set.
#include "core/host/host.h"

#include <cstdio>
#include <cstdlib>

#include "core/host/quiet.h"

namespace core {
namespace {

class ConsoleHost final : public Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    CheckLoud("message " + std::to_string(id), id);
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
    CheckLoud("the \"Data Locking\" question");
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

// The text of a rich message without its brace codes.
std::string WithoutRichCodes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    size_t close = text[i] == '{' ? text.find('}', i + 1) : std::string::npos;
    if (close != std::string::npos) {
      i = close;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}
Host* g_host = nullptr;

}  // namespace

bool Host::RichMessage(int id, const std::string& text, bool offerSuppress) {
  (void)offerSuppress;
  Message(id, WithoutRichCodes(text), kMbOk | kMbIconInformation);
  return false;
}

Host& GetHost() { return g_host ? *g_host : g_console; }

Host* SetHost(Host* host) {
  Host* previous = g_host;
  g_host = host;
  return previous;
}

void FatalExit(const std::string& message, const std::string& detail) {
  std::string text;
  if (!message.empty()) {
    text = message + "\n\nKORVO will now exit.";
    if (!detail.empty()) text += "\n\n" + detail;
  }
  GetHost().Fatal(text);
  std::abort();  // a host's Fatal never returns
}

}  // namespace core

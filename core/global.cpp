#include "core/global.h"

#include <cstdlib>

#include "core/host.h"

namespace core {

CGlobal& Global() {
  static CGlobal global;
  return global;
}

CompanyContext& CompanyCtx() { return Global().companyCtx; }

void CGlobal::SetRebuild(int reason, const std::string& detail) {
  rebuildPending_ = true;
  rebuildReason_ = reason;
  rebuildDetail_ = detail.substr(0, 99);
}

void CGlobal::ClearRebuild() {
  rebuildPending_ = false;
  rebuildReason_ = 0;
  rebuildDetail_.clear();
}

void CGlobal::Fatal(const std::string& message, const std::string& detail) {
  std::string text;
  if (!message.empty()) {
    text = message + "\n\nKORVO will now exit.";
    if (!detail.empty()) text += "\n\n" + detail;
  }
  GetHost().Fatal(text);
  std::abort();  // a host's Fatal never returns
}

}  // namespace core

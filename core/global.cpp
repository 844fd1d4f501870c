// The global object: start-up, the rebuild request, the two ways out.
#include "core/global.h"

#include <cstdlib>

#include "core/host.h"
#include "core/msgbox.h"
#include "platform/sys/fs.h"

namespace core {

CGlobal& Global() {
  static CGlobal global;
  return global;
}

CompanyContext& CompanyCtx() { return Global().companyCtx; }

int CGlobal::Init(const std::string& modulePath) {
  size_t slash = modulePath.find_last_of('/');
  programPath_ = slash == std::string::npos ? "." : slash == 0 ? "/" : modulePath.substr(0, slash);
  if (debugLogPath_.empty()) debugLogPath_ = plat::JoinPath(programPath_, "debuglog.txt");
  if (modulePath.size() > kMaxModulePath) {
    DebugLog("CGlobal::Init \n");
    Fatal("KORVO directory length is too long.");
  }
  helpPath_ = plat::JoinPath(programPath_, "korvo.chm");
  startTime = std::time(nullptr);
  // The server computer is the one whose program folder is on a local disk.
  serverComputer = plat::IsNetworkPath(programPath_) ? 0 : 1;
  LoadCnf();
  reconsolidating = 0;
  rebuildRunning = false;
  importKeepExisting = 1;
  importOverwrite = 0;
  return 1;
}

std::string DefaultDataFolderOf(const std::string& programFolder) {
  return plat::JoinPath(programFolder.empty() ? "." : programFolder, "data");
}

std::string CGlobal::DefaultDataFolder() const { return DefaultDataFolderOf(programPath_); }

std::string CGlobal::CnfPath() const {
  return plat::JoinPath(programPath_.empty() ? "." : programPath_, "korvo.cnf");
}

void CGlobal::Shutdown() {
  SaveCnf();
  if (onShutdown) onShutdown();
}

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

int CGlobal::RebuildMessageId(int reason) {
  switch (reason) {
    case kRebuildOldReport:
      return 1413;
    case kRebuildOldVersion:
      return 1287;
    case kRebuildCounterMismatch:
      return 1288;
    default:
      return 1426;  // the error report, a stopped writer, missing postings, the voucher store
  }
}

void CGlobal::ShowRebuildReason() const {
  // 1426 and 1288 take the detail; the other texts have no placeholder.
  MsgBoxIdC(RebuildMessageId(rebuildReason_), kMsgWarning, rebuildDetail_.c_str());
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

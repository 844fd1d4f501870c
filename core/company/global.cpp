// The global object: start-up, the rebuild request, the two ways out.
#include "core/company/global.h"

#include <cstdlib>

#include "core/company/accver.h"
#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"

namespace core {

CGlobal& Global() {
  static CGlobal global;
  // The store works in the global object's context from its first use on.
  static const bool given = (SetStoreContext(&global), true);
  (void)given;
  return global;
}

// Programs that have a global object give it to the store before main runs,
// so nothing the store records goes to its default context.
const bool kStoreGiven = (Global(), true);

// The company is the one that hears of the store's sections.
CGlobal::CGlobal() {
  sectionStarted = [] { CAccVer::Check(); };
  writeSectionStarted = [] { Company().WriteSectionStarted(); };
  exclusiveStarted = [] { Company().TakeUpGuards(); };
  sectionEnded = [] { Company().SectionEnded(); };
  sectionRolledBack = [] { Company().SectionRolledBack(); };
  booksRefusal = [] { return Company().BooksWriteRefusal(); };
  // A file a person or a script names never reaches a company's own files:
  // the folder in use judged by its device and inode, its names by the
  // company.
  plat::GuardOwnFiles([] { return Global().CompanyPath(); }, &CCompany::JudgeOwnFile);
  keepRebuildRequest = [] { Company().NoteRebuildRequest(); };
  booksPutBack = [] { return Company().isOpen && Company().hdr.isConsol != 0; };
  booksCommitted = [](int section) { Company().KeepCommittedBooks(section); };
  userName = [] { return Company().CurrentUserName(); };
}

void CGlobal::Reset() {
  *this = CGlobal();
  CompanyCtx() = CompanyContext();
}

int CGlobal::Init(const std::string& modulePath) {
  size_t slash = modulePath.find_last_of('/');
  programPath_ = slash == std::string::npos ? "." : slash == 0 ? "/" : modulePath.substr(0, slash);
  if (debugLogPath_.empty()) debugLogPath_ = plat::JoinPath(programPath_, "debuglog.txt");
  if (modulePath.size() > kMaxModulePath) {
    DebugLog("CGlobal::Init \n");
    Fatal("KORVO directory length is too long.");
  }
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

int CGlobal::RebuildMessageId(int reason) {
  switch (reason) {
    case kRebuildOldReport:
      return 1413;
    case kRebuildOldVersion:
      return 1287;
    case kRebuildCounterMismatch:
      return 1288;
    case kRebuildCrashedBatch:
      return kMsgBatchCutShort;
    default:
      return 1426;  // the error report, a stopped writer, missing postings, the voucher store
  }
}

void CGlobal::ShowRebuildReason() const {
  // 1426, 1288 and 65221 take the detail; the other texts have no placeholder.
  MsgBoxIdC(RebuildMessageId(RebuildReasonCode()), kMsgWarning, RebuildDetail().c_str());
}

void CGlobal::Fatal(const std::string& message, const std::string& detail) { FatalExit(message, detail); }

}  // namespace core

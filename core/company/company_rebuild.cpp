// The rebuild of the books: exclusive use, a write section, the subsystems'
// rebuild steps in their fixed order, and the report "rebuild.log".
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/company/company.h"
#include "core/store/durability.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

constexpr CCompany::Table kRebuildOrder[] = {
    CCompany::kAccounts, CCompany::kOsBills, CCompany::kOsDocs,     CCompany::kVouchers,
    CCompany::kBatches,  CCompany::kPackaging, CCompany::kCusVouTypes, CCompany::kCashCounters};

// What the rebuild turns on for its span (the running state, the no-flush
// span, strict reads, the company alone), turned off on every way out. An
// exception passing through turns each off quietly and still comes out.
class RebuildSpan {
 public:
  RebuildSpan() {
    Global().rebuildRunning = true;
    BeginNoFlush();
    BeginStrictRead();
  }
  RebuildSpan(const RebuildSpan&) = delete;
  RebuildSpan& operator=(const RebuildSpan&) = delete;
  ~RebuildSpan() {
    const bool unwinding = std::uncaught_exceptions() > exceptions_;
    const auto step = [unwinding](auto end) {
      if (!unwinding) return end();
      try {
        end();
      } catch (...) {
      }
    };
    step([this] { EndRunning(); });
    step([this] { EndSpan(); });
    step([this] { EndExclusive(); });
  }
  bool BeginExclusive() {
    exclusive_ = Sync().BeginExclusive() != 0;
    return exclusive_;
  }
  // `work` runs as the open runs, not as the rebuild reads: lenient reads,
  // each write flushed (the tables opened afresh).
  template <class Work>
  bool AsTheOpen(const Work& work) {
    Global().rebuildRunning = false;
    EndNoFlush();
    EndStrictRead();
    const bool ok = work();
    Global().rebuildRunning = true;
    BeginNoFlush();
    BeginStrictRead();
    return ok;
  }
  void EndRunning() { Global().rebuildRunning = false; }
  void EndSpan() {
    if (!span_) return;
    span_ = false;
    EndNoFlush();
    EndStrictRead();
  }
  void EndExclusive() {
    if (!exclusive_) return;
    exclusive_ = false;
    Sync().EndExclusive();
  }

 private:
  bool span_ = true;
  bool exclusive_ = false;
  const int exceptions_ = std::uncaught_exceptions();
};

}  // namespace

int CCompany::RebuildBooks() {
  CGlobal& g = Global();
  RebuildSpan span;  // ends after the section below
  if (!span.BeginExclusive()) return 0;
  WriteSection section(SectionId::kRebuild);
  if (!section) return 0;
  // Counters the open found unlike their data waited for this: the company
  // is this program's alone now. The tables read their files afresh.
  if (CRecFile::CountsWaiting()) {
    const bool settled = span.AsTheOpen([this] {
      const bool ok = CRecFile::SettleWaitingCounts();
      CloseTables(true);
      return ok && OpenTables();
    });
    if (!settled) {
      NoteRebuildRequest();
      return 0;
    }
  }
  GetHost().ProgressPush("Rebuild books");
  // A write the disk refuses (a full disk) leaves the rebuilt books in part.
  const uint64_t refusedBefore = RefusedWriteCount();
  OpenRebuildLog();
  hdr.lastVouDate = 0;
  for (Table t : kRebuildOrder)
    if (tables_[size_t(t)].rebuild) tables_[size_t(t)].rebuild();
  GetHost().ProgressPop();
  if (hooks.refreshUi) hooks.refreshUi();
  if (hooks.rebuildEpilogue) hooks.rebuildEpilogue();
  if (hooks.refreshUi) hooks.refreshUi();

  span.EndRunning();
  EndPostBld();
  if (hooks.finishAccRebuild) hooks.finishAccRebuild();
  // The rebuilt files reach the disk before the flag is cleared for good: a
  // power failure in between must leave the flag that makes the next open
  // rebuild again (a rebuild from the menu leaves no marker).
  const bool synced = SyncWrittenFiles();
  const bool written = RefusedWriteCount() == refusedBefore;
  const bool durable = synced && written;
  if (durable) Sync().ClearFlag();
  span.EndSpan();
  section.End();
  if (!durable) {
    // The rebuilt books are in part on the disk or may not survive a power
    // failure: the request stays, noted in the folder, and the next open
    // rebuilds again.
    if (!g.RebuildPending())
      g.SetRebuild(CGlobal::kRebuildErrorReport,
                   written ? "the disk did not confirm the rebuild" : "the disk refused a write of the rebuild");
    NoteRebuildRequest();
    MsgBoxId(61254);
    ShowRebuildLog();
    span.EndExclusive();
    return 0;
  }
  // The rebuild is complete: the request is served.
  g.ClearRebuild();
  std::string folder = FolderPath();
  plat::RemoveFile(plat::JoinPath(folder, kRebuildMarker));
  SyncFolder(folder);
  ShowRebuildLog();
  span.EndExclusive();
  return 1;
}

void CCompany::RepairGroups() {
  bool wasRunning = Global().rebuildRunning;
  BeginNoFlush();
  Global().rebuildRunning = true;
  if (hooks.repairGroupLinks) hooks.repairGroupLinks();
  if (hooks.repairAccountChains) hooks.repairAccountChains();
  Global().rebuildRunning = wasRunning;
  EndNoFlush();
}

void CCompany::OpenRebuildLog() {
  log_ = plat::OpenFile(plat::JoinPath(FolderPath(), "rebuild.log"), plat::Access::ReadWrite, plat::Share::DenyNone,
                        plat::Disposition::CreateAlways);
  logProblems_ = 0;
}

void CCompany::RebuildLog(const char* format, ...) {
  if (!log_.IsOpen()) return;
  char text[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string out;
  if (logProblems_ == 0) {
    char head[160];
    snprintf(head, sizeof head,
             "Following problem(s) were found during the rebuilding of company books. (KORVO version %d)\n\n",
             kDataVersion);
    out += head;
  }
  ++logProblems_;
  out += "Problem " + std::to_string(logProblems_) + ":\n" + text + "\n\n";
  log_.WriteAt(out.data(), out.size(), log_.Size());
}

void CCompany::ShowRebuildLog() {
  if (!log_.IsOpen()) return;
  int64_t size = log_.Size();
  std::string text;
  if (logProblems_ > 0 && size > 0) {
    text.resize(size_t(size < 9999 ? size : 9999));
    text.resize(log_.ReadAt(text.data(), text.size(), 0));
  }
  SyncFile(log_);
  log_.Close();
  if (logProblems_ > 0) GetHost().ShowNotes("Rebuild Books", text, false);
}

}  // namespace core

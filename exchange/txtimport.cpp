// The import driver of text command files: options, safety copy, the
// dispatch of top-level blocks, the checks of the ids kept from the file,
// the imported lock value, and the closing rebuild.
#include "exchange/txtimport.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/aside.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "exchange/txt_hosts.h"
#include "exchange/txtblocks.h"
#include "model/accounts/acc.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/sys/named_file.h"

namespace exchange {

namespace {

// Calls the importer of a top-level Beg keyword; false for any other keyword.
bool Dispatch(CTxtCmd& r, int32_t k, VouImport& vou) {
  switch (k) {
    case tk::GrpBeg: ImportTxtGroup(r); return true;
    case tk::CostGrpBeg: ImportTxtCcGrp(r); return true;
    case tk::ItemGrpBeg: ImportTxtItemGrp(r); return true;
    case tk::AccBeg: ImportAcc(r); return true;
    case tk::ItemBeg: ImportItem(r); return true;
    case tk::CostBeg: ImportCost(r); return true;
    case tk::ServBeg: ImportServ(r); return true;
    case tk::FBalBeg: ImportFBal(r); return true;
    case tk::BatchBeg: ImportBatchTxt(r); return true;
    case tk::PrnameBeg: ImportPrDefTxt(r); return true;
    case tk::PrlistBeg: ImportPricesTxt(r); return true;
    case tk::ProdBeg: ImportProdTxt(r); return true;
    case tk::PackBeg: ImportPackTxt(r); return true;
    case tk::SrdRemBeg: ImportStdRemTxt(r); return true;
    case tk::AccmatBeg: ImportAccMatrix(r); return true;
    case tk::CcBeg:
      if (!r.seams.importCashCounter) return false;
      r.seams.importCashCounter(r);
      return true;
    case tk::VoufmtBeg:
      if (!r.seams.importVouFormat) return false;
      r.seams.importVouFormat(r);
      return true;
    case tk::CusvousaleBeg:
    case tk::CusvoufaBeg:
    case tk::CusvouothBeg: ImportCusVouTxt(r, k); return true;
    case tk::VnumBeg:
    case tk::VnumintBeg: ImportVNumSeriesTxt(r, k); return true;
    case tk::VnumDailyctrBeg:
    case tk::VnumMonctrBeg: ImportVNumCountersTxt(r, k); return true;
    case tk::DelVouBeg: ImportDelVouTxt(r, vou); return true;
    case tk::VouDelBeg: ImportVouDelTxt(r, vou); return true;
    default:
      if (!IsCusDefKind(k)) return false;
      ImportCusDefTxt(r, k);
      return true;
  }
}

// Runs `step`; an exception from it is dropped. For the ends that run while
// another exception is on its way out, which they must not replace.
template <class F>
void Quietly(F step) noexcept {
  try {
    step();
  } catch (...) {
  }
}

// A write section while which the messages that only inform are held and
// told once it has ended (HeldMessages, core::TellAfterSection), on every
// way out. The section may be set aside (core::SetAside): a question asked
// meanwhile, and each voucher's before-add handler, runs with every section
// of the import ended, the books left whole, and the section is entered
// again after.
class HeldSection {
 public:
  HeldSection() = default;
  HeldSection(const HeldSection&) = delete;
  HeldSection& operator=(const HeldSection&) = delete;
  ~HeldSection() { End(); }
  // False when the section could not be had; what was held is told then.
  bool Begin(core::SectionId id) {
    held_.emplace();
    if (section_.emplace(id, core::Aside::kMay)) return true;
    End();
    return false;
  }
  // Ends the section, which tells what was held; a second call does nothing.
  void End() {
    section_.reset();
    held_.reset();
  }

 private:
  std::optional<HeldMessages> held_;  // ends after the section
  core::SectionSlot section_;
};

// A run of voucher blocks goes in as one change section with balance
// forwarding suspended: the balances are forwarded when the run ends and
// whenever its section is set aside for a handler or a question (the
// store settles them at every release of the section), so the books on
// disk are whole whenever no section is held. Any other block, the end of
// the file or a failure ends the run. What the run has to say (a reading
// error, a refusal) is held while the section lasts and told once it has
// ended, as a company block's is. Vouchers added without their posting are
// posted when another block follows (`postLeft`); at the end of the file
// or a failure the closing rebuild posts them.
class VoucherRun {
 public:
  explicit VoucherRun(VouImport& vou) : vou_(vou) {}
  VoucherRun(const VoucherRun&) = delete;
  VoucherRun& operator=(const VoucherRun&) = delete;
  ~VoucherRun() noexcept(false) {
    if (std::uncaught_exceptions() <= exceptions_) {
      End(false);
      return;
    }
    if (!on_) return;
    on_ = false;
    Quietly([] { model::AccList().SuspendForwarding(0); });
  }
  void Begin() {
    if (on_) return;
    if (!section_.Begin(core::SectionId::kImportRun)) return;
    on_ = true;
    model::AccList().SuspendForwarding(1);
  }
  void End(bool postLeft) {
    if (postLeft) PostLeftVouchers(vou_.postingLeft);
    if (!on_) return;
    on_ = false;
    model::AccList().SuspendForwarding(0);
    section_.End();
  }

 private:
  VouImport& vou_;
  bool on_ = false;
  HeldSection section_;  // ends after the run's forwarding
  const int exceptions_ = std::uncaught_exceptions();
};

// A run of numbering series blocks is kept in memory and saved once when
// any other block, the end of the file or a failure ends the run: each save
// rewrites the whole table with its syncs.
class SeriesRun {
 public:
  void Add() { due_ = true; }
  // False when the save failed.
  bool End() {
    if (!due_) return true;
    due_ = false;
    return model::VNum().Save() != 0;
  }

 private:
  bool due_ = false;
};

// The log of a silent import: the file's name with ".log" for its extension.
std::string LogPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const size_t end = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
  return path.substr(0, end) + ".log";
}

// Writes the log of a silent import; a file that went in without a word
// leaves none.
void WriteLog(const std::string& logPath, const std::vector<std::string>& entries) {
  if (entries.empty()) return;
  // Named after the person's file: judged as that file would be.
  FILE* f = plat::OpenNamedToWrite(logPath, "wb");
  if (!f) return;
  for (const std::string& e : entries) fprintf(f, "%s\n\n", e.c_str());
  fclose(f);
}

// A company block's new company is held in one write section to the end of
// the import. What the import has to say meanwhile is held and told once the
// section has ended, as the store tells its refusals: no box waits on a
// person while every other computer's write waits on the section.
// The new company carries the mark of an unfinished import from before
// anything of the file goes in until the file went in whole: a kill
// meanwhile leaves no half-made company that an open would take as it is.
class CompanyBlock {
 public:
  bool seen() const { return seen_; }
  bool whole() const { return whole_; }
  void Begin(CTxtCmd& r) {
    seen_ = true;
    if (!core::CCompany::MarkImportUnfinished(core::Company().FolderPath(), true))
      r.Fail("The new company could not be marked as being imported");
    section_.Begin(core::SectionId::kImportCompany);
  }
  void Finished() {
    whole_ = true;
    core::CCompany::MarkImportUnfinished(core::Company().FolderPath(), false);
  }
  void End() { section_.End(); }

 private:
  bool seen_ = false;
  bool whole_ = false;
  HeldSection section_;
};

// The new company of a company block whose import stopped is removed: what
// part of the file went in is no company to keep.
void RemoveStoppedCompany() {
  const std::string name = core::Company().hdr.name;
  core::Company().RemoveUnfinishedImport();
  core::MsgBoxIdWarn(core::kMsgImportRemoved, name);
}

// The new company's books lack the postings of the vouchers to come until
// the closing rebuild: that rebuild is asked for on the disk first (one
// small synced write per import).
void AskRebuildOfImport() {
  core::Global().SetRebuild(core::CGlobal::kRebuildMissingPostings, "an import ended before its vouchers were posted");
  core::Company().NoteRebuildRequest();
}

// Reads the file's top-level blocks to its end, a stop or a failure
// (CImpException); runs of voucher and series blocks end with the loop.
// `closingRebuild`: the books are rebuilt after the file; the vouchers of a
// company made by its company block are then posted by that rebuild alone.
// That company is this import's alone (made single-user and opened for
// this program only), so its rebuild is never declined for another
// computer. The rebuild is asked for in the company folder before its
// first voucher goes in unposted: an import stopped before the rebuild
// finished (a crash, a disk that refused the rebuild's start or its
// writes) leaves that request, and the next open rebuilds.
void ReadBlocks(CTxtCmd& r, int silent, VouImport& vou, CompanyBlock& company, bool closingRebuild) {
  VoucherRun run(vou);
  SeriesRun series;
  const auto saveSeries = [&] {
    if (!series.End()) r.Fail("The numbering series could not be stored");
  };
  try {
    for (;;) {
      const int32_t k = TxtCmdRead(r, tk::ListEnd, tk::ListEnd, {});
      if (k == 0) break;
      if (k == tk::VnumBeg || k == tk::VnumintBeg) series.Add();
      else saveSeries();
      if (k == tk::VouBeg || k == tk::DelVouBeg) run.Begin();
      else run.End(true);
      if (k == tk::CompBeg) {
        if (silent) r.Fail("A company block cannot be imported here");
        if (company.seen()) r.Fail("A second company block");
        if (ImportCompanyTxt(r)) {
          company.Begin(r);
          if (closingRebuild) AskRebuildOfImport();
          vou.leavePosting = closingRebuild;
        }
      } else if (k == tk::VouBeg) {
        if (!ImportVouTxt(r, vou)) {
          // The run ends and tells why the voucher was refused; the
          // question waits on the person with no section held. The
          // vouchers left unposted stay for the next block or the rebuild.
          run.End(false);
          if (!core::MsgBoxIdYesNo(1410)) r.Fail("Error in adding voucher");
        }
      } else {
        Dispatch(r, k, vou);
      }
      if (r.IsStopped()) break;
    }
    saveSeries();
  } catch (...) {
    // What was read stays, as when each series was saved at once; saved
    // before the safety copy may put the company back. A save that fails
    // in turn does not replace the exception on its way out.
    try {
      series.End();
    } catch (...) {
    }
    throw;
  }
}

// After the last block: the checks of the whole file, the imported lock and
// what the import tells. 0 when the store kept a voucher it was asked to
// delete; a failure throws.
int FinishFile(CTxtCmd& r, int silent, VouImport& vou, const CompanyBlock& company, std::vector<std::string>& log) {
  // A reading error, or a file that ended inside a block, is no success.
  if (r.HadError()) {
    if (silent) log.push_back(r.ErrorText());
    throw CImpException("", -1);
  }
  if (!r.AtTopLevel()) r.Fail("The file ends inside a block");
  // The vouchers left out for a custom type or counter the company lacks,
  // told once; No undoes the import, as No to a refused voucher does.
  if (!KeepAfterUnheld(vou, silent ? &log : nullptr)) throw CImpException("", -1);
  CheckImportedIds(vou);
  if (company.seen() && r.pendingLock) {
    core::Company().hdr.lockDate = r.pendingLock;
    core::Company().SaveHdr();
  }
  r.CloseRead(0, silent);
  ShowDropped(vou);
  core::Host& host = core::GetHost();
  // Lines the rounding moved are told; the import itself succeeded.
  if (const std::string text = RoundedText(vou); !text.empty()) {
    if (silent) log.push_back(text);
    else host.Message(0, text, core::kMbOk | core::kMbIconInformation);
  }
  // The vouchers are in, their audited mark left off: the import itself
  // succeeded.
  TellUnmarked(vou, silent ? &log : nullptr);
  // No plain success: the user is told, a silent import's log says it.
  if (const std::string text = UndeletedText(vou); !text.empty()) {
    if (silent) log.push_back(text);
    else host.Message(0, text, core::kMbOk | core::kMbIconExclamation);
    return 0;
  }
  return 1;
}

// Reads the open file whole; 0 when it failed or was no plain success.
int ImportOpenFile(CTxtCmd& r, int silent, CompanyBlock& company, std::vector<std::string>& log,
                   bool closingRebuild) {
  VouImport vou;
  try {
    ReadBlocks(r, silent, vou, company, closingRebuild);
    const int done = FinishFile(r, silent, vou, company, log);
    if (company.seen()) company.Finished();
    return done;
  } catch (const CImpException& e) {
    if (e.line >= 0) {
      ShowImportError(e.message, e.line);
      if (silent) log.push_back(core::FormatMsgId(1399, e.line, e.message));
    }
    r.CloseRead(1, silent || company.seen());
    // A company block's new company is removed once its section has ended.
    if (!silent && !company.seen()) core::MsgBoxIdWarn(1401);
    return 0;
  }
}

// What an import sets for its span, put back on every way out: the
// progress indicator, the no-flush span, the open file with the importing
// state and the safety copy, the company block's section, a silent import's
// log. An exception that is none of the import's own leaves the program as
// a refused import does: the file closed and the books put back from the
// safety copy, then the span ended as after any import; the exception
// comes out unchanged.
class ImportSpan {
 public:
  ImportSpan(CTxtCmd& r, const std::string& path, int silent) : r_(r), path_(path), silent_(silent) {
    core::GetHost().ProgressPush("Importing data ...");
    core::BeginNoFlush();
    noFlush_ = true;
  }
  ImportSpan(const ImportSpan&) = delete;
  ImportSpan& operator=(const ImportSpan&) = delete;
  ~ImportSpan() {
    if (std::uncaught_exceptions() > exceptions_) {
      // The file as a failed import closes it; then the rest of the span.
      // A step failing in turn cannot stop the others or replace the
      // exception on its way out.
      Quietly([&] { r_.CloseRead(1, silent_ || company.seen()); });
      Quietly([&] { EndNoFlush(); });
      Quietly([&] { Log(); });
      Quietly([&] { company.End(); });
      Quietly([] { core::GetHost().ProgressReset(); });
      return;
    }
    core::GetHost().ProgressReset();
  }
  // The no-flush span and the log end, then the company block's section
  // (what it held is told after it); the closing rebuild comes after.
  void End() {
    EndNoFlush();
    Log();
    company.End();
  }

  CompanyBlock company;
  std::vector<std::string> log;  // what a silent import leaves in its log

 private:
  void EndNoFlush() {
    if (!noFlush_) return;
    noFlush_ = false;
    core::EndNoFlush();
  }
  void Log() {
    if (!silent_ || logged_) return;
    logged_ = true;
    WriteLog(LogPath(path_), log);
  }

  CTxtCmd& r_;
  const std::string path_;
  const int silent_;
  const int exceptions_ = std::uncaught_exceptions();
  bool noFlush_ = false;
  bool logged_ = false;
};

}  // namespace

int ImportTxtCmdFile(const std::string& path, int silent, const ImportOptionsAsk& askOptions, bool closingRebuild) {
  core::CGlobal& g = core::Global();
  if (!silent) {
    if (askOptions && !askOptions()) return 0;
  } else {
    g.importKeepExisting = 1;
    g.importOverwrite = 0;
  }
  CTxtCmd& r = TxtCmd();
  r.pendingLock = 0;
  int result = 0;
  const uint64_t refusedBefore = core::RefusedWriteCount();
  ImportSpan span(r, path, silent);
  // Unreadable, or no safety copy: nothing was read.
  if (r.OpenRead(path, silent)) result = ImportOpenFile(r, silent, span.company, span.log, closingRebuild);
  span.End();
  if (span.company.seen() && !span.company.whole()) {
    RemoveStoppedCompany();
    return 0;
  }
  // The vouchers of a new company are posted by this rebuild alone: one
  // that did not finish leaves the import unfinished (its request stays
  // for the next open).
  if (closingRebuild && core::Company().isOpen && !core::Company().RebuildBooks() && span.company.seen()) result = 0;
  // A write the disk refused (a full disk), the held writes of batch work
  // written back at a run's end or by the closing rebuild included, left
  // records out: no success.
  if (core::RefusedWriteCount() != refusedBefore) result = 0;
  return result;
}

void JoinTxtCmd(core::Joins& joins) {
  // The silent import of a waiting file, with a safety copy of its own so
  // that a failing file leaves the books as they were.
  joins.Fill(core::Company().hooks.importTxtCmdFile, [](const std::string& path) {
    if (!Bkup().SafetyBackup()) return 0;
    // An exception that is none of the import's own puts the books back
    // as a failed file does, and still comes out.
    int ok = 0;
    try {
      ok = ImportTxtCmdFile(path, 1);
    } catch (...) {
      Bkup().SafetyRestore();
      throw;
    }
    if (ok) Bkup().SafetyDelete();
    else Bkup().SafetyRestore();
    return ok;
  });
}

}  // namespace exchange

// How the books of a company are recovered when its open finds them
// unfinished (a writer stopped inside its section, a rebuild asked for in
// "rebuild.pending" or by an error report, an older version, a table whose
// files disagree): the one place that decides, for every door that leads
// there (an open, Reconsolidate's own reopen, a restore's check, a backup
// that carries a stop mark as the request).
//
// Recovery gives back what was there. An ordinary company's books are
// derived from its vouchers, so a rebuild recovers them. A consolidated
// company has no vouchers of its own: its books are what its last
// reconsolidation posted, kept in "books.kept" (core/store/kept_books.h),
// and are put back from there, never rebuilt (a rebuild would write 0.00
// over every figure). Where no copy is kept (a company reconsolidated by an
// earlier build, or never) or the copy does not read, the figures are left
// as they are and the person is told to reconsolidate. A company closed to
// writing recovers nothing: its open refuses first (RefusedUnrepaired).
#include <algorithm>
#include <cerrno>
#include <string>

#include "core/company/company.h"
#include "core/company/file_words.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/durability.h"
#include "core/store/kept_books.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

// Why the books are recovered, in the words the messages end with.
std::string RecoveryDetail() {
  const CGlobal& g = Global();
  if (!g.RebuildDetail().empty()) return g.RebuildDetail();
  switch (g.RebuildReasonCode()) {
    case CGlobal::kRebuildOldVersion:
      return "the company was last used by an older version of KORVO";
    case CGlobal::kRebuildMissingPostings:
      return "a file of its balances was missing";
    case CGlobal::kRebuildCounterMismatch:
      return "a file of the company does not agree with its record count";
    default:
      return "KORVO encountered an error in this company last time it was used";
  }
}

// The file a put-back could not write and why, in a person's words: what
// the file holds (never its name), and the cause the disk gave.
std::string BlockedWhat(const KeptBooks::Blocked& b, int32_t baseYear, int32_t firstMonth) {
  return b.name.empty() ? std::string("the company's folder") : FileWords(b.name, baseYear, firstMonth);
}
std::string BlockedWhy(const KeptBooks::Blocked& b) {
  switch (b.code) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EFBIG:
      return "the file may not grow so large there";
    case EACCES:
    case EPERM:
      return "you do not have permission to write it";
    case EROFS:
      return "the disk cannot be written to";
    case EISDIR:
      return "a folder is in its place";
    default:
      return "the disk refused to write it";
  }
}

}  // namespace

bool IsConsolBooks(const std::string& name) {
  static const char* const kTables[] = {"groups", "groups.ctr", "accounts", "accounts.ctr", "accver"};
  for (const char* table : kTables)
    if (name == table) return true;
  return name.size() == 5 && name[0] == 't' &&
         std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

CCompany::Recovery CCompany::HowBooksRecover() const {
  if (!hdr.isConsol) return Recovery::kRebuild;
  // Put back once an open: what is still unfinished after it is no copy's
  // to mend.
  if (consolRecovered_ != ConsolRecovered::kNotYet) return Recovery::kLeave;
  return KeptBooks::IsKept(FolderPath()) ? Recovery::kPutBack : Recovery::kLeave;
}

int CCompany::RecoverConsolidated(SectionSlot& section) {
  const Recovery how = HowBooksRecover();
  const std::string detail = RecoveryDetail(), name = hdr.name;
  // A reconsolidation that stopped is named with the computer it stopped
  // on (as the stop mark found now, or noted by an earlier open or a
  // backup, names it).
  std::string computer;
  int stoppedIn = 0;
  const bool reconStopped = Global().RebuildReasonCode() == CGlobal::kRebuildCrashedWriter &&
                            ReadWriterDetail(Global().RebuildDetail(), computer, stoppedIn) &&
                            KeptBooks::KeepsBooks(stoppedIn);
  std::string why;
  if (how == Recovery::kPutBack) {
    KeptBooks::Blocked blocked;
    const KeptBooks::Found found = KeptBooks::PutBackLast(FolderPath(), &blocked);
    if (found == KeptBooks::Found::kFailed) {
      // The copy is the only record of those figures: it stays, with the
      // request, for an open that can put it back.
      Abandon(false, &section);
      Global().ClearRebuild();
      const std::string what = BlockedWhat(blocked, hdr.bookStart, hdr.firstMonth), why = BlockedWhy(blocked);
      if (reconStopped)
        MsgBoxId(kMsgBooksWaitPutBack, computer, what, why);
      else
        MsgBoxId(kMsgConsolPutBackBlocked, what, why);
      return 0;
    }
    if (found == KeptBooks::Found::kPutBack) {
      consolRecovered_ = ConsolRecovered::kPutBack;
      if (reconStopped)
        recoveryTells_.push_back([computer] { MsgBoxId(kMsgReconPutBack, computer); });
      else
        recoveryTells_.push_back([detail] { MsgBoxId(kMsgConsolPutBack, detail); });
      ServeRecoveryRequest();
      return 1;
    }
    why = "the copy of its last finished reconsolidation cannot be read";
  } else if (consolRecovered_ == ConsolRecovered::kPutBack) {
    why = "putting back its last finished reconsolidation did not mend them";
  } else if (KeptBooks::IsStale(FolderPath())) {
    why = "its copy could not be kept up to date with a later change (the disk may have been full), so it no "
          "longer holds the last figures";
  } else {
    why = plat::FileExists(plat::JoinPath(FolderPath(), KeptBooks::kFolder))
              ? "the copy of its last finished reconsolidation cannot be read"
              : "no copy of its last finished reconsolidation is kept (it was last reconsolidated by an "
                "earlier version of KORVO, or never)";
  }
  // Zeros are never written over them: they stay as they are.
  consolRecovered_ = ConsolRecovered::kLeft;
  recoveryTells_.push_back([name, why, detail] { MsgBoxIdWarn(kMsgConsolLeftAsTheyAre, name, why, detail); });
  ServeRecoveryRequest();
  return 1;
}

void CCompany::KeepCommittedBooks(int section) {
  // Books not known sound (a recovery still asked for, books this open
  // left as it found them, or books a rebuild derived from vouchers, which
  // hold none of the members' figures) are not kept: the keep stays the
  // last sound books. A section that keeps the books itself (Reconsolidate)
  // has kept them already.
  // A company closed to writing changed nothing of its books.
  if (!hdr.isConsol || hdr.folder.empty() || ClosedToWriting() || KeptBooks::KeepsBooks(section) ||
      section == int(SectionId::kRebuild) || Global().RebuildPending() || consolRecovered_ == ConsolRecovered::kLeft)
    return;
  // A keep that could not follow is set aside: the next recovery says so.
  KeptBooks::Refresh(FolderPath(), section, IsConsolBooks);
}

void CCompany::ServeRecoveryRequest() {
  Global().ClearRebuild();
  const std::string folder = FolderPath();
  if (plat::FileExists(plat::JoinPath(folder, kRebuildMarker))) {
    plat::RemoveFile(plat::JoinPath(folder, kRebuildMarker));
    SyncFolder(folder);
  }
}

void CCompany::TellRecovery() {
  std::vector<std::function<void()>> tells;
  tells.swap(recoveryTells_);
  for (const auto& tell : tells) tell();
}

}  // namespace core

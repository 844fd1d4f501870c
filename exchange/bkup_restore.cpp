// CBkup::Restore: a company from a backup archive the user picks, unpacked
// into a temporary folder of the data root that then swaps places with the
// company folder (see the safety rules in exchange/bkup.h).
#include <algorithm>
#include <array>
#include <functional>
#include <cerrno>
#include <string_view>
#include <utility>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/durability.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "exchange/bkup.h"
#include "exchange/restore_changes.h"
#include "exchange/restore_fields.h"
#include "exchange/restore_info.h"
#include "exchange/restore_list.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace exchange {
namespace {

// Messages of a restore refused before anything was replaced.
constexpr int kMsgNoRoom = 61315;  // the bytes the archive holds, the bytes free
// Company name, the archive, its backup date and last voucher date, the folder.
constexpr int kMsgRestored = 61321;
constexpr int kMsgUnchecked = 61620;    // the program holds no check of what it unpacks
constexpr int kMsgReadOnly = 61621;     // the folder
constexpr int kMsgNoRoomCheck = 61622;  // the bytes of the check's copy, the bytes free
constexpr int kMsgChanges = 61625;      // the company name, what its open and rebuild change
// Work done here after the backup: the company name, what it is, the
// backup's own last voucher date.
constexpr int kMsgWorkAfter = 61700;
constexpr int kMsgUnsound = 61701;  // what the company in the backup holds that the program never writes
// The company name, the fields outside their rules the program reads within
// a bound, with what it makes of each.
constexpr int kMsgOutsideRules = 61705;
constexpr int kMsgPutBack = 61627;      // the folder, the name it was found under
// The company folder whose swap was cut short unconfirmed, the folder its
// old company is kept in, the data folder.
constexpr int kMsgKeptAside = 61860;
// The company folder of a swap that ended, the folder its old company was
// set aside in and could not be removed from, the data folder.
constexpr int kMsgAsideStays = 61861;
constexpr int kMsgRuns = 61716;         // the company name, what runs by itself at its open

// The message about the unpacked company that would keep it from opening as
// it was backed up, and what it names.
std::pair<int, std::string> FaultMessage(const core::FileFault& fault) {
  switch (fault.kind) {
    case core::FileFault::kMissing: return {61312, fault.file};
    case core::FileFault::kNotPlain: return {61314, fault.file};
    case core::FileFault::kPending: return {61316, fault.file};
    case core::FileFault::kCounter: return {61317, fault.file};
    case core::FileFault::kOpened: return {61318, fault.detail};
    case core::FileFault::kRepaired: return {61319, fault.detail};
    default: return {61313, fault.file};
  }
}

// Asks, No the default, whether the work the company folder `here` holds
// that the unpacked backup `archived` does not may be lost; true when there
// is none or the answer is Yes.
bool AskWorkAfter(const std::string& company, const WorkAfter& work, const std::string& upTo) {
  return work.count == 0 || core::MsgBoxIdNoYes(kMsgWorkAfter, company, work.text, upTo);
}

// The mark of a folder set aside: a plain file, synced with its folder
// before the folder moves. Empty while the swap is unconfirmed; it says
// kMarkIn once the new company is in its place and synced there.
constexpr std::string_view kMarkIn = "in\n";

bool MarkAside(const std::string& mark) {
  plat::File f = plat::OpenFile(mark, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  if (!f.IsOpen()) return false;
  f.Close();
  core::SyncFolder(plat::ParentFolder(mark));
  return true;
}

bool MarkIn(const std::string& mark) {
  plat::File f = plat::OpenFile(mark, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  return f.IsOpen() && f.WriteAt(kMarkIn.data(), kMarkIn.size(), 0) == kMarkIn.size() && core::SyncFile(f);
}

bool SaysIn(const std::string& mark) {
  plat::File f = plat::OpenFile(mark, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  std::string text(kMarkIn.size() + 1, '\0');
  text.resize(f.IsOpen() ? f.ReadAt(text.data(), text.size(), 0) : 0);
  return text == kMarkIn;
}

bool IsPlainFile(const std::string& path) { return plat::FileExists(path) && !plat::IsNonPlainFile(path); }

// The unpacked header names the folder it is restored into, as the open
// there writes it: the folder name a backup keeps (an archive renamed, the
// companion's dated one) is no difference of the company. False when the
// header takes no write.
bool NameFolder(const std::string& temp, const std::string& folder) {
  plat::File f = plat::OpenFile(plat::JoinPath(temp, "company"), plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  uint8_t field[core::CompHdr::kFolderWidth];
  plat::PutStr(field, 0, sizeof field, folder);
  return f.IsOpen() && f.WriteAt(field, sizeof field, core::CompHdr::kFolderOffset) == sizeof field;
}

// What a restore refused after it began says, shown once what it made is
// removed; empty: nothing to say.
using Said = std::function<void()>;

Said FaultSaid(const core::FileFault& fault) {
  return [fault] {
    const auto [id, named] = FaultMessage(fault);
    core::MsgBoxId(id, named);
  };
}

// Refused before anything is asked or made: nothing unpacked could be
// checked before it replaces a company, or the data folder or the company
// folder `compDir` is one nobody may write in (said as such, not as a
// company in use). True when refused, said.
bool RefusedBeforeAsking(const std::string& root, const std::string& compDir) {
  if (!OpensAsItIs()) {
    core::MsgBoxId(kMsgUnchecked);
    return true;
  }
  for (const std::string& folder : {root, compDir})
    if (plat::FileExists(folder) && !core::IsFolderWritable(folder)) {
      core::MsgBoxId(kMsgReadOnly, folder);
      return true;
    }
  return false;
}

// The archive `from` copied into the folder `temp` and unpacked there.
Said UnpackArchive(CBkup& b, const std::string& from, const std::string& temp, const std::string& archive) {
  const std::string copy = plat::JoinPath(temp, archive);
  if (!plat::CopyWholeFile(from, copy, false)) return [from, copy] { core::MsgBoxId(59147, from, copy); };
  if (!b.UnzipAll(copy, temp, 1))
    return [&b] {
      if (b.roomNeeded > 0)
        core::MsgBoxId(kMsgNoRoom, std::to_string(b.roomNeeded), std::to_string(b.roomFree));
      else if (!b.failName.empty())
        core::MsgBoxId(59149, b.failName);
    };
  plat::RemoveFile(copy);
  return nullptr;
}

// The files unpacked into `temp`, before the check opens a copy of them:
// nothing replaces the company unless what came out would open (a header
// cut short is first made whole from its copy, as the open does), with
// fields in their rules, and room for the check's copy. The fields the
// program reads within a bound are left in `asked`, for the question.
Said CheckUnpacked(CBkup& b, const std::string& root, const std::string& archive, const std::string& temp,
                   std::string& asked) {
  core::CCompany::CheckHdrFile(root, archive);
  core::CCompany& comp = core::Company();
  core::FileFault fault = comp.CheckFolder(temp);
  // A counter the company's own open remakes, under the rebuild it asked
  // for itself (a write the disk refused), is the open's to settle: the
  // check of the copy shows what that changes.
  // Tables a rebuild cut short left part-way are remade by that rebuild
  // before anything reads them: the check serves it, and what it leaves
  // must pass every check of the tables (OpensAsItIs).
  if (plat::FileExists(plat::JoinPath(temp, core::CCompany::kRebuildMarker))) {
    if (fault.kind == core::FileFault::kCounter) fault = comp.CheckFolder(temp, true);
    if (fault.kind == core::FileFault::kDamaged || fault.kind == core::FileFault::kPending ||
        fault.kind == core::FileFault::kCounter)
      fault = {};
  }
  if (fault) return FaultSaid(fault);
  // Fields the program reads, against their rules.
  const FieldFaults fields = UnsoundFields(temp);
  if (!fields.refused.empty()) return [unsound = fields.refused] { core::MsgBoxId(kMsgUnsound, unsound); };
  asked = fields.asked;
  // The room for the check's copy, beside what was unpacked.
  const int64_t need = plat::TreeBytes(temp);
  const int64_t room = b.freeSpace ? b.freeSpace(root) : plat::FreeSpace(root);
  if (room >= 0 && room < need)
    return [need, room] { core::MsgBoxId(kMsgNoRoomCheck, std::to_string(need), std::to_string(room)); };
  return nullptr;
}

}  // namespace

core::Seam<OpenCheck(const std::string& folderPath, const std::string& asFolder)>& OpensAsItIs() {
  static core::Seam<OpenCheck(const std::string& folderPath, const std::string& asFolder)> check{"OpensAsItIs()"};
  return check;
}

int CBkup::SwapIn(const std::string& fresh, const std::string& target, plat::File* held) {
  const std::string parent = plat::ParentFolder(target);
  auto rename = [&](const std::string& from, const std::string& to) {
    return renameFolder ? renameFolder(from, to) : plat::RenameFile(from, to);
  };
  if (!plat::FileExists(target)) {
    if (!rename(fresh, target)) return 0;
    if (held) held->Close();
    core::SyncFolder(parent);
    return 1;
  }
  plat::SysError err;
  if (exchangePaths ? exchangePaths(fresh, target, &err) : plat::ExchangePaths(fresh, target, &err)) {
    if (held) held->Close();
    core::SyncFolder(parent);
    RemoveDir(fresh);
    return 1;
  }
  if (err.code != EINVAL && err.code != ENOSYS) return 0;

  // No atomic swap on this file system: aside, in, and back on failure.
  // The folder set aside has a mark beside it, written and synced before it
  // moves and removed before it goes, so that only it is ever put back by a
  // later start, and a kill at any point leaves the old company whole (at
  // its name, or aside with the mark) or the new one at its name.
  const std::string aside = AsideOf(target), mark = MarkOf(target);
  if (!RemoveDir(aside) || !MarkAside(mark)) return 0;
  // A mark whose removal a power failure undoes is harmless: with the
  // company at its name and nothing aside, the next start removes it.
  auto unmark = [&] { plat::RemoveFile(mark); };
  if (!rename(target, aside)) {
    unmark();
    return 0;
  }
  if (!rename(fresh, target)) {
    if (!rename(aside, target)) return -1;
    unmark();
    return 0;
  }
  core::SyncFolder(parent);
  // The mark says the new company is in before the old one goes, and the
  // old one goes before its mark: a kill at any point leaves the mark, and
  // the next start ends what was begun (a mark that never said so keeps
  // the old company, said). The old company stays held until the mark says
  // so: another computer's start in between would take the swap for one
  // cut short and keep the old company aside while this one goes on.
  const bool in = MarkIn(mark);
  if (held) held->Close();
  if (in && (removeAside ? removeAside(aside) : RemoveDir(aside) == 1)) unmark();
  return 1;
}

namespace {

// The swap of `target` cut short with its new company in and the old one
// still aside: the old one goes when the mark says the new one was
// confirmed in its place; otherwise it is kept under a name of its own,
// said. False when it could be neither (the mark stays, for the next start).
// An old company that cannot be removed (no rights) is said once: its mark
// goes, and the folder is no longer the program's.
bool EndSwapWithNewIn(const std::string& target) {
  const std::string aside = CBkup::AsideOf(target), root = plat::ParentFolder(target);
  if (SaysIn(CBkup::MarkOf(target))) {
    // Gone all the same: the restore itself removed it meanwhile.
    if (CBkup().RemoveDir(aside) != 1 && plat::FileExists(aside))
      core::MsgBoxId(kMsgAsideStays, plat::BaseName(target), plat::BaseName(aside), root);
    return true;
  }
  const std::string kept = CBkup::KeptOf(target);
  if (!plat::RenameFile(aside, kept)) return false;
  core::SyncFolder(root);
  core::MsgBoxId(kMsgKeptAside, plat::BaseName(target), plat::BaseName(kept), root);
  return true;
}

}  // namespace

std::vector<std::string> CBkup::RecoverSwapsCutShort(const std::string& root) {
  std::vector<std::string> back;
  // Only what SwapIn sets aside, a company folder under its aside name with
  // the mark SwapIn wrote beside it: any other folder is someone else's.
  const std::string suffix = kAsideSuffix;
  for (const std::string& aside : plat::ListFolder(root, "*" + suffix, true)) {
    if (aside.size() <= suffix.size() + 4 || aside.compare(aside.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string name = aside.substr(0, aside.size() - suffix.size());
    if (!core::EqualNoCase(name.substr(name.size() - 4), ".cmp")) continue;
    const std::string target = plat::JoinPath(root, name);
    const std::string from = plat::JoinPath(root, aside);
    if (plat::FileExists(target) || plat::IsNonPlainFile(target)) continue;
    if (!plat::FileExists(plat::JoinPath(from, "company")) || !IsPlainFile(MarkOf(target))) continue;
    // A restore still running (on this or another computer) holds the "sync"
    // of the company it set aside until its new company is in.
    if (plat::IsFileHeld(plat::JoinPath(from, "sync"))) continue;
    if (!plat::RenameFile(from, target)) continue;
    core::SyncFolder(root);
    plat::RemoveFile(MarkOf(target));
    core::SyncFolder(root);
    core::MsgBoxId(kMsgPutBack, name, aside);
    back.push_back(name);
  }
  // A mark left by a swap that never set its company aside, or whose new
  // company is in; not while a restore holds either company's "sync".
  const std::string markSuffix = kAsideMarkSuffix;
  for (const std::string& m : plat::ListFolder(root, "*" + markSuffix)) {
    if (m.size() <= markSuffix.size() || m.compare(m.size() - markSuffix.size(), markSuffix.size(), markSuffix) != 0)
      continue;
    const std::string target = plat::JoinPath(root, m.substr(0, m.size() - markSuffix.size()));
    const std::string aside = AsideOf(target);
    if (!plat::FileExists(target) || plat::IsFileHeld(plat::JoinPath(target, "sync"))) continue;
    if (plat::FileExists(aside) && plat::IsFileHeld(plat::JoinPath(aside, "sync"))) continue;
    if (plat::FileExists(aside) && !EndSwapWithNewIn(target)) continue;
    plat::RemoveFile(plat::JoinPath(root, m));
    core::SyncFolder(root);
  }
  return back;
}

std::string CBkup::KeptOf(const std::string& target) {
  const std::string kept = target + ".before-restore";
  std::string name = kept;
  for (int n = 2; plat::FileExists(name) || plat::IsNonPlainFile(name); ++n) name = kept + "-" + std::to_string(n);
  return name;
}

namespace {

// One restore of the archive chosen over the company folder it names, step
// by step; a step that ends the restore removes what the restore made and
// says why (Fail), and returns false.
class RestoreRun {
 public:
  RestoreRun(CBkup& b, const std::string& source, const std::string& archive)
      : b_(b), archive_(archive), from_(plat::JoinPath(source, archive)),
        target_(archive.substr(0, archive.rfind('.')) + ".cmp"), root_(core::Global().DataPath()),
        compDir_(plat::JoinPath(root_, target_)), temp_(plat::JoinPath(root_, archive)) {}

  // Refused before anything is made: the open company, a folder nobody may
  // write in, no check of what is unpacked, a replace the person declines.
  // A company a cut-short swap left aside is put back before it is asked
  // about.
  bool Refused() {
    if (core::Company().isOpen && core::EqualNoCase(target_, core::Company().hdr.folder)) {
      core::MsgBoxId(1427);
      return true;
    }
    CBkup::RecoverSwapsCutShort(root_);
    return RefusedBeforeAsking(root_, compDir_) || (plat::FileExists(compDir_) && !b_.ui->MayReplace(root_, target_));
  }

  // The company folder held by its "sync", denying everything (created
  // when missing, its bytes kept: a refused restore leaves the company as
  // it was); a folder made only to hold it goes again when the restore
  // fails.
  bool Hold() {
    made_ = !plat::FileExists(compDir_);
    plat::MakePath(compDir_);
    sync_ = plat::OpenFile(plat::JoinPath(compDir_, "sync"), plat::Access::ReadWrite, plat::Share::DenyAll,
                           plat::Disposition::OpenAlways);
    if (sync_.IsOpen()) return true;
    if (made_) b_.RemoveDir(compDir_);
    core::MsgBoxId(57706);
    return false;
  }

  // The archive unpacked into the temporary folder and checked as files;
  // the fields it holds outside their rules asked about.
  bool Unpack() {
    if (!b_.RemoveDir(temp_)) return Fail([this] { core::MsgBoxId(57758, temp_); });
    if (!plat::MakePath(temp_)) return Fail([this] { core::MsgBoxId(57759, temp_); });
    tempMade_ = true;
    if (Said refused = UnpackArchive(b_, from_, temp_, archive_)) return Fail(refused);
    std::string outsideRules;
    if (Said refused = CheckUnpacked(b_, root_, archive_, temp_, outsideRules)) return Fail(refused);
    if (!NameFolder(temp_, target_)) return Fail([this] { core::MsgBoxId(1425, temp_); });
    // The backup's own fields, asked about before its copy is opened and
    // before what is here is weighed against it.
    return outsideRules.empty() || core::MsgBoxIdNoYes(kMsgOutsideRules, b_.info.name, outsideRules) || Fail();
  }

  // A copy opened and rebuilt as the program opens a company: what would
  // refuse it, run by itself or change is said or asked, then the work
  // done here after the backup.
  bool Check() {
    // Work done here after the backup, whatever its dates, is lost by it:
    // what is here against the backup as it was made (before its check
    // imported or rebuilt anything).
    const WorkAfter work = made_ ? WorkAfter{} : WorkAfterBackup(compDir_, temp_);
    // The backup's own last voucher date, from its vouchers as it holds them
    // (as its row in the list), not its trailer.
    upTo_ = DataUpTo(temp_);
    check_ = OpensAsItIs()(temp_, target_);
    rebuilt_ = check_.rebuilt;
    if (check_.causeId)
      return Fail(
          [this] { core::GetHost().Message(check_.causeId, check_.said, core::kMbOk | core::kMbIconExclamation); });
    if (check_.fault) return Fail(FaultSaid(check_.fault));
    if (!check_.runs.empty() && !core::MsgBoxIdNoYes(kMsgRuns, b_.info.name, check_.runs)) return Fail();
    if (!check_.changes.empty()) {
      if (!core::MsgBoxIdNoYes(kMsgChanges, b_.info.name, check_.changes)) return Fail();
      // The rebuilt copy is what is restored; what the archive held goes.
      if (!b_.RemoveDir(temp_) || !plat::RenameFile(rebuilt_, temp_))
        return Fail([this] { core::MsgBoxId(1425, temp_); });
      plat::RemoveFile(plat::JoinPath(temp_, "sync"));
    }
    if (!AskWorkAfter(b_.info.name, work, upTo_)) return Fail();
    if (!rebuilt_.empty()) {
      b_.RemoveDir(plat::ParentFolder(rebuilt_));
      rebuilt_.clear();
    }
    return true;
  }

  // The company unpacked takes the company folder's place, said; 1 done.
  int SwapAndTell() {
    // Its lock file, as an open makes it: a backup of the restored company
    // needs it before anyone opened it.
    if (!core::CSync::CreateAt(plat::JoinPath(temp_, "sync"))) return Fail([this] { core::MsgBoxId(1425, temp_); });
    if (!SyncTree(temp_) || !core::IsFolderWritable(compDir_))
      return Fail([this] { core::MsgBoxId(1425, compDir_); });
    const int swapped = b_.SwapIn(temp_, compDir_, &sync_);
    if (swapped == 1) {
      const std::array<std::string, 5> row = RestoreRowTexts(archive_, b_.info);
      // What the company's own repair took into its books is said with it.
      std::string said = core::FormatMsgId(kMsgRestored, b_.info.name, from_, row[4], upTo_, compDir_);
      if (!check_.repaired.empty()) said += "\n\n" + check_.repaired;
      core::GetHost().Message(kMsgRestored, said, core::kMbOk | core::kMbIconInformation);
      return 1;
    }
    if (swapped < 0) {
      tempMade_ = false;  // the new company, which 57760 tells the user to rename in
      return Fail([this] { core::MsgBoxId(57760, target_, root_, target_, archive_, target_); });
    }
    return Fail([this] { core::MsgBoxId(1425, compDir_); });
  }

 private:
  // Removes what the restore made, the company folder's "sync" let go
  // first, then says `said`; false.
  bool Fail(const Said& said = nullptr) {
    sync_.Close();
    if (tempMade_) b_.RemoveDir(temp_);
    if (!rebuilt_.empty()) b_.RemoveDir(plat::ParentFolder(rebuilt_));
    if (made_) b_.RemoveDir(compDir_);
    if (said) said();
    return false;
  }

  CBkup& b_;
  const std::string archive_, from_, target_, root_, compDir_, temp_;
  bool made_ = false, tempMade_ = false;
  plat::File sync_;
  // The copy the check opened and rebuilt, while it may be restored.
  std::string rebuilt_;
  OpenCheck check_;
  std::string upTo_;
};

}  // namespace

int CBkup::Restore() {
  std::string drive;
  if (!ui || !ui->SelectDrive(true, kRestorePrompt, drive)) return 0;
  std::string source = BackupDest(drive);
  std::string archive;
  BkuInfo chosen;
  if (!ui->ChooseArchive(source, archive, chosen)) return 0;
  // What the messages say of it, from what it holds, as its row showed.
  if (!ReadArchiveInfo(plat::JoinPath(source, archive), info)) {
    info = chosen;
    info.name = ShownName(info.name);
  }
  RestoreRun run(*this, source, archive);
  if (run.Refused() || !run.Hold() || !run.Unpack() || !run.Check()) return 0;
  return run.SwapAndTell();
}

}  // namespace exchange

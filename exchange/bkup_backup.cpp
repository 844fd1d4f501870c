// CBkup backup commands: one company to a drive, several companies chosen
// from a list, and the safety archive around an import.
#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/values/listbox.h"
#include "core/host/msgbox.h"
#include "core/store/context.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "exchange/stop_mark.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace exchange {
namespace {

constexpr int kMsgBackedUp = 61320;      // company name, archive
constexpr int kMsgBackedUpMany = 61322;  // companies backed up, ticked, destination

// The company name of a folder's whole header ("company", or "company.$$$"
// when "company" cannot be opened at all); false when neither reads whole.
bool ReadCompanyName(const std::string& dir, std::string& name) {
  std::vector<uint8_t> hdr(core::CompHdr::kSize);
  for (const char* file : {"company", "company.$$$"}) {
    plat::File f = plat::OpenFile(plat::JoinPath(dir, file), plat::Access::Read, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    if (!f.IsOpen()) continue;
    if (f.ReadAt(hdr.data(), hdr.size(), 0) != hdr.size()) return false;
    name = plat::GetStr(hdr.data(), 17, 50);
    return true;
  }
  return false;
}

// Replaces `to` by a copy of `from` that is complete and synced before it
// takes the name: a failed copy leaves the previous backup in place.
bool ReplaceByCopy(const std::string& from, const std::string& to) {
  const std::string temp = to + ".$$$";
  if (!plat::CopyWholeFile(from, temp, true) || !plat::RenameFile(temp, to)) {
    plat::RemoveFile(temp);
    return false;
  }
  const size_t cut = to.rfind('/');
  plat::SyncFolder(cut == std::string::npos ? "." : to.substr(0, cut));
  return true;
}

}  // namespace

int CBkup::BackupComp(const std::string& dest, const std::string& compPath, const std::string& stem,
                      const std::string& folder, int showLockMsg) {
  (void)folder;
  plat::File sync;
  if (!core::CSync::ShareOpen(sync, plat::JoinPath(compPath, "sync"), core::CSync::kExclusiveUpdate, true)) {
    if (showLockMsg) core::MsgBoxId(57659);
    return 0;
  }
  // A writer that stopped inside its section left its mark in the lock
  // file, which no archive holds: the backup carries it with the books it
  // left (exchange/stop_mark.h).
  if (!CarryStopMark(compPath, sync)) {
    core::MsgBoxId(1423, stem);
    sync.Close();
    return 0;
  }
  int ok = 0;
  const std::string archive = plat::JoinPath(compPath, stem + ".bku");
  if (!ReadCompInfo(compPath))
    core::MsgBoxId(1423, stem);
  else if (!MakeZip(archive, compPath, stem))
    core::MsgBoxId(1424, failName, info.name);
  else if (!AppendInfo(archive))
    core::MsgBoxId(1417, info.name);
  else if (!ReplaceByCopy(archive, plat::JoinPath(dest, stem + ".bku")))
    core::MsgBoxId(1418, info.name);
  else
    ok = 1;
  sync.Close();
  return ok;
}

int CBkup::ChooseDest(std::string& dest) {
  std::string drive;
  if (!ui || !ui->SelectDrive(false, kDrivePrompt, drive)) return 0;
  dest = BackupDest(drive);
  plat::MakePath(dest);
  if (!core::IsFolderWritable(dest)) {
    core::MsgBoxId(1264, dest);
    return 0;
  }
  return 1;
}

void CBkup::Backup() {
  std::string dest;
  if (!ChooseDest(dest)) return;
  core::CCompany& comp = core::Company();
  const std::string folder = comp.hdr.folder;
  const int user = comp.curUser;
  comp.Close(0);
  const int done = BackupComp(dest, plat::JoinPath(core::Global().DataPath(), folder), Stem(folder), folder, 1);
  if (!comp.Open(folder, {.user = user}))
    core::Global().Fatal("Cannot open company after backup", "newBkup 415");
  // A failure has said why; a backup that worked says where it is.
  if (done) core::MsgBoxId(kMsgBackedUp, info.name, plat::JoinPath(dest, Stem(folder) + ".bku"));
}

void CBkup::BackupMulti() {
  std::string dest;
  if (!ChooseDest(dest)) return;
  const std::string root = core::Global().DataPath();
  std::vector<std::string> folders;
  core::ListboxServer list;
  list.Alloc(kMaxCompanies);
  for (const std::string& folder : plat::ListFolder(root, "*.cmp", true)) {
    if (int(folders.size()) >= kMaxCompanies) break;
    std::string name;
    if (!ReadCompanyName(plat::JoinPath(root, folder), name)) continue;
    list.Add(name, int32_t(folders.size()));
    folders.push_back(folder);
  }
  list.Sort();
  list.ShowAll();
  if (!ui || !ui->SelectCompanies("Test Select", list)) return;
  std::vector<int32_t> ticked;
  list.GetCheckedIds(ticked);

  core::CCompany& comp = core::Company();
  const std::string open = comp.hdr.folder;
  const bool wasOpen = comp.isOpen;
  comp.Close(0);
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Backing up data", int(ticked.size()));
  int done = 0, written = 0;
  for (int32_t id : ticked) {
    const std::string& folder = folders[size_t(id)];
    written += BackupComp(dest, plat::JoinPath(root, folder), Stem(folder), folder, 1);
    progress.SetPos(++done);
  }
  progress.End();
  if (wasOpen && !comp.Open(open, {.askLogin = true}))
    core::Global().Fatal("Cannot open company after backup", "newBkup 576");
  // Each failure has said why; the count says how many backups are there.
  if (!ticked.empty()) core::MsgBoxId(kMsgBackedUpMany, written, int(ticked.size()), dest);
}

int CBkup::SafetyBackup() {
  core::CCompany& comp = core::Company();
  const std::string folder = comp.hdr.folder;
  const int user = comp.curUser;
  const std::string dir = plat::JoinPath(core::Global().DataPath(), folder);
  const std::string archive = plat::JoinPath(dir, Stem(folder) + ".bku");
  int result = 0;
  bool reopened = false;
  try {
    comp.Close(0);
    safetyFolder_ = folder;
    // Kept only until the import ends: the quickest deflate.
    result = MakeZip(archive, dir, Stem(folder), true);
    reopened = comp.Open(folder, {.user = user}) != 0;
  } catch (...) {
    // An exception from elsewhere (a company's script, no memory): no copy
    // is left that a later failure could put back in part, and the company
    // is open again as the import found it; the exception still comes out.
    try {
      plat::RemoveFile(archive);
      if (!comp.isOpen) comp.Open(folder, {.user = user});
    } catch (...) {
    }
    throw;
  }
  if (!reopened) core::Global().Fatal("Cannot open company after backup while importing data", "newBkup 1056");
  return result;
}

int CBkup::SafetyRestore() {
  core::CCompany& comp = core::Company();
  const std::string folder = comp.hdr.folder;
  const int user = comp.curUser;
  const std::string root = core::Global().DataPath();
  const std::string dir = plat::JoinPath(root, folder);
  const std::string archive = plat::JoinPath(dir, Stem(folder) + ".bku");
  comp.Close(0);
  // No archive (the import made and opened another company): nothing to
  // put back.
  if (plat::FileExists(archive)) {
    const std::string temp = plat::JoinPath(root, Stem(folder) + ".bku");
    if (!RemoveDir(temp) || !plat::MakePath(temp)) return 0;
    if (!UnzipAll(archive, temp, 0) || !core::CCompany::CheckHdrFile(root, Stem(folder) + ".bku") ||
        !SyncTree(temp)) {
      RemoveDir(temp);
      return 0;
    }
    // The whole folder is swapped, so files the failed import made go too.
    if (SwapIn(temp, dir) != 1) return 0;
  }
  if (!comp.Open(folder, {.user = user}))
    core::Global().Fatal("Cannot open company after restore while importing data", "newBkup 1095");
  return 1;
}

int CBkup::SafetyDelete() {
  const std::string folder = safetyFolder_.empty() ? core::Company().hdr.folder : safetyFolder_;
  safetyFolder_.clear();
  plat::RemoveFile(plat::JoinPath(core::Global().DataPath(), folder, Stem(folder) + ".bku"));
  return 1;
}

}  // namespace exchange

// CBkup: company backup archives (".bku") and their restore. Packs a company
// folder into a zip with a company-information trailer, unpacks archives
// into a temporary folder and swaps that folder in place of the company's,
// and brackets imports with a safety archive. Headless: the drive picker,
// the company list and the restore list are reached through BkupUi, which
// the shell fills.
//
// Safety rules of every restore (Restore, SafetyRestore):
//  1. Every entry name is checked before anything is written: an absolute
//     name, a drive prefix, a ".." component or a link entry refuses the
//     whole archive. Entries land only below the temporary folder.
//     Names are taken as the names they stand for ("./sync" is "sync").
//     Two entries that land on one name, a "sync" entry, an entry flagged
//     encrypted, a tree deeper than a backup writes (kMaxTreeDepth), or
//     entries that declare more bytes than the disk has free refuse it too;
//     an entry that inflates past its declared size fails. An archive a
//     person chose holding more folders than a company holds
//     (kMaxCompanyFolders) is refused too, said as such.
//  2. The extracted company must pass what an open checks (its own files
//     plain, a whole "company" header of a version this program opens with
//     its years in range, every table file the open needs there and of its
//     kind, every record file as the open will open it: no rewrite to
//     settle, no counter to cut, raise or remake, every record through its
//     validator: CCompany::CheckFolder, which names the first table at
//     fault); then a copy of it is opened as the program opens a company,
//     and the rebuild's checks run over it, in a process of its own
//     (OpensAsItIs), so the company open here is not touched: anything the
//     open would say refuses it. When the open (an auto-import included)
//     and the rebuild change what the archive holds, the person is shown
//     what changes and asked (No by default); Yes restores the rebuilt
//     copy. It gets its "sync", then the extracted tree is synced.
//  3. The temporary folder and the company folder swap names in one atomic
//     step, so the data root always holds a complete company, old or new;
//     only then is the old one (now under the temporary name) deleted.
//     Where the file system cannot swap, the old folder is renamed aside,
//     the new one renamed in, and a failure puts the old one back.
// Archives that replace an existing file of the same name (the copy to the
// destination) are written and synced under another name, then renamed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/host/seam.h"
#include "core/store/recfile.h"
#include "exchange/bkuinfo.h"
#include "exchange/zipfile.h"
#include "platform/sys/error.h"
#include "platform/sys/file.h"

namespace core {
class ListboxServer;
}

namespace exchange {

// What the backup commands ask of the windowing layer.
class BkupUi {
 public:
  virtual ~BkupUi() = default;
  // The Select Drive dialog; `restore` picks its mode. On OK `drive` is the
  // chosen drive's folder (a mount point, or any folder that holds or will
  // hold "KORVO901.BKU"). false = Cancel.
  virtual bool SelectDrive(bool restore, const std::string& prompt, std::string& drive) = 0;
  // The list dialog in multi-select mode over `list`; the user's ticks are
  // left in it. false = Cancel.
  virtual bool SelectCompanies(const std::string& title, core::ListboxServer& list) = 0;
  // "Select Company to Restore" on `source` (which Change Drive may replace).
  // On OK fills the chosen archive file name and its trailer.
  virtual bool ChooseArchive(std::string& source, std::string& archive, BkuInfo& info) = 0;
  // Asked before a restore replaces the existing folder `folder` of the data
  // root `root`: false refuses the restore, nothing touched.
  virtual bool MayReplace(const std::string& root, const std::string& folder) = 0;
};

class CBkup {
 public:
  static constexpr const char* kBackupFolder = "KORVO901.BKU";
  static constexpr int kMaxCompanies = 500;
  static constexpr const char* kDrivePrompt =
      "Select Drive to Backup Data To\n(The backup will be created in KORVO901.BKU directory)";
  static constexpr const char* kRestorePrompt =
      "Select Drive to Restore Data From\n(The data will be restored from KORVO901.BKU directory)";

  // Commands.
  void Backup();
  void BackupMulti();
  int Restore();
  int SafetyBackup();
  int SafetyRestore();
  // Removes the safety archive SafetyBackup made, in the folder it was made
  // in: an import with a company block leaves another company open.
  int SafetyDelete();

  // Building blocks.
  int BackupComp(const std::string& dest, const std::string& compPath, const std::string& stem,
                 const std::string& folder, int showLockMsg);
  int MakeZip(const std::string& archive, const std::string& folder, const std::string& stem, bool fast = false);
  int CountFiles(const std::string& folder, int n);
  int ReadCompInfo(const std::string& folderPath);
  int AppendInfo(const std::string& archive);
  // With `companyOnly` (an archive a person chose) more folders than a
  // company holds refuse the archive before anything is written (rule 1).
  int UnzipAll(const std::string& archive, const std::string& folder, int showMsg, bool companyOnly = false);
  int DeleteTree(const std::string& folder);
  int RemoveDir(const std::string& path);

  // Puts the folder `fresh` (complete and synced) in place of `target` of
  // the same parent; the old company ends up under the name `fresh` and is
  // then removed. `held` (optional) is closed once the old folder is out of
  // the way (set aside: once its mark says the new company is in). 1 done; 0 with the target as it was, or -1 when even putting
  // the old folder back failed.
  int SwapIn(const std::string& fresh, const std::string& target, plat::File* held = nullptr);

  // Puts back every company folder of the data root `root` that is there
  // only as set aside by a swap cut short between its two renames (named
  // AsideOf it, with the file MarkOf it the swap wrote beside it before it
  // set it aside), saying so for each; the folders put back. A person's
  // folder is never taken. A swap cut short with its new company in ends:
  // the old company set aside goes when the mark says the new one was
  // confirmed, and is otherwise kept under KeptOf the company, said. A mark
  // whose swap ended or never set its folder aside goes.
  static std::vector<std::string> RecoverSwapsCutShort(const std::string& root);
  // The name a swap sets the company folder `target` aside under, and the
  // file beside it that marks it as set aside by a swap (never a file in a
  // company folder: a swap cut short leaves the company as it was).
  static std::string AsideOf(const std::string& target) { return target + kAsideSuffix; }
  static std::string MarkOf(const std::string& target) { return target + kAsideMarkSuffix; }
  static constexpr const char* kAsideSuffix = ".restore-aside";
  static constexpr const char* kAsideMarkSuffix = ".restore-aside-mark";
  // Where the old company of a swap whose new company went in unconfirmed
  // is kept, no longer the program's: the first free of "<target>.before-
  // restore", "...-2", "...-3" and so on.
  static std::string KeptOf(const std::string& target);

  // The stem of a folder name: up to its first '.'.
  static std::string Stem(const std::string& folder);
  // The company folder an archive restores into, as its row in the restore
  // list shows it: the file name cut at its last '.', at most its first 8
  // characters, then ".cmp" (ABCDE.bku gives ABCDE.cmp, MondayBackup.bku
  // MondayBa.cmp). A company folder name holds 12 characters: the header's
  // field, and what Select Company lists.
  static std::string RestoreFolderOf(const std::string& archive);
  static std::string BackupDest(const std::string& drive);

  // Free bytes where an archive is extracted; none set = the file system's
  // own figure (tests stand in a smaller disk).
  std::function<int64_t(const std::string& folder)> freeSpace;
  // The swap of two folders and the rename of one; none set = the file
  // system's (tests stand in one that cannot swap, or a kill at a rename).
  std::function<bool(const std::string& a, const std::string& b, plat::SysError* err)> exchangePaths;
  std::function<bool(const std::string& from, const std::string& to)> renameFolder;
  // The removal of the old company a swap set aside; none set = RemoveDir
  // (tests stand in a kill while it is removed).
  std::function<bool(const std::string& folder)> removeAside;

  int count = 0;
  BkuInfo info;
  std::string failName;
  // Set when the last UnzipAll was refused because the disk lacks room: the
  // bytes the archive declares and the bytes free (else both 0).
  uint64_t roomNeeded = 0;
  int64_t roomFree = 0;
  // Set when the last UnzipAll was refused for more folders than a company
  // holds; failName is the entry of the first one too many.
  bool notOfCompany = false;
  BkupUi* ui = nullptr;  // filled by the shell (tests: a scripted stand-in)

 private:
  int ZipTree(ZipWriter& zip, const std::string& folder, const std::string& prefix,
              const std::string& skipName);
  int ChooseDest(std::string& dest);
  // Checks every entry before extraction (rule 1); 0 with failName set.
  int CheckEntries(const std::vector<ZipReader::Entry>& entries, const std::string& folder, bool companyOnly);

  std::string safetyFolder_;  // the company SafetyBackup archived
};

// The process's CBkup.
CBkup& Bkup();

// What the open check of a restore's extracted company found.
struct OpenCheck {
  // The company would not open, or its tables do not read: refused.
  core::FileFault fault;
  // The check could not be made here (no room for its copy, a folder left
  // that cannot be removed, the program replaced while it runs): the
  // message `said` of id `causeId` says why and what to do.
  int causeId = 0;
  std::string said;
  // What the open to its end and the rebuild changed, in words (empty:
  // nothing), and the folder of that opened, rebuilt copy, beside the
  // extracted one, kept while the person is asked about it.
  std::string changes;
  std::string rebuilt;
  // What the company carries that runs by itself when it is opened (its
  // script's events, files waiting to be imported), in words; empty: none.
  std::string runs;
  // What the company's own repair of a rebuild cut short took into its
  // books where nothing said which vouchers were in them, in words; empty:
  // none (the restored message says it).
  std::string repaired;
};

// Opens a copy of the company folder (a restore's extracted one) under the
// company's own folder name `asFolder`, as the program opens a company, to
// its end, and rebuilds its books: what it found. Filled where the program
// is put together (it runs the program again); a restore with it empty is
// refused.
core::Seam<OpenCheck(const std::string& folderPath, const std::string& asFolder)>& OpensAsItIs();

}  // namespace exchange

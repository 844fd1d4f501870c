// The companion's backup service: turns the backup requests (".bkr") that
// korvo leaves in a data folder into dated zip archives
// <archive root>/<stem>.kbk/<stem>_yymmdd.zip, keeping the ten newest. The
// companies of korvo's data folders (the default "data" beside the program
// and those of korvo.cnf) may share a stem with one of the companion's own
// folder: theirs go to <archive root>/folders/<folder tag>/<stem>.kbk, one
// tag per data folder.
//
// Rules:
//  1. A request is deleted only after its archive is in place. A company in
//     use (its "sync" held) or a backup that failed keeps its request, tried
//     again a minute later; a request naming no company is dropped. Both
//     are written to the log, never shown in a box inside the timer.
//  2. The company is held through its "sync" (denying everything) from the
//     lock test to the end; "exUser" says that the companion holds it. A
//     stop mark in "sync" (a program stopped inside its section), which no
//     archive holds, is noted in the company as its open notes it, so the
//     archive carries it (exchange/stop_mark.h).
//  3. An entry that cannot be added fails the whole backup: no partial
//     archive replaces a good one and nothing is pruned.
//  4. The day's archive is written and synced under another name, then
//     renamed over an existing one; pruning follows and keeps ten.
//  5. Nothing is written through a link: a company folder, the working
//     folder, the archive root or a folder below it that is a link fails
//     the backup.
//  6. Every file the service opens ("sync", "exUser", the working archive,
//     the day's temporary archive, the log) opens only as a plain file and
//     without waiting: a link, pipe or folder planted there fails that
//     backup at once, named in the log, and the next request is served.
//  7. The data folders are korvo's as they stand at each scan: korvo.cnf is
//     looked at (one lstat) every scan and read again when it changed, so
//     a folder added while the companion runs is served at once. A
//     korvo.cnf that cannot be read (a link, pipe or folder in its place,
//     never followed or waited on) is logged once and the folders last
//     read stay served.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/host/seam.h"
#include "exchange/zipfile.h"

namespace companion {

// Sorting names in descending order without case: true when a sorts before b.
bool CmpNameDesc(const std::string& a, const std::string& b);
// Adds a folder tree to an open zip ("sync" left out at every level).
// 1 done, 0 at the first entry that could not be added (its name in failName).
int ZipAddTree(exchange::ZipWriter& zip, const std::string& folder, const std::string& prefix,
               std::string& failName);
// Writes the archive of a folder (synced); 1 done, 0 failed (why, naming
// the entry or the archive, in `failure`).
int ZipFolder(const std::string& archive, const std::string& folder, std::string& failure);
// Deletes all but the ten newest "<stem>_??????.zip" of the folder.
void PruneArchives(const std::string& folder, const std::string& stem);
// "<stem>_yymmdd.zip" of a local date.
std::string DayArchiveName(const std::string& stem, const std::tm& day);
// The tag of a data folder other than the companion's: its last name and a
// hash of its whole path.
std::string ArchiveFolderName(const std::string& root);

class BackupService {
 public:
  enum Result { kDone, kBusy, kNoCompany, kFailed };
  static constexpr int kRetrySeconds = 60;
  static constexpr int kKeep = 10;
  static constexpr const char* kOtherFolders = "folders";

  // The data folders whose requests are served, asked at every scan.
  using RootsSource = std::function<std::vector<std::string>()>;

  // `folder`: the companion's folder (working folder, log); `roots`: the
  // data folders whose requests are served; `archiveRoot`: where archives go.
  BackupService(std::string folder, std::vector<std::string> roots, std::string archiveRoot);
  BackupService(std::string folder, RootsSource roots, std::string archiveRoot);

  // Serves at most one request whose retry time has come. `now` is the
  // current time (tests pass their own).
  void ScanBackupRequests(std::time_t now);
  // Backs one company folder of `root` up as of the local date of `now`.
  Result BackupCompany(const std::string& root, const std::string& folder, std::time_t now);

  // Called with true before a backup starts and false after it ends (the
  // tray icon shows "Backup in progress" in between).
  core::Seam<void(bool busy)> onBusy{"BackupService.onBusy"};
  // Where the archives of the company `stem` of the data folder `root` go.
  std::string ArchiveFolder(const std::string& root, const std::string& stem) const;

 private:
  void Log(const std::string& text) const;
  // The backup of a company whose "sync" this service holds.
  Result Backup(const std::string& root, const std::string& comp, const std::string& stem, const std::tm& day);
  // Makes the archive root and the folders below it down to `dest`, none
  // of them a link; "" when done, else why not.
  std::string MakeArchiveFolder(const std::string& dest) const;

  std::string folder_;
  RootsSource roots_;
  std::string archiveRoot_;
  std::map<std::string, std::time_t> notBefore_;  // request path -> next try
};

// The data folders korvo uses from a program folder: the default one
// ("data" beside the program, entry 0 of the list) and those of entries 1
// on of its "korvo.cnf" (none when the file is missing or unreadable).
std::vector<std::string> KorvoDataFolders(const std::string& programFolder);

// korvo's data folders as its "korvo.cnf" lists them now (rule 7). Faults
// and changes of the list go to the log of `logFolder`.
class KorvoFolders {
 public:
  KorvoFolders(std::string programFolder, std::string logFolder);
  // The default data folder and those of korvo.cnf as it stands.
  const std::vector<std::string>& Current();

 private:
  // What lstat tells of the file: a save (written aside, renamed over it)
  // changes its inode, a write in place its size or times.
  struct Stamp {
    bool present = false;
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec mtime{}, ctime{};
    bool operator==(const Stamp& o) const;
  };
  void Report(const std::string& fault);

  std::string path_, default_, logFolder_;
  std::vector<std::string> folders_;
  Stamp stamp_;
  bool settled_ = false;  // folders_ is what the file at stamp_ lists
  std::string fault_;     // the fault last logged
};

}  // namespace companion

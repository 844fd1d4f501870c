// The open check of an unpacked company (see open_check.h). The child task
// builds korvo as its main does, with a host that answers nothing: the first
// message, question or fatal stop of the open or of the rebuild ends the
// check and is its finding. The open goes to its end (the files waiting in
// "autoimp" imported as a user of the company who may import), then the
// books are rebuilt; what the rebuild reports is kept for the question the
// restore asks. The company's own script is never loaded in the check: its
// handlers could reach beyond the copy; the parent names it instead, with
// the files waiting to be imported. It prints one answer and ends at once,
// so no close, no recent-companies list and no settings are written; the
// parent compares the copy with what was unpacked.
#include "shell/open_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "browsers/script_set.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/child_task.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/context.h"
#include "core/store/journal.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "exchange/txtimport.h"
#include "exchange/restore_changes.h"
#include "platform/sys/fs.h"
#include "platform/sys/file.h"
#include "platform/sys/text.h"
#include "platform/ui/app.h"
#include "script/format/ksb_file.h"
#include "shell/korvo_program.h"

namespace shell {
namespace {

constexpr const char* kTask = "open-check";

constexpr int kMsgMailReport = 1428;
// The text import's question after a voucher it could not add: go on with
// the rest of the file?
constexpr int kMsgContinueImport = 1410;
// Why a check could not be made here: no room for its copy (its bytes, the
// bytes free), a copy left that cannot be removed (its path), the program
// replaced on disk while it runs.
constexpr int kMsgNoRoomCheck = 61622, kMsgLeftover = 61623, kMsgProgramReplaced = 61624;
// The check's child stopped, killed or ended without an answer: nothing is
// known of the backup.
constexpr int kMsgCheckUnfinished = 61715;
// What the archive carries that runs by itself at an open: the company
// script's events, the files waiting to be imported (their count, names).
constexpr int kMsgScriptRuns = 61717, kMsgImportsWaiting = 61718;
// A file waiting in "autoimp" that does not import, said as the restore deals
// with it (its name, the name it is set aside as); several such files (their
// count, their names). One file waiting to be imported (its name).
constexpr int kMsgImportSetAside = 61850, kMsgManySetAside = 61865, kMsgImportWaiting = 61867;
// Names listed in a question, at most; a name longer than kNameShown
// characters is shown shortened in its middle.
constexpr size_t kNamesListed = 10, kNameShown = 60;
// A file the check set aside that the unpacked company does not hold, or
// that does not move there (its name).
constexpr int kMsgSetAsideMismatch = 61866;

// What stopped the check: a message, a question, the fatal stop.
struct Finding {
  int id = 0;
  std::string text;
};

class CheckHost : public core::Host {
 public:
  int Message(int id, const std::string& text, unsigned style) override {
    // The offer to mail an error report the company kept: declined, its
    // rebuild is checked as any other.
    if (id == kMsgMailReport) return core::kIdNo;
    // What a waiting file's import tells (the line it stops at) is shown
    // and the open goes on: whether it imported is the finding.
    if (importing && (style & core::kMbButtonMask) == core::kMbOk) return core::kIdOk;
    // A voucher of a waiting file refused: the import stops there and the
    // file is set aside, which the question then names.
    if (importing && id == kMsgContinueImport) return core::kIdNo;
    throw Finding{id, text};
  }
  bool RichMessage(int id, const std::string& text, bool) override { throw Finding{id, text}; }
  bool RetryLocking(const std::string& path) override { throw Finding{0, "The file " + path + " is locked."}; }
  bool Prompt(const std::string& caption, const std::string&, std::string&) override { throw Finding{0, caption}; }
  bool ShowNotes(const std::string& caption, std::string& text, bool) override {
    // What the rebuild did is what it changes: the person is shown it and
    // asked, with the rest of what changed.
    if (caption == "Rebuild Books") report += text;
    return false;  // the company note is the user's, not a fault
  }
  bool PickFromList(core::PickRequest& request) override { throw Finding{0, request.caption}; }
  [[noreturn]] void Fatal(const std::string& text) override { throw Finding{-1, text}; }

  std::string report;     // the rebuild's reports
  bool importing = false;  // a waiting file is being imported
};

// Beside the check's copy: the copy as the rebuild the company asked for
// itself left it.
constexpr const char* kBaseSuffix = ".base";

// Copies the tree `from` into `to`, but for the files `skip` names (their
// path below `from`).
void CopyTree(const std::string& from, const std::string& to, bool& ok,
              const std::function<bool(const std::string&)>& skip = nullptr, const std::string& below = "") {
  if (!plat::MakePath(to)) ok = false;
  for (const std::string& f : plat::ListFolder(from, "*"))
    if (ok && !(skip && skip(below + f)) && !plat::CopyWholeFile(plat::JoinPath(from, f), plat::JoinPath(to, f), false))
      ok = false;
  for (const std::string& d : plat::ListFolder(from, "*", true))
    if (ok) CopyTree(plat::JoinPath(from, d), plat::JoinPath(to, d), ok, skip, below + d + "/");
}

// The check's copy could not be made or kept here (no room on the disk,
// most often): nothing is known of the backup.
struct NoCopy {
  std::string text;
};

// How a file of a company folder stood when it was last looked at: its
// size, its modification time (in nanoseconds) and its inode; a folder has
// size -1.
struct Stamp {
  int64_t size = 0, time = 0;
  uint64_t inode = 0;
  bool operator==(const Stamp&) const = default;
};
using Stamps = std::map<std::string, Stamp>;  // by path below the folder

// The file's stamp; a missing file has inode 0.
Stamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Stamp{-2, 0, 0};
  return Stamp{S_ISDIR(st.st_mode) ? -1 : int64_t(st.st_size),
               int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, uint64_t(st.st_ino)};
}

// The user a waiting file is imported as: the open imports it for a user
// with the import right, with that user's rights, so the check takes such
// a user of the company's own, an administrator first (who may add every
// voucher a user may); -1 when no user may import (no open takes the
// files in). User 0 is no better a choice than any other: its rights are
// the archive's to set.
int ImportingUser(core::CCompany& co) {
  const int was = co.curUser;
  int found = -1;
  for (const bool adminOnly : {true, false})
    for (int u = 0; u < core::kMaxUsers && found < 0; ++u) {
      const core::UserRec& rec = co.hdr.users[size_t(u)];
      if (!rec.inUse || (adminOnly && !(rec.maskA & core::kRightAdmin))) continue;
      co.curUser = u;
      if (co.HasRight(core::kRightImport, 0, {.change = true})) found = u;
    }
  co.curUser = was;
  return found;
}

// The company's rights, as `user` has them, from here on.
void ImportAs(int user) {
  core::CCompany& co = core::Company();
  co.curUser = user;
  co.UpdateContext();
}

// The files waiting in "autoimp", imported in this one run as the open
// imports them: before a file, the copy as the files before it left it is
// kept aside (after a file that imported, only what it changed is taken
// again); a file that does not import puts the books back from it, as the
// open's safety copy does, and the open's own loop sets it aside as '.err'.
// Whether a failed file wrote anything is read from the files' stamps,
// and only the files it changed are compared by their bytes: a hundred
// files that stop at their first line cost no reading of the company. Not
// kept aside: the waiting and set-aside files themselves, which that loop
// moves, and the session marker this open holds.
class WaitingImports {
 public:
  WaitingImports(CheckHost& host, const std::string& root, const std::string& name, bool failCopy)
      : host_(host), root_(root), name_(name), dir_(plat::JoinPath(root, name)), kept_(dir_ + ".put"),
        failCopy_(failCopy) {}
  ~WaitingImports() { exchange::Bkup().RemoveDir(kept_); }
  WaitingImports(const WaitingImports&) = delete;
  WaitingImports& operator=(const WaitingImports&) = delete;

  // The user the files are imported as (ImportingUser); an open to put
  // the books back starts again as user 0.
  int importer = 0;

  int Import(const std::string& path) {
    if (!fresh_) Keep();
    ImportAs(importer);
    const Stamps before = Look(dir_);
    const int64_t tick = Tick();
    host_.importing = true;
    const int ok = exchange::ImportTxtCmdFile(path, 1, {}, false);
    host_.importing = false;
    if (ok) {
      fresh_ = false;
      return 1;
    }
    // Its log goes with the books put back, as the open's put-back takes
    // it; a file that wrote nothing else leaves nothing to put back.
    const std::string log = path.substr(0, path.size() - 4) + ".log";
    if (!plat::FileExists(plat::JoinPath(kept_, "autoimp/" + plat::BaseName(log)))) plat::RemoveFile(log);
    if (Wrote(before, Look(dir_), tick)) PutBack();
    setAside_.push_back(plat::BaseName(path));
    return 0;
  }
  // The waiting files that did not import, in the order they were tried.
  const std::vector<std::string>& SetAside() const { return setAside_; }
  // The bytes read and copied to keep, compare and put back the books.
  int64_t BytesMoved() const { return moved_; }

 private:
  static bool NotKept(const std::string& path) {
    if (path.rfind("compopen.", 0) == 0) return true;
    const std::string in = "autoimp/";
    if (path.rfind(in, 0) != 0 || path.find('/', in.size()) != std::string::npos || path.size() < in.size() + 4)
      return false;
    // The open lists "*.imp" in any case and sets each aside as '.err'.
    const std::string ext = path.substr(path.size() - 4);
    return plat::EqualNoCase(ext, ".imp") || plat::EqualNoCase(ext, ".err");
  }

  // The files of the locking protocol and the journal: every section's
  // start and end writes them; they hold nothing of the books.
  static bool Protocol(const std::string& path) {
    return path == "sync" || path == "commits" || path == "qlock" || path == "access" || path == "exUser" ||
           path == core::CJournal::kFileName;
  }

  // The stamps of every file and folder of `folder` that is kept aside.
  static Stamps Look(const std::string& folder) {
    Stamps all;
    const std::function<void(const std::string&, const std::string&)> walk = [&](const std::string& at,
                                                                                const std::string& below) {
      for (const std::string& f : plat::ListFolder(at, "*"))
        if (!NotKept(below + f)) all[below + f] = StampOf(plat::JoinPath(at, f));
      for (const std::string& d : plat::ListFolder(at, "*", true)) {
        all[below + d] = StampOf(plat::JoinPath(at, d));
        walk(plat::JoinPath(at, d), below + d + "/");
      }
    };
    walk(folder, "");
    return all;
  }

  // The file system's clock now, as it stamps files: a file whose time is
  // not older may be written again within the same tick with the same
  // stamp, so its bytes are what tells.
  int64_t Tick() const {
    const std::string mark = dir_ + ".tick";
    plat::ReplaceFileContents(mark, "", 0);
    const int64_t t = StampOf(mark).time;
    plat::RemoveFile(mark);
    return t;
  }

  // The paths whose stamps differ between `then` and `now`, or that were
  // too fresh at `tick` to be told by their stamp; folders are left out.
  static std::vector<std::string> Changed(const Stamps& then, const Stamps& now, int64_t tick, bool& folders) {
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : now) {
      const auto was = then.find(path);
      const bool differs = was == then.end() || !(was->second == stamp) || stamp.time >= tick;
      if (!differs) continue;
      const bool wasFolder = was != then.end() && was->second.size == -1;
      if (stamp.size == -1 || wasFolder)
        folders |= !(stamp.size == -1 && wasFolder);  // a folder's own time moves with its files
      else
        changed.push_back(path);
    }
    for (const auto& [path, stamp] : then)
      if (!now.count(path)) {
        if (stamp.size == -1)
          folders = true;
        else
          changed.push_back(path);
      }
    return changed;
  }

  // Whether the failed file changed the books from the copy kept aside:
  // a file of them added, removed or of other bytes.
  bool Wrote(const Stamps& before, const Stamps& after, int64_t tick) {
    bool folders = false;
    for (const std::string& path : Changed(before, after, tick, folders)) {
      if (Protocol(path)) continue;
      const std::string a = plat::JoinPath(kept_, path), b = plat::JoinPath(dir_, path);
      if (plat::FileSize(a) != plat::FileSize(b)) return true;
      const std::string x = Bytes(a), y = Bytes(b);
      moved_ += int64_t(x.size() + y.size());
      if (x != y) return true;
    }
    return folders;
  }

  // The copy kept aside made as the books now are: at first whole, then
  // only what changed since it was last made.
  void Keep() {
    const Stamps now = Look(dir_);
    const int64_t tick = Tick();
    bool ok = !failCopy_;
    if (ok && !keptOnce_) {
      ok = exchange::Bkup().RemoveDir(kept_) != 0;
      if (ok) CopyTree(dir_, kept_, ok, NotKept);
      if (ok) moved_ += plat::TreeBytes(kept_);
    } else if (ok) {
      bool folders = false;
      for (const std::string& path : Changed(keptStamps_, now, keptTick_, folders)) {
        const std::string to = plat::JoinPath(kept_, path);
        if (!now.count(path)) {
          plat::RemoveFile(to);
          continue;
        }
        ok = ok && plat::MakePath(plat::ParentFolder(to)) &&
             plat::CopyWholeFile(plat::JoinPath(dir_, path), to, false);
        moved_ += std::max<int64_t>(now.at(path).size, 0);
      }
      // A folder made or removed: taken whole again.
      if (ok && folders) {
        ok = exchange::Bkup().RemoveDir(kept_) != 0;
        if (ok) CopyTree(dir_, kept_, ok, NotKept);
        if (ok) moved_ += plat::TreeBytes(kept_);
      }
    }
    if (!ok) throw NoCopy{"The company could not be kept aside for its check."};
    keptStamps_ = now;
    keptTick_ = tick;
    keptOnce_ = fresh_ = true;
  }

  static std::string Bytes(const std::string& path) {
    plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
    std::string bytes(size_t(std::max<int64_t>(f.IsOpen() ? f.Size() : 0, 0)), '\0');
    bytes.resize(f.IsOpen() ? f.ReadAt(bytes.data(), bytes.size(), 0) : 0);
    return bytes;
  }

  // Removes every file of `folder` that is kept aside.
  static bool RemoveKept(const std::string& folder, const std::string& below) {
    bool ok = true;
    for (const std::string& f : plat::ListFolder(folder, "*"))
      if (!NotKept(below + f) && !plat::RemoveFile(plat::JoinPath(folder, f))) ok = false;
    for (const std::string& d : plat::ListFolder(folder, "*", true))
      if (!RemoveKept(plat::JoinPath(folder, d), below + d + "/")) ok = false;
    return ok;
  }

  void PutBack() {
    core::CCompany& co = core::Company();
    // Taken down as a cut-short open is: no header saved, no recent-companies
    // list written; the files are replaced next.
    co.ReleaseSession();
    co.isOpen = false;
    co.Close(0);
    bool ok = RemoveKept(dir_, "");
    if (ok) CopyTree(kept_, dir_, ok);
    if (!ok) throw NoCopy{"The company could not be put back for its check."};
    moved_ += plat::TreeBytes(kept_);
    // The books are the copy kept aside again, file for file.
    keptStamps_ = Look(dir_);
    keptTick_ = Tick();
    const int opened = co.OpenForCheck(name_, root_);
    if (opened == 0) throw Finding{0, "The company does not open once a waiting file is put back."};
    core::Sync().GoExclusive();
    if (opened < 0 && !co.RebuildBooks()) throw Finding{0, "The rebuild of the books did not finish."};
  }

  CheckHost& host_;
  const std::string root_, name_, dir_, kept_;
  const bool failCopy_;
  bool fresh_ = false, keptOnce_ = false;
  Stamps keptStamps_;  // the books' files as the copy kept aside holds them
  int64_t keptTick_ = 0;
  int64_t moved_ = 0;
  std::vector<std::string> setAside_;
};

// A name as two hex digits a byte: any name, newlines too, on one line.
std::string Hex(const std::string& text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

// The name back; empty when `hex` is not such digits.
std::string Unhex(const std::string& hex) {
  const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::string();
    out += char(hi * 16 + lo);
  }
  return hex.size() % 2 ? std::string() : out;
}

// Whether the company unpacked at `folder` says it is consolidated: its
// balances are what Reconsolidate posted from its members.
bool IsConsolidated(const std::string& folder) {
  plat::File f = plat::OpenFile(plat::JoinPath(folder, "company"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  std::vector<uint8_t> buf(core::CompHdr::kSize);
  if (!f.IsOpen() || f.ReadAt(buf.data(), buf.size(), 0) != buf.size()) return false;
  core::CompHdr hdr;
  hdr.Decode(buf.data());
  return hdr.isConsol != 0;
}

// The table an error report of the copy names ("file=NAME,").
std::string ReportedTable(const std::string& folder) {
  plat::File f = plat::OpenFile(plat::JoinPath(folder, "postInfo"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  std::string text(4096, '\0');
  text.resize(f.IsOpen() ? f.ReadAt(text.data(), text.size(), 0) : 0);
  const size_t at = text.find("file=");
  if (at == std::string::npos) return std::string();
  const size_t end = text.find(',', at);
  return text.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

// The file of the copy in `folder` that a message of its open names by its
// path (the open names the file it found damaged, and what it did with it);
// empty when it names none. The copy goes with the check, so the refusal
// names the file as the backup holds it.
std::string NamedFile(const std::string& folder, const std::string& text) {
  const std::string prefix = folder + "/";
  const size_t at = text.find(prefix);
  if (at == std::string::npos) return std::string();
  const size_t from = at + prefix.size();
  const size_t end = text.find_first_of("\"' \n/", from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

void Answer(const core::FileFault& f, const std::vector<std::string>& setAside, bool noCopy, int64_t moved) {
  // kind, file, the waiting files set aside (in hex, by spaces), whether
  // the copy could not be made or kept here and the bytes moved for the
  // waiting files, then the detail on lines of their own; the detail may
  // hold more.
  std::string aside;
  for (const std::string& name : setAside) aside += (aside.empty() ? "" : " ") + Hex(name);
  std::printf("%d\n%s\n%s\n%d %lld\n%s", int(f.kind), f.file.c_str(), aside.c_str(), noCopy ? 1 : 0,
              static_cast<long long>(moved), f.detail.c_str());
  std::fflush(stdout);
}

// The child: args are the program folder, the data root and the folder;
// a fourth, "fail-copy", makes keeping the copy aside fail (a test's).
int OpenCheckTask(const std::vector<std::string>& args) {
  if (args.size() != 3 && !(args.size() == 4 && args[3] == "fail-copy")) return 2;
  core::FileFault fault;
  bool noCopy = false;
  {
    ui::EnsureApplication();
    KorvoProgram korvo(args[0], false);
    CheckHost host;
    core::SetHost(&host);
    // The reminders due are shown in a window: not part of the company's files.
    core::Company().hooks.showDueReminders = nullptr;
    browsers::Scripts().loadCompanyScript = false;
    // A waiting file imported with no safety copy of the program's own
    // (that closed and reopened the company, writing the recent-companies
    // list): the check's copy is its alone, kept aside by WaitingImports,
    // and the check's own rebuild follows the last file.
    WaitingImports imports(host, args[1], args[2], args.size() == 4);
    core::Company().hooks.importTxtCmdFile = [&imports](const std::string& path) { return imports.Import(path); };
    core::CCompany& co = core::Company();
    const std::string dir = plat::JoinPath(args[1], args[2]);
    try {
      const int opened = co.OpenForCheck(args[2], args[1]);
      const core::StoreContext& ctx = core::StoreCtx();
      // A company that asked for its own rebuild (a write the disk refused)
      // has its counters settled by that rebuild, as its open would.
      const bool ownRebuild = plat::FileExists(plat::JoinPath(dir, core::CCompany::kRebuildMarker));
      if (opened == 0) {
        fault = {core::FileFault::kOpened, "", "The company does not open."};
      } else if (opened == -2) {
        fault = {core::FileFault::kRepaired, "groups", "The group tree would be repaired."};
      } else if (opened < 0 && !ownRebuild && ctx.RebuildReasonCode() == core::StoreContext::kRebuildCounterMismatch) {
        fault = {core::FileFault::kCounter, ctx.RebuildDetail()};
      } else {
        // A request the company itself kept (a marker, an error report) is
        // what its open would serve: the rebuild's checks decide. The copy
        // is this process's alone, so the rebuild asks nobody to leave.
        core::Sync().GoExclusive();
        // The open to its end: its rebuild when one is pending, then the
        // files waiting in "autoimp", then the check's own rebuild, whose
        // result the parent compares with the archive.
        if (opened < 0 && !co.RebuildBooks())
          fault = {core::FileFault::kRepaired, "", "The rebuild of the books did not finish."};
        // The rebuild the company asked for itself is what its every open
        // serves first, restored or not: what it changes is the company's
        // own repair, not a difference from the backup. The copy as it
        // leaves it is what the rest is compared with.
        bool based = true;
        if (!fault && opened < 0 && ownRebuild) {
          CopyTree(dir, dir + kBaseSuffix, based);
          // What that repair found is its own to find: not said.
          host.report.clear();
        }
        if (!based) throw NoCopy{"The company could not be copied for its check."};
        // As the open of a user who may import takes the files in; with no
        // such user they stay waiting, as every open leaves them.
        imports.importer = ImportingUser(co);
        if (!fault && imports.importer >= 0) {
          ImportAs(imports.importer);
          co.AutoImport();
        }
        // A consolidated company is rebuilt too: its vouchers, day chains
        // and lists are checked as any company's; only the balances, which
        // Reconsolidate posted from its members, are no difference (the
        // parent leaves them out of the comparison).
        if (!fault && !co.RebuildBooks())
          fault = {core::FileFault::kRepaired, "", "The rebuild of the books did not finish."};
      }
    } catch (const NoCopy& f) {
      noCopy = true;
      fault = {core::FileFault::kOpened, "", f.text};
    } catch (const Finding& f) {
      std::string table = ReportedTable(dir);
      if (table.empty()) table = NamedFile(dir, f.text);
      if (!table.empty())
        fault = {core::FileFault::kDamaged, table};
      else if (core::StoreCtx().RebuildReasonCode() == core::StoreContext::kRebuildCounterMismatch)
        fault = {core::FileFault::kCounter, core::StoreCtx().RebuildDetail()};
      else
        fault = {core::FileFault::kOpened, "", f.text};
    }
    // A company that opened: what its rebuild reported, for the question.
    if (!fault) fault.detail = host.report;
    Answer(fault, imports.SetAside(), noCopy, imports.BytesMoved());
  }
  // Nothing of the program is taken down: its end would write its settings.
  _exit(0);
}

[[maybe_unused]] const bool kRegistered = core::RegisterChildTask(kTask, OpenCheckTask);

// The events of a company script that run by themselves, in a person's
// words, in the order the question lists them.
struct ScriptEvent {
  int offset;
  const char* words;
};
constexpr ScriptEvent kScriptEvents[] = {
    {script::hdr::kOnLoad, "when it is loaded"},
    {script::hdr::kFirstRun, "at its first run"},
    {script::hdr::kCompanyOpen, "when the company is opened"},
    {script::hdr::kBeforeVouAdd, "before a voucher is added"},
    {script::hdr::kAfterVouAdd, "after a voucher is added"},
    {script::hdr::kBeforeVouEdit, "before a voucher is changed"},
    {script::hdr::kBeforeVouDelete, "before a voucher is deleted"},
    {script::hdr::kAccFilter, "when accounts are listed"},
    {script::hdr::kItemEvent1, "when an item is chosen"},
    {script::hdr::kItemEvent2, "when an item is entered"},
    {script::hdr::kTextHandler, "when a text is entered"},
};

// `name` as a question shows it: one longer than kNameShown characters keeps
// its start and its end, cut between whole characters, with "..." between.
std::string Shown(const std::string& name) {
  std::vector<size_t> starts;  // where each character starts
  for (size_t i = 0; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (starts.size() <= kNameShown) return name;
  const size_t keep = (kNameShown - 3) / 2;
  return name.substr(0, starts[keep]) + "..." + name.substr(starts[starts.size() - keep]);
}

// The first kNamesListed of `names` shown and quoted, by commas; "..." for
// the rest.
std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size() && i < kNamesListed; ++i) list += (i ? ", '" : "'") + Shown(names[i]) + "'";
  if (names.size() > kNamesListed) list += ", ...";
  return list;
}

// What the unpacked company in `folder` carries that runs by itself when
// it is opened: the events its own script handles (one that does not read
// as a script is not loaded, and runs nothing), the files waiting in
// "autoimp".
std::string WhatRuns(const std::string& folder) {
  std::string runs;
  for (const std::string& name : plat::ListFolder(folder, "company.ksb")) {
    plat::File f = plat::OpenFile(plat::JoinPath(folder, name), plat::Access::Read, plat::Share::DenyNone,
                                  plat::Disposition::OpenExisting);
    const int64_t size = f.IsOpen() ? f.Size() : -1;
    std::vector<uint8_t> bytes(size_t(std::max<int64_t>(size, 0)));
    script::KsbFile ksb;
    std::string why, events;
    if (size < 0 || f.ReadAt(bytes.data(), bytes.size(), 0) != bytes.size() ||
        !ksb.Parse(bytes.data(), bytes.size(), &why))
      continue;
    for (const ScriptEvent& e : kScriptEvents)
      if (ksb.H(e.offset) >= 0) events += (events.empty() ? "" : ", ") + std::string(e.words);
    if (!events.empty()) runs += core::FormatMsgId(kMsgScriptRuns, events) + "\n";
  }
  const std::vector<std::string> waiting = plat::ListFolder(plat::JoinPath(folder, "autoimp"), "*.imp");
  if (waiting.size() == 1)
    runs += core::FormatMsgId(kMsgImportWaiting, NameList(waiting)) + "\n";
  else if (!waiting.empty())
    runs += core::FormatMsgId(kMsgImportsWaiting, int(waiting.size()), NameList(waiting)) + "\n";
  return runs;
}

}  // namespace

int& OpenCheckChildRuns() {
  static int runs = 0;
  return runs;
}

int& OpenCheckLimitSeconds() {
  // A company of a few thousand vouchers opens and rebuilds in seconds; a
  // child still running after this has hung (a window nobody answers).
  static int limit = 300;
  return limit;
}

bool& OpenCheckFailKeptCopy() {
  static bool fail = false;
  return fail;
}

int64_t& OpenCheckBytesMoved() {
  static int64_t moved = 0;
  return moved;
}

namespace {

// A fresh copy of `folderPath` at `root`/`name` for one run of the check;
// false with why in `check` when it cannot be made.
bool CopyForCheck(const std::string& folderPath, const std::string& root, const std::string& name,
                  exchange::OpenCheck& check) {
  exchange::CBkup& bkup = exchange::Bkup();
  if (!bkup.RemoveDir(root)) {
    check.causeId = kMsgLeftover;
    check.said = core::FormatMsgId(kMsgLeftover, root);
    return false;
  }
  bool copied = plat::MakePath(root);
  if (copied) CopyTree(folderPath, plat::JoinPath(root, name), copied);
  if (copied) return true;
  bkup.RemoveDir(root);
  const int64_t need = plat::TreeBytes(folderPath), room = plat::FreeSpace(plat::ParentFolder(folderPath));
  if (room >= 0 && room < need) {
    check.causeId = kMsgNoRoomCheck;
    check.said = core::FormatMsgId(kMsgNoRoomCheck, std::to_string(need), std::to_string(room));
  } else {
    check.fault = {core::FileFault::kOpened, "", "The company could not be opened for a check."};
  }
  return false;
}

// The check's child on the copy at `root`/`name`: its answer in
// `check.fault`, the waiting files it set aside in `setAside`; false with
// why in `check` when it gave none.
bool RunCheckChild(const std::string& folderPath, const std::string& root, const std::string& name,
                   exchange::OpenCheck& check, std::vector<std::string>& setAside) {
  ++OpenCheckChildRuns();
  std::string out;
  const std::string program =
      core::Global().ProgramPath().empty() ? plat::ProgramFolder() : core::Global().ProgramPath();
  std::vector<std::string> args{program, root, name};
  if (OpenCheckFailKeptCopy()) args.push_back("fail-copy");
  const int code = core::RunChildTask(kTask, args, {"QT_QPA_PLATFORM=offscreen"}, OpenCheckLimitSeconds(), out);
  const size_t a = out.find('\n'), b = a == std::string::npos ? a : out.find('\n', a + 1),
               c = b == std::string::npos ? b : out.find('\n', b + 1),
               d = c == std::string::npos ? c : out.find('\n', c + 1);
  if (code != 0 || d == std::string::npos) {
    exchange::Bkup().RemoveDir(root);
    // Stopped past the limit, killed, or ended with no answer: the check
    // did not finish, which says nothing of the backup.
    check.causeId = kMsgCheckUnfinished;
    check.said = core::FormatMsgId(kMsgCheckUnfinished);
    return false;
  }
  core::FileFault& fault = check.fault;
  fault.kind = core::FileFault::Kind(std::atoi(out.substr(0, a).c_str()));
  fault.file = out.substr(a + 1, b - a - 1);
  setAside.clear();
  const std::string aside = out.substr(b + 1, c - b - 1);
  for (size_t at = 0; at < aside.size();) {
    const size_t end = std::min(aside.find(' ', at), aside.size());
    setAside.push_back(Unhex(aside.substr(at, end - at)));
    at = end + 1;
  }
  int noCopy = 0;
  long long moved = 0;
  std::sscanf(out.substr(c + 1, d - c - 1).c_str(), "%d %lld", &noCopy, &moved);
  OpenCheckBytesMoved() = moved;
  fault.detail = out.substr(d + 1);
  if (noCopy) {
    // The copy could not be made or kept aside here: the check keeps the
    // company twice while files wait to be imported.
    exchange::Bkup().RemoveDir(root);
    const int64_t need = 2 * plat::TreeBytes(folderPath), room = plat::FreeSpace(plat::ParentFolder(folderPath));
    check.fault = {};
    check.causeId = room >= 0 && room < need ? kMsgNoRoomCheck : kMsgCheckUnfinished;
    check.said = check.causeId == kMsgNoRoomCheck
                     ? core::FormatMsgId(kMsgNoRoomCheck, std::to_string(need), std::to_string(room))
                     : core::FormatMsgId(kMsgCheckUnfinished);
    return false;
  }
  return true;
}

// The waiting files the check set aside in its copy, set aside in the
// unpacked company too, as its open sets them aside (the books put back by
// the import's safety copy): the copy and what is restored agree. Only a
// plain name of a file waiting there is taken; false if one is none, or
// does not move, that name in `missing`. Their words for the question in
// `said`.
bool SetAsideFailedImports(const std::string& folderPath, const std::vector<std::string>& names, std::string& said,
                           std::string& missing) {
  const std::string in = "autoimp/";
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    missing = name;
    // Any case, as the open lists them; the '.err' name made as it makes it.
    if (name.size() < 5 || !plat::EqualNoCase(std::string_view(name).substr(name.size() - 4), ".imp") ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos)
      return false;
    const std::string err = name.substr(0, name.size() - 4) + ".err";
    const std::string from = plat::JoinPath(folderPath, in + name);
    if (!plat::FileExists(from) || !plat::RenameFile(from, plat::JoinPath(folderPath, in + err))) return false;
    if (names.size() == 1) said += core::FormatMsgId(kMsgImportSetAside, Shown(in + name), Shown(in + err)) + "\n";
  }
  if (names.size() > 1) said += core::FormatMsgId(kMsgManySetAside, int(names.size()), NameList(names)) + "\n";
  return true;
}

}  // namespace

exchange::OpenCheck OpenCopyInChild(const std::string& folderPath, const std::string& asFolder) {
  exchange::OpenCheck check;
  // A child of a binary replaced on disk would be another program, or none.
  if (core::OwnBinaryReplaced()) {
    check.causeId = kMsgProgramReplaced;
    check.said = core::FormatMsgId(kMsgProgramReplaced);
    return check;
  }
  // Beside the folder, on its disk: the open writes to the copy.
  const std::string root = folderPath + ".chk";
  const std::string name = asFolder.empty() ? plat::BaseName(folderPath) : plat::BaseName(asFolder);
  exchange::CBkup& bkup = exchange::Bkup();
  // One run of the child, whatever the count of waiting files: it sets
  // aside those that do not import, as the open does.
  std::vector<std::string> failed;
  if (!CopyForCheck(folderPath, root, name, check) || !RunCheckChild(folderPath, root, name, check, failed)) return check;
  std::string setAside;
  core::FileFault& fault = check.fault;
  std::string missing;
  if (!fault && !SetAsideFailedImports(folderPath, failed, setAside, missing)) {
    // The check set aside a file the unpacked company does not hold as it
    // named it: the two disagree, which no restore again would mend.
    bkup.RemoveDir(root);
    check.causeId = kMsgSetAsideMismatch;
    check.said = core::FormatMsgId(kMsgSetAsideMismatch, Shown("autoimp/" + missing));
    return check;
  }
  // What the open and the rebuild made of it, against what was unpacked.
  const std::string copy = plat::JoinPath(root, name);
  if (!fault) {
    check.runs = WhatRuns(folderPath) + setAside;
    const std::string base = copy + kBaseSuffix;
    const bool based = plat::FileExists(base), consolidated = IsConsolidated(folderPath);
    check.changes = exchange::DescribeChanges(based ? base : folderPath, copy, {.postedByReconsolidate = consolidated});
    // The repair the company asked for itself remakes what the program
    // derives from its work (balances, lists, counters); what it does to
    // the work itself, its vouchers and masters, is more than that repair
    // and is named: a marker in an archive hides nothing else.
    if (based)
      check.changes =
          exchange::DescribeChanges(folderPath, base, {.postedByReconsolidate = consolidated, .workOnly = true}) +
          check.changes;
    if (based) check.repaired = exchange::RepairTakenIn(folderPath, base);
    // What the company's own repair left is a company as the program
    // writes it, whatever the tables it was asked for held.
    if (based)
      if (const core::FileFault left = core::Company().CheckFolder(base)) {
        fault = left;
        check.changes.clear();
        check.repaired.clear();
      }
    bkup.RemoveDir(base);
    if (!fault.detail.empty()) check.changes += "The rebuild of the books says:\n" + fault.detail + "\n";
    fault.detail.clear();
  }
  if (check.changes.empty())
    bkup.RemoveDir(root);
  else
    check.rebuilt = copy;
  return check;
}

void JoinOpenCheck(core::Joins& joins) { joins.Fill(exchange::OpensAsItIs(), OpenCopyInChild); }

}  // namespace shell

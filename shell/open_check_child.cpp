// The child of the open check (see open_check.h): korvo built as its main
// builds it, with a host that answers nothing, opens the copy of an
// unpacked company to the end of its open (the files waiting in "autoimp"
// imported as a user of the company who may import), rebuilds its books and
// prints its finding: the first message, question or fatal stop, or what
// the rebuild reported. The company's own script is never loaded here: its
// handlers could reach beyond the copy. It ends at once after its answer,
// so no close, no recent-companies list and no settings are written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "browsers/script_set.h"
#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/context.h"
#include "core/store/journal.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "exchange/txtimport.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/sys/text.h"
#include "platform/ui/app.h"
#include "shell/korvo_program.h"
#include "shell/open_check_parts.h"

namespace shell::open_check {
namespace {

// The offer to mail an error report the company kept.
constexpr int kMsgMailReport = 1428;
// The text import's question after a voucher it could not add: go on with
// the rest of the file?
constexpr int kMsgContinueImport = 1410;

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

// The check's rebuild of the books of the copy `root`/`name`, open for its
// check: its vouchers and all they make are checked as any company's. A
// consolidated company's figures are what Reconsolidate posted (put back by
// its open where they needed it), which no rebuild makes: its books
// (core::IsConsolBooks) are kept aside around the rebuild and written back,
// and the copy opened again, so the reference holds the figures its open
// gives. False when the rebuild did not finish.
bool RebuildForCheck(core::CCompany& co, const std::string& root, const std::string& name) {
  const std::string dir = plat::JoinPath(root, name);
  std::map<std::string, std::string> figures;
  if (co.hdr.isConsol)
    for (const std::string& file : plat::ListFolder(dir, "*"))
      if (core::IsConsolBooks(file)) {
        plat::File f = plat::OpenFile(plat::JoinPath(dir, file), plat::Access::Read, plat::Share::DenyNone,
                                      plat::Disposition::OpenExisting);
        std::string bytes(size_t(std::max<int64_t>(f.IsOpen() ? f.Size() : 0, 0)), '\0');
        bytes.resize(f.IsOpen() ? f.ReadAt(bytes.data(), bytes.size(), 0) : 0);
        figures[file] = bytes;
      }
  if (!co.RebuildBooks()) return false;
  if (figures.empty()) return true;
  // Taken down as a cut-short open is (no header saved, no list of recent
  // companies written), the figures written back, and opened again.
  co.ReleaseSession();
  co.isOpen = false;
  co.Close(0);
  for (const auto& [file, bytes] : figures)
    if (!plat::ReplaceFileContents(plat::JoinPath(dir, file), bytes.data(), bytes.size())) return false;
  if (co.OpenForCheck(name, root) == 0) return false;
  core::Sync().GoExclusive();
  return true;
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
    if (opened < 0 && !RebuildForCheck(co, root_, name_)) throw Finding{0, "The rebuild of the books did not finish."};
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

}  // namespace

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
        if (opened < 0 && !RebuildForCheck(co, args[1], args[2]))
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
        // and lists are checked as any company's; its figures, which
        // Reconsolidate posted from its members, stay as its open gives
        // them (RebuildForCheck).
        if (!fault && !RebuildForCheck(co, args[1], args[2]))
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

}  // namespace shell::open_check

// The open check of an unpacked company (see open_check.h). The child task
// builds korvo as its main does, with a host that answers nothing: the first
// message, question or fatal stop of the open or of the rebuild ends the
// check and is its finding. The open goes to its end (the files waiting in
// "autoimp" imported), then the books are rebuilt; what the rebuild reports
// is kept for the question the restore asks. It prints one answer and ends
// at once, so no close, no recent-companies list and no settings are
// written; the parent compares the copy with what was unpacked.
#include "shell/open_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/child_task.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/context.h"
#include "core/store/sync.h"
#include "exchange/bkup.h"
#include "exchange/restore_changes.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "shell/korvo_program.h"

namespace shell {
namespace {

constexpr const char* kTask = "open-check";
// A company of a few thousand vouchers opens and rebuilds in seconds; a child
// still running after this has hung (a window nobody answers).
constexpr int kLimitSeconds = 300;

constexpr int kMsgMailReport = 1428;
// Why a check could not be made here: no room for its copy (its bytes, the
// bytes free), a copy left that cannot be removed (its path), the program
// replaced on disk while it runs.
constexpr int kMsgNoRoomCheck = 61622, kMsgLeftover = 61623, kMsgProgramReplaced = 61624;

// What stopped the check: a message, a question, the fatal stop.
struct Finding {
  int id = 0;
  std::string text;
};

class CheckHost : public core::Host {
 public:
  int Message(int id, const std::string& text, unsigned) override {
    // The offer to mail an error report the company kept: declined, its
    // rebuild is checked as any other.
    if (id == kMsgMailReport) return core::kIdNo;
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

  std::string report;  // the rebuild's reports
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

void Answer(const core::FileFault& f) {
  // kind, file and detail on lines of their own; the detail may hold more.
  std::printf("%d\n%s\n%s", int(f.kind), f.file.c_str(), f.detail.c_str());
  std::fflush(stdout);
}

// The child: args are the program folder, the data root and the folder.
int OpenCheckTask(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  core::FileFault fault;
  {
    ui::EnsureApplication();
    KorvoProgram korvo(args[0], false);
    CheckHost host;
    core::SetHost(&host);
    // The reminders due are shown in a window: not part of the company's files.
    core::Company().hooks.showDueReminders = nullptr;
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
        if (!fault) co.AutoImport();
        if (!fault && !co.RebuildBooks())
          fault = {core::FileFault::kRepaired, "", "The rebuild of the books did not finish."};
      }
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
    Answer(fault);
  }
  // Nothing of the program is taken down: its end would write its settings.
  _exit(0);
}

[[maybe_unused]] const bool kRegistered = core::RegisterChildTask(kTask, OpenCheckTask);

void CopyTree(const std::string& from, const std::string& to, bool& ok) {
  if (!plat::MakePath(to)) ok = false;
  for (const std::string& f : plat::ListFolder(from, "*"))
    if (ok && !plat::CopyWholeFile(plat::JoinPath(from, f), plat::JoinPath(to, f), false)) ok = false;
  for (const std::string& d : plat::ListFolder(from, "*", true))
    if (ok) CopyTree(plat::JoinPath(from, d), plat::JoinPath(to, d), ok);
}

}  // namespace

exchange::OpenCheck OpenCopyInChild(const std::string& folderPath, const std::string& asFolder) {
  exchange::OpenCheck check;
  const core::FileFault unchecked{core::FileFault::kOpened, "", "The company could not be opened for a check."};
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
  if (!bkup.RemoveDir(root)) {
    check.causeId = kMsgLeftover;
    check.said = core::FormatMsgId(kMsgLeftover, root);
    return check;
  }
  bool copied = plat::MakePath(root);
  if (copied) CopyTree(folderPath, plat::JoinPath(root, name), copied);
  if (!copied) {
    bkup.RemoveDir(root);
    const int64_t need = plat::TreeBytes(folderPath), room = plat::FreeSpace(plat::ParentFolder(folderPath));
    if (room >= 0 && room < need) {
      check.causeId = kMsgNoRoomCheck;
      check.said = core::FormatMsgId(kMsgNoRoomCheck, std::to_string(need), std::to_string(room));
    } else {
      check.fault = unchecked;
    }
    return check;
  }
  std::string out;
  const std::string program =
      core::Global().ProgramPath().empty() ? plat::ProgramFolder() : core::Global().ProgramPath();
  const int code = core::RunChildTask(kTask, {program, root, name}, {"QT_QPA_PLATFORM=offscreen"}, kLimitSeconds, out);
  const size_t a = out.find('\n'), b = a == std::string::npos ? a : out.find('\n', a + 1);
  if (code != 0 || b == std::string::npos) {
    bkup.RemoveDir(root);
    check.fault = unchecked;
    return check;
  }
  core::FileFault& fault = check.fault;
  fault.kind = core::FileFault::Kind(std::atoi(out.substr(0, a).c_str()));
  fault.file = out.substr(a + 1, b - a - 1);
  fault.detail = out.substr(b + 1);
  // What the open and the rebuild made of it, against what was unpacked.
  const std::string copy = plat::JoinPath(root, name);
  if (!fault) {
    check.changes = exchange::DescribeChanges(folderPath, copy);
    if (!fault.detail.empty()) check.changes += "The rebuild of the books says:\n" + fault.detail + "\n";
    fault.detail.clear();
  }
  // A repair the company asked for itself (its own marker) is served as
  // its open serves it, without a question: the repaired copy is kept.
  if (check.changes.empty() && !plat::FileExists(plat::JoinPath(folderPath, core::CCompany::kRebuildMarker)))
    bkup.RemoveDir(root);
  else
    check.rebuilt = copy;
  return check;
}

void JoinOpenCheck(core::Joins& joins) { joins.Fill(exchange::OpensAsItIs(), OpenCopyInChild); }

}  // namespace shell

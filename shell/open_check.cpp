// The open check of an unpacked company (see open_check.h), the parent's
// side: the copy made beside the unpacked company, the child started on it
// (open_check_child.cpp) and its answer read; what the copy then differs in
// from what was unpacked, what runs by itself at its open, and the waiting
// files the child set aside, set aside in the unpacked company too.
#include "shell/open_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/child_task.h"
#include "core/host/msgbox.h"
#include "exchange/bkup.h"
#include "exchange/restore_changes.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/sys/text.h"
#include "script/format/ksb_file.h"
#include "shell/open_check_parts.h"

namespace shell {

using open_check::kBaseSuffix;

namespace {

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

}  // namespace

namespace open_check {

void CopyTree(const std::string& from, const std::string& to, bool& ok,
              const std::function<bool(const std::string&)>& skip, const std::string& below) {
  if (!plat::MakePath(to)) ok = false;
  for (const std::string& f : plat::ListFolder(from, "*"))
    if (ok && !(skip && skip(below + f)) && !plat::CopyWholeFile(plat::JoinPath(from, f), plat::JoinPath(to, f), false))
      ok = false;
  for (const std::string& d : plat::ListFolder(from, "*", true))
    if (ok) CopyTree(plat::JoinPath(from, d), plat::JoinPath(to, d), ok, skip, below + d + "/");
}

std::string Hex(const std::string& text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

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

}  // namespace open_check

namespace {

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

[[maybe_unused]] const bool kRegistered = core::RegisterChildTask(open_check::kTask, open_check::OpenCheckTask);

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

// The first kNamesListed of `names` shown and quoted, by commas, each with
// the name it is set aside as where `setAsideAs` gives one; "..." for the
// rest.
std::string NameList(const std::vector<std::string>& names, const std::vector<std::string>& setAsideAs = {}) {
  std::string list;
  for (size_t i = 0; i < names.size() && i < kNamesListed; ++i) {
    list += (i ? ", '" : "'") + Shown(names[i]) + "'";
    if (i < setAsideAs.size()) list += " as '" + Shown(setAsideAs[i]) + "'";
  }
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
  if (copied) open_check::CopyTree(folderPath, plat::JoinPath(root, name), copied);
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
  const int code =
      core::RunChildTask(open_check::kTask, args, {"QT_QPA_PLATFORM=offscreen"}, OpenCheckLimitSeconds(), out);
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
    setAside.push_back(open_check::Unhex(aside.substr(at, end - at)));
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
  std::vector<std::string> asNamed;  // the name each is set aside as
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    missing = name;
    // Any case, as the open lists them; set aside under the name its open
    // gives it, beside an '.err' the archive already holds, in the order
    // the open tried them.
    if (name.size() < 5 || !plat::EqualNoCase(std::string_view(name).substr(name.size() - 4), ".imp") ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos)
      return false;
    const std::string from = plat::JoinPath(folderPath, in + name);
    const std::string err = plat::BaseName(core::CCompany::SetAsideName(from));
    if (!plat::FileExists(from) || !plat::RenameFile(from, plat::JoinPath(folderPath, in + err))) return false;
    if (names.size() == 1) said += core::FormatMsgId(kMsgImportSetAside, Shown(in + name), Shown(in + err)) + "\n";
    asNamed.push_back(err);
  }
  if (names.size() > 1)
    said += core::FormatMsgId(kMsgManySetAside, int(names.size()), NameList(names, asNamed)) + "\n";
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

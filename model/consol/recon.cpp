// The reconsolidation run: export and check every member, empty the
// consolidated company's groups and accounts, then import member by member.
#include "model/consol/recon.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/kept_books.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/consol/consol_scan.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/sys/fs.h"

namespace model {

namespace {

// What the steps of one run share.
struct ReconRun {
  ReconRun(core::DateRange range, const ReconReport& r) : report(r) {
    abs = range;
    core::RangeToAbs(abs);
    consol = c.hdr.folder;
    user = c.curUser;
    members = c.members;  // a member's open may load its own list
    count = std::clamp(members.count, 0, int(core::MemberCoList::kMax));
    dir = c.FolderPath();
    names.resize(size_t(count));
  }

  void Log(const std::string& line) const {
    if (report.log) report.log(line);
  }
  void Status(const std::string& name) const {
    if (report.status) report.status(name);
  }
  const core::MemberCoList::Member& Member(int i) const { return members.members[size_t(i)]; }
  // Each member's rows go to files of its own in the consolidated folder:
  // every member is read before anything is emptied.
  std::string GrpPath(int i) const { return plat::JoinPath(dir, "expgrp" + std::to_string(i)); }
  std::string AccPath(int i) const { return plat::JoinPath(dir, "expacc" + std::to_string(i)); }
  // The consolidated company open again, as its user.
  int Back() const {
    if (c.Open(consol, {.user = user})) return 1;
    Log("Cannot open company '" + consol + "'");
    return 0;
  }

  const ReconReport& report;
  core::CCompany& c = core::Company();
  std::string consol, dir;
  int user = 0;
  core::MemberCoList members;
  int count = 0;
  core::DateRange abs;            // the range as absolute dates
  std::vector<std::string> names;  // each member's name; empty: left out
};

// The members' exported rows: work files of the run, not the books.
bool IsExport(const std::string& name) { return name.rfind("expgrp", 0) == 0 || name.rfind("expacc", 0) == 0; }

// Work files of a run are gone before the next one writes its own, and
// once the run has taken them in (or failed): a stopped run leaves them
// for the next.
void RemoveWorkFiles(const std::string& dir) {
  for (const std::string& name : plat::ListFolder(dir, "exp*"))
    if (IsExport(name)) plat::RemoveFile(plat::JoinPath(dir, name));
}

// The months of the range the consolidated company's books must hold are
// made before the run's section, forwarding the balances of the last
// consolidation, in a section of their own: inside the run the books then
// only change, no month and no books count is added, so the books the run
// keeps are all it writes. False when they could not be made.
bool GrowBooksForRange(const ReconRun& run) {
  core::DateRange local = run.abs;
  const int months = ConsolMonths(local);
  if (!months) return true;  // refused by MembersFit already
  const int32_t last = core::MakeDate(core::MonthOf(local.from) + months - 1, 1);
  core::WriteSection section(core::SectionId::kGrowBooks);
  if (!section) return false;
  AccList().PostVoucher(last);
  return section.End() && core::MonthOf(last) < run.c.hdr.booksCount;
}

// Opens a member for reading only (no auto-import, no books extended to the
// end of its year) through its own login: its administrator's password is
// asked as its own open asks it (the login fixes "Admin" while the
// reconsolidation runs).
int OpenMember(const std::string& folder, const std::string& consol) {
  // The consolidated company is no member of itself: it would read its own
  // emptied books.
  if (core::EqualNoCase(folder, consol)) return 0;
  core::Company().loginRefused = false;
  return core::Company().Open(folder, {.askLogin = true, .readOnly = true});
}

// The short name a member's rows are imported under.
std::string ShortOf(const core::MemberCoList::Member& m) { return m.shortName.substr(0, 5); }

// Every member opens, has data for the range and is exported. A member
// whose login is not given is left out (its name stays empty) and the
// others go on; false when another fault must stop the run before anything
// is emptied. `taken` counts the members exported.
bool ExportMembers(ReconRun& run, int& taken) {
  core::CCompany& c = run.c;
  bool sound = true;
  for (int i = 0; i < run.count; ++i) {
    const core::MemberCoList::Member& m = run.Member(i);
    if (!OpenMember(m.folder, run.consol)) {
      if (c.loginRefused) {
        // The refused open read the member's header before it asked the
        // login: the member is named as the person knows it.
        const std::string name = c.hdr.name.empty() ? m.folder : c.hdr.name;
        run.Log("Company '" + name + "' was left out: the login of its Admin was not given");
      } else {
        run.Log("Cannot open company '" + m.folder + "'");
        sound = false;
      }
      continue;
    }
    ++taken;
    run.names[size_t(i)] = c.hdr.name.empty() ? m.folder : c.hdr.name;  // never empty: empty marks left out
    run.Status(c.hdr.name);
    if (!c.IsVouDateOk(run.abs.from, run.abs.to)) {
      run.Log("Company '" + c.hdr.name + "' does not have data for the selected date range");
      sound = false;
    } else if (!GrpList().ExportTree(run.GrpPath(i)) || !AccList().ExportConsol(run.AccPath(i), run.abs)) {
      run.Log("Cannot export company '" + c.hdr.name + "'");
      sound = false;
    }
  }
  return sound;
}

// Before anything is emptied: the members' short names differ, and every
// account row of every member is whole, has sound figures and takes a name
// and a code that no other imported row of its kind takes. Each fault is
// logged; false when there is any.
// Members left out (empty name) take no part.
bool MembersFit(const ReconRun& run) {
  const std::vector<std::string>& names = run.names;
  bool fit = true;
  std::vector<bool> clashed(size_t(run.count), false);
  for (int i = 0; i < run.count; ++i) {
    if (names[size_t(i)].empty()) continue;
    for (int j = i + 1; j < run.count; ++j) {
      if (names[size_t(j)].empty()) continue;
      const std::string a = ShortOf(run.Member(i)), b = ShortOf(run.Member(j));
      if (!core::EqualNoCase(a, b)) continue;
      run.Log("Companies '" + names[size_t(i)] + "' and '" + names[size_t(j)] + "' have the same short name '" + b +
              "'");
      clashed[size_t(i)] = clashed[size_t(j)] = true;
      fit = false;
    }
  }
  core::DateRange local = run.abs;
  const int months = ConsolMonths(local);
  if (!months) {
    run.Log("Company '" + core::Company().hdr.name + "' does not have data for the selected date range");
    return false;
  }
  // Folded name (and code) with its kind -> the member that took it.
  std::map<std::string, int> takenNames, takenCodes;
  for (int i = 0; i < run.count; ++i) {
    const std::string& company = names[size_t(i)];
    if (company.empty()) continue;
    const std::string shortName = ShortOf(run.Member(i));
    auto take = [&](std::map<std::string, int>& taken, int kind, const std::string& text, const char* what) {
      const auto [at, fresh] = taken.emplace(std::to_string(kind) + ":" + core::FoldCase(text), i);
      if (fresh) return;
      run.Log(std::string(what) + " '" + text + "' of company '" + company + "' is taken by company '" +
              names[size_t(at->second)] + "'");
      fit = false;
    };
    const ConsolScan scan = ScanExpAcc(run.AccPath(i), months, [&](const ExpAccRow& row) {
      if (clashed[size_t(i)]) return true;  // logged once above
      take(takenNames, row.kind, CGrpList::ImportName(row.name, shortName), "Account");
      if (!row.code.empty()) take(takenCodes, row.kind, row.code, "Code");
      return true;
    });
    if (scan == kScanDamaged) {
      run.Log("Company '" + company + "' gave figures that are damaged or out of range");
      fit = false;
    } else if (scan != kScanOk) {
      run.Log("Cannot read the accounts of company '" + company + "'");
      fit = false;
    }
  }
  return fit;
}

// Inside the run's section, its books kept: the consolidated company starts
// from its predefined groups and internal accounts, then takes each
// member's rows in list order. What failed, empty when nothing did.
std::string EmptyAndImport(const ReconRun& run) {
  if (!GrpList().CreateDefault() || !AccList().Create() || !AccList().AddInternalAccs())
    return "Cannot empty the groups and accounts of company '" + run.c.hdr.name + "'";
  for (int i = 0; i < run.count; ++i) {
    const core::MemberCoList::Member& m = run.Member(i);
    if (run.names[size_t(i)].empty()) continue;  // left out
    run.Status(run.names[size_t(i)]);
    if (!GrpList().ImportTree(run.GrpPath(i), m.shortName, i) ||
        !AccList().ImportConsol(run.AccPath(i), run.abs, m.shortName, i))
      return "Import of company '" + run.names[size_t(i)] + "' failed";
    plat::RemoveFile(run.GrpPath(i));
    plat::RemoveFile(run.AccPath(i));
  }
  return {};
}

// Inside the run's section, after the emptying or a member's import
// failed: the books go back as they were before the run. What the person
// is told besides the failure.
std::string PutBackAfterFailure(core::KeptBooks& kept, const ReconRun& run) {
  if (kept.PutBack()) {
    run.Log("The last reconsolidation's figures stay: reconsolidate once the fault is mended");
    return "The consolidated company holds the last reconsolidation's figures, as before this run. Reconsolidate "
           "once the fault is mended.";
  }
  run.Log("The groups and accounts could not be put back as they were");
  return "The groups and accounts could not be put back as they were: the consolidated company holds part of "
         "its members' figures. Reconsolidate once the fault is mended.";
}

// What the run's section came to.
struct Taken {
  bool done = false;
  std::string failed;  // told once the section has ended; empty: nothing to tell
  bool notKept = false;  // the books could not be copied: nothing was changed
};

// The run's one section. The emptying cannot be undone by the section (it
// rewrites the tables), so the books are kept first, durably, in the
// company folder: a failure puts them back in the same section, and a stop
// of the program at any moment leaves them for the next open to put back
// (core/store/kept_books.h). The last sound consolidation stays, or the
// new one is whole.
Taken TakeMembersIn(const ReconRun& run) {
  core::WriteSection section(core::SectionId::kReconsolidate);
  if (!section) return {};
  core::KeptBooks kept;
  if (!kept.Keep(run.dir, int(core::SectionId::kReconsolidate), core::IsConsolBooks)) {
    run.Log("Cannot keep a copy of the books of company '" + run.c.hdr.name + "': nothing was changed");
    Taken notKept;
    notKept.notKept = true;
    return notKept;
  }
  Taken taken;
  taken.failed = EmptyAndImport(run);
  // The new figures are kept in place of the last ones before the run ends:
  // a run whose figures could not be kept leaves the last ones, which the
  // keep still holds.
  if (taken.failed.empty() && !kept.KeepResult())
    taken.failed = "Cannot keep a copy of the new groups and accounts of company '" + run.c.hdr.name + "'";
  if (!taken.failed.empty()) {
    run.Log(taken.failed);
    taken.failed += ".\n\n" + PutBackAfterFailure(kept, run);
  }
  taken.done = taken.failed.empty();
  return taken;
}

}  // namespace

core::DateRange ReconRange(core::PackedDate from) {
  const int32_t first = core::MonthOf(from);
  return {core::MakeDate(first, 1), core::MakeDate(first + 11, core::DaysInMonth(first + 11))};
}

int Reconsolidate(core::DateRange range, const ReconReport& report) {
  // Refused before any member opens: the run reopens the consolidated
  // company for writing when it has read them.
  if (core::RefuseIfBooksClosed()) return 0;
  ReconRun run(range, report);
  core::Global().reconsolidating = 1;
  struct FlagEnd {
    ~FlagEnd() { core::Global().reconsolidating = 0; }
  } flagEnd;

  // 1. Every member read and checked before anything is emptied (what a
  // stopped run left of its work goes first).
  RemoveWorkFiles(run.dir);
  struct WorkEnd {
    const std::string& dir;
    ~WorkEnd() { RemoveWorkFiles(dir); }
  } workEnd{run.dir};
  int taken = 0;
  const bool sound = ExportMembers(run, taken);
  if (!run.Back() || !sound) return 0;
  // With every member left out there is nothing to take in: the last
  // reconsolidation's figures stay, and the run says so.
  if (run.count && !taken) {
    run.Log("No member was taken in: the last reconsolidation's figures stay.");
    return 0;
  }
  if (!MembersFit(run)) return 0;
  if (!GrowBooksForRange(run)) {
    run.Log("Cannot make the books of company '" + run.c.hdr.name + "' for the selected date range");
    return 0;
  }

  // 2. The books emptied and the members taken in, in one section; a
  // failure is told once it has ended, which no other computer's write
  // then waits on.
  const Taken result = TakeMembersIn(run);
  if (result.done) return 1;
  // Told once the section has ended: nothing was changed, and why.
  if (result.notKept)
    core::MsgBoxId(kMsgReconNotKept, run.c.hdr.name, run.dir);
  if (result.failed.empty()) return 0;
  // What this program holds in memory of the failed run goes: the company
  // is opened again from the books put back (a header field the run saved
  // is taken from them, since it was not changed here since).
  run.c.Close(0);
  run.Back();
  core::GetHost().Message(0, result.failed, core::kMbOk);
  return 0;
}

}  // namespace model

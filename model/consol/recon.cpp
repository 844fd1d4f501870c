// The reconsolidation run: export and check every member, empty the
// consolidated company's groups and accounts, then import member by member.
#include "model/consol/recon.h"

#include <map>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/consol/consol_scan.h"
#include "model/consol/recon_keep.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/sys/fs.h"

namespace model {

namespace {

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

// Before anything is emptied: the members' short names differ, and every
// account row of every member is whole, has sound figures and takes a name
// and a code that no other imported row of its kind takes. Each fault is
// logged; false when there is any.
// Members left out (empty name) take no part.
bool MembersFit(const core::MemberCoList& members, int count, const std::vector<std::string>& names,
                core::DateRange abs, const std::function<std::string(int)>& accPath,
                const std::function<void(const std::string&)>& log) {
  bool fit = true;
  std::vector<bool> clashed(size_t(count), false);
  for (int i = 0; i < count; ++i) {
    if (names[size_t(i)].empty()) continue;
    for (int j = i + 1; j < count; ++j) {
      if (names[size_t(j)].empty()) continue;
      const std::string a = ShortOf(members.members[size_t(i)]), b = ShortOf(members.members[size_t(j)]);
      if (!core::EqualNoCase(a, b)) continue;
      log("Companies '" + names[size_t(i)] + "' and '" + names[size_t(j)] + "' have the same short name '" + b +
          "'");
      clashed[size_t(i)] = clashed[size_t(j)] = true;
      fit = false;
    }
  }
  core::DateRange local = abs;
  const int months = ConsolMonths(local);
  if (!months) {
    log("Company '" + core::Company().hdr.name + "' does not have data for the selected date range");
    return false;
  }
  // Folded name (and code) with its kind -> the member that took it.
  std::map<std::string, int> takenNames, takenCodes;
  for (int i = 0; i < count; ++i) {
    const std::string& company = names[size_t(i)];
    if (company.empty()) continue;
    const std::string shortName = ShortOf(members.members[size_t(i)]);
    auto take = [&](std::map<std::string, int>& taken, int kind, const std::string& text, const char* what) {
      const auto [at, fresh] = taken.emplace(std::to_string(kind) + ":" + core::FoldCase(text), i);
      if (fresh) return;
      log(std::string(what) + " '" + text + "' of company '" + company + "' is taken by company '" +
          names[size_t(at->second)] + "'");
      fit = false;
    };
    const ConsolScan scan = ScanExpAcc(accPath(i), months, [&](const ExpAccRow& row) {
      if (clashed[size_t(i)]) return true;  // logged once above
      take(takenNames, row.kind, CGrpList::ImportName(row.name, shortName), "Account");
      if (!row.code.empty()) take(takenCodes, row.kind, row.code, "Code");
      return true;
    });
    if (scan == kScanDamaged) {
      log("Company '" + company + "' gave figures that are damaged or out of range");
      fit = false;
    } else if (scan != kScanOk) {
      log("Cannot read the accounts of company '" + company + "'");
      fit = false;
    }
  }
  return fit;
}

// Inside the run's section, after the emptying or a member's import
// failed: the books go back as they were before the run. What the person
// is told besides the failure.
std::string PutBackAfterFailure(KeptBooks& kept, const std::function<void(const std::string&)>& log) {
  if (kept.PutBack()) {
    log("The last reconsolidation's figures stay: reconsolidate once the fault is mended");
    return "The consolidated company holds the last reconsolidation's figures, as before this run. Reconsolidate "
           "once the fault is mended.";
  }
  log("The groups and accounts could not be put back as they were");
  return "The groups and accounts could not be put back as they were: the consolidated company holds part of "
         "its members' figures. Reconsolidate once the fault is mended.";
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
  core::CCompany& c = core::Company();
  auto log = [&](const std::string& line) {
    if (report.log) report.log(line);
  };
  auto status = [&](const std::string& name) {
    if (report.status) report.status(name);
  };
  const std::string consol = c.hdr.folder;
  const int user = c.curUser;
  const core::MemberCoList members = c.members;  // a member's open may load its own list
  const int count = members.count < 0 ? 0 : members.count > core::MemberCoList::kMax ? core::MemberCoList::kMax
                                                                                      : members.count;
  core::DateRange abs = range;
  core::RangeToAbs(abs);
  const std::string dir = c.FolderPath();
  // Each member's rows go to files of its own in the consolidated folder:
  // every member is read before anything is emptied.
  auto grpPath = [&](int i) { return plat::JoinPath(dir, "expgrp" + std::to_string(i)); };
  auto accPath = [&](int i) { return plat::JoinPath(dir, "expacc" + std::to_string(i)); };

  core::Global().reconsolidating = 1;
  struct FlagEnd {
    ~FlagEnd() { core::Global().reconsolidating = 0; }
  } flagEnd;
  auto back = [&] {
    if (c.Open(consol, {.user = user})) return 1;
    log("Cannot open company '" + consol + "'");
    return 0;
  };

  // 1. Every member opens, has data for the range and is exported. A member
  // whose login is not given is left out (its name stays empty) and the
  // others go on; any other fault stops the run before anything is emptied.
  std::vector<std::string> names(static_cast<size_t>(count));
  bool sound = true;
  int taken = 0;
  for (int i = 0; i < count; ++i) {
    const core::MemberCoList::Member& m = members.members[size_t(i)];
    if (!OpenMember(m.folder, consol)) {
      if (c.loginRefused) {
        // The refused open read the member's header before it asked the
        // login: the member is named as the person knows it.
        const std::string name = c.hdr.name.empty() ? m.folder : c.hdr.name;
        log("Company '" + name + "' was left out: the login of its Admin was not given");
      } else {
        log("Cannot open company '" + m.folder + "'");
        sound = false;
      }
      continue;
    }
    ++taken;
    names[size_t(i)] = c.hdr.name.empty() ? m.folder : c.hdr.name;  // never empty: empty marks left out
    status(c.hdr.name);
    if (!c.IsVouDateOk(abs.from, abs.to)) {
      log("Company '" + c.hdr.name + "' does not have data for the selected date range");
      sound = false;
    } else if (!GrpList().ExportTree(grpPath(i)) || !AccList().ExportConsol(accPath(i), abs)) {
      log("Cannot export company '" + c.hdr.name + "'");
      sound = false;
    }
  }
  if (!back() || !sound) return 0;
  // With every member left out there is nothing to take in: the last
  // reconsolidation's figures stay, and the run says so.
  if (count && !taken) {
    log("No member was taken in: the last reconsolidation's figures stay.");
    return 0;
  }
  if (!MembersFit(members, count, names, abs, accPath, log)) return 0;

  // 2. The consolidated company starts from its predefined groups and
  // internal accounts, then takes each member's rows in list order. The
  // emptying cannot be undone by the section (it rewrites the tables), so
  // the books are kept first: a failure puts them back in the same
  // section, and the last sound consolidation stays. It is told once the
  // section has ended, which no other computer's write then waits on.
  std::string failed;
  {
    core::WriteSection section(core::SectionId::kReconsolidate);
    if (!section) return 0;
    KeptBooks kept;
    if (!kept.Keep(dir)) {
      log("Cannot keep a copy of the books of company '" + c.hdr.name + "': nothing was changed");
      return 0;
    }
    if (!GrpList().CreateDefault() || !AccList().Create() || !AccList().AddInternalAccs())
      failed = "Cannot empty the groups and accounts of company '" + c.hdr.name + "'";
    for (int i = 0; i < count && failed.empty(); ++i) {
      const core::MemberCoList::Member& m = members.members[size_t(i)];
      if (names[size_t(i)].empty()) continue;  // left out
      status(names[size_t(i)]);
      if (!GrpList().ImportTree(grpPath(i), m.shortName, i) ||
          !AccList().ImportConsol(accPath(i), abs, m.shortName, i)) {
        failed = "Import of company '" + names[size_t(i)] + "' failed";
        continue;
      }
      plat::RemoveFile(grpPath(i));
      plat::RemoveFile(accPath(i));
    }
    if (!failed.empty()) {
      log(failed);
      failed += ".\n\n" + PutBackAfterFailure(kept, log);
    }
  }
  if (failed.empty()) return 1;
  // What this program holds in memory of the failed run goes: the company
  // is opened again from the books put back (a header field the run saved
  // is taken from them, since it was not changed here since).
  c.Close(0);
  back();
  core::GetHost().Message(0, failed, core::kMbOk);
  return 0;
}

}  // namespace model

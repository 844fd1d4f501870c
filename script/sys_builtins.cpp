// The family of files, database, pickers, progress, messages and system
// services: the dispatch and the rows that are neither files nor databases.
#include "script/sys_builtins.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/company.h"
#include "core/global.h"
#include "core/host.h"
#include "core/listbox.h"
#include "core/msgbox.h"
#include "core/sync.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "script/builtins.h"
#include "script/script.h"

namespace script {
namespace {

constexpr int kMsgDeprNotice = 1367;

// A single-choice pick list over a list's visible entries: OK without a
// choice asks again; Cancel gives `cancel`.
int32_t PickOne(const core::ListboxServer& list, const std::string& caption, int32_t preselect, int32_t cancel) {
  core::PickRequest req;
  req.caption = caption;
  for (int i = 0; i < list.VisibleCount(); ++i) req.rows.emplace_back(list.NameAt(i), list.IdAt(i));
  if (preselect >= 0) req.chosen.push_back(preselect);
  for (;;) {
    if (!core::GetHost().PickFromList(req)) return cancel;
    if (!req.chosen.empty()) return req.chosen.front();
  }
}

// SelectAccounts: every account's MI1 register cleared, then set to 1 for
// each account chosen; the number chosen.
int32_t PickAccounts() {
  model::CAccList& acc = model::AccList();
  core::ListboxServer& list = acc.NameIndex();
  for (int i = 0; i < acc.GetRecCount(); ++i) acc.SetWork(i, 0);
  core::PickRequest req;
  req.caption = "Select Accounts";
  req.multiple = true;
  for (int i = 0; i < list.VisibleCount(); ++i) req.rows.emplace_back(list.NameAt(i), list.IdAt(i));
  if (!core::GetHost().PickFromList(req)) return 0;
  for (int32_t id : req.chosen) if (id >= 0 && id < acc.GetRecCount()) acc.SetWork(id, 1);
  return int32_t(req.chosen.size());
}

}  // namespace

bool SystemBuiltins::RunPicker(CScript&, int row, CallArgs& a, CallResult& r) {
  switch (row) {
    case 125: {
      const std::string title = a.a[1].text.value_or("");
      r.word = PickOne(model::AccList().NameIndex(), title.empty() ? "Select Account" : title, a.a[0].word, -1);
      return true;
    }
    case 126: r.word = PickAccounts(); return true;
    case 127: r.word = PickOne(model::GrpList().NameList(), "Select Group", -1, -1); return true;
    case 317: {
      core::ListboxServer names;
      model::PrList().FillList(names);
      r.word = PickOne(names, "Select Pricelist", -1, 1000);
      return true;
    }
    default: return false;
  }
}

bool SystemBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  if (RunFile(s, row, a, r) || RunDb(s, row, a, r) || RunPicker(s, row, a, r)) return true;
  core::CProgressMsg& progress = core::Global().progress;
  r.word = 0;
  switch (row) {
    case 0: case 272: case 388:
      r.word = row == 272 ? 1 : 0;
      return true;
    case 4: {
      const int ms = std::clamp(a.a[0].word, 0, kMaxSleepMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return true;
    }
    case 8: {
      std::string path;
      if (!GetScriptHostSeam().SelectFile(a.a[0].text.value_or(""), path)) return true;
      path = path.substr(0, 1000);
      guard_.Chosen(path);
      SetRefText(s, a.a[1], path);
      r.word = 1;
      return true;
    }
    case 14: {
      double amount = a.a[1].amount;
      r.amount = GetScriptHostSeam().AskAmount(a.a[0].text.value_or(""), amount) ? amount : a.a[1].amount;
      return true;
    }
    case 36:
      r.word = core::StartCritical(20);
      if (r.word) ++s.exclusiveOpen;
      return true;
    case 37:
      // Only a section this script began: never the one its caller holds.
      if (s.exclusiveOpen == 0) return true;
      r.word = core::EndCritical();
      --s.exclusiveOpen;
      return true;
    case 39: progress.End(); return true;
    case 40: progress.SetText(a.a[0].text.value_or("")); return true;
    case 41: progress.Start(a.a[0].text.value_or(""), 0); return true;
    case 46: core::RtfMsgId(kMsgDeprNotice); return true;
    case 56: {
      core::CCompany& c = core::Company();
      r.word = c.curUser >= 0 && c.CurUser().monthlySummary ? 1 : 0;
      return true;
    }
    case 350:
      progress.Start(a.a[0].text.value_or(""), a.a[1].word);
      progress.SetStep(1);
      r.word = 1;
      return true;
    case 351: progress.StepIt(); r.word = 1; return true;
    case 352: progress.End(); r.word = 1; return true;
    case 385: {
      const int64_t mask = int64_t(a.a[0].word);  // sign-extended to both words
      r.word = core::Company().HasRight(uint32_t(mask), uint32_t(uint64_t(mask) >> 32), 0, 1) ? 1 : 0;
      return true;
    }
    case 415: r.word = a.a[0].word != 0 ? (std::rand() & 0x7fff) % a.a[0].word : 0; return true;
    default: return false;
  }
}

SystemBuiltins& SystemProvider() {
  static SystemBuiltins provider;
  return provider;
}

}  // namespace script

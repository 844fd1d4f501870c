// The family of files, database, pickers, progress, messages and system
// services: the dispatch and the rows that are neither files nor databases.
#include "script/sys_builtins.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/store/durability.h"
#include "core/store/section.h"
#include "core/values/listbox.h"
#include "core/values/textutil.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "script/builtins.h"
#include "script/run_watch.h"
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

using B = Builtin;
using Self = SystemBuiltins&;
using Args = CallArgs&;
using Out = CallResult&;

core::CProgressMsg& Progress() { return core::Global().progress; }

}  // namespace

PickFileType PickFileTypeOf(const std::string& argument) {
  std::string arg = core::Trim(argument);
  auto isPattern = [](const std::string& t) { return t.find_first_of("*?") != std::string::npos; };
  // The patterns of a list separated by ';', ',' or blanks.
  auto patterns = [](const std::string& list) {
    std::vector<std::string> out;
    std::string one;
    for (char c : list + ";") {
      if (c == ';' || c == ',' || c == ' ') {
        if (!one.empty()) out.push_back(one);
        one.clear();
      } else {
        one += c;
      }
    }
    return out;
  };
  auto suffixOf = [](const std::vector<std::string>& list) {
    if (list.empty()) return std::string();
    const std::string& p = list.front();
    if (p.size() > 2 && p.compare(0, 2, "*.") == 0 && p.find_first_of("*?", 2) == std::string::npos)
      return p.substr(2);
    return std::string();
  };
  auto join = [](const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& p : list) out += (out.empty() ? "" : " ") + p;
    return out;
  };
  if (arg.empty()) return {"All files (*)", ""};
  const size_t open = arg.find('('), close = arg.rfind(')');
  if (open != std::string::npos && close != std::string::npos && open < close) {
    const std::vector<std::string> list = patterns(arg.substr(open + 1, close - open - 1));
    if (!list.empty() && isPattern(list.front()))
      return {core::Trim(arg.substr(0, open)) + " (" + join(list) + ")", suffixOf(list)};
  }
  if (isPattern(arg)) {
    const std::vector<std::string> list = patterns(arg);
    return {"Files (" + join(list) + ")", suffixOf(list)};
  }
  if (arg[0] == '.') arg.erase(0, 1);
  std::string lower;
  for (char c : arg) lower += char(std::tolower(static_cast<unsigned char>(c)));
  const char* words = lower == "xlsx" ? "Excel workbooks" : lower == "txt" ? "Text files" : "Files";
  return {std::string(words) + " (*." + arg + ")", arg};
}

namespace {

void SelectFile(Self self, CScript& s, Args a, Out r) {
  std::string path;
  if (!GetScriptHostSeam().SelectFile(ArgText(a.a[0]), path)) return;
  path = path.substr(0, 1000);
  self.Guard().Chosen(path);
  SetRefText(s, a.a[1], path);
  r.word = 1;
}

// Only a section this script began: never the one its caller holds.
void EndExclusive(Self, CScript& s, Args, Out r) {
  if (s.exclusiveOpen.empty()) return;
  // A batch the disk refused a write is not ended half done: the run stops,
  // and its end rolls the batch back. What the caches hold is written first,
  // so that its refusal counts too.
  if (core::Sync().WriteDepth() == 1) core::WriteBackAll();
  if (core::Sync().WriteDepth() == 1 && core::Sync().WholeSectionRefused()) {
    Watch().BatchRefused(s);
    return;
  }
  // The batch's Ctrl+Break text goes before the boxes its end tells.
  if (core::Sync().WriteDepth() == 1) Watch().BatchEnds();
  r.word = s.exclusiveOpen.back()->End() ? 1 : 0;
  s.exclusiveOpen.pop_back();
}

void HasAccess(Self, CScript&, Args a, Out r) {
  const int64_t mask = int64_t(a.a[0].word);  // sign-extended to both words
  r.word = core::Company().HasRight(uint32_t(mask), uint32_t(uint64_t(mask) >> 32), {.change = false, .tell = true}) ? 1 : 0;
}

// clang-format off
constexpr SystemBuiltins::Handler kSystemHandlers[] = {
    // Pickers.
    {B::SelectAccount, [](Self, CScript& s, Args a, Out r) {
       const std::string title = ArgText(a.a[1]);
       r.word = PickOne(model::AccList().NameIndex(), title.empty() ? "Select Account" : title, a.a[0].word, -1);
       model::Repick(s.found, r.word);
     }},
    {B::SelectAccounts, [](Self, CScript&, Args, Out r) { r.word = PickAccounts(); }},
    {B::SelectGroup, [](Self, CScript&, Args, Out r) { r.word = PickOne(model::GrpList().NameList(), "Select Group", -1, -1); }},
    {B::SelectPriceList, [](Self, CScript&, Args, Out r) {
       core::ListboxServer names;
       model::PrList().FillList(names);
       r.word = PickOne(names, "Select Pricelist", -1, 1000);
     }},
    {B::SelectFile, SelectFile},
    {B::AcceptAmount, [](Self, CScript&, Args a, Out r) {
       double amount = a.a[1].amount;
       r.amount = GetScriptHostSeam().AskAmount(ArgText(a.a[0]), amount) ? amount : a.a[1].amount;
     }},

    // The program and the company.
    {B::ExitKorvo, [](Self, CScript&, Args, Out r) { r.word = 1; }},
    {B::Sleep, [](Self, CScript&, Args a, Out) {
       std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp(a.a[0].word, 0, SystemBuiltins::kMaxSleepMs)));
     }},
    {B::StartExclusive, [](Self, CScript& s, Args, Out r) {
       // The run's own batch: its prompts, picks, forms and boxes are asked
       // in order with it held (core::SetAside leaves it held), and a
       // handler met in it is part of the run.
       auto section = std::make_unique<core::WriteSection>(core::SectionId::kScript, core::Refused::kTell,
                                                           core::Aside::kMay);
       r.word = section->held() ? 1 : 0;
       if (r.word) s.exclusiveOpen.push_back(std::move(section));
     }},
    {B::EndExclusive, EndExclusive},
    {B::DispDeprWarning, [](Self, CScript&, Args, Out) { core::RtfMsgId(kMsgDeprNotice); }},
    {B::ShowMonthlySummary, [](Self, CScript&, Args, Out r) {
       core::CCompany& c = core::Company();
       r.word = c.curUser >= 0 && c.CurUser().monthlySummary ? 1 : 0;
     }},
    {B::HasAccess, HasAccess},
    {B::Rand, [](Self, CScript&, Args a, Out r) { r.word = a.a[0].word != 0 ? (std::rand() & 0x7fff) % a.a[0].word : 0; }},

    // Progress.
    {B::EndProgressMsg, [](Self, CScript&, Args, Out) { Progress().End(); }},
    {B::SetProgressMsg, [](Self, CScript&, Args a, Out) { Progress().SetText(ArgText(a.a[0])); }},
    {B::StartProgressMsg, [](Self, CScript&, Args a, Out) { Progress().Start(ArgText(a.a[0]), 0); }},
    {B::progressStart, [](Self, CScript&, Args a, Out r) {
       Progress().Start(ArgText(a.a[0]), a.a[1].word);
       Progress().SetStep(1);
       r.word = 1;
     }},
    {B::progressNext, [](Self, CScript&, Args, Out r) {
       Progress().StepIt();
       r.word = 1;
     }},
    {B::progressEnd, [](Self, CScript&, Args, Out r) {
       Progress().End();
       r.word = 1;
     }},
};
// clang-format on

}  // namespace

SystemBuiltins::SystemBuiltins() : BuiltinProvider(true), index_({FileHandlers(), DbHandlers(), kSystemHandlers}) {}

bool SystemBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  const Handler* h = index_.Find(row);
  if (!h) return false;
  r.word = 0;
  h->run(*this, s, a, r);
  return true;
}

SystemBuiltins& SystemProvider() {
  static SystemBuiltins provider;
  return provider;
}

}  // namespace script

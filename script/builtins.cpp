// Dispatch of built-in calls. The reserved and placeholder rows and the rows
// without behaviour are answered here; messages, the persistent values and
// the script's own state are the engine's; every other family goes to its
// provider.
#include "script/builtins.h"

#include <optional>

#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "script/builtin_index.h"
#include "script/script.h"

namespace script {
namespace {

// A box that only informs: told once the sections held (if any) have
// ended, but in the run's own batch, where it is one of the script's own
// waits, shown in its place (the person reads it before what the script
// asks next).
void ShowText(CScript& s, const std::optional<std::string>& text) {
  if (core::BatchAsks::InBatch()) {
    const CScript::AskAside wait(s);
    core::GetHost().Message(0, text.value_or(""), core::kMbOk);
    return;
  }
  core::TellAfterSection([shown = text.value_or("")] { core::GetHost().Message(0, shown, core::kMbOk); });
}

// Rows that wait on the person: the script's own sections are set aside
// for them, or inside the run's batch they ask with it held
// (CScript::AskAside).
bool WaitsOnPerson(int row) {
  switch (Builtin(row)) {
    case Builtin::SelectFile:
    case Builtin::AcceptAmount:
    case Builtin::SelectAccount:
    case Builtin::SelectAccounts:
    case Builtin::SelectGroup:
    case Builtin::SelectPriceList:
    case Builtin::SelectCustomVoucher:
    case Builtin::VouOpenDialog:
      return true;
    default:
      return false;
  }
}

// Rows the engine runs itself besides the value family, whichever provider
// the family has.
constexpr BuiltinHandler kEngineHandlers[] = {
    // The summary of a command names the refusals it kept (RunCommand).
    {Builtin::Alert,
     [](CScript& s, CallArgs& a, CallResult& r) {
       ShowText(s, a.a[0].text.value_or("") + s.TakeKeptRefusals());
       r.word = 1;
     }},
    {Builtin::Assert, [](CScript&, CallArgs&, CallResult& r) { r.word = 1; }},
    {Builtin::trace, [](CScript&, CallArgs&, CallResult& r) { r.word = 1; }},
    // The kept values are a file of the company folder, shared by every
    // user: a company closed to writing keeps the ones it has.
    {Builtin::WriteConfig,
     [](CScript& s, CallArgs&, CallResult& r) {
       if (s.RefuseIfClosed()) {
         r.word = 0;
         return;
       }
       s.SaveVars();
       r.word = 1;
     }},
    {Builtin::FailScript,
     [](CScript& s, CallArgs& a, CallResult& r) {
       ShowText(s, a.a[0].text);
       s.SetLoaded(false);
       r.word = 1;
     }},
};

const HandlerIndex<BuiltinHandler>& EngineIndex() {
  static const HandlerIndex<BuiltinHandler> index{std::span<const BuiltinHandler>(kEngineHandlers)};
  return index;
}

}  // namespace

std::vector<int> EngineRows() {
  std::vector<int> rows = EngineIndex().Rows();
  rows.insert(rows.end(), ValueRows().begin(), ValueRows().end());
  return rows;
}

void SetRefAmount(CScript& s, const CallArg& a, double v) {
  if (a.ref >= 0) s.SetVarAmount(a.ref, v);
}
void SetRefWord(CScript& s, const CallArg& a, int32_t v) {
  if (a.ref >= 0) s.SetVarWord(a.ref, v);
}
void SetRefText(CScript& s, const CallArg& a, std::optional<std::string> text) {
  if (a.ref >= 0) s.SetVarText(a.ref, std::move(text));
}

BuiltinRoute RouteOf(int row) {
  BuiltinRoute route;
  route.family = BuiltinAt(row).family;
  route.waits = WaitsOnPerson(row);
  switch (route.family) {
    case BuiltinFamily::kReserved:
    case BuiltinFamily::kPlaceholder:
    case BuiltinFamily::kNoBehaviour:
    case BuiltinFamily::kValues:
      break;
    default:
      if (const BuiltinHandler* h = EngineIndex().Find(row)) route.engine = h->run;
      break;
  }
  return route;
}

// The engine's own rows write no argument slot; a provider says whether its rows do.
Ran RunRouted(CScript& script, const BuiltinRoute& route, int row, CallArgs& args, CallResult& result) {
  switch (route.family) {
    case BuiltinFamily::kReserved:
    case BuiltinFamily::kPlaceholder:
    case BuiltinFamily::kNoBehaviour:
      result.word = 0;  // false; the arguments were evaluated and are released
      return Ran::kOwnSlots;
    case BuiltinFamily::kValues:
      return RunValueBuiltin(script, row, args, result) ? Ran::kOwnSlots : Ran::kNotRun;
    default:
      break;
  }
  if (route.engine) {
    route.engine(script, args, result);
    return Ran::kOwnSlots;
  }
  BuiltinProvider* p = GetBuiltinProvider(route.family);
  if (!p) return Ran::kNotRun;
  std::optional<CScript::AskAside> aside;
  if (route.waits) aside.emplace(script);
  if (!p->Run(script, row, args, result)) return Ran::kNotRun;
  return p->OwnSlotsOnly() ? Ran::kOwnSlots : Ran::kAnySlot;
}

bool RunBuiltin(CScript& script, int row, CallArgs& args, CallResult& result) {
  return RunRouted(script, RouteOf(row), row, args, result) != Ran::kNotRun;
}

void CScript::ReportMissing(int row) {
  // Once per row and script: a loop must not show it on every pass.
  if (!reported_.insert(row).second) return;
  core::MsgBoxId(kMsgBuiltinMissing, BuiltinAt(row).name);
}

}  // namespace script

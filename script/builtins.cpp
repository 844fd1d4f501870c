// Dispatch of built-in calls. The reserved and placeholder rows and the rows
// without behaviour are answered here; messages, the persistent values and
// the script's own state are the engine's; every other family goes to its
// provider.
#include "script/builtins.h"

#include "core/host.h"
#include "core/msgbox.h"
#include "script/script.h"

namespace script {
namespace {

// Rows the engine runs itself besides the value family.
constexpr int kRowAlert = 240, kRowAssert = 242, kRowWriteConfig = 366, kRowFailScript = 369,
              kRowTrace = 384;

void ShowText(const std::optional<std::string>& text) {
  core::GetHost().Message(0, text.value_or(""), core::kMbOk);
}

}  // namespace

void SetRefAmount(CScript& s, const CallArg& a, double v) {
  if (a.ref >= 0) s.SetVarAmount(a.ref, v);
}
void SetRefWord(CScript& s, const CallArg& a, int32_t v) {
  if (a.ref >= 0) s.SetVarWord(a.ref, v);
}
void SetRefText(CScript& s, const CallArg& a, std::optional<std::string> text) {
  if (a.ref >= 0) s.SetVarText(a.ref, std::move(text));
}

bool RunBuiltin(CScript& script, int row, CallArgs& args, CallResult& result) {
  const BuiltinRow& r = BuiltinAt(row);
  switch (r.family) {
    case BuiltinFamily::kReserved:
    case BuiltinFamily::kPlaceholder:
    case BuiltinFamily::kNoBehaviour:
      result.word = 0;  // false; the arguments were evaluated and are released
      return true;
    case BuiltinFamily::kValues:
      return RunValueBuiltin(script, row, args, result);
    default:
      break;
  }
  switch (row) {
    case kRowAlert:
      ShowText(args.a[0].text);
      result.word = 1;
      return true;
    case kRowAssert:
    case kRowTrace:
      result.word = 1;
      return true;
    case kRowWriteConfig:
      script.SaveVars();
      result.word = 1;
      return true;
    case kRowFailScript:
      ShowText(args.a[0].text);
      script.SetLoaded(false);
      result.word = 1;
      return true;
    default:
      break;
  }
  BuiltinProvider* p = GetBuiltinProvider(r.family);
  return p && p->Run(script, row, args, result);
}

void CScript::ReportMissing(int row) {
  // Once per row and script: a loop must not show it on every pass.
  if (!reported_.insert(row).second) return;
  core::MsgBoxId(kMsgBuiltinMissing, BuiltinAt(row).name);
}

}  // namespace script

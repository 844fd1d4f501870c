// The event hooks and dialog panels of one script (the handler entry points
// CScriptHooks calls) and CScriptHooks itself, which asks the company script
// before the module script.
#include "script/hooks.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "script/script.h"
#include "script/voucher_object.h"

namespace script {

// ---- One script ----------------------------------------------------------

namespace {
// A handler may wait on a person (a form, a question) for as long as the
// person likes: never while a section holds every other computer's write,
// unless the sections are the work it is part of (a script's own exclusive
// sections, which its waits set aside). False where it may not run: it
// does not, and a handler that answers refuses.
bool HandlerRuns(const CScript& s, const char* handler) {
  return core::CheckHandler("the " + std::string(handler) + " handler of script \"" + s.GetName() + "\"");
}
}  // namespace

// A negative header word means the script has no such handler; the hooks below treat an unloaded
// script the same way.
bool CScript::HasHandler(int headerOffset) const { return loaded_ && file_.H(headerOffset) >= 0; }

// Does not test loaded_ itself, so it must be called only once the tables are in place. LoadBytes
// calls it for the load handler after LoadVars, which has already run the first-run handler if the
// ".cnf" file could not be read.
void CScript::RunHandler(int headerOffset) {
  const int32_t first = file_.H(headerOffset);
  if (first < 0) return;
  if (!HandlerRuns(*this, "load")) return;
  Exec(first);
}

// Returns 1 when the hook counts as handled and 0 when the next script should be asked. With
// withResult the answer is left in result, where FirstThatRuns picks it up.
int CScript::RunVoucherHook(int headerOffset, model::CVoucher& v, bool withResult) {
  const int32_t first = loaded_ ? file_.H(headerOffset) : -1;
  if (first < 0) return 0;
  // An answering hook that may not run still returns 1, with result 0. Returning 0 would let the
  // module script, or the default answer of 1, approve what this script never got to judge.
  if (!HandlerRuns(*this, "voucher event")) {
    result = 0;
    return withResult ? 1 : 0;
  }
  // Consent is the default: a handler that finishes without touching result lets the operation go
  // on.
  if (withResult) result = 1;
  // The voucher is lent for the handler's run only: the variable lets go of
  // it afterwards so nothing keeps the caller's buffer, and gets back what it
  // held before (the script's own voucher, when its VouAdd ran this hook).
  const int32_t var = file_.H(hdr::kVoucherVar);
  // Takes a shared reference, so the earlier object stays alive while the variable holds the lent
  // voucher.
  std::shared_ptr<ScriptObject> held = VarObjectRef(var);
  SetVarObject(var, std::make_shared<VoucherObject>(v));
  Exec(first);
  SetVarObject(var, std::move(held));
  // A handler stopped before it finished gave no answer: it refuses.
  if (withResult && RunStopped()) result = 0;
  return 1;
}

int CScript::OnCompanyOpen() {
  const int32_t first = loaded_ ? file_.H(hdr::kCompanyOpen) : -1;
  if (first < 0) return 0;
  // With no answer to give, a handler that may not run counts as absent, and the module script
  // gets its turn.
  if (!HandlerRuns(*this, "company open")) return 0;
  Exec(first);
  return 1;
}

int CScript::AfterVouAdd(model::CVoucher& v) { return RunVoucherHook(hdr::kAfterVouAdd, v, false); }
int CScript::BeforeVouAdd(model::CVoucher& v) { return RunVoucherHook(hdr::kBeforeVouAdd, v, true); }
int CScript::BeforeVouDelete(model::CVoucher& v) { return RunVoucherHook(hdr::kBeforeVouDelete, v, true); }
int CScript::BeforeVouEdit(model::CVoucher& v) { return RunVoucherHook(hdr::kBeforeVouEdit, v, true); }

// The three arguments reach the handler through the eventArg fields, so they must be set before
// Exec.
int CScript::OnAccListFilter(int a, int b, int c) {
  const int32_t first = loaded_ ? file_.H(hdr::kAccFilter) : -1;
  if (first < 0) return 0;
  if (!HandlerRuns(*this, "account list")) return 0;
  eventArg1 = a, eventArg2 = b, eventArg3 = c;
  Exec(first);
  // Only the first argument goes back to -1, the value the constructor gives it; the other two
  // keep their last values.
  eventArg1 = -1;
  return 1;
}

int CScript::OnItemEvent1() {
  const int32_t first = loaded_ ? file_.H(hdr::kItemEvent1) : -1;
  if (first < 0) return 0;
  if (!HandlerRuns(*this, "item event")) return 0;
  eventArg1 = 5, eventArg2 = 0, eventArg3 = 1;
  Exec(first);
  eventArg1 = -1;
  return 1;
}

int CScript::OnItemEvent2() {
  const int32_t first = loaded_ ? file_.H(hdr::kItemEvent2) : -1;
  if (first < 0) return 0;
  if (!HandlerRuns(*this, "item event")) return 0;
  eventArg1 = 3, eventArg2 = 1, eventArg3 = 1;
  Exec(first);
  eventArg1 = -1;
  return 1;
}

// Returns the index of the first panel record whose key equals idd, or -1. That index is also the
// key into panels_ and the number the other panel methods expect. The data pointer starts null, so
// binding does nothing until SetPanelData is called.
int CScript::AttachPanel(int idd, PanelWindow* window) {
  if (!loaded_) return -1;
  for (int i = 0; i < file_.Count(kTabPanels); ++i) {
    if (GetWord(file_.Rec(kTabPanels, i), panel::kKey) == idd) {
      panels_[i] = PanelSlot{nullptr, window};
      return i;
    }
  }
  return -1;
}

void CScript::DetachPanel(int index) { panels_.erase(index); }

// Keeps the pointer, not a copy: the data must stay alive until it is replaced or the panel is
// detached. An index that is not attached is ignored.
void CScript::SetPanelData(int index, const PanelData* data) {
  auto it = panels_.find(index);
  if (it != panels_.end()) it->second.data = data;
}

PanelWindow* CScript::PanelWindowOf(int index) const {
  auto it = panels_.find(index);
  return it == panels_.end() ? nullptr : it->second.window;
}

int32_t CScript::PanelFailCtl(int index) const {
  if (index < 0 || index >= file_.Count(kTabPanels)) return -1;
  return GetWord(file_.Rec(kTabPanels, index), panel::kFailCtl);
}

// The failing control is stored in the panel's record in file_, not in its slot, so detaching the
// panel does not clear it.
void CScript::SetPanelFailCtl(int index, int32_t control) {
  if (index >= 0 && index < file_.Count(kTabPanels)) PutWord(file_.Rec(kTabPanels, index), panel::kFailCtl, control);
}

namespace {

// kIn copies from the dialog's data to the script's variables, kOut goes back.
enum class Way { kIn, kOut };

// Binds bound variable n of a panel to entry n of the dialog's data. Each
// entry is read and written only through its own type: a variable whose type
// the entry cannot hold shows 61210 and binds nothing.
void BindOne(CScript& s, int var, size_t n, const PanelData& d, Way way) {
  const int type = s.VarType(var);
  bool ok = false;
  switch (type) {
    case kTypeAmount: {
      double x = 0;
      ok = way == Way::kIn ? d.GetAmount(n, x) : d.SetAmount(n, s.VarAmount(var));
      if (ok && way == Way::kIn) s.SetVarAmount(var, x);
      break;
    }
    case kTypeInt:
    case kTypeAccount: {
      int32_t x = 0;
      ok = way == Way::kIn ? d.GetWord(n, x) : d.SetWord(n, s.VarWord(var));
      if (ok && way == Way::kIn) s.SetVarWord(var, x);
      break;
    }
    // On the way out the entry is read only to check that it holds a word; the variable is then
    // zeroed and nothing is written to the dialog.
    case kTypeCusData: {
      int32_t x = 0;
      ok = d.GetWord(n, x);
      if (ok) s.SetVarWord(var, way == Way::kIn ? x : 0);
      break;
    }
    // No value is written back here: the way out only empties the variable, so it does not hold on
    // to the voucher object after the handler.
    case kTypeVoucher: {
      model::CVoucher* v = d.Voucher(n);
      ok = v != nullptr;
      if (!ok) break;
      if (way == Way::kIn) s.SetVarObject(var, std::make_shared<VoucherObject>(*v));
      else s.SetVarObject(var, nullptr);
      break;
    }
    default:
      break;
  }
  // Also reached for types without a case above. The caller's loop carries on with the next
  // variable.
  if (!ok) core::MsgBoxId(kMsgUnknownBindType, type);
}

}  // namespace

// Variable i of the record pairs with entry i of the data. The variable numbers are 4-byte words,
// so the third one (i = 2) is read at kVars + 8. The count is capped at kMaxVars to stay within
// the list.
void CScript::BindPanelIn(int index) {
  auto it = panels_.find(index);
  if (it == panels_.end() || !it->second.data) return;
  const uint8_t* rec = file_.Rec(kTabPanels, index);
  const int count = std::min<int>(GetWord(rec, panel::kVarCount), panel::kMaxVars);
  for (int i = 0; i < count; ++i)
    BindOne(*this, GetWord(rec, panel::kVars + 4 * i), size_t(i), *it->second.data, Way::kIn);
}

void CScript::BindPanelOut(int index) {
  auto it = panels_.find(index);
  if (it == panels_.end() || !it->second.data) return;
  const uint8_t* rec = file_.Rec(kTabPanels, index);
  const int count = std::min<int>(GetWord(rec, panel::kVarCount), panel::kMaxVars);
  for (int i = 0; i < count; ++i)
    BindOne(*this, GetWord(rec, panel::kVars + 4 * i), size_t(i), *it->second.data, Way::kOut);
}

// recordOffset selects which of the panel's handlers to run. Returns 0 if there is none or it may
// not run.
int CScript::RunPanelHandler(int index, int recordOffset) {
  if (!loaded_ || index < 0 || index >= file_.Count(kTabPanels)) return 0;
  const int32_t first = GetWord(file_.Rec(kTabPanels, index), recordOffset);
  if (first < 0) return 0;
  if (!HandlerRuns(*this, "panel")) return 0;
  RunArgs args;
  args.value = index;
  // A fresh RunArgs would lose the browse setting of the run in progress, so it is carried over.
  args.browse = CurrentRun().browse;
  Exec(first, args);
  return 1;
}

int CScript::OnPanelShow(int index) {
  BindPanelIn(index);
  // Set before the run, so a panel without a show handler reports 0 rather than an answer left by
  // an earlier handler.
  result = 0;
  const int ran = RunPanelHandler(index, panel::kShow);
  BindPanelOut(index);
  return ran;
}

int CScript::OnPanelValidate(int index) {
  BindPanelIn(index);
  result = 1;
  const int ran = RunPanelHandler(index, panel::kValidate);
  // Runs even when no handler did, since binding in may have left a voucher object in a variable.
  BindPanelOut(index);
  return ran;
}

int CScript::OnPanelKillFocus(int index, int id) {
  BindPanelIn(index);
  eventValue = id;
  const int ran = RunPanelHandler(index, panel::kKillFocus);
  BindPanelOut(index);
  return ran;
}

// Unlike losing focus, gaining focus and clicking do not bind: the handler sees the variables as
// they were last left.
int CScript::OnPanelSetFocus(int index, int id) {
  eventValue = id;
  return RunPanelHandler(index, panel::kSetFocus);
}

int CScript::OnPanelClick(int index, int id) {
  eventValue = id;
  return RunPanelHandler(index, panel::kClick);
}

// ---- CScriptHooks --------------------------------------------------------

template <class Run>
int CScriptHooks::FirstThatRuns(Run run) {
  // A nonzero return from run ends the search, even if the answer is 0. The module script is asked
  // only when the company script returned 0, and 1 is the answer when neither handled the event.
  if (company_ && run(*company_)) return company_->result;
  if (module_ && run(*module_)) return module_->result;
  return 1;
}

void CScriptHooks::OnCompanyOpen() {
  FirstThatRuns([](CScript& s) { return s.OnCompanyOpen(); });
}
bool CScriptHooks::HasBeforeVouAdd() const {
  return (company_ && company_->HasHandler(hdr::kBeforeVouAdd)) || (module_ && module_->HasHandler(hdr::kBeforeVouAdd));
}
bool CScriptHooks::HasAfterVouAdd() const {
  return (company_ && company_->HasHandler(hdr::kAfterVouAdd)) || (module_ && module_->HasHandler(hdr::kAfterVouAdd));
}
void CScriptHooks::AfterVouAdd(model::CVoucher& v) {
  FirstThatRuns([&](CScript& s) { return s.AfterVouAdd(v); });
}
int CScriptHooks::BeforeVouAdd(model::CVoucher& v) {
  return FirstThatRuns([&](CScript& s) { return s.BeforeVouAdd(v); });
}
int CScriptHooks::BeforeVouDelete(model::CVoucher& v) {
  return FirstThatRuns([&](CScript& s) { return s.BeforeVouDelete(v); });
}
int CScriptHooks::BeforeVouEdit(model::CVoucher& v) {
  return FirstThatRuns([&](CScript& s) { return s.BeforeVouEdit(v); });
}
void CScriptHooks::OnAccListFilter(int vouType, int side, int firstLines) {
  FirstThatRuns([&](CScript& s) { return s.OnAccListFilter(vouType, side, firstLines); });
}
void CScriptHooks::OnItemEvent1() {
  FirstThatRuns([](CScript& s) { return s.OnItemEvent1(); });
}
void CScriptHooks::OnItemEvent2() {
  FirstThatRuns([](CScript& s) { return s.OnItemEvent2(); });
}

// The handle is the panel index, with kModulePanel added when the module script owns the panel;
// PanelScript takes it apart again.
int CScriptHooks::AttachPanel(int idd, PanelWindow* window) {
  if (company_) {
    const int i = company_->AttachPanel(idd, window);
    if (i >= 0) return i;
  }
  if (module_) {
    const int i = module_->AttachPanel(idd, window);
    if (i >= 0) return i | kModulePanel;
  }
  return -1;
}

CScript* CScriptHooks::PanelScript(int handle, int& index) const {
  // Must come first: -1 has all bits set and would otherwise pass for a module panel with index
  // 0x7fffffff. index is left untouched in that case.
  if (handle == -1) return nullptr;
  index = handle & 0x7fffffff;
  return (handle & kModulePanel) ? module_ : company_;
}

void CScriptHooks::SetPanelData(int handle, const PanelData* data) {
  int i = -1;
  if (CScript* s = PanelScript(handle, i)) s->SetPanelData(i, data);
}

int CScriptHooks::OnShow(int handle) {
  int i = -1;
  CScript* s = PanelScript(handle, i);
  if (!s) return 0;
  s->OnPanelShow(i);
  return s->result;
}

void CScriptHooks::OnSetFocus(int handle, int id) {
  int i = -1;
  if (CScript* s = PanelScript(handle, i)) s->OnPanelSetFocus(i, id);
}

void CScriptHooks::OnKillFocus(int handle, int id) {
  int i = -1;
  if (CScript* s = PanelScript(handle, i)) s->OnPanelKillFocus(i, id);
}

void CScriptHooks::OnClick(int handle, int id) {
  int i = -1;
  if (CScript* s = PanelScript(handle, i)) s->OnPanelClick(i, id);
}

// The answer is the failing control, not result. It is reset to -1 first so that an earlier
// failure cannot show through; if the record holds 12 after the run, 12 is returned, and -1 means
// no control was marked.
int CScriptHooks::Validate(int handle) {
  int i = -1;
  CScript* s = PanelScript(handle, i);
  if (!s) return -1;
  s->SetPanelFailCtl(i, -1);
  s->OnPanelValidate(i);
  return s->PanelFailCtl(i);
}

void CScriptHooks::DetachPanel(int handle) {
  int i = -1;
  if (CScript* s = PanelScript(handle, i)) s->DetachPanel(i);
}

// The one shared instance, built on the first call.
CScriptHooks& ScriptHooks() {
  static CScriptHooks hooks;
  return hooks;
}

}  // namespace script

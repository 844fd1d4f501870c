// The custom-field, form and panel built-ins (rows of the custom family).
#include "script/custom_builtins.h"

#include <cmath>
#include <cstdlib>

#include "core/store/section.h"
#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/quiet.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusrec.h"
#include "model/custom/cusvalue.h"
#include "script/builtin_index.h"
#include "script/builtins.h"
#include "script/hooks.h"
#include "script/script.h"
#include "script/voucher_object.h"

namespace script {
namespace {

constexpr int kVouTypes = 24;
constexpr int kMasterPlaces = 60;

int Decimals() { return core::CompanyCtx().decimals; }

// The values text an argument names: the variable's text.
std::string Values(CScript& s, const CallArg& a) {
  if (a.ref < 0) return std::string();
  return s.VarText(a.ref).value_or(std::string());
}

std::string Field(const std::string& values, int n) {
  std::string out;
  if (n < 0 || !core::GetTabField(values.c_str(), n, out)) return std::string();
  return out;
}

// The place of a voucher type's lines: `base` + type, -1 outside 0 to 23.
int LinePlace(int type, int base) { return type >= 0 && type < kVouTypes ? base + type : -1; }

// A field definition is a write of the company: refused where it is closed
// to writing, told once per run (the store would tell every call).
int AddDef(CScript& s, int place, const std::string& name, int32_t type) {
  return place >= 0 && !s.RefuseIfClosed() && model::CusData().AddField(place, name, type) ? 1 : 0;
}

// The running dialog panel of this script: the run context's value when it
// names an attached panel, else -1.
int RunningPanel(CScript& s) {
  const int32_t p = CScript::CurrentRun().value;
  return s.PanelAttached(p) ? p : -1;
}

PanelWindow* Window(CScript& s) {
  const int p = RunningPanel(s);
  return p < 0 ? nullptr : s.PanelWindowOf(p);
}

// The values text of line `line` of a voucher's item (items) or account lines.
std::string* LineValues(model::CVoucher* v, int line, bool items) {
  if (!v) return nullptr;
  const int count = items ? v->hdr.cISplit : v->hdr.cASplit;
  std::vector<std::string>& texts = items ? v->itemCusData : v->lineCusData;
  if (line < 0 || line >= count || size_t(line) >= texts.size()) return nullptr;
  return &texts[size_t(line)];
}

// Copies a voucher's values into the variable (none when it has none).
void GetValuesInto(CScript& s, const CallArg& var, const std::string* values) {
  if (!values) return;
  SetRefText(s, var, values->empty() ? std::nullopt : std::optional<std::string>(*values));
}

// False, with the reason shown, for values the place's fields cannot keep
// as they stand (the refusals of the custom data dialog): nothing is stored.
bool Acceptable(int place, const std::string& values) {
  const model::CusRefusal why = model::CheckCusBlock(place, values);
  if (why) why.Show();
  return !why;
}

// Values for a voucher's own block (line -1) or one of its lines.
void PutValuesFrom(CScript& s, const CallArg& var, model::CVoucher* v, int line, bool items) {
  std::string* values = line < 0 ? (v ? &v->cusData : nullptr) : LineValues(v, line, items);
  if (!values) return;
  const std::string text = Values(s, var);
  if (text.size() > size_t(model::CCusData::kMaxBlock)) return;
  const int place = line < 0 ? model::CCusData::PlaceOfVoucher(*v)
                    : items  ? model::CCusData::PlaceOfISplit(*v, line)
                             : model::CCusData::PlaceOfASplit(*v, line);
  if (Acceptable(place, text)) *values = text;
}

// Stores an account's values in a change section; refused in a company
// closed to writing, with its words once per run.
void StoreAccValues(CScript& s, int account, const std::string& values) {
  model::CAccList& acc = model::AccList();
  if (values.size() > size_t(model::CCusData::kMaxBlock)) return;
  if (account < 0 || account >= acc.GetRecCount() || s.RefuseIfClosed()) return;
  if (!Acceptable(model::CusData().PlaceOfAccount(account), values)) return;
  core::WriteSection section(core::SectionId::kScript);
  if (!section) return;
  model::AccRec rec;
  if (acc.GetAcc(account, rec)) {
    rec.cusData = model::CusData().PutValues(rec.cusData, values);
    acc.PutAcc(account, rec);
  }
}

}  // namespace

bool SetCusField(std::string& values, int n, const std::string& value) {
  if (n < 0 || n >= model::kCusMaxFields) return false;
  std::string next = values;
  core::SetTabField(next, n, value);
  if (next.size() > size_t(model::CCusData::kMaxBlock)) return false;
  values = std::move(next);
  return true;
}

namespace {

using B = Builtin;
using Args = CallArgs&;
using Out = CallResult&;

int MasterPlace(int32_t place) { return place >= 0 && place < kMasterPlaces ? place : -1; }
int ItemLinePlace(Args a) { return LinePlace(a.a[0].word, a.a[1].word ? 156 : 132); }
int AccLinePlace(Args a) { return LinePlace(a.a[0].word, a.a[1].word ? 108 : 84); }

// addItemEntryCusFld, addAccEntryCusFld: the place, or 0 when refused.
template <int (*place)(Args)>
void AddLineDef(CScript& s, Args a, Out r) {
  const int at = place(a);
  r.word = AddDef(s, at, ArgText(a.a[2]), a.a[3].word) ? at : 0;
}

// The output is a fresh empty text whatever the picker answers; a chosen
// value keeps what a 61-byte text holds.
void PickHistory(CScript& s, Args a, Out r) {
  SetRefText(s, a.a[2], std::string());
  std::string value;
  if (model::CusData().PickHistory(a.a[0].word, ArgText(a.a[1]), value)) {
    SetRefText(s, a.a[2], value.substr(0, model::kCusValueMax));
    r.word = 1;
  }
}

// SetCusAmt, SetCusStr: a text no field can keep (a tab would move the
// later fields along) leaves the values as they were.
void SetValue(CScript& s, Args a, Out r, const std::string& value) {
  std::string values = Values(s, a.a[0]);
  if (model::CheckCusText(value)) return;
  if (a.a[0].ref >= 0 && SetCusField(values, a.a[1].word, value)) {
    s.SetVarText(a.a[0].ref, values);
    r.word = 1;
  }
}

void GetAccValues(CScript& s, Args a, Out) {
  model::AccRec rec;
  std::string values;
  const int32_t acc = a.a[0].word;
  if (acc < 0 || acc >= model::AccList().GetRecCount() || !model::AccList().GetAcc(acc, rec)) return;
  if (rec.cusData >= 0 && model::CusData().GetValues(rec.cusData, values)) SetRefText(s, a.a[1], values.substr(0, 3050));
  else if (a.a[1].ref >= 0 && s.VarText(a.a[1].ref)) SetRefText(s, a.a[1], std::string());
}

template <bool items>
void GetLineValues(CScript& s, Args a, Out) {
  GetValuesInto(s, a.a[2], LineValues(VoucherOf(a.a[0]), a.a[1].word, items));
}

// A line index below 0 names no line (never the voucher's own block).
template <bool items>
void PutLineValues(CScript& s, Args a, Out) {
  if (a.a[1].word >= 0) PutValuesFrom(s, a.a[2], VoucherOf(a.a[0]), a.a[1].word, items);
}

void FailDialog(CScript& s, Args a, Out) {
  const int p = RunningPanel(s);
  if (p < 0) return;
  s.SetPanelFailCtl(p, a.a[0].word);
  // Told once the script's own section (if any) has ended.
  core::TellAfterSection([text = ArgText(a.a[1])] { core::GetHost().Message(0, text, core::kMbOk); });
}

void SetFieldAmount(CScript& s, Args a, Out r) {
  if (PanelWindow* win = Window(s)) {
    win->SetText(a.a[0].word, core::Trim(std::string(core::AmtPlain(std::fabs(a.a[1].amount), 4))));
    r.word = 1;
  }
}

// clang-format off
constexpr BuiltinHandler kCustomHandlers[] = {
    // Field definitions.
    {B::getAccCusFldCount, [](CScript&, Args a, Out r) { r.word = MasterPlace(a.a[0].word) >= 0 ? model::CusData().GetFieldCount(a.a[0].word) : 0; }},
    {B::addAccCusFld, [](CScript& s, Args a, Out) { AddDef(s, MasterPlace(a.a[0].word), ArgText(a.a[1]), a.a[2].word); }},
    {B::getVouCusFldCount, [](CScript&, Args a, Out r) { r.word = LinePlace(a.a[0].word, 60) >= 0 ? model::CusData().GetFieldCount(60 + a.a[0].word) : 0; }},
    {B::addVouCusFld, [](CScript& s, Args a, Out) { AddDef(s, LinePlace(a.a[0].word, 60), ArgText(a.a[1]), a.a[2].word); }},
    {B::addItemEntryCusFld, AddLineDef<ItemLinePlace>},
    {B::addAccEntryCusFld, AddLineDef<AccLinePlace>},
    {B::GetCusFldId, [](CScript&, Args a, Out r) {
       int index = -1;
       r.word = model::CCusData::IsPlace(a.a[0].word) && model::CusData().FindField(a.a[0].word, ArgText(a.a[1]), index) ? index : -1;
     }},
    {B::GetCusfldHist, PickHistory},
    {B::GetVouCusFldDef, [](CScript&, Args a, Out r) { r.word = LinePlace(a.a[0].word, 60); }},
    {B::GetItemEntryCusFldDef, [](CScript&, Args a, Out r) { r.word = ItemLinePlace(a); }},
    {B::GetVouCusFldDataId, [](CScript&, Args, Out r) { r.word = -1; }},
    {B::GetAccEntryCusFldDef, [](CScript&, Args a, Out r) { r.word = AccLinePlace(a); }},
    {B::GetAccCusFldDef, [](CScript&, Args a, Out r) { r.word = MasterPlace(a.a[0].word); }},
    {B::isBadEntry, [](CScript&, Args a, Out r) { r.word = a.a[0].word == -1 ? 1 : 0; }},

    // Values texts.
    {B::GetCusAmt, [](CScript& s, Args a, Out r) {
       double x = 0;
       core::TextToAmt(Field(Values(s, a.a[0]), a.a[1].word).c_str(), x, Decimals());
       r.amount = x;
     }},
    {B::GetCusStr, [](CScript& s, Args a, Out r) { r.text = Field(Values(s, a.a[0]), a.a[1].word).substr(0, 61); }},
    {B::SetCusAmt, [](CScript& s, Args a, Out r) { SetValue(s, a, r, core::AmtPlain(a.a[2].amount, Decimals())); }},
    {B::SetCusStr, [](CScript& s, Args a, Out r) { SetValue(s, a, r, ArgText(a.a[2])); }},
    {B::GetAccCusFld, GetAccValues},
    {B::SetAccCusFld, [](CScript& s, Args a, Out) { StoreAccValues(s, a.a[0].word, Values(s, a.a[1])); }},
    {B::GetVouCusFld, [](CScript& s, Args a, Out) {
       model::CVoucher* v = VoucherOf(a.a[0]);
       GetValuesInto(s, a.a[1], v ? &v->cusData : nullptr);
     }},
    {B::GetVouItemEntryCusFld, GetLineValues<true>},
    {B::GetVouAccEntryCusFld, GetLineValues<false>},
    {B::SetVouCusFld, [](CScript& s, Args a, Out) { PutValuesFrom(s, a.a[1], VoucherOf(a.a[0]), -1, false); }},
    {B::SetVouItemEntryCusFld, PutLineValues<true>},
    {B::SetVouAccEntryCusFld, PutLineValues<false>},

    // Row context of custom-field cells.
    {B::SetVouForCusFld, [](CScript& s, Args a, Out) { s.rowVoucher = a.a[0].ref >= 0 ? s.VarObject(a.a[0].ref) : a.a[0].object; }},
    {B::SetCusFldSrc, [](CScript& s, Args a, Out) {
       s.rowAccLine = a.a[0].word;
       s.rowItemLine = a.a[1].word;
     }},

    // Forms and panels.
    {B::SetFrmTitle, [](CScript& s, Args a, Out) { s.formTitle = ArgText(a.a[0]).substr(0, 100); }},
    {B::ClosePanel, [](CScript&, Args, Out) {
       if (uint8_t* p = CScript::CurrentRun().panel) PutWord(p, dpanel::kCloseFlag, 1);
     }},
    {B::GetFldAmt, [](CScript& s, Args a, Out r) {
       if (PanelWindow* win = Window(s)) r.amount = std::strtod(win->GetText(a.a[0].word).substr(0, 39).c_str(), nullptr);
     }},
    {B::SetFldAmt, SetFieldAmount},
    {B::GetFldACC, [](CScript& s, Args a, Out r) {
       PanelWindow* win = Window(s);
       r.word = win ? win->ComboSel(a.a[0].word) : -1;
     }},
    {B::GetFldString, [](CScript& s, Args a, Out r) {
       if (PanelWindow* win = Window(s)) r.text = win->GetText(a.a[0].word).substr(0, 99);
     }},
    {B::FailDialog, FailDialog},
    {B::IsDialogFailed, [](CScript& s, Args, Out r) {
       const int p = RunningPanel(s);
       r.word = p >= 0 && s.PanelFailCtl(p) != -1 ? 1 : 0;
     }},
    {B::ShowFld, [](CScript& s, Args a, Out r) {
       if (PanelWindow* win = Window(s)) {
         win->Show(a.a[0].word, a.a[1].word != 0);
         r.word = 1;
       }
     }},
    {B::SetFldText, [](CScript& s, Args a, Out r) {
       if (PanelWindow* win = Window(s)) {
         win->SetText(a.a[0].word, ArgText(a.a[1]));
         r.word = 1;
       }
     }},
};
// clang-format on

}  // namespace

CustomBuiltins::CustomBuiltins() : TableProvider({kCustomHandlers}, 0) {}

CustomBuiltins& CustomProvider() {
  static CustomBuiltins provider;
  return provider;
}

}  // namespace script

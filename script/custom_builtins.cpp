// The custom-field, form and panel built-ins (rows of the custom family).
#include "script/custom_builtins.h"

#include <cmath>
#include <cstdlib>

#include "core/amount.h"
#include "core/company.h"
#include "core/global.h"
#include "core/host.h"
#include "core/sync.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusrec.h"
#include "model/custom/cusvalue.h"
#include "script/builtins.h"
#include "script/hooks.h"
#include "script/script.h"
#include "script/voucher_object.h"

namespace script {
namespace {

constexpr int kVouTypes = 24;
constexpr int kMasterPlaces = 60;

std::string Text(const CallArg& a) { return a.text ? *a.text : std::string(); }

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

int AddDef(int place, const std::string& name, int32_t type) {
  return place >= 0 && model::CusData().AddField(place, name, type) ? 1 : 0;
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

// Stores an account's values in a change section; refused on a read-only
// open.
void StoreAccValues(int account, const std::string& values) {
  model::CAccList& acc = model::AccList();
  if (core::Company().readOnly || values.size() > size_t(model::CCusData::kMaxBlock)) return;
  if (account < 0 || account >= acc.GetRecCount()) return;
  if (!Acceptable(model::CusData().PlaceOfAccount(account), values)) return;
  if (!core::StartCritical(20)) return;
  model::AccRec rec;
  if (acc.GetAcc(account, rec)) {
    rec.cusData = model::CusData().PutValues(rec.cusData, values);
    acc.PutAcc(account, rec);
  }
  core::EndCritical();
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

bool CustomBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  model::CCusData& cus = model::CusData();
  const int32_t w0 = a.a[0].word;
  r.word = 0;
  switch (row) {
    // Field definitions.
    case 6: r.word = w0 >= 0 && w0 < kMasterPlaces ? cus.GetFieldCount(w0) : 0; return true;
    case 7: AddDef(w0 >= 0 && w0 < kMasterPlaces ? w0 : -1, Text(a.a[1]), a.a[2].word); return true;
    case 9: r.word = LinePlace(w0, 60) >= 0 ? cus.GetFieldCount(60 + w0) : 0; return true;
    case 10: AddDef(LinePlace(w0, 60), Text(a.a[1]), a.a[2].word); return true;
    case 11: case 12: {
      const int place = row == 11 ? LinePlace(w0, a.a[1].word ? 156 : 132) : LinePlace(w0, a.a[1].word ? 108 : 84);
      r.word = AddDef(place, Text(a.a[2]), a.a[3].word) ? place : 0;
      return true;
    }
    case 149: {
      int index = -1;
      r.word = model::CCusData::IsPlace(w0) && cus.FindField(w0, Text(a.a[1]), index) ? index : -1;
      return true;
    }
    case 419: {
      // The output is a fresh empty text whatever the picker answers; a
      // chosen value keeps what a 61-byte text holds.
      SetRefText(s, a.a[2], std::string());
      std::string value;
      if (cus.PickHistory(w0, Text(a.a[1]), value)) {
        SetRefText(s, a.a[2], value.substr(0, model::kCusValueMax));
        r.word = 1;
      }
      return true;
    }
    case 264: r.word = LinePlace(w0, 60); return true;
    case 265: r.word = LinePlace(w0, a.a[1].word ? 156 : 132); return true;
    case 266: r.word = -1; return true;
    case 267: r.word = LinePlace(w0, a.a[1].word ? 108 : 84); return true;
    case 391: r.word = w0 >= 0 && w0 < kMasterPlaces ? w0 : -1; return true;
    case 156: r.word = w0 == -1 ? 1 : 0; return true;

    // Values texts.
    case 137: {
      double x = 0;
      core::TextToAmt(Field(Values(s, a.a[0]), a.a[1].word).c_str(), x, Decimals());
      r.amount = x;
      return true;
    }
    case 141: r.text = Field(Values(s, a.a[0]), a.a[1].word).substr(0, 61); return true;
    case 138: case 144: {
      std::string values = Values(s, a.a[0]);
      const std::string value = row == 138 ? core::AmtPlain(a.a[2].amount, Decimals()) : Text(a.a[2]);
      // A text no field can keep (a tab would move the later fields along)
      // leaves the values as they were.
      if (model::CheckCusText(value)) return true;
      if (a.a[0].ref >= 0 && SetCusField(values, a.a[1].word, value)) {
        s.SetVarText(a.a[0].ref, values);
        r.word = 1;
      }
      return true;
    }
    case 139: {
      model::AccRec rec;
      std::string values;
      if (w0 < 0 || w0 >= model::AccList().GetRecCount() || !model::AccList().GetAcc(w0, rec)) return true;
      if (rec.cusData >= 0 && cus.GetValues(rec.cusData, values)) SetRefText(s, a.a[1], values.substr(0, 3050));
      else if (a.a[1].ref >= 0 && s.VarText(a.a[1].ref)) SetRefText(s, a.a[1], std::string());
      return true;
    }
    case 140: StoreAccValues(w0, Values(s, a.a[1])); return true;
    case 142: {
      model::CVoucher* v = VoucherOf(a.a[0]);
      GetValuesInto(s, a.a[1], v ? &v->cusData : nullptr);
      return true;
    }
    case 143: GetValuesInto(s, a.a[2], LineValues(VoucherOf(a.a[0]), a.a[1].word, true)); return true;
    case 150: GetValuesInto(s, a.a[2], LineValues(VoucherOf(a.a[0]), a.a[1].word, false)); return true;
    case 145: PutValuesFrom(s, a.a[1], VoucherOf(a.a[0]), -1, false); return true;
    case 146: case 151: {
      // A line index below 0 names no line (never the voucher's own block).
      if (a.a[1].word >= 0) PutValuesFrom(s, a.a[2], VoucherOf(a.a[0]), a.a[1].word, row == 146);
      return true;
    }

    // Row context of custom-field cells.
    case 337: s.rowVoucher = a.a[0].ref >= 0 ? s.VarObject(a.a[0].ref) : a.a[0].object; return true;
    case 411: s.rowAccLine = w0, s.rowItemLine = a.a[1].word; return true;

    // Forms and panels.
    case 13: s.formTitle = Text(a.a[0]).substr(0, 100); return true;
    case 74:
      if (uint8_t* p = CScript::CurrentRun().panel) PutWord(p, dpanel::kCloseFlag, 1);
      return true;
    case 131:
      if (PanelWindow* win = Window(s)) r.amount = std::strtod(win->GetText(w0).substr(0, 39).c_str(), nullptr);
      return true;
    case 132:
      if (PanelWindow* win = Window(s)) {
        win->SetText(w0, core::Trim(std::string(core::AmtPlain(std::fabs(a.a[1].amount), 4))));
        r.word = 1;
      }
      return true;
    case 133: {
      PanelWindow* win = Window(s);
      r.word = win ? win->ComboSel(w0) : -1;
      return true;
    }
    case 134:
      if (PanelWindow* win = Window(s)) r.text = win->GetText(w0).substr(0, 99);
      return true;
    case 135: {
      const int p = RunningPanel(s);
      if (p < 0) return true;
      s.SetPanelFailCtl(p, w0);
      core::GetHost().Message(0, Text(a.a[1]), core::kMbOk);
      return true;
    }
    case 136: {
      const int p = RunningPanel(s);
      r.word = p >= 0 && s.PanelFailCtl(p) != -1 ? 1 : 0;
      return true;
    }
    case 417: case 418:
      if (PanelWindow* win = Window(s)) {
        if (row == 417) win->Show(w0, a.a[1].word != 0);
        else win->SetText(w0, Text(a.a[1]));
        r.word = 1;
      }
      return true;
    default:
      return false;
  }
}

CustomBuiltins& CustomProvider() {
  static CustomBuiltins provider;
  return provider;
}

}  // namespace script

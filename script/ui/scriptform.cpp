// The script form window: placing the fields, filling and reading the
// controls, Enter from field to field, and the focus handlers.
#include "script/ui/scriptform.h"

#include <cstdlib>

#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/ui/keys.h"
#include "script/script.h"

namespace script {

const std::array<int, CScriptForm::kLabels> CScriptForm::kLabelIds = {
    1776, 1777, 1778, 1779, 1780, 1781, 1782, 1783, 1802, 1803, 1078, 1495, 1080, 1784, 1785, 1786,
    1787, 1788, 1789, 1790, 1791, 1792, 1793, 1794, 1795, 1796, 1797, 1798, 1799, 1800, 1801, 1807,
    1804, 1805, 1806, 1808, 1809, 1810, 1811, 1812, 1813, 1814, 1815, 1816, 1817, 1818, 1819, 1820,
    1821, 1822, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1830, 1831, 1832, 1079, 1496, 1081, 1833};
const std::array<int, CScriptForm::kEdits> CScriptForm::kEditIds = {
    1270, 1254, 1256, 1258, 1260, 1262, 1264, 1266, 1268, 1271, 1272, 1274, 1275, 1276, 1277, 1278,
    1279, 1280, 1281, 1273, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292, 1293, 1282};
const std::array<int, CScriptForm::kCombos> CScriptForm::kComboIds = {1255, 1269, 1257, 1259, 1261, 1263, 1265, 1267};

CScriptForm::CScriptForm(CScript& script, int form, int focusField)
    : CBaseDlg(kTemplate, nullptr, "DLG_FORM.HTM"), script_(script), form_(form), focusField_(focusField) {}

const uint8_t* CScriptForm::Record() const { return script_.File().Rec(kTabForms, form_); }

int CScriptForm::ControlOf(const Field& f) const {
  switch (f.kind) {
    case kLabel: return kLabelIds[size_t(f.slot)];
    case kEdit: return kEditIds[size_t(f.slot)];
    case kCombo: return kComboIds[size_t(f.slot)];
    default: return -1;
  }
}

bool CScriptForm::Place(int k) {
  const uint8_t* fr = Record() + form::kFields + k * form::kFieldSize;
  Field f;
  f.var = GetWord(fr, form::kFldVar);
  f.type = f.var >= 0 ? script_.VarType(f.var) : -1;
  if (GetWord(fr, form::kFldLabelFlag)) {
    if (labelsUsed_ >= kLabels) return fields_.push_back(f), true;
    f.kind = kLabel;
    f.slot = labelsUsed_++;
    const int id = ControlOf(f);
    if (f.var < 0) SetText(id, script_.PoolString(GetWord(fr, form::kFldLabel)));
  } else if (f.type == kTypeAmount || f.type == kTypeBool || f.type == kTypeInt || f.type == kTypeDate ||
             f.type == kTypeString) {
    if (editsUsed_ >= kEdits) return fields_.push_back(f), true;
    f.kind = kEdit;
    f.slot = editsUsed_++;
    const int id = ControlOf(f);
    if (f.type == kTypeAmount) {
      amounts_[size_t(f.slot)].Attach(*this, id);
      amounts_[size_t(f.slot)].Setup(-1, core::CompanyCtx().decimals);
    } else if (f.type == kTypeBool) {
      yesNo_[size_t(f.slot)].Attach(*this, id);
    }
  } else if (f.type == kTypeAccount || f.type == kTypeGroup) {
    if (combosUsed_ >= kCombos) return fields_.push_back(f), true;
    f.kind = kCombo;
    f.slot = combosUsed_++;
    const int id = ControlOf(f);
    shell::CListCombo& combo = combos_[size_t(f.slot)];
    combo.Attach(*this, id);
    core::ListboxServer* list = nullptr;
    if (f.type == kTypeAccount) {
      model::AccList().FilterByKind(0);
      list = &model::AccList().NameIndex();
    } else {
      model::GrpList().FilterByKind(0);
      list = &model::GrpList().NameList();
    }
    // The list handler may hide entries of this combo's list.
    script_.formFieldKey = f.var;
    script_.eventArg1 = -1;
    script_.Exec(GetWord(Record(), form::kList));
    combo.Init(list, script_.VarWord(f.var));
    combo.Fill();
    RegisterCombo(&combo, id);
  } else {
    return false;  // no control shows this type
  }
  const int id = ControlOf(f);
  const int x = script_.GetInt(GetWord(fr, form::kFldX)), y = script_.GetInt(GetWord(fr, form::kFldY));
  const int w = script_.GetInt(GetWord(fr, form::kFldW)), h = script_.GetInt(GetWord(fr, form::kFldH));
  ui::Rect r = DialogUnitsToPixels(ui::Rect{x, y, x + w, y + h});
  // A combo box's height names its drop-down list: the box keeps its closed height.
  if (f.kind == kCombo) r.bottom = r.top + CtrlRect(id).Height();
  MoveCtrl(id, r);
  Show(id, true);
  fields_.push_back(f);
  return true;
}

void CScriptForm::FillControls() {
  for (const Field& f : fields_) {
    const int id = ControlOf(f);
    if (id < 0 || f.var < 0) continue;
    switch (f.kind) {
      case kLabel: SetText(id, script_.VarText(f.var).value_or("")); break;
      case kCombo:
        combos_[size_t(f.slot)].SetCurId(script_.VarWord(f.var));
        combos_[size_t(f.slot)].Fill();
        break;
      case kEdit:
        if (f.type == kTypeAmount) amounts_[size_t(f.slot)].SetAmount(script_.VarAmount(f.var));
        else if (f.type == kTypeBool) yesNo_[size_t(f.slot)].SetYes(script_.VarWord(f.var) != 0);
        else if (f.type == kTypeInt) SetText(id, std::to_string(script_.VarWord(f.var)));
        else if (f.type == kTypeDate) SetText(id, script_.VarWord(f.var) == -1 ? "" : core::DateText(script_.VarWord(f.var)));
        else SetText(id, script_.VarText(f.var).value_or(""));
        break;
      default: break;
    }
  }
}

bool CScriptForm::ReadControls(bool show) {
  bool ok = true;
  for (const Field& f : fields_) {
    const int id = ControlOf(f);
    if (id < 0 || f.var < 0 || f.kind == kLabel) continue;
    if (f.kind == kCombo) {
      script_.SetVarWord(f.var, combos_[size_t(f.slot)].GetSelId());
      continue;
    }
    const std::string text = GetText(id).substr(0, 500);
    switch (f.type) {
      case kTypeAmount: script_.SetVarAmount(f.var, amounts_[size_t(f.slot)].GetAmount()); break;
      case kTypeBool: script_.SetVarWord(f.var, yesNo_[size_t(f.slot)].IsYes() ? 1 : 0); break;
      case kTypeInt: script_.SetVarWord(f.var, int32_t(std::strtol(text.c_str(), nullptr, 10))); break;
      case kTypeDate: {
        core::PackedDate d = script_.VarWord(f.var);
        if (core::ParseDate(text.c_str(), d, show ? 1 : 0)) script_.SetVarWord(f.var, d);
        else ok = false;
        break;
      }
      default: script_.SetVarText(f.var, text); break;
    }
  }
  return ok;
}

void CScriptForm::Layout() {
  const uint8_t* rec = Record();
  const int w = script_.GetInt(GetWord(rec, form::kWidth)), h = script_.GetInt(GetWord(rec, form::kHeight));
  const ui::Rect client = DialogUnitsToPixels(ui::Rect{0, 0, w, h});
  const ui::Rect now = WindowRect(), inner = ClientRect();
  const int fw = client.Width() + now.Width() - inner.Width(), fh = client.Height() + now.Height() - inner.Height();
  MoveWindow(ui::Rect{now.left, now.top, now.left + fw, now.top + fh});
  CenterOnParent();
  // The frame box left of a strip at the right edge holding OK and Cancel.
  const ui::Rect strip = DialogUnitsToPixels(ui::Rect{0, 0, 62, 4});
  const ui::Rect button = DialogUnitsToPixels(ui::Rect{0, 0, 50, 14});
  const int left = client.Width() - strip.Width();
  MoveCtrl(kFrame, ui::Rect{strip.Height(), 0, left - strip.Height(), client.Height() - strip.Height()});
  const int bx = left + (strip.Width() - button.Width()) / 2;
  MoveCtrl(ui::kIdOk, ui::Rect{bx, 2 * strip.Height(), bx + button.Width(), 2 * strip.Height() + button.Height()});
  const int cy = 3 * strip.Height() + button.Height();
  MoveCtrl(ui::kIdCancel, ui::Rect{bx, cy, bx + button.Width(), cy + button.Height()});
}

bool CScriptForm::OnInitDialog() {
  initialising_ = true;
  CBaseDlg::OnInitDialog();
  if (form_ < 0 || form_ >= script_.File().Count(kTabForms)) {
    initialising_ = false;
    EndDialog(ui::kIdCancel);
    return false;
  }
  SetDefId(shell::kNextFieldId);
  const int n = std::min(GetWord(Record(), form::kFieldCount), int32_t(form::kMaxFields));
  for (int k = 0; k < n; ++k) {
    if (!Place(k)) {
      cancelled_ = true;
      initialising_ = false;
      EndDialog(ui::kIdCancel);
      return false;
    }
  }
  FillControls();
  Layout();
  SetWindowText(!script_.formTitle.empty() ? script_.formTitle : script_.PoolString(GetWord(Record(), form::kTitle)));
  initialising_ = false;
  int first = focusField_;
  if (first < 0 || first >= int(fields_.size()) || ControlOf(fields_[size_t(first)]) < 0 ||
      fields_[size_t(first)].kind == kLabel) {
    first = -1;
    for (size_t k = 0; k < fields_.size() && first < 0; ++k)
      if (fields_[k].kind == kEdit || fields_[k].kind == kCombo) first = int(k);
  }
  if (first >= 0) FocusField(first);
  return first < 0;
}

void CScriptForm::FocusField(int k) {
  const Field& f = fields_[size_t(k)];
  const int id = ControlOf(f);
  SetFocus(id);
  if (f.kind == kEdit) SetEditSel(id, 0, -1);
}

void CScriptForm::OnOK() {
  if (!ReadControls(true)) return;  // the date parser said why
  EndDialog(ui::kIdOk);
}

void CScriptForm::OnEnter() {
  const int focus = FocusId();
  if (ui::CurrentKeyMods().ctrl || focus == ui::kIdOk) {
    OnOK();
    return;
  }
  int at = -1;
  for (size_t k = 0; k < fields_.size(); ++k)
    if (ControlOf(fields_[k]) == focus && fields_[k].kind != kLabel) at = int(k);
  for (int k = at + 1; k < int(fields_.size()); ++k) {
    if (fields_[size_t(k)].kind == kEdit || fields_[size_t(k)].kind == kCombo) {
      FocusField(k);
      return;
    }
  }
  SetFocus(ui::kIdOk);
}

void CScriptForm::FocusEvent(int id, bool setFocus) {
  if (inFocusEvent_ || initialising_) return;
  const Field* field = nullptr;
  for (const Field& f : fields_)
    if ((f.kind == kEdit || f.kind == kCombo) && ControlOf(f) == id) field = &f;
  if (!field || field->var == -1) return;
  inFocusEvent_ = true;
  script_.formFieldKey = field->var;
  // Focus moves while a date is half typed: it is checked at OK, not here.
  ReadControls(false);
  script_.formTitle.clear();
  script_.Exec(GetWord(Record(), setFocus ? form::kSetFocus : form::kKillFocus));
  if (!script_.formTitle.empty()) SetWindowText(script_.formTitle);
  FillControls();
  if (setFocus && field->kind == kEdit) {
    SetFocus(id);
    SetEditSel(id, 0, -1);
  }
  inFocusEvent_ = false;
}

bool CScriptForm::OnCommand(int id, int code) {
  if (id == shell::kNextFieldId && code == ui::kBnClicked) {
    OnEnter();
    return true;
  }
  if (code == ui::kEnSetFocus || code == ui::kCbnSetFocus) FocusEvent(id, true);
  else if (code == ui::kEnKillFocus || code == ui::kCbnKillFocus) FocusEvent(id, false);
  return CBaseDlg::OnCommand(id, code);
}

}  // namespace script

// The script form window: placing the fields, filling and reading the
// controls, Enter from field to field, and the focus handlers.
#include "script/ui/scriptform.h"

#include <cstdlib>

#include "core/values/company_context.h"
#include "core/values/date.h"
#include "ids/dialogs/script.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/ui/keys.h"
#include "script/script.h"

namespace script {

namespace script_form = dlgid::script_form;

// Shows one form record of a script as a dialog and keeps its controls and the script's variables
// in step. OnInitDialog gives the fields their controls through Place, fills them and lays out the
// window. After that a focus change stores the controls in the variables, runs the script's
// handler and fills the controls again, while OK stores them once more and closes. The list
// fields_, built at the start, links field number, variable and control for the other methods. Two
// flags keep focus changes caused by the form's own work from running handlers.
const std::array<int, CScriptForm::kLabels> CScriptForm::kLabelIds = {
    script_form::Label1, script_form::Label2, script_form::Label3, script_form::Label4, script_form::Label5, script_form::Label6, script_form::Label7, script_form::Label8,
    script_form::Label9, script_form::Label10, script_form::Label11, script_form::Label12, script_form::Label13, script_form::Label14, script_form::Label15, script_form::Label16,
    script_form::Label17, script_form::Label18, script_form::Label19, script_form::Label20, script_form::Label21, script_form::Label22, script_form::Label23, script_form::Label24,
    script_form::Label25, script_form::Label26, script_form::Label27, script_form::Label28, script_form::Label29, script_form::Label30, script_form::Label31, script_form::Label32,
    script_form::Label33, script_form::Label34, script_form::Label35, script_form::Label36, script_form::Label37, script_form::Label38, script_form::Label39, script_form::Label40,
    script_form::Label41, script_form::Label42, script_form::Label43, script_form::Label44, script_form::Label45, script_form::Label46, script_form::Label47, script_form::Label48,
    script_form::Label49, script_form::Label50, script_form::Label51, script_form::Label52, script_form::Label53, script_form::Label54, script_form::Label55, script_form::Label56,
    script_form::Label57, script_form::Label58, script_form::Label59, script_form::Label60, script_form::Label61, script_form::Label62, script_form::Label63, script_form::Label64};
// Indexed by slot, so the order must follow the slots Place hands out: slot 0 is Edit1, slot 31 is
// Edit32.
const std::array<int, CScriptForm::kEdits> CScriptForm::kEditIds = {
    script_form::Edit1, script_form::Edit2, script_form::Edit3, script_form::Edit4, script_form::Edit5, script_form::Edit6, script_form::Edit7, script_form::Edit8, script_form::Edit9,
    script_form::Edit10, script_form::Edit11, script_form::Edit12, script_form::Edit13, script_form::Edit14, script_form::Edit15, script_form::Edit16, script_form::Edit17,
    script_form::Edit18, script_form::Edit19, script_form::Edit20, script_form::Edit21, script_form::Edit22, script_form::Edit23, script_form::Edit24, script_form::Edit25,
    script_form::Edit26, script_form::Edit27, script_form::Edit28, script_form::Edit29, script_form::Edit30, script_form::Edit31, script_form::Edit32};
const std::array<int, CScriptForm::kCombos> CScriptForm::kComboIds = {
    script_form::Combo1, script_form::Combo2, script_form::Combo3, script_form::Combo4, script_form::Combo5, script_form::Combo6, script_form::Combo7, script_form::Combo8};

CScriptForm::CScriptForm(CScript& script, int form, int focusField)
    : CBaseDlg(script_form::kDialog, nullptr, "DLG_FORM.HTM"), script_(script), form_(form), focusField_(focusField) {}

const uint8_t* CScriptForm::Record() const { return script_.File().Rec(kTabForms, form_); }

// A field that got no control keeps kNone and yields -1, which FillControls, ReadControls and the
// choice of the first focus test for.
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
  // Only a real variable is asked for its type; a label with fixed text has a negative index and
  // gets -1.
  f.type = f.var >= 0 ? script_.VarType(f.var) : -1;
  if (GetWord(fr, form::kFldLabelFlag)) {
    // When the controls of a kind are used up, the field is still added, without a control, so
    // that its index in fields_ stays its number in the record. The focusField_ index relies on
    // that.
    if (labelsUsed_ >= kLabels) return fields_.push_back(f), true;
    f.kind = kLabel;
    f.slot = labelsUsed_++;
    const int id = ControlOf(f);
    // Only fixed text is set here; a label that shows a variable gets its text in FillControls.
    if (f.var < 0) SetText(id, script_.PoolString(GetWord(fr, form::kFldLabel)));
  } else if (f.type == kTypeAmount || f.type == kTypeBool || f.type == kTypeInt || f.type == kTypeDate ||
             f.type == kTypeString) {
    if (editsUsed_ >= kEdits) return fields_.push_back(f), true;
    f.kind = kEdit;
    f.slot = editsUsed_++;
    const int id = ControlOf(f);
    if (f.type == kTypeAmount) {
      // The amount and yes/no helpers share the slot number of their edit, so both arrays are as
      // long as the list of edits.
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
    dialogs::CListCombo& combo = combos_[size_t(f.slot)];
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
    // The handler finds this combo's variable in formFieldKey. It runs after the filter and before
    // Fill, so that the box is filled from the list as the handler left it.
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
  // The record gives position and size, the rectangle takes edges: x 10 and width 50 become left
  // 10 and right 60, still in dialog units.
  ui::Rect r = DialogUnitsToPixels(ui::Rect{x, y, x + w, y + h});
  // A combo box's height names its drop-down list: the box keeps its closed height.
  if (f.kind == kCombo) r.bottom = r.top + CtrlRect(id).Height();
  MoveCtrl(id, r);
  Show(id, true);
  fields_.push_back(f);
  return true;
}

// Copies the variables into the controls. It runs again after each focus handler, because the
// handler may have changed variables other than that of its own field.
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
        // The edit's text depends on the type of the variable; a date of -1 stands for no date and
        // leaves the box empty.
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

// A date that fails does not end the loop: the fields after it are still stored, and only the
// result turns false.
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
      // Parsing stops at the first character that is no digit: "12x" stores 12, and an empty or
      // wordy entry stores 0.
      case kTypeInt: script_.SetVarWord(f.var, int32_t(std::strtol(text.c_str(), nullptr, 10))); break;
      case kTypeDate: {
        // The parser starts from the date the variable holds now, and the variable is written only
        // after it succeeds.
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
  // The record gives the size of the client area, so the border and caption are added as window
  // size less client size. With a wanted client width of 400 and a window now 316 wide around a
  // client of 300, the new width is 416.
  const int fw = client.Width() + now.Width() - inner.Width(), fh = client.Height() + now.Height() - inner.Height();
  MoveWindow(ui::Rect{now.left, now.top, now.left + fw, now.top + fh});
  CenterOnParent();
  // The frame box left of a strip at the right edge holding OK and Cancel.
  const ui::Rect strip = DialogUnitsToPixels(ui::Rect{0, 0, 62, 4});
  const ui::Rect button = DialogUnitsToPixels(ui::Rect{0, 0, 50, 14});
  const int left = client.Width() - strip.Width();
  MoveCtrl(script_form::Frame, ui::Rect{strip.Height(), 0, left - strip.Height(), client.Height() - strip.Height()});
  // Centres the buttons in the strip: 62 units less 50 leaves about 6 on either side, after
  // conversion to pixels.
  const int bx = left + (strip.Width() - button.Width()) / 2;
  MoveCtrl(ui::kIdOk, ui::Rect{bx, 2 * strip.Height(), bx + button.Width(), 2 * strip.Height() + button.Height()});
  // Cancel starts one strip height below the bottom edge of OK, which itself starts at two strip
  // heights.
  const int cy = 3 * strip.Height() + button.Height();
  MoveCtrl(ui::kIdCancel, ui::Rect{bx, cy, bx + button.Width(), cy + button.Height()});
}

bool CScriptForm::OnInitDialog() {
  // Focus notifications are ignored until the controls are placed and filled; otherwise
  // ReadControls could store half-prepared controls in the variables.
  initialising_ = true;
  CBaseDlg::OnInitDialog();
  // Must come before the first use of Record, which looks the form up by this index without a
  // check.
  if (form_ < 0 || form_ >= script_.File().Count(kTabForms)) {
    initialising_ = false;
    EndDialog(ui::kIdCancel);
    return false;
  }
  // Enter now arrives in OnCommand as this id and moves to the next field instead of pressing OK.
  SetDefId(dialogs::kNextFieldId);
  // The count comes from the script's record, so it is capped at the number of fields a record has
  // room for.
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
  // Cleared before the first FocusField, so that the focus handler of the first field can run as
  // well.
  initialising_ = false;
  int first = focusField_;
  // A wanted field that is out of range, a label or without a control is replaced by the first
  // edit or combo; kFirstField, being -1, takes the same way.
  if (first < 0 || first >= int(fields_.size()) || ControlOf(fields_[size_t(first)]) < 0 ||
      fields_[size_t(first)].kind == kLabel) {
    first = -1;
    for (size_t k = 0; k < fields_.size() && first < 0; ++k)
      if (fields_[k].kind == kEdit || fields_[k].kind == kCombo) first = int(k);
  }
  if (first >= 0) FocusField(first);
  return first < 0;
}

// The caller must pass the index of a field that has a control. An edit gets its whole text
// selected, so that typing replaces it.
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

// Ctrl+Enter confirms from anywhere, plain Enter only on the OK button. Otherwise the focus goes
// to the next edit or combo: from field 2, with a label as field 3, it goes to field 4.
void CScriptForm::OnEnter() {
  const int focus = FocusId();
  if (ui::CurrentKeyMods().ctrl || focus == ui::kIdOk) {
    OnOK();
    return;
  }
  int at = -1;
  for (size_t k = 0; k < fields_.size(); ++k)
    if (ControlOf(fields_[k]) == focus && fields_[k].kind != kLabel) at = int(k);
  // When the focus is on no field, at is still -1 and the search starts with field 0.
  for (int k = at + 1; k < int(fields_.size()); ++k) {
    if (fields_[size_t(k)].kind == kEdit || fields_[size_t(k)].kind == kCombo) {
      FocusField(k);
      return;
    }
  }
  SetFocus(ui::kIdOk);
}

void CScriptForm::FocusEvent(int id, bool setFocus) {
  // Without the first flag, the SetFocus below or a focus change made by the handler would start
  // this method again from within itself.
  if (inFocusEvent_ || initialising_) return;
  const Field* field = nullptr;
  for (const Field& f : fields_)
    if ((f.kind == kEdit || f.kind == kCombo) && ControlOf(f) == id) field = &f;
  if (!field || field->var == -1) return;
  inFocusEvent_ = true;
  script_.formFieldKey = field->var;
  // Focus moves while a date is half typed: it is checked at OK, not here.
  ReadControls(false);
  // Emptied first, so that a title found after the call is known to come from this handler;
  // otherwise the caption stays.
  script_.formTitle.clear();
  script_.Exec(GetWord(Record(), setFocus ? form::kSetFocus : form::kKillFocus));
  if (!script_.formTitle.empty()) SetWindowText(script_.formTitle);
  FillControls();
  // Refilling the edit can lose its selection, so the focus and the selection are set again while
  // the flag still holds off new events.
  if (setFocus && field->kind == kEdit) {
    SetFocus(id);
    SetEditSel(id, 0, -1);
  }
  inFocusEvent_ = false;
}

bool CScriptForm::OnCommand(int id, int code) {
  if (id == dialogs::kNextFieldId && code == ui::kBnClicked) {
    OnEnter();
    return true;
  }
  // Focus notifications are also passed on to the base class, unlike the Enter command above.
  if (code == ui::kEnSetFocus || code == ui::kCbnSetFocus) FocusEvent(id, true);
  else if (code == ui::kEnKillFocus || code == ui::kCbnKillFocus) FocusEvent(id, false);
  return CBaseDlg::OnCommand(id, code);
}

}  // namespace script

// Create New Voucher Format: one combo per kind of applicability, enabled
// while its radio is checked; OK keeps the dialog open on a name that is
// empty or another format's.
#include "vouprint/design/newvfmt.h"

#include "ids/dialogs/vouprint.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voutype.h"

namespace vouprint {

namespace new_v_fmt = dlgid::new_v_fmt;

// Asks for a format's name and what it applies to, starting from the caller's choice. OnInitDialog
// fills one combo for each radio, EnableCombos leaves only the checked radio's combo usable, and
// OnOK reads that combo alone. The caller's choice is written just before the dialog closes with
// OK, so a cancelled or refused entry leaves it as it was.
CNewVFmt::CNewVFmt(const CVouPrn& store, int slot, NewFmtChoice& choice, int mode, ui::WindowHandle parent)
    : CBaseDlg(new_v_fmt::kDialog, parent, "DLG_NEWVFMT.HTM"), store_(store), slot_(slot), choice_(choice), mode_(mode) {}

bool CNewVFmt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  counters_ = model::CcConfig().GetUserList();
  customs_ = model::CusVou().FillList();
  SetLimit(new_v_fmt::Name, int(kNameMax));
  SetText(new_v_fmt::Name, choice_.name.substr(0, kNameMax));
  struct ComboOf {
    dialogs::CListCombo& combo;
    int id;
    core::ListboxServer* list;
  };
  // The voucher type list belongs to the model, while the other two are owned by this dialog's
  // members and stay alive as long as it does. All three combos start from the same applId,
  // although it belongs to just one kind.
  for (ComboOf c : {ComboOf{typeCombo_, new_v_fmt::TypeCombo, &const_cast<core::ListboxServer&>(model::VouTypeList())},
                    ComboOf{customCombo_, new_v_fmt::CustomCombo, customs_.get()},
                    ComboOf{counterCombo_, new_v_fmt::CounterCombo, counters_.get()}}) {
    c.combo.Attach(*this, c.id);
    c.combo.Init(c.list, choice_.applId);
    c.combo.Fill();
  }
  const int radios[] = {new_v_fmt::Standard, new_v_fmt::Custom, new_v_fmt::Counter};
  // An appliesType outside 0 to 2 falls back to Standard.
  const int checked = radios[choice_.appliesType >= 0 && choice_.appliesType <= 2 ? choice_.appliesType : 0];
  for (int id : radios) SetCheck(id, id == checked ? 1 : 0);
  // A kind with no entries can't be picked, since its combo would have nothing to choose.
  Enable(new_v_fmt::Custom, customs_ && customs_->Count() > 0);
  Enable(new_v_fmt::Counter, counters_ && counters_->Count() > 0);
  SetCheck(new_v_fmt::Html, choice_.html ? 1 : 0);
  SetCheck(new_v_fmt::Deo, choice_.deo ? 1 : 0);
  // The layout kind of an existing format is fixed here, so its boxes only show it.
  if (mode_ == 0) {
    Enable(new_v_fmt::Html, false);
    Enable(new_v_fmt::Deo, false);
    SetWindowText("Voucher Format Applies To");
  }
  for (int id : radios) OnClick(id, [this] { EnableCombos(); });
  EnableCombos();
  return true;
}

// The radios' ids are not a range (1608, 1699, 1610): each is asked.
int CNewVFmt::CheckedRadio() const {
  // Standard is the answer when neither of the others is checked, so there is always a valid
  // radio.
  for (int id : {new_v_fmt::Custom, new_v_fmt::Counter})
    if (GetCheck(id)) return id;
  return new_v_fmt::Standard;
}

// Runs once at the start and again on each radio click, to keep the combos in step with the
// radios.
void CNewVFmt::EnableCombos() {
  const int r = CheckedRadio();
  Enable(new_v_fmt::TypeCombo, r == new_v_fmt::Standard);
  Enable(new_v_fmt::CustomCombo, r == new_v_fmt::Custom);
  Enable(new_v_fmt::CounterCombo, r == new_v_fmt::Counter);
}

void CNewVFmt::OnOK() {
  // Built in a local copy, so the return on a refused entry leaves choice_ untouched.
  NewFmtChoice c = choice_;
  c.name = GetText(new_v_fmt::Name).substr(0, kNameMax);
  c.html = GetCheck(new_v_fmt::Html) ? 1 : 0;
  c.deo = GetCheck(new_v_fmt::Deo) ? 1 : 0;
  switch (CheckedRadio()) {
    // The numbers match the order of radios in OnInitDialog: 0 Standard, 1 Custom, 2 Counter. That
    // lets a saved choice open on the same radio.
    case new_v_fmt::Custom:
      c.appliesType = 1;
      c.applId = customCombo_.GetSelId();
      break;
    case new_v_fmt::Counter:
      c.appliesType = 2;
      c.applId = counterCombo_.GetSelId();
      break;
    default:
      c.appliesType = 0;
      c.applId = typeCombo_.GetSelId();
      break;
  }
  // A kind without an entry to choose applies to nothing: the dialog stays.
  if (c.applId < 0 || !store_.IsNameFree(slot_, c.name)) return;
  choice_ = c;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint

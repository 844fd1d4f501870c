// ItemCombo: item choice with its new-item and find buttons.
#include "masters/stock/itemcombo.h"

#include "dialogs/pickdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/masterkind.h"
#include "model/accounts/acc.h"

namespace masters {

namespace {
// The "+" and "..." buttons beside the combo box have one id in every layout that has one.
namespace ed_pkg_grp = dlgid::ed_pkg_grp;
// Attach wires the buttons through the ed_pkg_grp ids for every dialog; a layout that got
// different ids would fail to compile here instead of leaving its buttons dead.
static_assert(ed_pkg_grp::NewItem == dlgid::ed_pkg::NewItem && ed_pkg_grp::NewItem == dlgid::ed_prod_item::NewItem &&
              ed_pkg_grp::FindItem == dlgid::ed_pkg::FindItem && ed_pkg_grp::FindItem == dlgid::ed_prod_item::FindItem);
}  // namespace

std::string ItemName(int32_t item) { return item >= 0 ? model::AccList().NameIndex().NameOf(item) : std::string(); }

std::string PrimaryUnit(int32_t item) {
  model::AccRec rec;
  if (item < 0 || !model::AccList().GetAcc(item, rec)) return "";
  return rec.Item().unit[0].name;
}

// The handlers capture this, so the ItemCombo must stay in place while the dialog can raise
// events. They look up changed when they fire, so it may be assigned after Attach; the first Fill
// does not call it.
void ItemCombo::Attach(ui::Dialog& dialog, int comboId, int32_t item, std::function<bool(int)> hide) {
  m_dialog = &dialog;
  m_id = comboId;
  m_hide = std::move(hide);
  m_combo.Attach(dialog, comboId);
  Fill(item);
  dialog.On(comboId, ui::kSelChange, [this] {
    if (changed) changed();
  });
  dialog.OnClick(ed_pkg_grp::NewItem, [this] {
    int item = model::AccList().NewAccDlg(kItemKind);
    if (item >= 0) Select(item);
  });
  dialog.OnClick(ed_pkg_grp::FindItem, [this] {
    model::AccList().FilterByKind(kItemKind);
    dialogs::CLstDlg pick(&model::AccList().NameIndex(), "Search Items", {.curId = Item(), .mustChoose = true});
    if (pick.DoModal() == ui::kIdOk && pick.ResultId() >= 0) Select(pick.ResultId());
  });
}

// The name index is shared through the account list, so the kind filter and the hidden items are
// set anew on every fill.
void ItemCombo::Fill(int32_t item) {
  model::CAccList& accs = model::AccList();
  accs.FilterByKind(kItemKind);
  core::ListboxServer& names = accs.NameIndex();
  if (m_hide) {
    for (int v = names.VisibleCount() - 1; v >= 0; --v) {
      int32_t id = names.IdAt(v);
      // The current item stays even if m_hide rejects it; otherwise a production line opened for
      // editing would lose its own item, which is already in the procedure.
      if (id != item && m_hide(id)) names.Hide(id);
    }
    names.ApplyFilter();
  }
  m_combo.Init(&names, item);
  m_combo.Fill();
  if (item < 0) m_dialog->SetCurSel(m_id, -1);
}

void ItemCombo::Select(int32_t item) {
  Fill(item);
  if (changed) changed();
}

}  // namespace masters

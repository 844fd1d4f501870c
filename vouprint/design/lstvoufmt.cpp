// The format list: rows from CVouPrn::MakeList, rebuilt after every
// operation (each reads the store again).
#include "vouprint/design/lstvoufmt.h"

#include "core/company/company.h"
#include "ids/dialogs/vouprint.h"

namespace vouprint {

namespace lst_vou_fmt = dlgid::lst_vou_fmt;

// Shows the formats as rows and runs one maintenance operation per button. The rows hold slot
// numbers from MakeList, while the cell text is read from the store whenever a cell is asked for.
// Each button takes the slot from SelectedSlot, runs its operation and then calls Refresh. The
// dialog keeps references to the store and the hooks, so both must outlive it.
CLstVouFmt::CLstVouFmt(CVouPrn& store, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(lst_vou_fmt::kDialog, parent, "DLG_LST_VOUFMT.HTM", {.arrowList = &view_}), store_(store), hooks_(hooks) {}

bool CLstVouFmt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(core::Company().UseReturnForNext() ? dialogs::kNextFieldId : ui::kIdOk);
  view_.Attach(*this, lst_vou_fmt::List);
  // An entry is turned into its slot through the current list, and column 0 stays empty for a slot
  // no longer in use.
  view_.SetCellText([this](int, int entry, int col) -> std::string {
    if (!list_ || entry < 0) return {};
    const int slot = list_->IdOfEntry(entry);
    if (col == 0) return slot >= 0 && slot < CVouPrn::kSlots && store_.Slot(slot).inUse ? store_.Slot(slot).name : "";
    return store_.GetLinkName(slot);
  });
  view_.Init(nullptr, 0, {{"Name", 60, false}, {"Voucher Type", 40, false}}, lst_vou_fmt::Add, lst_vou_fmt::Design, lst_vou_fmt::Delete, CVouPrn::kSlots,
             lst_vou_fmt::Counter, "Voucher printing format");
  Refresh();
  // Every operation reads "vprn" again, also one that ends refused or
  // cancelled, so the rows are rebuilt after each: the list shows what
  // other computers changed meanwhile.
  OnClick(lst_vou_fmt::Add, [this] {
    NewFormat(store_, hooks_);
    Refresh();
  });
  // Shared by the Design button and a double click. It can't go through OnSelected, because
  // EditLayout also needs the hooks.
  auto design = [this] {
    const int slot = SelectedSlot();
    if (slot < 0) return;
    EditLayout(store_, slot, hooks_);
    Refresh();
  };
  OnClick(lst_vou_fmt::Design, design);
  On(lst_vou_fmt::List, ui::kDblClick, design);
  OnClick(lst_vou_fmt::Delete, [this] { OnSelected(DeleteFormat); });
  OnClick(lst_vou_fmt::AppliesTo, [this] { OnSelected(EditProperties); });
  OnClick(lst_vou_fmt::Copy, [this] { OnSelected(CopyToNew); });
  OnClick(dialogs::kNextFieldId, [this] { OnEnter(); });
  SetFocus(lst_vou_fmt::List);
  return false;
}

void CLstVouFmt::OnSelected(int (*op)(CVouPrn&, int)) {
  const int slot = SelectedSlot();
  if (slot < 0) return;
  op(store_, slot);
  Refresh();
}

// The row's id is checked against the store again, so a slot that has been freed counts as no
// selection.
int CLstVouFmt::SelectedSlot() const {
  const int id = view_.GetSelId();
  return id >= 0 && id < CVouPrn::kSlots && store_.Slot(id).inUse ? id : -1;
}

// The selection is saved before the list is replaced. Assigning list_ destroys the old list, so
// the view is given the new one straight after. If no row is selected afterwards, the first one is
// taken.
void CLstVouFmt::Refresh() {
  view_.SaveSel();
  list_ = store_.MakeList();
  view_.SetList(list_.get());
  view_.Reload();
  view_.RestoreSel();
  if (view_.GetSelRow() < 0 && view_.GetRowCount() > 0) view_.SelectRow(0);
}

// Enter on the list designs the selected format, or starts a new one when the list is empty. On OK
// it closes the dialog, and elsewhere it moves to the next control.
void CLstVouFmt::OnEnter() {
  if (FocusId() == ui::kIdOk) {
    SendCommand(ui::kIdOk);
  } else if (FocusId() != lst_vou_fmt::List) {
    NextDlgCtrl();
  } else if (view_.GetRowCount() == 0) {
    SendCommand(lst_vou_fmt::Add);
    NextDlgCtrl();
  } else {
    SendCommand(lst_vou_fmt::Design);
  }
}

}  // namespace vouprint

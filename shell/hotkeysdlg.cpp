// CHotKeysDlg: the key list and its actions.
#include "shell/hotkeysdlg.h"

#include "browsers/ui/svbr_join.h"
#include "dialogs/pickdlg.h"
#include "dialogs/seldlgs.h"
#include "ids/dialogs/shell.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voutype.h"

namespace shell {

namespace hot_keys = dlgid::hot_keys;

namespace {
// OnInitDialog shows or hides these as a group and OnSelChange enables them as a group, so a new
// action button belongs in this list too.
constexpr int kActionButtons[] = {hot_keys::AssignVoucher, hot_keys::MenuOption, hot_keys::SavedBrowser, hot_keys::CustomVoucher,
                                  hot_keys::ClearAction};
// One row for each slot from 1 to 152; slot 0 has no row.
constexpr int kRows = 152;
}  // namespace

// The buttons are hidden only when pick mode is asked for with showButtons false; edit mode
// ignores that flag. Both pickers are set here, so a caller can replace them before the dialog
// runs.
CHotKeysDlg::CHotKeysDlg(CHotKeys& keys, const ui::MenuItem& menu, Ask ask, ui::WindowHandle parent)
    : dialogs::CBaseDlg(hot_keys::kDialog, parent, "DLG_HOTKEYS.HTM", {.arrowList = &m_view}),
      m_keys(keys),
      m_menu(menu),
      m_pick(ask.pickMode),
      m_showButtons(!ask.pickMode || ask.showButtons) {
  pickSavedBrowser = [] { return browsers::SelectSavedBrowser(SavedBrowserKeyText); };
  pickCustomType = [] {
    int slot = -1;
    return model::CusVou().Select(slot) ? slot : -1;
  };
}

bool CHotKeysDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  for (int id : kActionButtons) Show(id, m_showButtons);
  m_view.Attach(*this, hot_keys::Keys);
  // Cells are read from the live table on each call, so a changed slot needs only a repaint. Row 0
  // shows slot 1 and row 151 shows slot 152.
  m_view.SetCellText([this](int row, int, int col) {
    int slot = row + 1;
    return col == 0 ? m_keys.KeyText(slot) : m_keys.ActionText(slot);
  });
  m_view.Init(nullptr, -1, {{"Key", 30, false}, {"Description", 70, false}});
  m_view.SetRowCount(kRows);
  m_view.SelectRow(0);
  On(hot_keys::Keys, ui::kSelChange, [this] { OnSelChange(); });
  if (m_pick) On(hot_keys::Keys, ui::kDblClick, [this] { OnOK(); });
  OnClick(hot_keys::AssignVoucher, [this] {
    int slot = SelectedSlot();
    if (slot <= 0) return;
    core::ListboxServer& types = const_cast<core::ListboxServer&>(model::VouTypeList());
    dialogs::CLstDlg dlg(&types, "Select Voucher Type", {.mustChoose = true});
    if (dlg.DoModal() == ui::kIdOk && dlg.ResultId() >= 0) {
      m_keys.slots[size_t(slot)] = HotKeySlot{kHkVoucher, dlg.ResultId(), ""};
      Changed();
    }
  });
  OnClick(hot_keys::MenuOption, [this] {
    int slot = SelectedSlot();
    if (slot <= 0) return;
    dialogs::CSelMenuDlg dlg(m_menu);
    if (dlg.DoModal() == ui::kIdOk) {
      // The cut to 59 characters keeps the text within the record's 60-byte name field.
      m_keys.slots[size_t(slot)] = HotKeySlot{kHkMenu, dlg.CommandId(), dlg.ItemText().substr(0, 59)};
      Changed();
    }
  });
  OnClick(hot_keys::SavedBrowser, [this] {
    int slot = SelectedSlot();
    // No selected slot, or an empty picker, gives -1 as a cancelled pick does, so one test covers
    // all three.
    int browser = slot > 0 && pickSavedBrowser ? pickSavedBrowser() : -1;
    if (browser < 0) return;  // a cancelled pick leaves the slot as it was
    m_keys.slots[size_t(slot)] = HotKeySlot{kHkBrowser, browser, ""};
    Changed();
  });
  OnClick(hot_keys::CustomVoucher, [this] {
    int slot = SelectedSlot();
    int type = slot > 0 && pickCustomType ? pickCustomType() : -1;
    if (type < 0) return;  // a cancelled pick leaves the slot alone
    m_keys.slots[size_t(slot)] = HotKeySlot{kHkCustom, type, ""};
    Changed();
  });
  OnClick(hot_keys::ClearAction, [this] {
    int slot = SelectedSlot();
    if (slot <= 0) return;
    m_keys.slots[size_t(slot)].type = kHkNone;
    Changed();
  });
  // Row 0 was selected before the handler was registered, so the button states are set by hand
  // here.
  OnSelChange();
  SetFocus(hot_keys::Keys);
  return false;
}

// Returns 0 for no selection, which is free to mean that because slot 0 is never used.
int CHotKeysDlg::SelectedSlot() const {
  int row = m_view.GetSelRow();
  return row < 0 ? 0 : row + 1;
}

// The assign handlers test only that a slot is selected; it is the disabling here that keeps them
// off reserved keys. The picker tests must follow the loop, which would otherwise enable those
// buttons again.
void CHotKeysDlg::OnSelChange() {
  int slot = SelectedSlot();
  bool usable = slot > 0 && !IsReservedSlot(slot);
  for (int id : kActionButtons) Enable(id, usable);
  if (!pickSavedBrowser) Enable(hot_keys::SavedBrowser, false);
  if (!pickCustomType) Enable(hot_keys::CustomVoucher, false);
  if (m_pick) Enable(ui::kIdOk, usable);
}

void CHotKeysDlg::Changed() {
  // Read before the row count is set again, so that the same row can be selected afterwards.
  int row = m_view.GetSelRow();
  m_view.SetRowCount(kRows);  // repaints every row
  m_view.SelectRow(row);
}

// In pick mode a reserved or unbound slot leaves the dialog open and m_slot unchanged. A double
// click also arrives here, past the disabled OK button, so the slot is tested again. Edit mode has
// nothing to store, since the handlers already wrote to m_keys.
void CHotKeysDlg::OnOK() {
  if (m_pick) {
    int slot = SelectedSlot();
    if (slot <= 0 || IsReservedSlot(slot) || m_keys.slots[size_t(slot)].type == kHkNone) return;
    m_slot = slot;
  }
  EndDialog(ui::kIdOk);
}

}  // namespace shell

// The master list dialog: its six uses, refresh with the row kept, Add in a
// loop, Edit, Delete and Multiple Delete, Find and the account lock.
#include "masters/lstacc.h"

#include <vector>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "dialogs/dlglayout.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/edaccdlg.h"
#include "masters/edgrp.h"
#include "masters/exclusive.h"
#include "masters/findaccdlg.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "platform/ui/keys.h"

namespace masters {

namespace lst_acc = dlgid::lst_acc;

namespace {

// Runs one modal list dialog over accounts, items or cost centres, or over their groups. The kind
// and the group flag pick a row of the use table (caption, help page, rights) and the model's name
// index that the view shows. That index is shared with the rest of the program, so Refresh puts
// this dialog's kind filter on it again before reloading the view. Handlers repeat the rights
// tests behind the buttons, because Enter and double click reach them too. Edit and the deletes
// run inside Exclusive, while adding loops until the user cancels or the store refuses for good.
struct Use {
  const char* caption;
  const char* help;
  uint32_t rights[3];  // add, edit, delete
};
// [kind][group list]
const Use kUses[3][2] = {
    {{"Accounts", "DLG_LST_ACC.HTM", {0x8, 0x10, 0x20}}, {"Groups", "DLG_LST_GRP.HTM", {0x8, 0x10, 0x20}}},
    {{"Items", "DLG_LST_ITEM.HTM", {0x40, 0x80, 0x100}},
     {"Item Groups", "DLG_LST_ITEMGRP.HTM", {0x40, 0x80, 0x100}}},
    {{"Cost Centers", "DLG_LST_CC.HTM", {0x8, 0x10, 0x20}},
     {"Cost Center Groups", "DLG_LST_CCGRP.HTM", {0x8, 0x10, 0x20}}},
};
// These four tables are indexed by m_kind, so their order must follow MasterKind. The nouns go
// into the delete question, the plurals into the count of entries that stayed.
const char* const kNouns[3] = {"account", "item", "cost center"};
const char* const kGroupNouns[3] = {"group", "item group", "cost center group"};
const char* const kPlurals[3] = {"accounts", "items", "cost centers"};
const char* const kMultiTitles[3] = {"Select Account to Delete", "Select Items to Delete",
                                     "Select Cost Centers to Delete"};

// A kind outside 0 to 2 falls back to the accounts row, in step with MasterKindOf: kind 7 gives
// kUses[0] here and kAccountKind there.
const Use& UseOf(int kind, bool groupList) { return kUses[kind >= 0 && kind < 3 ? kind : 0][groupList ? 1 : 0]; }

// The order of the columns is a contract with CellText, which picks its text by column number. A
// column added or moved here needs the same change there. The widths of each set add up to 100.
std::vector<dialogs::ListCol> ColumnsOf(int kind, bool groupList) {
  if (groupList) return {{"Name", 50, false}, {"Group", 50, false}};
  if (kind == kItemKind) return {{"Name", 30, false}, {"Code", 25, false}, {"Group", 25, false}, {"Opening", 20, true}};
  if (kind == kCostCentreKind) return {{"Name", 40, false}, {"Group", 40, false}, {"Opening", 20, true}};
  return {{"", 10, false}, {"Name", 35, false}, {"Group", 35, false}, {"Opening", 20, true}};
}

// The entry's balance at the start of the current financial year: an item's
// is a quantity, shown with its unit's decimals and a sign rather than a side.
std::string OpeningText(int account) {
  int32_t start = core::MakeDate(core::CompanyCtx().firstMonth, 1);
  const double balance = model::AccList().GetBalAtStart(account, start);
  if (model::AccList().GetKind(account) == kItemKind)
    return core::Trim(core::AmtTextSigned(balance, model::ItemUnitDigits(account)));
  return core::Trim(core::AmtTextDrCr(balance, core::CompanyCtx().decimals));
}
}  // namespace


// The base class is built before m_kind is set, so the help page is looked up with the raw kind.
// Of m_view just the address is passed at this point.
CLstAcc::CLstAcc(int kind, bool groupList, ui::WindowHandle parent)
    : CBaseDlg(lst_acc::kDialog, parent, UseOf(kind, groupList).help, {.arrowList = &m_view}),
      m_kind(MasterKindOf(kind)),
      m_groupList(groupList) {}

// `action` indexes rights[] directly and must be 0, 1 or 2; deleting an item, for example, tests
// 0x100.
bool CLstAcc::Allowed(int action) const {
  return core::Company().HasRight(UseOf(m_kind, m_groupList).rights[action], 0, {.change = true}) != 0;
}

// Turns the list's entry index into an id first, then reads the text from the model each time, so
// a repaint shows changed data without a reload.
std::string CLstAcc::CellText(int entry, int col) const {
  if (m_groupList) {
    model::CGrpList& g = model::GrpList();
    int id = g.NameList().IdOfEntry(entry);
    if (col == 0) return g.GetName(id);
    int parent = g.GetParent(id);
    // A parent that is negative or no longer in use leaves the cell blank.
    return parent >= 0 && g.IsInUse(parent) ? g.GetName(parent) : std::string();
  }
  model::CAccList& a = model::AccList();
  int id = a.NameIndex().IdOfEntry(entry);
  if (id < 0) return {};
  // Accounts have the lock column in front. The decrement takes it out of the count, so from here
  // on 0 is the name for all kinds: an account's column 2 becomes 1, the group.
  if (m_kind == kAccountKind && col-- == 0) return a.IsLocked(id) ? "Locked" : "";
  if (col == 0) return a.GetAccName(id);
  // Items have a code between name and group. Column 1 returns the code; column 2 drops to 1
  // (group) and column 3 to 2 (opening). For other kinds the && stops before the decrement and col
  // stays as it is.
  if (m_kind == kItemKind && col-- == 1) {
    model::AccRec rec;
    return a.GetAcc(id, rec) ? rec.code : std::string();
  }
  if (col == 1) return model::GrpList().GetName(a.GetGroup(id));
  return OpeningText(id);
}

bool CLstAcc::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const int buttons[] = {ui::kIdOk, lst_acc::Add, lst_acc::Edit, lst_acc::Delete, lst_acc::MultiDelete, lst_acc::Find, lst_acc::Lock};
  // The steps inside depend on each other: the count line goes to the bottom before the list is
  // stretched down against it.
  if (dialogs::FitDlgToView(*this, 5, 160, buttons, int(std::size(buttons)), nullptr)) {
    dialogs::StretchCtrlRight(*this, lst_acc::List, lst_acc::GroupBox, true);
    dialogs::MoveCtrlBottom(*this, lst_acc::Count, lst_acc::GroupBox, true);
    dialogs::StretchCtrlBottom(*this, lst_acc::List, lst_acc::Count, false);
  }
  const Use& use = UseOf(m_kind, m_groupList);
  SetWindowText(use.caption);
  if (m_groupList) Show(lst_acc::MultiDelete, false);
  Enable(lst_acc::Add, Allowed(0));
  Enable(lst_acc::Edit, Allowed(1));
  Enable(lst_acc::Delete, Allowed(2));
  bool accounts = m_kind == kAccountKind && !m_groupList;
  Show(lst_acc::Lock, accounts);
  // The button needs the admin right; OnLock then tests a separate right for locking or for
  // unlocking.
  Enable(lst_acc::Lock, accounts && core::Company().HasRight(core::kRightAdmin, 0, {.change = true}));
  Show(lst_acc::Find, !m_groupList && m_kind != kCostCentreKind);
  m_view.Attach(*this, lst_acc::List);
  // The view passes a row and an entry index; the entry index is used because CellText looks ids
  // up in the name index.
  m_view.SetCellText([this](int, int entry, int col) { return CellText(entry, col); });
  core::ListboxServer* list =
      m_groupList ? &model::GrpList().NameList() : &model::AccList().NameIndex();
  m_view.Init(list, -1, ColumnsOf(m_kind, m_groupList));
  OnClick(lst_acc::Add, [this] { OnAdd(); });
  OnClick(lst_acc::Edit, [this] { OnEdit(); });
  OnClick(lst_acc::Delete, [this] { OnDelete(); });
  OnClick(lst_acc::MultiDelete, [this] { OnMultiDelete(); });
  OnClick(lst_acc::Find, [this] { OnFind(); });
  OnClick(lst_acc::Lock, [this] { OnLock(); });
  OnClick(dialogs::kNextFieldId, [this] { OnNextField(); });
  On(lst_acc::List, ui::kDblClick, [this] { OnEdit(); });
  On(lst_acc::List, ui::kSelChange, [this] { UpdateLockButton(); });
  // The first Refresh also sets the filter, since the shared index may still carry another
  // command's.
  Refresh();
  SetFocus(lst_acc::List);
  return false;
}

// The selection is saved before the filter changes the visible rows and restored after the reload.
// If the saved entry is gone, for example just deleted, the first row is taken; an empty list
// keeps no selection.
void CLstAcc::Refresh() {
  m_view.SaveSel();
  if (m_groupList) model::GrpList().FilterByKind(m_kind);
  else model::AccList().FilterByKind(m_kind);
  m_view.Reload();
  m_view.RestoreSel();
  if (m_view.GetSelRow() < 0 && m_view.GetRowCount() > 0) m_view.SelectRow(0);
  SetText(lst_acc::Count, dialogs::CountText(m_view.GetRowCount(), "entry", "entries"));
  UpdateLockButton();
}

void CLstAcc::UpdateLockButton() {
  if (m_kind != kAccountKind || m_groupList) return;
  int id = SelectedId();
  SetText(lst_acc::Lock, id >= 0 && model::AccList().IsLocked(id) ? "&Unlock" : "&Lock");
}

// Moves the selection wherever the focus is, except in a combo box, which needs the arrows itself.
// At either end the row stays but the key still counts as handled. With nothing selected (-1) Down
// goes to row 0, and on an empty list -1 < -1 fails, so nothing is selected.
int CLstAcc::OnKey(int key) {
  if (key == ui::kVkUp || key == ui::kVkDown) {
    if (FocusInCombo()) return 0;
    int row = m_view.GetSelRow();
    if (key == ui::kVkUp && row > 0) m_view.SelectRow(row - 1);
    if (key == ui::kVkDown && row < m_view.GetRowCount() - 1) m_view.SelectRow(row < 0 ? 0 : row + 1);
    UpdateLockButton();
    return 1;
  }
  return CBaseDlg::OnKey(key);
}

// Ctrl closes the dialog from any control; without it, Enter on the list edits the row, or adds
// when there is none.
void CLstAcc::OnNextField() {
  if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) {
    EndDialog(ui::kIdOk);
    return;
  }
  if (FocusId() == lst_acc::List) {
    if (m_view.GetRowCount() > 0) {
      OnEdit();
    } else {
      OnAdd();
      NextDlgCtrl();
    }
    return;
  }
  NextDlgCtrl();
}

void CLstAcc::OnAdd() {
  // Rights are checked here too: Enter on the list reaches Add with the
  // button greyed.
  if (!Allowed(0)) return;
  // Each pass starts from a blank record and carries over just the parent chosen last, so a run of
  // entries for one group needs it picked once.
  for (;;) {
    if (m_groupList) {
      model::GrpDef def;
      model::CGrpList::InitGrpDef(def);
      def.kind = m_kind;
      def.parent = m_lastParent;
      CEdGrp dlg(def, kNewMaster, m_kind, Handle());
      if (dlg.DoModal() != ui::kIdOk) return;
      m_lastParent = def.parent;
      model::GrpList().AddGrp(def, 0);
    } else {
      model::AccRec rec;
      model::CAccList::InitAccRec(rec);
      // Before the first entry m_lastParent is -1, and the parent set by InitAccRec stands.
      if (m_lastParent >= 0) rec.parent = m_lastParent;
      ItemPrices prices;
      // An entry the books refuse (they said why) comes back as it was typed
      // where editing it may mend the refusal; one refused for what no entry
      // can change (the disk, a full list) ends the adding.
      int added = -1;
      while (added < 0) {
        CEdAccDlg dlg(rec, kNewMaster, m_kind, prices, false, Handle());
        if (dlg.DoModal() != ui::kIdOk) return;
        // Remembered before the store answers, so the choice of group survives a refusal.
        m_lastParent = rec.parent;
        model::CAccList::Refusal refused = model::CAccList::Refusal::kNone;
        added = model::AccList().AddAcc(rec, nullptr, &refused);
        if (added < 0 && refused != model::CAccList::Refusal::kEntry) {
          Refresh();
          return;
        }
      }
      // Prices are kept per item id, which exists only once AddAcc has succeeded.
      if (m_kind == kItemKind) {
        model::PrList().SetPrice({.item = added, .side = model::kSalePrice}, prices.sale);
        model::PrList().SetPrice({.item = added, .side = model::kPurchasePrice}, prices.purchase);
      }
      // Comes before Refresh, which saves and restores the selection around its reload.
      m_view.SetCurId(added);
    }
    Refresh();
  }
}

void CLstAcc::OnEdit() {
  int id = SelectedId();
  // The test is silent: double click and Enter get here even with Edit greyed, and on an empty
  // list the id is negative.
  if (id < 0 || !Allowed(1)) return;
  if (m_kind == kAccountKind && !m_groupList && model::AccList().IsLocked(id)) {
    core::MsgBoxIdWarn(1283);
    return;
  }
  // The record is read inside the exclusive bracket, so the dialog starts from the state it will
  // overwrite.
  Exclusive([&] {
    if (m_groupList) {
      model::GrpDef def;
      if (model::GrpList().GetGrpDef(id, def)) {
        CEdGrp dlg(def, id, m_kind, Handle());
        if (dlg.DoModal() == ui::kIdOk) model::GrpList().ModifyGrp(id, def);
      }
    } else {
      model::CAccList& a = model::AccList();
      model::AccRec rec;
      if (a.GetAcc(id, rec)) {
        ItemPrices prices{model::PrList().GetPrice({.item = id, .side = model::kSalePrice}),
                          model::PrList().GetPrice({.item = id, .side = model::kPurchasePrice})};
        CEdAccDlg dlg(rec, id, m_kind, prices, model::CAccList::IsInternalAcc(id) != 0, Handle());
        // The order of the tests matters: prices are written only after OK, after the store took
        // the record, and for an item. A refused change leaves the old prices.
        if (dlg.DoModal() == ui::kIdOk && a.ModifyAcc(id, rec) == 1 && m_kind == kItemKind) {
          model::PrList().SetPrice({.item = id, .side = model::kSalePrice}, prices.sale);
          model::PrList().SetPrice({.item = id, .side = model::kPurchasePrice}, prices.purchase);
        }
      }
    }
    Refresh();
  });
}

void CLstAcc::OnDelete() {
  int id = SelectedId();
  if (id < 0 || !Allowed(2)) return;
  if (m_kind == kAccountKind && !m_groupList && model::AccList().IsLocked(id)) {
    core::MsgBoxIdWarn(1283);
    return;
  }
  Exclusive([&] {
    if (m_groupList) {
      model::CGrpList& g = model::GrpList();
      // CanDelete comes first, so the user is not asked to confirm a deletion that cannot happen.
      if (g.CanDelete(id) && core::MsgBoxIdYesNo(61223, kGroupNouns[m_kind], g.GetName(id).c_str()))
        g.DeleteGrp(id);
    } else {
      model::CAccList& a = model::AccList();
      if (a.CanDelete(id, 1) && core::MsgBoxIdYesNo(61223, kNouns[m_kind], a.GetAccName(id).c_str()))
        a.DeleteAcc(id);
    }
    Refresh();
  });
}

void CLstAcc::OnMultiDelete() {
  // The Delete right and the account locks hold here as for one entry; the
  // button stays enabled, so a company closed to writing says why nothing
  // happens.
  if (m_groupList || core::RefuseIfBooksClosed() || !Allowed(2)) return;
  model::CAccList& a = model::AccList();
  core::ListboxServer& names = a.NameIndex();
  // The picker works on the shared index, so it is filtered to this kind and old ticks are cleared
  // first; a tick left from elsewhere would otherwise end up in the list of ids to delete.
  a.FilterByKind(m_kind);
  names.UncheckAll();
  dialogs::CLstDlg pick(&names, kMultiTitles[m_kind], {.multiSelect = true}, Handle());
  if (pick.DoModal() != ui::kIdOk) {
    Refresh();
    return;
  }
  // The ids are copied out before anything is deleted, because the deletions change the index they
  // come from.
  std::vector<int32_t> ids;
  names.GetCheckedIds(ids);
  names.UncheckAll();
  Exclusive([&] {
    core::CProgressMsg& progress = core::Global().progress;
    progress.Start("Deleting Accounts", int(ids.size()));
    int failed = 0;
    // An entry that is locked or cannot be deleted is counted and skipped, and the rest go on.
    // With five ticked, one locked and one refused by CanDelete, three are deleted and the warning
    // says 2.
    for (int32_t id : ids) {
      bool locked = m_kind == kAccountKind && a.IsLocked(id);
      if (!locked && a.CanDelete(id, 0)) a.DeleteAcc(id);
      else ++failed;
      progress.StepIt();
    }
    progress.End();
    Refresh();
    if (failed) core::MsgBoxIdWarn(1289, failed, kPlurals[m_kind]);
  });
}

void CLstAcc::OnFind() {
  if (m_groupList || m_kind == kCostCentreKind) return;
  CFindAccDlg find({.items = m_kind != kAccountKind}, Handle());
  int id = find.DoModal() == ui::kIdOk ? find.ResultId() : -1;
  // Refresh restores the earlier selection, so the found entry must be selected after it.
  Refresh();
  if (id >= 0) {
    m_view.SelectId(id);
    UpdateLockButton();
  }
}

void CLstAcc::OnLock() {
  int id = SelectedId();
  if (m_kind != kAccountKind || m_groupList || id < 0) return;
  model::CAccList& a = model::AccList();
  // The present state decides the right: a locked account needs the unlock right, an open one the
  // lock right.
  uint32_t right = a.IsLocked(id) ? core::kRightUnlockAccounts : core::kRightLockAccounts;
  if (!core::Company().HasRight(right, 0, {.change = true, .tell = true})) return;
  a.ToggleLock(id);
  // Repainting is enough here, as CellText reads the lock state whenever the cell is drawn.
  Invalidate();
  UpdateLockButton();
}

}  // namespace masters

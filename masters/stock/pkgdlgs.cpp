// The packaging list and edit dialogs.
#include "masters/stock/pkgdlgs.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/masters.h"
#include "masters/listenter.h"
#include "model/stock/pack.h"

namespace masters {

namespace {
// Used twice: as the typing limit of the name box and again to cut the text in OnOK.
constexpr size_t kPkgNameMax = 50;
}  // namespace

// ---- Packaging list ------------------------------------------------------------

CLstPkgGrp::CLstPkgGrp(ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_pkg_grp::kDialog, parent, "DLG_LST_PKGGRP.HTM", {.arrowList = &m_view}) {}

bool CLstPkgGrp::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_view.Attach(*this, dlgid::lst_pkg_grp::List);
  m_view.SetCellText([this](int, int entry, int col) -> std::string {
    // IdOfEntry turns the view's entry into a definition index; before m_list exists the lookup
    // uses -1, and a lookup that finds nothing gives an empty cell.
    const model::PkgDef* d = model::Pack().GetPkgGrp(m_list ? m_list->IdOfEntry(entry) : -1);
    if (!d) return "";
    return col == 0 ? d->name : ItemName(d->looseItem);
  });
  m_list = model::Pack().FillList();
  m_view.Init(m_list.get(), -1, {{"Name", 50, false}, {"Loose Item", 50, false}});
  m_view.Reload();
  m_view.SelectRow(0);
  OnClick(dlgid::lst_pkg_grp::Add, [this] {
    // The edit dialog writes to these locals only in its OnOK, so a cancelled Add leaves the store
    // alone.
    model::PkgDef def = model::CPack::InitDef();
    std::vector<model::PkgItem> items;
    CEdPkgGrp dlg(def, items);
    if (dlg.DoModal() == ui::kIdOk) {
      model::Pack().Add(def, items);
      Refill();
    }
    SetFocus(dlgid::lst_pkg_grp::List);
  });
  // One lambda serves both the Edit button and the double click. It works on copies of the
  // definition and its packs, and the store changes only through Modify.
  auto edit = [this] {
    int index = m_view.GetSelId();
    const model::PkgDef* cur = model::Pack().GetPkgGrp(index);
    if (!cur) return;
    model::PkgDef def = *cur;
    std::vector<model::PkgItem> items;
    model::Pack().GetItems(index, items);
    CEdPkgGrp dlg(def, items);
    if (dlg.DoModal() == ui::kIdOk) {
      model::Pack().Modify(index, def, items);
      Refill();
    }
    SetFocus(dlgid::lst_pkg_grp::List);
  };
  OnClick(dlgid::lst_pkg_grp::Edit, edit);
  On(dlgid::lst_pkg_grp::List, ui::kDblClick, edit);
  OnClick(dlgid::lst_pkg_grp::Delete, [this] {
    int index = m_view.GetSelId();
    const model::PkgDef* d = model::Pack().GetPkgGrp(index);
    if (!d) return;
    // A definition that may not be deleted gets a message only; the yes/no question is put just
    // for those that CanDelete accepts.
    if (!model::Pack().CanDelete(index)) {
      core::MsgBoxId(61205, "package", d->name, "package", "package");
    } else if (core::MsgBoxIdYesNo(61223, "packaging definition", d->name)) {
      model::Pack().Delete(index);
      Refill();
    }
    SetFocus(dlgid::lst_pkg_grp::List);
  });
  OnClick(dialogs::kNextFieldId, [this] {
    ListEnter(*this, m_view, dlgid::lst_pkg_grp::List, dlgid::lst_pkg_grp::Add, dlgid::lst_pkg_grp::Edit);
  });
  SetFocus(dlgid::lst_pkg_grp::List);
  return false;
}

// Assigning m_list frees the old list while the view still points at it, so SetList must follow at
// once. The selection is saved before the swap and restored after the reload.
void CLstPkgGrp::Refill() {
  m_view.SaveSel();
  m_list = model::Pack().FillList();
  m_view.SetList(m_list.get());
  m_view.Reload();
  m_view.RestoreSel();
}

// ---- Edit Package ----------------------------------------------------------------

CEdPkgGrp::CEdPkgGrp(model::PkgDef& def, std::vector<model::PkgItem>& items, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_pkg_grp::kDialog, parent, "DLG_ED_PKGGRP.HTM", {.arrowList = &m_view}),
      m_copy(def),
      m_def(def),
      m_work(items),
      m_items(items),
      m_openCount(int(items.size())),
      m_index(def.looseItem >= 0 ? model::Pack().FindByLooseItem(def.looseItem) : -1) {}

// The list view has no list server here: its rows are indexes into m_work, and Refill must be
// called after each change in the number of rows.
bool CEdPkgGrp::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(dlgid::ed_pkg_grp::Name, int(kPkgNameMax));
  SetText(dlgid::ed_pkg_grp::Name, m_copy.name);
  m_loose.Attach(*this, dlgid::ed_pkg_grp::Loose, m_copy.looseItem);
  // The loose item's name is only a suggestion for a blank name box; a name already typed is never
  // overwritten.
  m_loose.changed = [this] {
    if (core::Trim(GetText(dlgid::ed_pkg_grp::Name)).empty())
      SetText(dlgid::ed_pkg_grp::Name, ItemName(m_loose.Item()));
  };
  // The loose item can be changed only if the definition opened without packs. This is set once,
  // so packs added later leave the combo enabled, and OnOK therefore compares every pack with the
  // final choice.
  Enable(dlgid::ed_pkg_grp::Loose, m_work.empty());
  Enable(dlgid::ed_pkg_grp::NewItem, m_work.empty());
  Enable(dlgid::ed_pkg_grp::FindItem, m_work.empty());
  m_view.Attach(*this, dlgid::ed_pkg_grp::List);
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(m_work.size())) return "";
    const model::PkgItem& p = m_work[size_t(row)];
    return col == 0 ? ItemName(p.item) : core::Trim(std::string(core::AmtText(p.ratio, 4)));
  });
  m_view.Init(nullptr, -1, {{"Item", 70, false}, {"Ratio", 30, true}});
  Refill(0);
  OnClick(dlgid::ed_pkg_grp::Add, [this] { EditRow(-1, true); });
  OnClick(dlgid::ed_pkg_grp::Edit, [this] { EditRow(m_view.GetSelRow(), false); });
  On(dlgid::ed_pkg_grp::List, ui::kDblClick, [this] { EditRow(m_view.GetSelRow(), false); });
  OnClick(dlgid::ed_pkg_grp::Delete, [this] {
    int row = m_view.GetSelRow();
    if (row < 0 || row >= int(m_work.size())) return;
    if (Locked(row)) {
      core::MsgBoxId(57693);
      return;
    }
    m_work.erase(m_work.begin() + row);
    // Opening rows fill the first m_openCount places, because new ones are appended. Erasing one
    // moves that border: with 3 opening rows and a new one at index 3, erasing row 1 leaves
    // m_openCount 2 and the new row at index 2.
    if (row < m_openCount) --m_openCount;
    Refill(row);
  });
  OnClick(dialogs::kNextFieldId, [this] {
    ListEnter(*this, m_view, dlgid::ed_pkg_grp::List, dlgid::ed_pkg_grp::Add, dlgid::ed_pkg_grp::Edit);
  });
  SetFocus(dlgid::ed_pkg_grp::Name);
  return false;
}

// Both conditions matter: packs added in this session stay editable even in a used definition, and
// an unused definition locks nothing.
bool CEdPkgGrp::Locked(int row) { return row < m_openCount && m_copy.useCount > 0; }

// The row is clamped, so deleting the last of 3 rows (row 2) selects row 1; an empty list selects
// nothing.
void CEdPkgGrp::Refill(int row) {
  m_view.SetRowCount(int(m_work.size()));
  if (!m_work.empty()) m_view.SelectRow(std::clamp(row, 0, int(m_work.size()) - 1));
}

void CEdPkgGrp::EditRow(int row, bool isNew) {
  int32_t loose = m_loose.Item();
  if (isNew) {
    // Add keeps opening a fresh pack dialog after each OK until one is cancelled; row is ignored
    // in this case.
    for (;;) {
      model::PkgItem p = model::CPack::InitItem();
      CEdPkg dlg(loose, p);
      if (dlg.DoModal() != ui::kIdOk) break;
      m_work.push_back(p);
      Refill(int(m_work.size()) - 1);
    }
    return;
  }
  if (row < 0 || row >= int(m_work.size())) return;
  if (Locked(row)) {
    core::MsgBoxId(57693);
    return;
  }
  // The dialog gets a reference into m_work. That holds because the vector is not resized while
  // the dialog is open, and CEdPkg writes to it only on OK.
  CEdPkg dlg(loose, m_work[size_t(row)]);
  if (dlg.DoModal() == ui::kIdOk) Refill(row);
}

// Runs all checks before touching the caller's data; each failure puts the focus on the field to
// correct and keeps the dialog open.
void CEdPkgGrp::OnOK() {
  std::string name = GetText(dlgid::ed_pkg_grp::Name).substr(0, kPkgNameMax);
  int32_t loose = m_loose.Item();
  if (core::Trim(name).empty()) {
    core::MsgBoxId(57684, "Package name");
    SetFocus(dlgid::ed_pkg_grp::Name);
    return;
  }
  // A definition cannot pack its own loose item. Rows or a combo without an item (negative) are
  // not treated as equal.
  for (const model::PkgItem& p : m_work)
    if (p.item >= 0 && p.item == loose) {
      core::MsgBoxId(57692);
      SetFocus(dlgid::ed_pkg_grp::Loose);
      return;
    }
  int other = loose >= 0 ? model::Pack().FindByLooseItem(loose) : -1;
  // m_index is the definition being edited, so finding itself is no duplicate. For a new one it is
  // -1, and any match is refused. A definition without a loose item skips this lookup.
  if (other >= 0 && other != m_index) {
    core::MsgBoxId(57695, "Package", "loose item", ItemName(loose));
    SetFocus(dlgid::ed_pkg_grp::Loose);
    return;
  }
  other = model::Pack().FindByName(name);
  if (other >= 0 && other != m_index) {
    core::MsgBoxId(57695, "Package", "name", name);
    SetFocus(dlgid::ed_pkg_grp::Name);
    SetEditSel(dlgid::ed_pkg_grp::Name, 0, -1);
    return;
  }
  m_copy.name = name;
  m_copy.looseItem = loose;
  // The stored count must match the vector handed back beside it.
  m_copy.nPackItem = int32_t(m_work.size());
  m_def = m_copy;
  m_items = m_work;
  EndDialog(ui::kIdOk);
}

// ---- Edit Packaged Item ------------------------------------------------------------

CEdPkg::CEdPkg(int32_t looseItem, model::PkgItem& item, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_pkg::kDialog, parent, "DLG_ED_PKG.HTM"), m_loose(looseItem), m_copy(item), m_item(item) {}

bool CEdPkg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_packed.Attach(*this, dlgid::ed_pkg::Packed, m_copy.item);
  // Assigned after Attach, which does not call it, so the sentence is shown once by hand further
  // down.
  m_packed.changed = [this] { ShowSentence(); };
  m_ratio.Attach(*this, dlgid::ed_pkg::Ratio);
  // Four decimals, the same number the package list uses to show the ratio.
  m_ratio.Setup(-1, 4);
  m_ratio.SetAmount(m_copy.ratio);
  SetText(dlgid::ed_pkg::LooseName, ItemName(m_loose));
  SetText(dlgid::ed_pkg::LooseUnit, PrimaryUnit(m_loose));
  ShowSentence();
  SetFocus(dlgid::ed_pkg::Packed);
  return false;
}

// Builds the lead-in to the ratio: unit "Box" and item "Soap" give "1 Box of Soap contains".
// Without a known unit, "(unit)" stands in its place.
void CEdPkg::ShowSentence() {
  int32_t item = m_packed.Item();
  std::string unit = PrimaryUnit(item);
  SetText(dlgid::ed_pkg::Sentence,
          "1 " + (unit.empty() ? std::string("(unit)") : unit) + " of " + ItemName(item) + " contains");
}

void CEdPkg::OnOK() {
  int32_t item = m_packed.Item();
  // A pack needs its packed item: a pack of nothing would post stock to no item.
  if (item < 0) {
    core::MsgBoxId(57684, "Packaged item");
    SetFocus(dlgid::ed_pkg::Packed);
    return;
  }
  // A pack of the loose item in itself would convert the item into itself.
  if (item == m_loose) {
    core::MsgBoxId(57692);
    SetFocus(dlgid::ed_pkg::Packed);
    return;
  }
  double ratio = m_ratio.GetAmount();
  // The ratio is compared with zero at the company's decimals, not at the four of the edit box.
  if (core::AmtEq(ratio, 0, core::CompanyCtx().decimals)) {
    core::MsgBoxId(57682, "Quantity");
    SetFocus(dlgid::ed_pkg::Ratio);
    SetEditSel(dlgid::ed_pkg::Ratio, 0, -1);
    return;
  }
  m_copy.item = item;
  m_copy.ratio = ratio;
  // The caller's pack is replaced as a whole, and only once item and ratio have both passed.
  m_item = m_copy;
  EndDialog(ui::kIdOk);
}

}  // namespace masters

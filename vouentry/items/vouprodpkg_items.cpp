// CVouPkgItem and CVouProdItem.
#include "vouentry/items/vouprodpkg_items.h"

#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"

namespace vouentry {

namespace vou_pkg_item = dlgid::vou_pkg_item;
namespace vou_prod_item = dlgid::vou_prod_item;

// ---- Packaging Item

CVouPkgItem::CVouPkgItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou,
                         const PkgLineAsk& ask, ui::WindowHandle parent)
    : CStockLineDlg(vou_pkg_item::kDialog, "DLG_VOUPKGITEM.HTM", {vou_pkg_item::ItemLabel, vou_pkg_item::Item, vou_pkg_item::QtyLabel, vou_pkg_item::Qty}, vou, orig,
                    cusVou, ask.line, ask.unpack, ask.readOnly ? 1 : 0, parent),
      m_looseItem(ask.looseItem) {}

// Two line dialogs choose their item here and leave the rest of the editing to CStockLineDlg. Each
// FillItems first filters the shared account index and then starts the combo on m_work.item, so
// that field must be set beforehand. The packaging dialog offers the packages of one loose item;
// the production dialog lists masters of the item kind and can also create or search for one. A
// new or found item goes into m_work and m_chosen before ItemChanged runs.
void CVouPkgItem::FillItems() {
  model::CAccList& acc = model::AccList();
  acc.FilterPkgItems(m_looseItem);
  m_itemCombo.Init(&acc.NameIndex(), m_work.item);
  m_itemCombo.Fill();
}

// ---- Production Item

CVouProdItem::CVouProdItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou,
                           const ProdLineAsk& ask, ui::WindowHandle parent)
    : CStockLineDlg(vou_prod_item::kDialog, "DLG_VOU_PRODITEM.HTM", {vou_prod_item::ItemLabel, vou_prod_item::Item, vou_prod_item::QtyLabel, vou_prod_item::Qty}, vou,
                    orig, cusVou, ask.line, ask.consume, ask.readOnly ? 1 : 0, parent),
      m_consume(ask.consume ? 1 : 0) {}

bool CVouProdItem::OnInitDialog() {
  const bool focus = CStockLineDlg::OnInitDialog();
  SetStrings(vou_prod_item::Kind, {"Produce", "Consume"});
  SetCurSel(vou_prod_item::Kind, m_consume ? 1 : 0);
  Enable(vou_prod_item::Kind, false);
  // A line based on another voucher keeps its item, so the combo and both buttons are blocked just
  // as for a read-only line.
  if (m_work.basedOnVou >= 0 || m_readOnly)
    for (int id : {m_ids.item, vou_prod_item::NewItem, vou_prod_item::FindItem}) Enable(id, false);
  OnClick(vou_prod_item::NewItem, [this] {
    const int made = model::AccList().NewAccDlg(model::kKindItem);
    if (made < 0) return;
    m_work.item = made;
    FillItems();
    m_chosen.Chose(made);
    ItemChanged();
  });
  OnClick(vou_prod_item::FindItem, [this] {
    masters::CFindAccDlg dlg({.items = true, .pick = true}, Handle());
    const bool found = dlg.DoModal() == ui::kIdOk && dlg.ResultId() >= 0;
    // The search left only what it found visible: the line's own list back,
    // with the found item when the list offers it.
    FilterItems();
    // Visibility is tested only after FilterItems, so an item the search found but this line does
    // not offer is refused and the current one stays selected.
    const bool take = found && model::AccList().NameIndex().IsVisible(dlg.ResultId());
    m_itemCombo.SetCurId(take ? dlg.ResultId() : CurItem());
    m_itemCombo.Fill();
    if (!take) return;
    m_work.item = dlg.ResultId();
    m_chosen.Chose(m_work.item);
    ItemChanged();
  });
  return focus;
}

void CVouProdItem::FilterItems() {
  model::CAccList& acc = model::AccList();
  acc.FilterByKind(model::kKindItem);
  // The hook is optional and runs after the kind filter. It receives m_consume, 1 for consumed and
  // 0 for produced, so it can tell the two lists apart.
  if (acc.onListFilter) acc.onListFilter(8, m_consume, 0);
}

void CVouProdItem::FillItems() {
  FilterItems();
  model::CAccList& acc = model::AccList();
  m_itemCombo.Init(&acc.NameIndex(), m_work.item, vou_prod_item::NewItem, vou_prod_item::FindItem);
  m_itemCombo.Fill();
}

}  // namespace vouentry

// CVouPkgItem and CVouProdItem.
#include "vouentry/items/vouprodpkg_items.h"

#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"

namespace vouentry {

namespace pkg = dlgid::vou_pkg_item;
namespace ctl = dlgid::vou_prod_item;

// ---- Packaging Item

CVouPkgItem::CVouPkgItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou,
                         const PkgLineAsk& ask, ui::WindowHandle parent)
    : CStockLineDlg(pkg::kDialog, "DLG_VOUPKGITEM.HTM", {pkg::ItemLabel, pkg::Item, pkg::QtyLabel, pkg::Qty}, vou, orig,
                    cusVou, ask.line, ask.unpack, ask.readOnly ? 1 : 0, parent),
      m_looseItem(ask.looseItem) {}

void CVouPkgItem::FillItems() {
  model::CAccList& acc = model::AccList();
  acc.FilterPkgItems(m_looseItem);
  m_itemCombo.Init(&acc.NameIndex(), m_work.item);
  m_itemCombo.Fill();
}

// ---- Production Item

CVouProdItem::CVouProdItem(model::CVoucher& vou, const model::CVoucher* orig, const model::CusVouRec* cusVou,
                           const ProdLineAsk& ask, ui::WindowHandle parent)
    : CStockLineDlg(ctl::kDialog, "DLG_VOU_PRODITEM.HTM", {ctl::ItemLabel, ctl::Item, ctl::QtyLabel, ctl::Qty}, vou,
                    orig, cusVou, ask.line, ask.consume, ask.readOnly ? 1 : 0, parent),
      m_consume(ask.consume ? 1 : 0) {}

bool CVouProdItem::OnInitDialog() {
  const bool focus = CStockLineDlg::OnInitDialog();
  SetStrings(ctl::Kind, {"Produce", "Consume"});
  SetCurSel(ctl::Kind, m_consume ? 1 : 0);
  Enable(ctl::Kind, false);
  if (m_work.basedOnVou >= 0 || m_readOnly)
    for (int id : {m_ids.item, ctl::NewItem, ctl::FindItem}) Enable(id, false);
  OnClick(ctl::NewItem, [this] {
    const int made = model::AccList().NewAccDlg(model::kKindItem);
    if (made < 0) return;
    m_work.item = made;
    FillItems();
    m_chosen.Chose(made);
    ItemChanged();
  });
  OnClick(ctl::FindItem, [this] {
    masters::CFindAccDlg dlg({.items = true, .pick = true}, Handle());
    const bool found = dlg.DoModal() == ui::kIdOk && dlg.ResultId() >= 0;
    // The search left only what it found visible: the line's own list back,
    // with the found item when the list offers it.
    FilterItems();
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
  if (acc.onListFilter) acc.onListFilter(8, m_consume, 0);
}

void CVouProdItem::FillItems() {
  FilterItems();
  model::CAccList& acc = model::AccList();
  m_itemCombo.Init(&acc.NameIndex(), m_work.item, ctl::NewItem, ctl::FindItem);
  m_itemCombo.Fill();
}

}  // namespace vouentry

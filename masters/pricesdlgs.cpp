// The item prices of a price list.
#include "masters/pricesdlgs.h"

#include <string>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "model/stock/prlist.h"
#include "platform/ui/keys.h"

namespace masters {

namespace ed_prices = dlgid::ed_prices;

namespace {
namespace ed_item_prices = dlgid::ed_item_prices;
// The three arrays run in parallel: index u is the price field, unit name and "per" label of unit
// u, with the primary unit at 0.
constexpr int kPriceEdit[4] = {ed_item_prices::Price1, ed_item_prices::Price2, ed_item_prices::Price3, ed_item_prices::Price4},
              kUnitName[4] = {ed_item_prices::Unit1, ed_item_prices::Unit2, ed_item_prices::Unit3, ed_item_prices::Unit4},
              kPer[4] = {ed_item_prices::Per1, ed_item_prices::Per2, ed_item_prices::Per3, ed_item_prices::Per4};

std::string ListName(int slot) {
  std::string name;
  model::PrList().GetName(slot, name);
  return name;
}
}  // namespace

const char* PriceSideTitle(int side) { return side ? "Sales Prices" : "Purchase Prices"; }

// ---- CEdPrices

CEdPrices::CEdPrices(int slot, model::PriceSide side, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_prices::kDialog, parent, "DLG_EDPRICES.HTM", {.arrowList = &m_view}), m_slot(slot),
      m_side(side) {}

// The entry is a position in the name index and not an account id, so it is converted first; an
// entry without an id gives an empty cell. The last column shows the name of unit 0.
std::string CEdPrices::CellText(int entry, int col) const {
  model::CAccList& a = model::AccList();
  int id = a.NameIndex().IdOfEntry(entry);
  if (id < 0) return {};
  if (col == 0) return a.GetAccName(id);
  if (col == 1)
    return core::Trim(core::AmtTextRaw(model::PrList().GetPrice({.list = m_slot, .item = id, .side = m_side}),
                                       core::CompanyCtx().decimals));
  model::AccRec rec;
  return a.GetAcc(id, rec) ? rec.Item().unit[0].name : std::string();
}

bool CEdPrices::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // The name index belongs to the shared account list, and CServiceDlg filters the same index to
  // another kind. The filter is therefore set at each opening, before the view loads its rows.
  model::AccList().FilterByKind(1);
  m_view.Attach(*this, ed_prices::List);
  m_view.SetCellText([this](int, int entry, int col) { return CellText(entry, col); });
  m_view.Init(&model::AccList().NameIndex(), -1, {{"Name", 55, false}, {"Price", 30, true}, {"Unit", 15, false}});
  m_view.Reload();
  if (m_view.GetRowCount() > 0) m_view.SelectRow(0);
  SetWindowText(std::string(PriceSideTitle(m_side)) + " for '" + ListName(m_slot) + "'");
  OnClick(ed_prices::Edit, [this] { OnEdit(); });
  On(ed_prices::List, ui::kDblClick, [this] { OnEdit(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) EndDialog(ui::kIdOk);
    else OnEdit();
  });
  SetFocus(ed_prices::List);
  return false;
}

// A digit opens the item at once and becomes the start of its first price: pressing 7 opens the
// dialog with "7" in that field. Returning 1 keeps the key from the base class.
int CEdPrices::OnKey(int key) {
  if (key >= '0' && key <= '9' && !FocusInCombo()) {
    m_firstChar = key;
    OnEdit();
    return 1;
  }
  return CBaseDlg::OnKey(key);
}

void CEdPrices::OnEdit() {
  // The typed digit is taken and cleared before any early return, so a later double click does not
  // reuse it.
  int first = m_firstChar;
  m_firstChar = -1;
  int row = m_view.GetSelRow();
  int item = m_view.GetSelId();
  if (item < 0) return;
  // The permission test covers the sales side only; purchase prices are opened without asking
  // CanEditPrices.
  if (m_side == model::kSalePrice && !model::PrList().CanEditPrices(m_slot)) return;
  CEdItemPrices dlg(m_slot, item, m_side, first, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  Invalidate();
  m_view.Reload();
  // After OK the selection moves on, so prices can be entered down the list. With 5 rows, row 3
  // leads to row 4, and row 4 stays.
  m_view.SelectRow(row + 1 < m_view.GetRowCount() ? row + 1 : row);
}

// ---- CEdItemPrices

CEdItemPrices::CEdItemPrices(int slot, int item, model::PriceSide side, int firstChar, ui::WindowHandle parent)
    : CBaseDlg(dlgid::ed_item_prices::kDialog, parent, "DLG_PRICES.HTM"), m_slot(slot), m_item(item),
      m_side(side), m_firstChar(firstChar) {}

bool CEdItemPrices::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  model::AccRec rec;
  model::AccList().GetAcc(m_item, rec);
  model::ItemInfo info = rec.Item();
  // One primary unit plus up to three secondary ones: a count of 2 shows 3 units. A count outside
  // 0 to 3 shows the primary unit alone, which keeps the loops inside the four-element arrays.
  m_units = 1 + (info.secUnitCount >= 0 && info.secUnitCount <= 3 ? info.secUnitCount : 0);
  int decimals = core::CompanyCtx().decimals;
  for (int u = 0; u < 4; ++u) {
    bool shown = u < m_units;
    for (int id : {kPriceEdit[u], kUnitName[u], kPer[u]}) Show(id, shown);
    // Fields of hidden units are never attached, so OnOK must stop at m_units as well.
    if (!shown) continue;
    SetText(kUnitName[u], info.unit[size_t(u)].name);
    m_price[u].Attach(*this, kPriceEdit[u]);
    m_price[u].Setup(-1, decimals);
    m_price[u].SetAmount(model::PrList().GetPrice({.list = m_slot, .item = m_item, .unit = u, .side = m_side}));
    // Selecting the whole price on focus lets the first key replace it.
    On(kPriceEdit[u], ui::kEnSetFocus, [this, u] { SetEditSel(kPriceEdit[u], 0, -1); });
  }
  SetWindowText(std::string(PriceSideTitle(m_side)) + " for '" + rec.name + "' in '" + ListName(m_slot) + "'");
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(kPriceEdit[0]);
  // This comes after the price is loaded and the focus is set, as both would disturb it. The caret
  // is put behind the digit, so 7 followed by 5 reads 75 and does not overwrite the 7.
  if (m_firstChar > 0) {
    SetText(kPriceEdit[0], std::string(1, char(m_firstChar)));
    SetEditSel(kPriceEdit[0], 1, 1);
  }
  return false;
}

// Stores the price of each shown unit under its own key; nothing reaches the price list before
// this point.
void CEdItemPrices::OnOK() {
  for (int u = 0; u < m_units; ++u) model::PrList().SetPrice({.list = m_slot, .item = m_item, .unit = u, .side = m_side}, m_price[u].GetAmount());
  EndDialog(ui::kIdOk);
}

}  // namespace masters

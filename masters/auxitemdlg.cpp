// The Item Information dialog.
#include "masters/auxitemdlg.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/masters.h"
#include "masters/itemsubdlgs.h"
#include "model/accounts/acc.h"

namespace masters {

namespace aux_item = dlgid::aux_item;

namespace {
// Secondary units occupy unit[1] to unit[3], since unit[0] is the primary one. The tax limit has
// to match the size of the std::array that FillTaxes takes.
constexpr int kMaxSecUnits = 3, kMaxTaxes = 5;
}  // namespace

// All editing happens in m_work, a copy of the item. The caller's item and prices are references
// that are written only at the end of OnOK, so they must outlive the dialog.
CAuxItemDlg::CAuxItemDlg(model::ItemInfo& item, ItemPrices& prices, bool isNew, ui::WindowHandle parent)
    : CBaseDlg(aux_item::kDialog, parent, "DLG_AUXITEM.HTM"), m_work(item), m_item(item), m_prices(prices), m_new(isNew) {}

bool CAuxItemDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  int decimals = core::CompanyCtx().decimals;
  SetLimit(aux_item::Primary, 15);
  SetLimit(aux_item::MinQty, 24);
  SetLimit(aux_item::MaxQty, 24);
  SetLimit(aux_item::Digits, 1);
  SetText(aux_item::Digits, std::to_string(m_work.unit[0].digits));
  SetText(aux_item::Primary, m_work.unit[0].name);
  // A drCr of -1 marks an amount without a Dr/Cr control; only the opening value has one.
  // Quantities get four decimals, prices and values the company's number.
  const struct {
    dialogs::CAmtEdit& edit;
    int id, drCr, decimals;
    double value;
  } amounts[] = {{m_minQty, aux_item::MinQty, -1, 4, m_work.minQty},
                 {m_maxQty, aux_item::MaxQty, -1, 4, m_work.maxQty},
                 {m_sale, aux_item::Sale, -1, decimals, m_prices.sale},
                 {m_purchase, aux_item::Purchase, -1, decimals, m_prices.purchase},
                 {m_opVal, aux_item::OpVal, aux_item::OpValDrCr, decimals, m_work.opVal}};
  for (const auto& a : amounts) {
    a.edit.Attach(*this, a.id);
    a.edit.Setup(a.drCr, a.decimals);
    a.edit.SetAmount(a.value);
  }
  SetCheck(aux_item::Batches, m_work.isBatch ? 1 : 0);
  // FillUnits reads the primary unit from its edit field, so the field has to be filled before
  // this call.
  FillUnits();
  FillTaxes(aux_item::SaleTaxes, m_work.taxSaleCount, m_work.taxSale);
  FillTaxes(aux_item::PurcTaxes, m_work.taxPurcCount, m_work.taxPurc);
  // Each line of the unit list contains the primary unit's name and is rebuilt once that field
  // loses the focus.
  On(aux_item::Primary, ui::kEnKillFocus, [this] { FillUnits(); });
  On(aux_item::Units, ui::kSelChange, [this] { UpdateUnitButtons(); });
  On(aux_item::Units, ui::kDblClick, [this] { EditUnit(GetCurSel(aux_item::Units)); });
  OnClick(aux_item::EditUnit, [this] { EditUnit(GetCurSel(aux_item::Units)); });
  OnClick(aux_item::AddUnit, [this] {
    // Passing the count as the index asks EditUnit for a new entry: with one secondary unit, index
    // 1 fills unit[2].
    if (m_work.secUnitCount < kMaxSecUnits) EditUnit(m_work.secUnitCount);
  });
  OnClick(aux_item::AddSaleTax, [this] { AddTax(true); });
  OnClick(aux_item::AddPurcTax, [this] { AddTax(false); });
  OnClick(aux_item::DelSaleTax, [this] { DeleteTax(true); });
  OnClick(aux_item::DelPurcTax, [this] { DeleteTax(false); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(aux_item::Primary);
  return false;
}

// The selection is remembered by index and restored only if that row still exists. The i < 4 bound
// keeps a count that is too large in the record from reading past the last secondary unit.
void CAuxItemDlg::FillUnits() {
  int sel = GetCurSel(aux_item::Units);
  ResetContent(aux_item::Units);
  std::string primary = GetText(aux_item::Primary);
  for (int i = 1; i <= m_work.secUnitCount && i < 4; ++i)
    AddString(aux_item::Units, SecUnitLine(m_work.unit[size_t(i)], primary));
  if (sel >= 0 && sel < GetCount(aux_item::Units)) SetCurSel(aux_item::Units, sel);
  UpdateUnitButtons();
}

void CAuxItemDlg::FillTaxes(int listId, int count, const std::array<model::ItemTax, 5>& taxes) {
  ResetContent(listId);
  int decimals = core::CompanyCtx().decimals;
  for (int i = 0; i < count && i < kMaxTaxes; ++i) {
    const model::ItemTax& t = taxes[size_t(i)];
    // A negative account index means no account; the line then shows just the percentage.
    std::string name = t.acc >= 0 ? model::AccList().GetAccName(t.acc) : std::string();
    AddString(listId, name + " (" + core::Trim(core::AmtText(t.percent, decimals)) + ")");
  }
}

void CAuxItemDlg::UpdateUnitButtons() {
  Enable(aux_item::EditUnit, GetCurSel(aux_item::Units) >= 0);
  Enable(aux_item::AddUnit, m_work.secUnitCount < kMaxSecUnits);
}

// Secondary unit `index` is entry index + 1; index == count adds one.
void CAuxItemDlg::EditUnit(int index) {
  // This also covers calls with nothing selected (-1) and, at three units, an index of 3, which
  // would lead to unit[4].
  if (index < 0 || index > m_work.secUnitCount || index >= kMaxSecUnits) return;
  bool adding = index == m_work.secUnitCount;
  model::ItemUnit& unit = m_work.unit[size_t(index + 1)];
  // The sub-dialog works on a copy, so cancelling it leaves the entry as it was.
  model::ItemUnit copy = adding ? model::ItemUnit{} : unit;
  // The sub-dialog needs the primary unit as typed now, not as last stored. These values stay in
  // m_work even if it is cancelled; digits outside 0 to 4 are ignored here and reported only by
  // OnOK.
  m_work.unit[0].name = GetText(aux_item::Primary).substr(0, 15);
  int digits = ReadDigits(GetText(aux_item::Digits));
  if (digits >= 0 && digits <= 4) m_work.unit[0].digits = digits;
  CSecUnitDlg dlg(copy, m_work.unit[0].name, m_work.unit[0].digits, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  unit = copy;
  if (adding) ++m_work.secUnitCount;
  FillUnits();
}

// The references pick the sale or the purchase side once, so count++ changes the count in m_work
// itself.
void CAuxItemDlg::AddTax(bool sale) {
  int32_t& count = sale ? m_work.taxSaleCount : m_work.taxPurcCount;
  auto& taxes = sale ? m_work.taxSale : m_work.taxPurc;
  if (count >= kMaxTaxes) return;
  model::ItemTax tax;
  CEdItemTax dlg(tax, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  taxes[size_t(count++)] = tax;
  FillTaxes(sale ? aux_item::SaleTaxes : aux_item::PurcTaxes, count, taxes);
}

void CAuxItemDlg::DeleteTax(bool sale) {
  int listId = sale ? aux_item::SaleTaxes : aux_item::PurcTaxes;
  int32_t& count = sale ? m_work.taxSaleCount : m_work.taxPurcCount;
  auto& taxes = sale ? m_work.taxSale : m_work.taxPurc;
  int sel = GetCurSel(listId);
  if (sel < 0 || sel >= count) return;
  // Closes the gap to keep the used entries at the front. Deleting the first of A, B, C gives B,
  // C, C; the line after the loop clears the last slot and lowers the count to 2.
  for (int i = sel; i + 1 < count; ++i) taxes[size_t(i)] = taxes[size_t(i + 1)];
  taxes[size_t(--count)] = model::ItemTax{};
  FillTaxes(listId, count, taxes);
}

// Values reach m_work step by step, but a failed check returns before the caller's item or prices
// are touched. The dialog stays open, and the next OK reads the fields again.
void CAuxItemDlg::OnOK() {
  int digits = ReadDigits(GetText(aux_item::Digits));
  if (digits < 0 || digits > 4) {
    core::MsgBoxIdWarn(57674);
    SetFocus(aux_item::Digits);
    SetEditSel(aux_item::Digits, 0, -1);
    return;
  }
  m_work.unit[0].digits = digits;
  double minQty = m_minQty.GetAmount(), maxQty = m_maxQty.GetAmount();
  double sale = m_sale.GetAmount(), purchase = m_purchase.GetAmount();
  m_work.opVal = m_opVal.GetAmount();
  m_work.minQty = minQty;
  m_work.maxQty = maxQty;
  // A limit of 0 means that none is set, so the pair is compared only when both are given: 10 and
  // 5 are refused, 10 and 0 pass. The comparison uses the primary unit's digits, which is why
  // those are checked first.
  if (minQty != 0 && maxQty != 0 && core::AmtLt(maxQty, minQty, digits)) {
    core::MsgBoxIdWarn(57675);
    return;
  }
  m_work.unit[0].name = GetText(aux_item::Primary).substr(0, 15);
  m_work.isBatch = GetCheck(aux_item::Batches) ? 1 : 0;
  m_item = m_work;
  m_prices = ItemPrices{sale, purchase};
  EndDialog(ui::kIdOk);
}

}  // namespace masters

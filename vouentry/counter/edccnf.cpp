// CEdCcnf: the cash counter configuration editor, and CEdAddInf: the
// customer details a configuration asks for.
#include <cctype>

#include "core/host/msgbox.h"
#include "ids/dialogs/vouentry.h"
#include "masters/masterutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"
#include "vouentry/counter/ccnfdlgs.h"

namespace vouentry {

namespace ctl = dlgid::ed_ccnf;
namespace addinf = dlgid::ed_add_inf;

namespace {
constexpr int kAccCombos[3] = {ctl::Sale, ctl::Debit, ctl::Disc};
constexpr int kNewButtons[3] = {ctl::NewSale, ctl::NewDebit, ctl::NewDisc};
constexpr int kMsgNoDiscount = 57738;

// The check boxes that edit one bit each.
constexpr struct {
  int id;
  uint32_t bit;
} kFlagBoxes[] = {
    {ctl::AllowDateChange, model::kCcEditDate},  {ctl::DefaultType, model::kCcDefault},
    {ctl::AllowRateChange, model::kCcEditRate},  {ctl::UseItemCodes, model::kCcUseCode},
    {ctl::AllowQtyChange, model::kCcEditQty},    {ctl::UseBarcodeGun, model::kCcUseGun},
    {ctl::AcceptReturn, model::kCcAcceptReturn}, {ctl::CusFld, model::kCcEditCusFld},
    {ctl::CusFldSale, model::kCcEditCusFldSale}, {ctl::CusFldItem, model::kCcEditCusFldItem},
};
}  // namespace

CEdCcnf::CEdCcnf(model::CcConfigRec& rec, int ownSlot, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_ED_CCNF.HTM"), m_rec(rec), m_copy(rec), m_own(ownSlot) {}

void CEdCcnf::FilterFor(int which) {
  model::CAccList& acc = model::AccList();
  if (which == kSaleCombo) acc.FilterUnderGroup(model::UnderGroup::kOnly, model::kGrpSales);
  else if (which == kDebitCombo) acc.FilterByVouType(0, model::kVtSales, 1);
  else acc.FilterByVouType2(1, model::kVtSales, 1);
}

void CEdCcnf::FillAccounts(int which, int32_t select) {
  FilterFor(which);
  m_acc[which].SetCurId(select);
  m_acc[which].Fill();
  if (select < 0) SetCurSel(kAccCombos[which], -1);
}

void CEdCcnf::FillSeries(int32_t select) {
  m_series.reset(model::VNum().FillList(model::kVtSales));
  m_seriesCombo.Init(m_series.get(), select);
  m_seriesCombo.Fill();
}

bool CEdCcnf::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(ctl::Name, int(model::kCcNameMax));
  SetText(ctl::Name, m_copy.name);
  const int32_t current[3] = {m_copy.accSale, m_copy.drAcc, m_copy.accDiscount};
  for (int w = 0; w < 3; ++w) {
    m_acc[w].Attach(*this, kAccCombos[w]);
    m_acc[w].Init(&model::AccList().NameIndex(), current[w], kNewButtons[w], -1, true, [this, w] { FilterFor(w); });
    RegisterCombo(&m_acc[w], kAccCombos[w]);
    FillAccounts(w, current[w]);
    On(kAccCombos[w], ui::kSelChange, [this, w] { m_acc[w].SetCurId(m_acc[w].GetSelId()); });
    OnClick(kNewButtons[w], [this, w] { NewAccount(w); });
  }
  SetCheck(ctl::DiscOn, m_copy.accDiscount != -1 ? 1 : 0);
  for (const auto& box : kFlagBoxes) SetCheck(box.id, m_copy.Has(box.bit) ? 1 : 0);
  SetLimit(ctl::HotKey, 1);
  if (m_copy.hotKey >= 'A' && m_copy.hotKey <= 'Z') SetText(ctl::HotKey, std::string(1, char(m_copy.hotKey)));
  m_seriesCombo.Attach(*this, ctl::Series);
  FillSeries(m_copy.vNum);
  RegisterCombo(&m_seriesCombo, ctl::Series);
  std::vector<std::pair<std::string, int32_t>> lists;
  model::PrList().FillCombo(lists);
  for (const auto& [name, index] : lists) {
    const int item = AddString(ctl::PriceList, name);
    SetItemData(ctl::PriceList, item, index);
    if (index == m_copy.prList) SetCurSel(ctl::PriceList, item);
  }
  OnClick(ctl::NewSeries, [this] {
    const int slot = model::VNum().AddSeries(model::kVtSales);
    if (slot >= 0) FillSeries(slot);
  });
  OnClick(ctl::EditSeries, [this] {
    const int slot = m_seriesCombo.GetSelId();
    if (slot >= 0 && model::VNum().EditSeries(slot)) FillSeries(slot);
  });
  OnClick(ctl::AddInfo, [this] {
    CEdAddInf dlg(m_copy.addInfo, Handle());
    dlg.DoModal();
  });
  OnClick(ctl::DiscOn, [this] { UpdateEnabling(); });
  OnClick(ctl::CusFld, [this] { UpdateEnabling(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
    else NextDlgCtrl();
  });
  UpdateEnabling();
  SetFocus(ctl::Name);
  return false;
}

void CEdCcnf::UpdateEnabling() {
  const bool cusFld = GetCheck(ctl::CusFld) != 0;
  if (!cusFld) SetCheck(ctl::CusFldSale, 0);
  Enable(ctl::CusFldSale, cusFld);
  const bool disc = GetCheck(ctl::DiscOn) != 0;
  for (int id : {ctl::Disc, ctl::DiscLabel, ctl::NewDisc}) Enable(id, disc);
}

void CEdCcnf::NewAccount(int which) {
  const int created = model::AccList().NewAccDlg(model::kKindAccount);
  if (created >= 0) FillAccounts(which, created);
}

void CEdCcnf::OnOK() {
  const std::string name = GetText(ctl::Name).substr(0, model::kCcNameMax);
  if (!model::CcConfig().IsNameFree(name, m_own)) return;
  m_copy.name = name;
  m_copy.vNum = m_seriesCombo.GetSelId() >= 0 ? m_seriesCombo.GetSelId() : m_copy.vNum;
  const std::string hot = GetText(ctl::HotKey);
  int letter = 0;
  if (!hot.empty()) {
    letter = std::toupper(static_cast<unsigned char>(hot[0]));
    if (letter < 'A' || letter > 'Z') return;
  }
  m_copy.hotKey = letter;
  for (const auto& box : kFlagBoxes) m_copy.Set(box.bit, GetCheck(box.id) != 0);
  const int pl = GetCurSel(ctl::PriceList);
  if (pl >= 0) m_copy.prList = int32_t(GetItemData(ctl::PriceList, pl));
  m_copy.accSale = m_acc[kSaleCombo].GetSelId();
  m_copy.drAcc = m_acc[kDebitCombo].GetSelId();
  if (!GetCheck(ctl::DiscOn)) {
    m_copy.accDiscount = -1;
  } else {
    m_copy.accDiscount = m_acc[kDiscCombo].GetSelId();
    if (m_copy.accDiscount < 0) {
      core::MsgBoxIdWarn(kMsgNoDiscount);
      SetFocus(ctl::Disc);
      return;
    }
  }
  if (m_copy.accSale < 0 || m_copy.drAcc < 0) return;
  m_rec = m_copy;
  EndDialog(ui::kIdOk);
}

// ---- Customer details ---------------------------------------------------------

namespace {
// Each box and the bits it stands for; the address box holds the four lines.
constexpr struct {
  int id;
  int32_t bits;
} kInfoBoxes[] = {
    {addinf::Name, 0x1},         {addinf::Address, 0x2 | 0x4 | 0x8 | 0x10},
    {addinf::Phone, 0x20},       {addinf::ChequeNumber, 0x40},
    {addinf::DrawnOnBank, 0x80}, {addinf::ChequeDated, 0x100},
    {addinf::CardNumber, 0x200}, {addinf::CardExpiry, 0x400},
    {addinf::ReferredBy, 0x800},
};
}  // namespace

CEdAddInf::CEdAddInf(int32_t& mask, ui::WindowHandle parent)
    : CBaseDlg(addinf::kDialog, parent, "DLG_EDADDINF.HTM"), m_mask(mask) {}

bool CEdAddInf::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const auto& box : kInfoBoxes) {
    const int32_t shown = box.bits == 0x1E ? 0x2 : box.bits;  // the address by its first line
    SetCheck(box.id, (m_mask & shown) ? 1 : 0);
  }
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
    else NextDlgCtrl();
  });
  return true;
}

void CEdAddInf::OnOK() {
  int32_t mask = 0;
  for (const auto& box : kInfoBoxes)
    if (GetCheck(box.id)) mask |= box.bits;
  m_mask = mask;
  EndDialog(ui::kIdOk);
}

void InstallCashCounterConfig(core::Joins& joins) {
  model::CCcConfig& cfg = model::CcConfig();
  joins.Fill(cfg.seams.editConfig, [](model::CcConfigRec& rec, int own) {
    CEdCcnf dlg(rec, own);
    return dlg.DoModal() == ui::kIdOk ? 1 : 0;
  });
  joins.Fill(cfg.seams.listDialog, [](model::CCcConfig& c) {
    CLstCcnf dlg(c);
    dlg.DoModal();
  });
}

}  // namespace vouentry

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

namespace ed_ccnf = dlgid::ed_ccnf;
namespace ed_add_inf = dlgid::ed_add_inf;

namespace {
// Both arrays are indexed by AccCombo, so their order must stay sale, debit, discount, as must the
// order of `current` in OnInitDialog.
constexpr int kAccCombos[3] = {ed_ccnf::Sale, ed_ccnf::Debit, ed_ccnf::Disc};
constexpr int kNewButtons[3] = {ed_ccnf::NewSale, ed_ccnf::NewDebit, ed_ccnf::NewDisc};
constexpr int kMsgNoDiscount = 57738;

// The check boxes that edit one bit each.
constexpr struct {
  int id;
  // OnInitDialog reads this bit into the box and OnOK writes it back, both by looping over the
  // table, so a new flag needs just a row here besides its control.
  uint32_t bit;
} kFlagBoxes[] = {
    {ed_ccnf::AllowDateChange, model::kCcEditDate},  {ed_ccnf::DefaultType, model::kCcDefault},
    {ed_ccnf::AllowRateChange, model::kCcEditRate},  {ed_ccnf::UseItemCodes, model::kCcUseCode},
    {ed_ccnf::AllowQtyChange, model::kCcEditQty},    {ed_ccnf::UseBarcodeGun, model::kCcUseGun},
    {ed_ccnf::AcceptReturn, model::kCcAcceptReturn}, {ed_ccnf::CusFld, model::kCcEditCusFld},
    {ed_ccnf::CusFldSale, model::kCcEditCusFldSale}, {ed_ccnf::CusFldItem, model::kCcEditCusFldItem},
};
}  // namespace

// Edits m_copy; m_rec is assigned at the very end of OnOK, so a cancelled dialog leaves the
// configuration untouched.
CEdCcnf::CEdCcnf(model::CcConfigRec& rec, int ownSlot, ui::WindowHandle parent)
    : CBaseDlg(ed_ccnf::kDialog, parent, "DLG_ED_CCNF.HTM"), m_rec(rec), m_copy(rec), m_own(ownSlot) {}

// The three combos draw on the same account list, which carries one filter at a time. The filter
// for a combo therefore has to be set again before that combo is filled.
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
  // A negative id means no account, such as a discount account of -1, so no row may appear chosen.
  if (select < 0) SetCurSel(kAccCombos[which], -1);
}

void CEdCcnf::FillSeries(int32_t select) {
  // m_series owns the list and the combo only gets a pointer to it. The reset frees the former
  // list, so Init must follow before the combo is used again.
  m_series.reset(model::VNum().FillList(model::kVtSales));
  m_seriesCombo.Init(m_series.get(), select);
  m_seriesCombo.Fill();
}

bool CEdCcnf::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(ed_ccnf::Name, int(model::kCcNameMax));
  SetText(ed_ccnf::Name, m_copy.name);
  const int32_t current[3] = {m_copy.accSale, m_copy.drAcc, m_copy.accDiscount};
  for (int w = 0; w < 3; ++w) {
    m_acc[w].Attach(*this, kAccCombos[w]);
    // The callback lets the combo set its own filter again, since filling another one has changed
    // it in the meantime.
    m_acc[w].Init(&model::AccList().NameIndex(), current[w], kNewButtons[w], -1, true, [this, w] { FilterFor(w); });
    RegisterCombo(&m_acc[w], kAccCombos[w]);
    FillAccounts(w, current[w]);
    // Keeps the combo's current id in step with the row the user picks.
    On(kAccCombos[w], ui::kSelChange, [this, w] { m_acc[w].SetCurId(m_acc[w].GetSelId()); });
    OnClick(kNewButtons[w], [this, w] { NewAccount(w); });
  }
  SetCheck(ed_ccnf::DiscOn, m_copy.accDiscount != -1 ? 1 : 0);
  for (const auto& box : kFlagBoxes) SetCheck(box.id, m_copy.Has(box.bit) ? 1 : 0);
  SetLimit(ed_ccnf::HotKey, 1);
  // A stored key outside A to Z, such as the 0 that OnOK stores for none, leaves the box empty.
  if (m_copy.hotKey >= 'A' && m_copy.hotKey <= 'Z') SetText(ed_ccnf::HotKey, std::string(1, char(m_copy.hotKey)));
  m_seriesCombo.Attach(*this, ed_ccnf::Series);
  FillSeries(m_copy.vNum);
  RegisterCombo(&m_seriesCombo, ed_ccnf::Series);
  std::vector<std::pair<std::string, int32_t>> lists;
  model::PrList().FillCombo(lists);
  for (const auto& [name, index] : lists) {
    const int item = AddString(ed_ccnf::PriceList, name);
    SetItemData(ed_ccnf::PriceList, item, index);
    // If no row matches the stored price list, nothing is selected here, and OnOK then keeps the
    // stored value as long as none is picked.
    if (index == m_copy.prList) SetCurSel(ed_ccnf::PriceList, item);
  }
  OnClick(ed_ccnf::NewSeries, [this] {
    const int slot = model::VNum().AddSeries(model::kVtSales);
    // A negative slot means no series was added; the list and its selection then stay as they are.
    if (slot >= 0) FillSeries(slot);
  });
  OnClick(ed_ccnf::EditSeries, [this] {
    const int slot = m_seriesCombo.GetSelId();
    if (slot >= 0 && model::VNum().EditSeries(slot)) FillSeries(slot);
  });
  OnClick(ed_ccnf::AddInfo, [this] {
    // The inner dialog writes straight into m_copy.addInfo on its OK. The change still reaches the
    // configuration only if this dialog is confirmed too.
    CEdAddInf dlg(m_copy.addInfo, Handle());
    dlg.DoModal();
  });
  OnClick(ed_ccnf::DiscOn, [this] { UpdateEnabling(); });
  OnClick(ed_ccnf::CusFld, [this] { UpdateEnabling(); });
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
    else NextDlgCtrl();
  });
  UpdateEnabling();
  SetFocus(ed_ccnf::Name);
  return false;
}

// Runs once after the boxes are loaded and again on each click of the two boxes it depends on.
void CEdCcnf::UpdateEnabling() {
  const bool cusFld = GetCheck(ed_ccnf::CusFld) != 0;
  // The box is cleared as well as disabled, because OnOK stores the state of disabled boxes too.
  if (!cusFld) SetCheck(ed_ccnf::CusFldSale, 0);
  Enable(ed_ccnf::CusFldSale, cusFld);
  const bool disc = GetCheck(ed_ccnf::DiscOn) != 0;
  for (int id : {ed_ccnf::Disc, ed_ccnf::DiscLabel, ed_ccnf::NewDisc}) Enable(id, disc);
}

void CEdCcnf::NewAccount(int which) {
  // A negative result means no account was created. Otherwise only the combo whose button was
  // pressed is refilled, with the new account selected.
  const int created = model::AccList().NewAccDlg(model::kKindAccount);
  if (created >= 0) FillAccounts(which, created);
}

// Gathers the controls into m_copy and checks them on the way. Each early return keeps the dialog
// open with m_rec unchanged; m_copy may be partly updated by then, which does no harm as the next
// OK reads the controls again.
void CEdCcnf::OnOK() {
  const std::string name = GetText(ed_ccnf::Name).substr(0, model::kCcNameMax);
  if (!model::CcConfig().IsNameFree(name, m_own)) return;
  m_copy.name = name;
  // With no series selected the former one is kept.
  m_copy.vNum = m_seriesCombo.GetSelId() >= 0 ? m_seriesCombo.GetSelId() : m_copy.vNum;
  const std::string hot = GetText(ed_ccnf::HotKey);
  // An empty box stores 0, meaning no hot key.
  int letter = 0;
  if (!hot.empty()) {
    // The cast is needed because std::toupper is undefined for negative char values, which letters
    // beyond ASCII can have. A typed 'k' is stored as 'K'; a digit ends the OK.
    letter = std::toupper(static_cast<unsigned char>(hot[0]));
    if (letter < 'A' || letter > 'Z') return;
  }
  m_copy.hotKey = letter;
  for (const auto& box : kFlagBoxes) m_copy.Set(box.bit, GetCheck(box.id) != 0);
  const int pl = GetCurSel(ed_ccnf::PriceList);
  if (pl >= 0) m_copy.prList = int32_t(GetItemData(ed_ccnf::PriceList, pl));
  m_copy.accSale = m_acc[kSaleCombo].GetSelId();
  m_copy.drAcc = m_acc[kDebitCombo].GetSelId();
  if (!GetCheck(ed_ccnf::DiscOn)) {
    // With the box off, an account still selected in the combo is ignored.
    m_copy.accDiscount = -1;
  } else {
    m_copy.accDiscount = m_acc[kDiscCombo].GetSelId();
    // Discount switched on without an account is refused, since -1 would be stored and read back
    // as switched off.
    if (m_copy.accDiscount < 0) {
      core::MsgBoxIdWarn(kMsgNoDiscount);
      SetFocus(ed_ccnf::Disc);
      return;
    }
  }
  // The sale and debit accounts are both required, as CounterSale::Build books every sale on them.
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
    {ed_add_inf::Name, 0x1},         {ed_add_inf::Address, 0x2 | 0x4 | 0x8 | 0x10},
    {ed_add_inf::Phone, 0x20},       {ed_add_inf::ChequeNumber, 0x40},
    {ed_add_inf::DrawnOnBank, 0x80}, {ed_add_inf::ChequeDated, 0x100},
    {ed_add_inf::CardNumber, 0x200}, {ed_add_inf::CardExpiry, 0x400},
    {ed_add_inf::ReferredBy, 0x800},
};
}  // namespace

CEdAddInf::CEdAddInf(int32_t& mask, ui::WindowHandle parent)
    : CBaseDlg(ed_add_inf::kDialog, parent, "DLG_EDADDINF.HTM"), m_mask(mask) {}

bool CEdAddInf::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const auto& box : kInfoBoxes) {
    // The four address bits add up to 0x1E and are read by 0x2 alone: a mask of 0x23 ticks name,
    // address and phone, while one holding just 0x4 leaves the address unticked.
    const int32_t shown = box.bits == 0x1E ? 0x2 : box.bits;  // the address by its first line
    SetCheck(box.id, (m_mask & shown) ? 1 : 0);
  }
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
    else NextDlgCtrl();
  });
  return true;
}

// The mask is built from zero, so bits without a box are dropped, and a ticked address sets all
// four of its bits: name and address give 0x1F.
void CEdAddInf::OnOK() {
  int32_t mask = 0;
  for (const auto& box : kInfoBoxes)
    if (GetCheck(box.id)) mask |= box.bits;
  m_mask = mask;
  EndDialog(ui::kIdOk);
}

// Connects the configuration model to its dialogs through callbacks, so the model needn't know the
// dialog classes. The editor's callback answers 1 only after OK; the list dialog has no result.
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

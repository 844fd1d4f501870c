// The options sheet and its five pages.
#include "shell/optsheet.h"

#include <cstdlib>
#include <vector>

#include "core/company/company.h"
#include "core/company/hdrrules.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "dialogs/skin.h"
#include "ids/dialogs/shell.h"
#include "masters/smalldlgs.h"
#include "platform/sys/fs.h"

namespace shell {

namespace {
core::CCompany& Co() { return core::Company(); }
bool Checked(const ui::Dialog& d, int id) { return d.GetCheck(id) != 0; }
// Touches only the bits of the mask, since optionBits is shared: the Voucher Editing page owns 4
// and 2, the Inventory page owns 1. Clearing 2 in 7 leaves 5.
void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }
// The header in its encoded form, so that OnOK can tell by plain comparison whether a page changed
// anything. Encode is handed a bare pointer, so the buffer must have its full kSize before the
// call.
std::vector<uint8_t> Bytes(const core::CompHdr& h) {
  std::vector<uint8_t> b(core::CompHdr::kSize);
  h.Encode(b.data());
  return b;
}
}  // namespace

// Asked of the live company for its current user. The pages ask twice: when they are filled, to
// disable controls, and again in Apply, so that a disabled control is not written either.
bool COptPage::MayModify() { return Co().HasRight(core::kRightCompanyModify, 0, {.change = true}) != 0; }
bool COptPage::IsAdmin() { return Co().HasRight(core::kRightAdmin, 0, {.change = true}) != 0; }

// ---- Browser / View ---------------------------------------------------------

CoptView::CoptView() : COptPage(dlgid::opt_view::kDialog, "DLG_OPT_VIEW.HTM") {
  // Runs as a dialog of its own at the click; Apply reads nothing from it.
  OnClick(dlgid::opt_view::OutstandingSlabs, [this] { masters::COsbSlabs(Handle()).DoModal(); });
}

// Brings the typed number of quantity decimals into range: above kMaxDigits it becomes kMaxDigits,
// and a negative one means "as the company's amounts". With companyDecimals 2, typing -1 gives 2,
// while 0 stays 0.
int32_t CoptView::QtyDigits(int typed, int32_t companyDecimals) {
  if (typed > core::kMaxDigits) return core::kMaxDigits;
  if (typed < 0) return companyDecimals;
  return typed;
}

bool CoptView::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  const core::UserRec& u = Co().CurUser();
  SetCheck(dlgid::opt_view::MonthlySummary, u.monthlySummary ? 1 : 0);
  SetCheck(dlgid::opt_view::ZeroAsBlank, u.hideZeros ? 1 : 0);
  SetCheck(dlgid::opt_view::AmountInMillions, u.amtInMillions ? 1 : 0);
  // The order of the two rows is the stored value: row 0 is dateFormat 0 and row 1 is dateFormat
  // 1, which Apply reads back by row.
  AddString(dlgid::opt_view::DateFormat, "DD / MM / YYYY");
  AddString(dlgid::opt_view::DateFormat, "MM / DD / YYYY");
  SetCurSel(dlgid::opt_view::DateFormat, h.dateFormat ? 1 : 0);
  SetLimit(dlgid::opt_view::QtyDigits, 4);
  SetText(dlgid::opt_view::QtyDigits, std::to_string(h.qtyDigits));
  for (const char* s : {"Automatic (Recommended)", "Always", "Never"}) AddString(dlgid::opt_view::BrowserUpdate, s);
  // The stored mode is the row number; a value outside 0 to 2, say 7, shows as Automatic instead
  // of selecting a row that does not exist.
  SetCurSel(dlgid::opt_view::BrowserUpdate,
            u.browserUpdateMode >= 0 && u.browserUpdateMode <= 2 ? u.browserUpdateMode : 0);
  // Company words need the right to change the company.
  bool mayModify = MayModify();
  Enable(dlgid::opt_view::DateFormat, mayModify);
  Enable(dlgid::opt_view::QtyDigits, mayModify);
  Enable(dlgid::opt_view::OutstandingSlabs, mayModify);
  return true;
}

// Writes into the copies OnOK hands in, not into the live company. The three view choices belong
// to the user and are taken from anyone; the header's words after them need the right to change
// the company.
void CoptView::Apply(core::CompHdr& hdr, core::UserRec& user) {
  user.monthlySummary = Checked(*this, dlgid::opt_view::MonthlySummary);
  user.hideZeros = Checked(*this, dlgid::opt_view::ZeroAsBlank);
  user.amtInMillions = Checked(*this, dlgid::opt_view::AmountInMillions);
  if (!MayModify()) return;
  // No selection at all counts as 0, the day-first format.
  hdr.dateFormat = GetCurSel(dlgid::opt_view::DateFormat) == 1 ? 1 : 0;
  // Empty or non-numeric text parses as 0 and so means no decimals; only a negative number falls
  // back to hdr.digits.
  hdr.qtyDigits = QtyDigits(int(std::strtol(GetText(dlgid::opt_view::QtyDigits).c_str(), nullptr, 10)), hdr.digits);
}

// ---- Voucher Editing ----------------------------------------------------------

COptVouEdit::COptVouEdit() : COptPage(dlgid::opt_vou_edit::kDialog, "DLG_OPT_VOUEDIT.HTM") {}

// Unlike the view page, the user's own choices here also need the right to change the company:
// without it all the boxes are disabled and Apply writes nothing.
bool COptVouEdit::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  const core::UserRec& u = Co().CurUser();
  SetCheck(dlgid::opt_vou_edit::EditDateEveryVoucher, u.editDate ? 1 : 0);
  SetCheck(dlgid::opt_vou_edit::ReturnForNextField, u.returnForNext ? 1 : 0);
  SetCheck(dlgid::opt_vou_edit::ConfirmAccept, u.confirmAccept ? 1 : 0);
  SetCheck(dlgid::opt_vou_edit::ConfirmDiscard, u.confirmDiscard ? 1 : 0);
  SetCheck(dlgid::opt_vou_edit::AskPartyInCashSale, u.askPartyInfo ? 1 : 0);
  SetCheck(dlgid::opt_vou_edit::CashBankInJournal, h.cashInJournal ? 1 : 0);
  SetCheck(dlgid::opt_vou_edit::CopyItemCustomFields, (h.optionBits & 4) ? 1 : 0);
  SetCheck(dlgid::opt_vou_edit::CopyVoucherCustomFields, (h.optionBits & 2) ? 1 : 0);
  bool mayModify = MayModify();
  for (int id : {dlgid::opt_vou_edit::EditDateEveryVoucher, dlgid::opt_vou_edit::ReturnForNextField,
                 dlgid::opt_vou_edit::ConfirmAccept, dlgid::opt_vou_edit::ConfirmDiscard,
                 dlgid::opt_vou_edit::AskPartyInCashSale, dlgid::opt_vou_edit::CashBankInJournal,
                 dlgid::opt_vou_edit::CopyItemCustomFields, dlgid::opt_vou_edit::CopyVoucherCustomFields})
    Enable(id, mayModify);
  return true;
}

void COptVouEdit::Apply(core::CompHdr& hdr, core::UserRec& user) {
  if (!MayModify()) return;
  user.editDate = Checked(*this, dlgid::opt_vou_edit::EditDateEveryVoucher);
  user.returnForNext = Checked(*this, dlgid::opt_vou_edit::ReturnForNextField);
  user.confirmAccept = Checked(*this, dlgid::opt_vou_edit::ConfirmAccept);
  user.confirmDiscard = Checked(*this, dlgid::opt_vou_edit::ConfirmDiscard);
  user.askPartyInfo = Checked(*this, dlgid::opt_vou_edit::AskPartyInCashSale);
  hdr.cashInJournal = Checked(*this, dlgid::opt_vou_edit::CashBankInJournal);
  // Two bits of one word, set one after the other. From optionBits 3, with item fields ticked and
  // voucher fields not, 3 becomes 7 and then 5; bit 1, the item codes, is kept.
  SetBit(hdr.optionBits, 4, Checked(*this, dlgid::opt_vou_edit::CopyItemCustomFields));
  SetBit(hdr.optionBits, 2, Checked(*this, dlgid::opt_vou_edit::CopyVoucherCustomFields));
}

// ---- Inventory ------------------------------------------------------------------

COptInv::COptInv() : COptPage(dlgid::opt_inv::kDialog, "DLG_OPT_INV.HTM") {
  // Remembers that the box was ticked by hand. Apply also looks at the final state, so ticking and
  // then unticking leaves postItemsBits alone.
  OnClick(dlgid::opt_inv::UseInventory, [this] {
    if (Checked(*this, dlgid::opt_inv::UseInventory)) m_inventoryTurnedOn = true;
    OnInventory();
  });
  OnClick(dlgid::opt_inv::AskDiscount, [this] { OnAskDiscount(); });
}

bool COptInv::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  m_inventoryTurnedOn = false;
  SetCheck(dlgid::opt_inv::UseInventory, h.isInv ? 1 : 0);
  SetCheck(dlgid::opt_inv::UseBatches, h.isBatch ? 1 : 0);
  SetCheck(dlgid::opt_inv::UseQuotationsAndOrders, h.useOrders ? 1 : 0);
  SetCheck(dlgid::opt_inv::AskDiscount, h.askDiscount ? 1 : 0);
  CheckRadio(dlgid::opt_inv::DefaultAmount, dlgid::opt_inv::DefaultPercent,
             h.discountPercent == 1 ? dlgid::opt_inv::DefaultPercent : dlgid::opt_inv::DefaultAmount);
  SetCheck(dlgid::opt_inv::UseItemCodes, (h.optionBits & 1) ? 1 : 0);
  // Must return before OnInventory, which would enable the dependent boxes again for a user who
  // may not change them.
  if (!MayModify()) {
    for (int id : {dlgid::opt_inv::UseInventory, dlgid::opt_inv::UseBatches, dlgid::opt_inv::UseQuotationsAndOrders,
                   dlgid::opt_inv::AskDiscount, dlgid::opt_inv::DefaultAmount, dlgid::opt_inv::DefaultPercent,
                   dlgid::opt_inv::UseItemCodes})
      Enable(id, false);
    return true;
  }
  OnInventory();
  return true;
}

// Unticking inventory only disables the boxes that depend on it; their ticks stay, so ticking it
// again brings back the earlier choices.
void COptInv::OnInventory() {
  bool on = Checked(*this, dlgid::opt_inv::UseInventory);
  for (int id : {dlgid::opt_inv::UseBatches, dlgid::opt_inv::UseQuotationsAndOrders, dlgid::opt_inv::AskDiscount,
                 dlgid::opt_inv::UseItemCodes})
    Enable(id, on);
  // The discount radios depend on inventory as well as on their own box, so they are settled again
  // after each change here.
  OnAskDiscount();
}

// The amount and percent radios are open only while discounts are asked for, inventory is in use
// and the inventory box itself can be changed.
void COptInv::OnAskDiscount() {
  bool on = Checked(*this, dlgid::opt_inv::AskDiscount) && Checked(*this, dlgid::opt_inv::UseInventory) &&
            IsEnabled(dlgid::opt_inv::UseInventory);
  Enable(dlgid::opt_inv::DefaultAmount, on);
  Enable(dlgid::opt_inv::DefaultPercent, on);
}

void COptInv::Apply(core::CompHdr& hdr, core::UserRec&) {
  if (!MayModify()) return;
  // Set before the last step of this method, which reads hdr.isInv to decide whether inventory was
  // turned on.
  hdr.isInv = Checked(*this, dlgid::opt_inv::UseInventory);
  hdr.isBatch = Checked(*this, dlgid::opt_inv::UseBatches);
  hdr.useOrders = Checked(*this, dlgid::opt_inv::UseQuotationsAndOrders);
  hdr.askDiscount = Checked(*this, dlgid::opt_inv::AskDiscount);
  hdr.discountPercent = Checked(*this, dlgid::opt_inv::DefaultPercent);
  SetBit(hdr.optionBits, 1, Checked(*this, dlgid::opt_inv::UseItemCodes));
  // Turning inventory on posts the items of all four types by default.
  if (m_inventoryTurnedOn && hdr.isInv) hdr.postItemsBits = 15;
}

// ---- Other Options ---------------------------------------------------------------

COptOther::COptOther() : COptPage(dlgid::opt_other::kDialog, "DLG_OPT_OTHER.HTM") {}

bool COptOther::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  SetCheck(dlgid::opt_other::UseBillByBill, h.useBills ? 1 : 0);
  SetCheck(dlgid::opt_other::UseCostCenters, h.isCost ? 1 : 0);
  SetCheck(dlgid::opt_other::MultiuserMode, h.multiUser ? 1 : 0);
  SetCheck(dlgid::opt_other::DeonagriAccounts, h.devAccounts ? 1 : 0);
  SetCheck(dlgid::opt_other::DeonagriItems, h.devItems ? 1 : 0);
  bool mayModify = MayModify();
  for (int id : {dlgid::opt_other::UseBillByBill, dlgid::opt_other::UseCostCenters, dlgid::opt_other::DeonagriAccounts,
                 dlgid::opt_other::DeonagriItems})
    Enable(id, mayModify);
  // Multiuser mode hangs on the administrator right alone, not on the right to change the company;
  // Apply splits its writes the same way.
  Enable(dlgid::opt_other::MultiuserMode, IsAdmin());
  return true;
}

void COptOther::Apply(core::CompHdr& hdr, core::UserRec&) {
  if (MayModify()) {
    hdr.useBills = Checked(*this, dlgid::opt_other::UseBillByBill);
    hdr.isCost = Checked(*this, dlgid::opt_other::UseCostCenters);
    hdr.devAccounts = Checked(*this, dlgid::opt_other::DeonagriAccounts);
    hdr.devItems = Checked(*this, dlgid::opt_other::DeonagriItems);
  }
  if (IsAdmin()) hdr.multiUser = Checked(*this, dlgid::opt_other::MultiuserMode);
}

// ---- Skin --------------------------------------------------------------------------

COptSkin::COptSkin() : COptPage(dlgid::opt_skin::kDialog, "DLG_OPT_SKIN.HTM") {
  // The skin word is 0 for the default, -1 for gray and a positive number for a downloaded file. A
  // click takes effect at once through UseSkin, without waiting for OK.
  OnClick(dlgid::opt_skin::DefaultSkin, [this] { UseSkin(0); });
  OnClick(dlgid::opt_skin::GraySkin, [this] { UseSkin(-1); });
  OnClick(dlgid::opt_skin::DownloadedSkin, [this] {
    Enable(dlgid::opt_skin::Skins, true);
    // Choosing the downloaded skins with no row selected takes the first one, so that OnSelectSkin
    // has a skin to load; an empty list is left alone.
    if (GetCurSel(dlgid::opt_skin::Skins) < 0 && GetCount(dlgid::opt_skin::Skins) > 0)
      SetCurSel(dlgid::opt_skin::Skins, 0);
    OnSelectSkin();
  });
  On(dlgid::opt_skin::Skins, ui::kSelChange, [this] { OnSelectSkin(); });
}

bool COptSkin::OnInitDialog() {
  // A reference into the live user record: the reset further down writes through it.
  int32_t& skin = Co().CurUser().skin;
  // A positive skin shows as the default for now; the loop moves the radio once it finds that
  // skin's file.
  CheckRadio(dlgid::opt_skin::DefaultSkin, dlgid::opt_skin::DownloadedSkin,
             skin == -1 ? dlgid::opt_skin::GraySkin : dlgid::opt_skin::DefaultSkin);
  const std::string& folder = core::Global().ProgramPath();
  bool found = false;
  for (const std::string& file : plat::ListFolder(folder, "kvs*.skn")) {
    // "kvs", four characters and ".skn" make 11. For kvs0012.skn the number is read from the
    // fourth character and stops at the dot, giving 12; 0 is skipped, as it stands for the default
    // skin.
    if (file.size() != 11) continue;
    int n = int(std::strtol(file.c_str() + 3, nullptr, 10));
    std::string name;
    if (n == 0 || !dialogs::CSkin::ReadName(folder, n, name)) continue;
    int row = AddString(dlgid::opt_skin::Skins, name);
    // The skin number travels with its row, because row numbers say nothing about file numbers.
    SetItemData(dlgid::opt_skin::Skins, row, n);
    if (n == skin) {
      SetCurSel(dlgid::opt_skin::Skins, row);
      CheckRadio(dlgid::opt_skin::DefaultSkin, dlgid::opt_skin::DownloadedSkin, dlgid::opt_skin::DownloadedSkin);
      found = true;
    }
  }
  Enable(dlgid::opt_skin::DownloadedSkin, GetCount(dlgid::opt_skin::Skins) > 0);
  // A chosen skin whose file is gone or unreadable goes back to the default, which the radio
  // already shows.
  if (skin > 0 && !found) skin = 0;
  Enable(dlgid::opt_skin::Skins, GetCheckedRadio(dlgid::opt_skin::DefaultSkin, dlgid::opt_skin::DownloadedSkin) ==
                                     dlgid::opt_skin::DownloadedSkin);
  return true;
}

// Stores the choice in the live user record, loads it and redraws. The load is given the record's
// own word, and a failed one is tried once more with whatever the word then holds.
void COptSkin::UseSkin(int32_t skin) {
  int32_t& word = Co().CurUser().skin;
  word = skin;
  const std::string& folder = core::Global().ProgramPath();
  if (!dialogs::Skin().LoadUserSkin(word, folder)) dialogs::Skin().LoadUserSkin(word, folder);
  if (skin <= 0) Enable(dlgid::opt_skin::Skins, false);
  Invalidate();
  if (repaint) repaint();
}

void COptSkin::OnSelectSkin() {
  int row = GetCurSel(dlgid::opt_skin::Skins);
  UseSkin(row < 0 ? -1 : int32_t(GetItemData(dlgid::opt_skin::Skins, row)));
  // Needed after UseSkin, which disables the list for -1, the value used when no row is selected;
  // otherwise the user could not go on to pick one.
  Enable(dlgid::opt_skin::Skins, true);
}

// ---- The sheet -----------------------------------------------------------------------

COptSheet::COptSheet(const std::string& caption, ui::WindowHandle parent)
    : dialogs::CBaseDlg(dlgid::opt_sheet::kDialog, parent, ""), m_title(caption) {
  On(dlgid::opt_sheet::Pages, ui::kSelChange, [this] { PageActivated(GetCurPage(dlgid::opt_sheet::Pages)); });
}

// The pages are members and outlive this body, so their panels are taken down while the page
// objects are still whole.
COptSheet::~COptSheet() {
  for (int i = 0; i < kPages; ++i) Page(i)->DestroyPanel();
}

// This order must match the titles in OnInitDialog, since the same index also addresses m_shown.
// An index outside the pages gives null.
COptPage* COptSheet::Page(int index) {
  COptPage* pages[kPages] = {&m_view, &m_vouEdit, &m_inv, &m_other, &m_skin};
  return index >= 0 && index < kPages ? pages[index] : nullptr;
}

bool COptSheet::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetWindowText(m_title);
  m_shown.fill(false);
  const char* titles[kPages] = {"Browser / View", "Voucher Editing", "Inventory", "Other Options", "Skin"};
  for (int i = 0; i < kPages; ++i) AddPage(dlgid::opt_sheet::Pages, titles[i], *Page(i));
  PageActivated(0);
  return true;
}

// Marks the page as seen, which is what lets OnOK apply it, and points the help at it. The range
// check comes first because a negative index cast to size_t would reach far outside m_shown.
void COptSheet::PageActivated(int index) {
  if (index < 0 || index >= kPages) return;
  m_shown[size_t(index)] = true;
  core::Global().helpTopic = Page(index)->HelpTopic();
}

void COptSheet::OnOK() {
  core::CCompany& c = core::Company();
  // All edits go into this copy; the live header is replaced only as a whole, further down. The
  // user record is a reference into the same copy, so both arguments of Apply end up in one
  // header.
  core::CompHdr edited = c.hdr;
  core::UserRec& user = edited.users[size_t(c.curUser)];
  // A page never opened is passed over, so its options keep the values the header already has.
  for (int i = 0; i < kPages; ++i)
    if (m_shown[size_t(i)]) Page(i)->Apply(edited, user);
  // Nothing changed: the sheet closes without asking for exclusive use or saving.
  if (Bytes(edited) == Bytes(c.hdr)) {
    EndDialog(ui::kIdOk);
    return;
  }
  if (c.readOnly || !c.isOpen) {
    // Per-user choices hold for this run; nothing is stored.
    c.hdr = edited;
    c.UpdateContext();
    EndDialog(ui::kIdOk);
    return;
  }
  if (c.ClosedToWriting()) {
    // A user with Read Only Access keeps his own options: the header save
    // writes his part of it and nothing else (no exclusive use, which the
    // books' guard refuses him).
    c.hdr = edited;
    c.UpdateContext();
    c.SaveHdr();
    if (fillRegisters) fillRegisters();
    EndDialog(ui::kIdOk);
    return;
  }
  // Refused: nothing changes (the bracket told the user why).
  if (core::Sync().BeginExclusive()) {
    // Compared before the live header is overwritten by the next line; afterwards both would be
    // equal and the masks would never be refreshed.
    bool journalChanged = edited.cashInJournal != c.hdr.cashInJournal;
    c.hdr = edited;
    c.UpdateContext();
    c.SaveHdr();
    if (journalChanged && refreshMasks) refreshMasks();
    if (fillRegisters) fillRegisters();
    // Released last, after the save and the refreshes, and only on the path where BeginExclusive
    // succeeded.
    core::Sync().EndExclusive();
  }
  // Reached after a refusal too: the sheet closes and the edited copy is dropped.
  EndDialog(ui::kIdOk);
}

// Clears the topic PageActivated set, so that help does not keep pointing at a page of a closed
// sheet.
void COptSheet::OnDestroy() {
  core::Global().helpTopic.clear();
  dialogs::CBaseDlg::OnDestroy();
}

}  // namespace shell

// The options sheet and its five pages.
#include "shell/optsheet.h"

#include <cstdlib>
#include <vector>

#include "core/company.h"
#include "core/global.h"
#include "core/sync.h"
#include "dialogs/skin.h"
#include "masters/smalldlgs.h"
#include "platform/sys/fs.h"

namespace shell {

namespace {
core::CCompany& Co() { return core::Company(); }
bool Checked(const ui::Dialog& d, int id) { return d.GetCheck(id) != 0; }
void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }
std::vector<uint8_t> Bytes(const core::CompHdr& h) {
  std::vector<uint8_t> b(core::CompHdr::kSize);
  h.Encode(b.data());
  return b;
}
}  // namespace

bool COptPage::MayModify() { return Co().HasRight(core::kRightCompanyModify, 0, 1, 0) != 0; }
bool COptPage::IsAdmin() { return Co().HasRight(core::kRightAdmin, 0, 1, 0) != 0; }

// ---- Browser / View ---------------------------------------------------------

CoptView::CoptView() : COptPage(177, "DLG_OPT_VIEW.HTM") {
  OnClick(1552, [this] { masters::COsbSlabs(Handle()).DoModal(); });
}

int32_t CoptView::QtyDigits(int typed, int32_t companyDecimals) {
  if (typed > 4) return 4;
  if (typed < 0) return companyDecimals;
  return typed;
}

bool CoptView::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  const core::UserRec& u = Co().CurUser();
  SetCheck(1153, u.monthlySummary ? 1 : 0);
  SetCheck(1154, u.hideZeros ? 1 : 0);
  SetCheck(1155, u.amtInMillions ? 1 : 0);
  AddString(1831, "DD / MM / YYYY");
  AddString(1831, "MM / DD / YYYY");
  SetCurSel(1831, h.dateFormat ? 1 : 0);
  SetLimit(1281, 4);
  SetText(1281, std::to_string(h.qtyDigits));
  for (const char* s : {"Automatic (Recommended)", "Always", "Never"}) AddString(1832, s);
  SetCurSel(1832, u.browserUpdateMode >= 0 && u.browserUpdateMode <= 2 ? u.browserUpdateMode : 0);
  // Company words need the right to change the company.
  bool mayModify = MayModify();
  Enable(1831, mayModify);
  Enable(1281, mayModify);
  Enable(1552, mayModify);
  return true;
}

void CoptView::Apply(core::CompHdr& hdr, core::UserRec& user) {
  user.monthlySummary = Checked(*this, 1153);
  user.hideZeros = Checked(*this, 1154);
  user.amtInMillions = Checked(*this, 1155);
  if (!MayModify()) return;
  hdr.dateFormat = GetCurSel(1831) == 1 ? 1 : 0;
  hdr.qtyDigits = QtyDigits(int(std::strtol(GetText(1281).c_str(), nullptr, 10)), hdr.digits);
}

// ---- Voucher Editing ----------------------------------------------------------

COptVouEdit::COptVouEdit() : COptPage(179, "DLG_OPT_VOUEDIT.HTM") {}

bool COptVouEdit::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  const core::UserRec& u = Co().CurUser();
  SetCheck(1030, u.editDate ? 1 : 0);
  SetCheck(1031, u.returnForNext ? 1 : 0);
  SetCheck(1032, u.confirmAccept ? 1 : 0);
  SetCheck(1033, u.confirmDiscard ? 1 : 0);
  SetCheck(1034, u.askPartyInfo ? 1 : 0);
  SetCheck(1966, h.cashInJournal ? 1 : 0);
  SetCheck(1967, (h.optionBits & 4) ? 1 : 0);
  SetCheck(1968, (h.optionBits & 2) ? 1 : 0);
  bool mayModify = MayModify();
  for (int id : {1030, 1031, 1032, 1033, 1034, 1966, 1967, 1968}) Enable(id, mayModify);
  return true;
}

void COptVouEdit::Apply(core::CompHdr& hdr, core::UserRec& user) {
  if (!MayModify()) return;
  user.editDate = Checked(*this, 1030);
  user.returnForNext = Checked(*this, 1031);
  user.confirmAccept = Checked(*this, 1032);
  user.confirmDiscard = Checked(*this, 1033);
  user.askPartyInfo = Checked(*this, 1034);
  hdr.cashInJournal = Checked(*this, 1966);
  SetBit(hdr.optionBits, 4, Checked(*this, 1967));
  SetBit(hdr.optionBits, 2, Checked(*this, 1968));
}

// ---- Inventory ------------------------------------------------------------------

COptInv::COptInv() : COptPage(181, "DLG_OPT_INV.HTM") {
  OnClick(1160, [this] {
    if (Checked(*this, 1160)) m_inventoryTurnedOn = true;
    OnInventory();
  });
  OnClick(1028, [this] { OnAskDiscount(); });
}

bool COptInv::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  m_inventoryTurnedOn = false;
  SetCheck(1160, h.isInv ? 1 : 0);
  SetCheck(1161, h.isBatch ? 1 : 0);
  SetCheck(1152, h.useOrders ? 1 : 0);
  SetCheck(1028, h.askDiscount ? 1 : 0);
  CheckRadio(1509, 1510, h.discountPercent == 1 ? 1510 : 1509);
  SetCheck(1908, (h.optionBits & 1) ? 1 : 0);
  if (!MayModify()) {
    for (int id : {1160, 1161, 1152, 1028, 1509, 1510, 1908}) Enable(id, false);
    return true;
  }
  OnInventory();
  return true;
}

void COptInv::OnInventory() {
  bool on = Checked(*this, 1160);
  for (int id : {1161, 1152, 1028, 1908}) Enable(id, on);
  OnAskDiscount();
}

void COptInv::OnAskDiscount() {
  bool on = Checked(*this, 1028) && Checked(*this, 1160) && IsEnabled(1160);
  Enable(1509, on);
  Enable(1510, on);
}

void COptInv::Apply(core::CompHdr& hdr, core::UserRec&) {
  if (!MayModify()) return;
  hdr.isInv = Checked(*this, 1160);
  hdr.isBatch = Checked(*this, 1161);
  hdr.useOrders = Checked(*this, 1152);
  hdr.askDiscount = Checked(*this, 1028);
  hdr.discountPercent = Checked(*this, 1510);
  SetBit(hdr.optionBits, 1, Checked(*this, 1908));
  // Turning inventory on posts the items of all four types by default.
  if (m_inventoryTurnedOn && hdr.isInv) hdr.postItemsBits = 15;
}

// ---- Other Options ---------------------------------------------------------------

COptOther::COptOther() : COptPage(182, "DLG_OPT_OTHER.HTM") {}

bool COptOther::OnInitDialog() {
  const core::CompHdr& h = Co().hdr;
  SetCheck(1162, h.useBills ? 1 : 0);
  SetCheck(1163, h.isCost ? 1 : 0);
  SetCheck(1164, h.multiUser ? 1 : 0);
  SetCheck(1907, h.devAccounts ? 1 : 0);
  SetCheck(1908, h.devItems ? 1 : 0);
  bool mayModify = MayModify();
  for (int id : {1162, 1163, 1907, 1908}) Enable(id, mayModify);
  Enable(1164, IsAdmin());
  return true;
}

void COptOther::Apply(core::CompHdr& hdr, core::UserRec&) {
  if (MayModify()) {
    hdr.useBills = Checked(*this, 1162);
    hdr.isCost = Checked(*this, 1163);
    hdr.devAccounts = Checked(*this, 1907);
    hdr.devItems = Checked(*this, 1908);
  }
  if (IsAdmin()) hdr.multiUser = Checked(*this, 1164);
}

// ---- Skin --------------------------------------------------------------------------

COptSkin::COptSkin() : COptPage(240, "DLG_OPT_SKIN.HTM") {
  OnClick(1449, [this] { UseSkin(0); });
  OnClick(1450, [this] { UseSkin(-1); });
  OnClick(1451, [this] {
    Enable(1004, true);
    if (GetCurSel(1004) < 0 && GetCount(1004) > 0) SetCurSel(1004, 0);
    OnSelectSkin();
  });
  On(1004, ui::kSelChange, [this] { OnSelectSkin(); });
}

bool COptSkin::OnInitDialog() {
  int32_t& skin = Co().CurUser().skin;
  CheckRadio(1449, 1451, skin == -1 ? 1450 : 1449);
  const std::string& folder = core::Global().ProgramPath();
  bool found = false;
  for (const std::string& file : plat::ListFolder(folder, "kvs*.skn")) {
    if (file.size() != 11) continue;
    int n = int(std::strtol(file.c_str() + 3, nullptr, 10));
    std::string name;
    if (n == 0 || !CSkin::ReadName(folder, n, name)) continue;
    int row = AddString(1004, name);
    SetItemData(1004, row, n);
    if (n == skin) {
      SetCurSel(1004, row);
      CheckRadio(1449, 1451, 1451);
      found = true;
    }
  }
  Enable(1451, GetCount(1004) > 0);
  if (skin > 0 && !found) skin = 0;
  Enable(1004, GetCheckedRadio(1449, 1451) == 1451);
  return true;
}

void COptSkin::UseSkin(int32_t skin) {
  int32_t& word = Co().CurUser().skin;
  word = skin;
  const std::string& folder = core::Global().ProgramPath();
  if (!Skin().LoadUserSkin(word, folder)) Skin().LoadUserSkin(word, folder);
  if (skin <= 0) Enable(1004, false);
  Invalidate();
  if (repaint) repaint();
}

void COptSkin::OnSelectSkin() {
  int row = GetCurSel(1004);
  UseSkin(row < 0 ? -1 : int32_t(GetItemData(1004, row)));
  Enable(1004, true);
}

// ---- The sheet -----------------------------------------------------------------------

COptSheet::COptSheet(const std::string& caption, ui::WindowHandle parent)
    : CBaseDlg(9177, parent, "", 1, 0, 1), m_title(caption) {
  On(101, ui::kSelChange, [this] { PageActivated(GetCurPage(101)); });
}

COptSheet::~COptSheet() {
  for (int i = 0; i < kPages; ++i) Page(i)->DestroyPanel();
}

COptPage* COptSheet::Page(int index) {
  COptPage* pages[kPages] = {&m_view, &m_vouEdit, &m_inv, &m_other, &m_skin};
  return index >= 0 && index < kPages ? pages[index] : nullptr;
}

bool COptSheet::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText(m_title);
  m_shown.fill(false);
  const char* titles[kPages] = {"Browser / View", "Voucher Editing", "Inventory", "Other Options", "Skin"};
  for (int i = 0; i < kPages; ++i) AddPage(101, titles[i], *Page(i));
  PageActivated(0);
  return true;
}

void COptSheet::PageActivated(int index) {
  if (index < 0 || index >= kPages) return;
  m_shown[size_t(index)] = true;
  core::Global().helpTopic = Page(index)->HelpTopic();
}

void COptSheet::OnOK() {
  core::CCompany& c = core::Company();
  core::CompHdr edited = c.hdr;
  core::UserRec& user = edited.users[size_t(c.curUser)];
  for (int i = 0; i < kPages; ++i)
    if (m_shown[size_t(i)]) Page(i)->Apply(edited, user);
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
  // Refused: nothing changes (the bracket told the user why).
  if (core::Sync().BeginExclusive()) {
    bool journalChanged = edited.cashInJournal != c.hdr.cashInJournal;
    c.hdr = edited;
    c.UpdateContext();
    c.SaveHdr();
    if (journalChanged && refreshMasks) refreshMasks();
    if (fillRegisters) fillRegisters();
    core::Sync().EndExclusive();
  }
  EndDialog(ui::kIdOk);
}

void COptSheet::OnDestroy() {
  core::Global().helpTopic.clear();
  CBaseDlg::OnDestroy();
}

}  // namespace shell

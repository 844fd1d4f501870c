// User Permissions: the rights of one user, per voucher type and otherwise.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/shell.h"
#include "model/vouchers/buffer/voutype.h"
#include "shell/userdlgs.h"

namespace shell {

namespace user_perm = dlgid::user_perm;

namespace {

// The per-type boxes: the right, its "Only for recent" box, the days field
// and its label, with their flag bits.
struct TypeRow {
  int right, recent, days, label;
  uint16_t rightBit, recentBit;
  // A pointer to member, so that one loop can read and write the days of all four rights.
  int16_t core::TypeRights::*field;
};
// Each "recent" bit is its right's bit shifted left by five, for example 0x4 and 0x80. The rows
// are not in bit order: edit (0x4) stands before delete (0x2).
constexpr TypeRow kTypeRows[] = {
    {user_perm::MayAdd, user_perm::AddRecentOnly, user_perm::AddDays, user_perm::AddDaysLabel, 0x1, 0x20, &core::TypeRights::addDays},
    {user_perm::MayEdit, user_perm::EditRecentOnly, user_perm::EditDays, user_perm::EditDaysLabel, 0x4, 0x80, &core::TypeRights::editDays},
    {user_perm::MayDelete, user_perm::DeleteRecentOnly, user_perm::DeleteDays, user_perm::DeleteDaysLabel, 0x2, 0x40,
     &core::TypeRights::deleteDays},
    {user_perm::MayView, user_perm::ViewRecentOnly, user_perm::ViewDays, user_perm::ViewDaysLabel, 0x8, 0x100, &core::TypeRights::viewDays},
};
// Kept out of the table because browsing has no "recent" box and no days.
constexpr uint16_t kBrowseBit = 0x10;

}  // namespace

// Edits a copy of the user that only OnOK hands back. One set of boxes serves all voucher types:
// m_type says which type they show, ShowType loads them and SaveType stores them.
CUserPermDlg::CUserPermDlg(core::UserRec& user, ui::WindowHandle parent)
    : dialogs::CBaseDlg(user_perm::kDialog, parent, "DLG_USERPERM.HTM"), m_copy(user), m_record(&user) {
  for (int id : {user_perm::ChangeCurrentDate, user_perm::MayAdd, user_perm::AddRecentOnly, user_perm::MayEdit, user_perm::EditRecentOnly,
                 user_perm::MayDelete, user_perm::DeleteRecentOnly, user_perm::MayView, user_perm::ViewRecentOnly})
    OnClick(id, [this] { UpdateEnabling(); });
  On(user_perm::VoucherType, ui::kSelChange, [this] {
    // The boxes must be stored under the old type before m_type changes, or the edits on screen
    // would be lost. No selection counts as type 0.
    SaveType(m_type);
    int t = m_typeCombo.GetSelId();
    m_type = t < 0 ? 0 : t;
    ShowType(m_type);
  });
  OnClick(user_perm::SetToAllTypes, [this] {
    if (!core::MsgBoxIdYesNo(1390)) return;
    // Stores the boxes on screen under every type, but in the copy, so cancelling the dialog still
    // undoes it.
    for (int t = 0; t < core::kVouTypes; ++t) SaveType(t);
  });
  OnClick(user_perm::AllCounters, [this] { m_copy.ccAccess = 1; ShowCounterAccess(); });
  OnClick(user_perm::NoCounter, [this] { m_copy.ccAccess = 2; ShowCounterAccess(); });
  OnClick(user_perm::SelectedCounters, [this] { m_copy.ccAccess = 4; ShowCounterAccess(); });
  OnClick(user_perm::SelectCounters, [this] { SelectCounters(); });
}

bool CUserPermDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  m_type = 0;
  m_types = model::VouTypeList();
  m_typeCombo.Attach(*this, user_perm::VoucherType);
  m_typeCombo.Init(&m_types, 0);
  m_typeCombo.Fill();
  char buf[64];
  snprintf(buf, sizeof buf, "%.*f", core::CompanyCtx().decimals, m_copy.maxDiscount);
  SetText(user_perm::MaxDiscount, buf);
  SetCheck(user_perm::ChangeCurrentDate, (m_copy.maskA & core::kRightChangeDate) ? 1 : 0);
  SetCheck(user_perm::DateAlwaysToday, (m_copy.maskA & core::kRightDateAlwaysToday) ? 1 : 0);
  // Comes after the date box is set, because ShowType ends in UpdateEnabling, which reads that
  // box.
  ShowType(0);
  ShowCounterAccess();
  m_rights.Alloc(int(core::kPermissionRows.size()));
  for (size_t i = 0; i < core::kPermissionRows.size(); ++i) {
    const core::PermissionRow& row = core::kPermissionRows[i];
    // The id is the row's index in kPermissionRows, which leads back from a list item to its
    // masks. Rows with both masks 0 carry no right and are flagged by the last argument.
    m_rights.Add(row.text, int32_t(i), row.maskA == 0 && row.maskB == 0);
  }
  m_rights.ShowAll();
  m_rightsList.Attach(*this, user_perm::OtherPermissions);
  m_rightsList.Init(&m_rights, -1, true);
  m_rightsList.Fill();
  for (int item = 0; item < m_rightsList.Count(); ++item) {
    const core::PermissionRow& row = core::kPermissionRows[size_t(m_rights.IdOfEntry(m_rightsList.EntryOf(item)))];
    // One matching bit in either mask is enough to select the row, while OnOK writes all its bits:
    // a row with maskA 0x3 shows as selected for a user with 0x1, and OK then stores 0x3.
    bool on = (row.maskA & m_copy.maskA) != 0 || (row.maskB & m_copy.maskB) != 0;
    SetItemSelected(user_perm::OtherPermissions, item, on);
  }
  return true;
}

void CUserPermDlg::ShowType(int type) {
  const core::TypeRights& t = m_copy.types[size_t(type)];
  SetCheck(user_perm::BrowseRegister, (t.flags & kBrowseBit) ? 1 : 0);
  for (const TypeRow& r : kTypeRows) {
    SetCheck(r.right, (t.flags & r.rightBit) ? 1 : 0);
    SetCheck(r.recent, (t.flags & r.recentBit) ? 1 : 0);
    SetText(r.days, std::to_string(t.*r.field));
  }
  UpdateEnabling();
}

// Changes only the bits that have a box and keeps the other flags: with "add" ticked and its
// "recent" box cleared, 0x21 becomes 0x01. A days field without a leading number is stored as 0.
void CUserPermDlg::SaveType(int type) {
  core::TypeRights& t = m_copy.types[size_t(type)];
  auto put = [&t](uint16_t bit, bool on) { t.flags = on ? uint16_t(t.flags | bit) : uint16_t(t.flags & ~bit); };
  put(kBrowseBit, GetCheck(user_perm::BrowseRegister) != 0);
  for (const TypeRow& r : kTypeRows) {
    put(r.rightBit, GetCheck(r.right) != 0);
    put(r.recentBit, GetCheck(r.recent) != 0);
    t.*r.field = int16_t(std::strtol(GetText(r.days).c_str(), nullptr, 10));
  }
}

// Limits to recent days cannot be set for a user who may change the current date. The "recent"
// boxes are then disabled but keep their ticks, so the limits return when that right is taken
// away.
void CUserPermDlg::UpdateEnabling() {
  bool mayChangeDate = GetCheck(user_perm::ChangeCurrentDate) != 0;
  Show(user_perm::DateAlwaysToday, !mayChangeDate);
  for (const TypeRow& r : kTypeRows) {
    bool right = GetCheck(r.right) != 0;
    // Cleared before the box is read below, so that losing the right also disables the days field.
    if (!right) SetCheck(r.recent, 0);
    Enable(r.recent, right && !mayChangeDate);
    bool days = GetCheck(r.recent) != 0 && !mayChangeDate;
    Enable(r.days, days);
    Enable(r.label, days);
  }
}

void CUserPermDlg::ShowCounterAccess() {
  // Any value other than 1 and 2 is shown as selected counters.
  int id = m_copy.ccAccess == 1 ? user_perm::AllCounters : m_copy.ccAccess == 2 ? user_perm::NoCounter : user_perm::SelectedCounters;
  CheckRadio(user_perm::AllCounters, user_perm::SelectedCounters, id);
  Enable(user_perm::SelectCounters, id == user_perm::SelectedCounters);
}

void CUserPermDlg::SelectCounters() {
  core::ListboxServer list;
  if (counterList) counterList(list);
  for (int vis = 0; vis < list.VisibleCount(); ++vis) {
    int32_t id = list.IdAt(vis);
    // Configuration n is bit n of ccMask, so ids 0 and 3 give 0x9. Ids outside 0 to 31 have no
    // bit, and shifting by them would be undefined.
    if (id >= 0 && id < 32 && (m_copy.ccMask & (1u << id))) list.SetCheck(vis, true);
  }
  dialogs::CLstDlg dlg(&list, "Select Cash Configurations", {.multiSelect = true, .mustChoose = true});
  if (dlg.DoModal() != ui::kIdOk) return;
  std::vector<int32_t> ids;
  list.GetCheckedIds(ids);
  // Rebuilt from the ticked entries alone, so a bit whose configuration is not in the list is
  // dropped. Cancelling returns earlier and keeps the old mask.
  m_copy.ccMask = 0;
  for (int32_t id : ids)
    if (id >= 0 && id < 32) m_copy.ccMask |= 1u << id;
}

// The date bits go into m_copy before the discount is checked; a refused discount still leaves the
// user's record alone, because only the end of the method writes to it.
void CUserPermDlg::OnOK() {
  int decimals = core::CompanyCtx().decimals;
  double discount = std::strtod(GetText(user_perm::MaxDiscount).c_str(), nullptr);
  auto setBit = [this](uint32_t bit, bool on) { m_copy.maskA = on ? (m_copy.maskA | bit) : (m_copy.maskA & ~bit); };
  setBit(core::kRightChangeDate, GetCheck(user_perm::ChangeCurrentDate) != 0);
  setBit(core::kRightDateAlwaysToday, GetCheck(user_perm::DateAlwaysToday) != 0);
  // AmtEq lets values through that differ from 0 or 100 only within the company's decimals. NaN
  // needs its own test since it compares false with everything, and strtod accepts "nan"; an empty
  // field reads as 0.
  if ((discount < 0 && !core::AmtEq(discount, 0, decimals)) || (discount > 100 && !core::AmtEq(discount, 100, decimals)) ||
      std::isnan(discount)) {
    core::MsgBoxIdWarn(1375);
    SetFocus(user_perm::MaxDiscount);
    SetEditSel(user_perm::MaxDiscount, 0, -1);
    return;
  }
  m_copy.maxDiscount = discount;
  for (int item = 0; item < m_rightsList.Count(); ++item) {
    const core::PermissionRow& row = core::kPermissionRows[size_t(m_rights.IdOfEntry(m_rightsList.EntryOf(item)))];
    // Rows are applied in list order, so if two rows share a bit, the later one decides it.
    if (IsItemSelected(user_perm::OtherPermissions, item)) {
      m_copy.maskA |= row.maskA;
      m_copy.maskB |= row.maskB;
    } else {
      m_copy.maskA &= ~row.maskA;
      m_copy.maskB &= ~row.maskB;
    }
  }
  // Other types were stored when the selection left them; the one still on screen has to be stored
  // here, before the copy is handed back.
  SaveType(m_type);
  CopyPermissions(m_copy, *m_record);
  EndDialog(ui::kIdOk);
}

}  // namespace shell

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

namespace ctl = dlgid::user_perm;

namespace {

// The per-type boxes: the right, its "Only for recent" box, the days field
// and its label, with their flag bits.
struct TypeRow {
  int right, recent, days, label;
  uint16_t rightBit, recentBit;
  int16_t core::TypeRights::*field;
};
constexpr TypeRow kTypeRows[] = {
    {ctl::MayAdd, ctl::AddRecentOnly, ctl::AddDays, ctl::AddDaysLabel, 0x1, 0x20, &core::TypeRights::addDays},
    {ctl::MayEdit, ctl::EditRecentOnly, ctl::EditDays, ctl::EditDaysLabel, 0x4, 0x80, &core::TypeRights::editDays},
    {ctl::MayDelete, ctl::DeleteRecentOnly, ctl::DeleteDays, ctl::DeleteDaysLabel, 0x2, 0x40,
     &core::TypeRights::deleteDays},
    {ctl::MayView, ctl::ViewRecentOnly, ctl::ViewDays, ctl::ViewDaysLabel, 0x8, 0x100, &core::TypeRights::viewDays},
};
constexpr uint16_t kBrowseBit = 0x10;

}  // namespace

CUserPermDlg::CUserPermDlg(core::UserRec& user, ui::WindowHandle parent)
    : dialogs::CBaseDlg(ctl::kDialog, parent, "DLG_USERPERM.HTM"), m_copy(user), m_record(&user) {
  for (int id : {ctl::ChangeCurrentDate, ctl::MayAdd, ctl::AddRecentOnly, ctl::MayEdit, ctl::EditRecentOnly,
                 ctl::MayDelete, ctl::DeleteRecentOnly, ctl::MayView, ctl::ViewRecentOnly})
    OnClick(id, [this] { UpdateEnabling(); });
  On(ctl::VoucherType, ui::kSelChange, [this] {
    SaveType(m_type);
    int t = m_typeCombo.GetSelId();
    m_type = t < 0 ? 0 : t;
    ShowType(m_type);
  });
  OnClick(ctl::SetToAllTypes, [this] {
    if (!core::MsgBoxIdYesNo(1390)) return;
    for (int t = 0; t < core::kVouTypes; ++t) SaveType(t);
  });
  OnClick(ctl::AllCounters, [this] { m_copy.ccAccess = 1; ShowCounterAccess(); });
  OnClick(ctl::NoCounter, [this] { m_copy.ccAccess = 2; ShowCounterAccess(); });
  OnClick(ctl::SelectedCounters, [this] { m_copy.ccAccess = 4; ShowCounterAccess(); });
  OnClick(ctl::SelectCounters, [this] { SelectCounters(); });
}

bool CUserPermDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  m_type = 0;
  m_types = model::VouTypeList();
  m_typeCombo.Attach(*this, ctl::VoucherType);
  m_typeCombo.Init(&m_types, 0);
  m_typeCombo.Fill();
  char buf[64];
  snprintf(buf, sizeof buf, "%.*f", core::CompanyCtx().decimals, m_copy.maxDiscount);
  SetText(ctl::MaxDiscount, buf);
  SetCheck(ctl::ChangeCurrentDate, (m_copy.maskA & core::kRightChangeDate) ? 1 : 0);
  SetCheck(ctl::DateAlwaysToday, (m_copy.maskA & core::kRightDateAlwaysToday) ? 1 : 0);
  ShowType(0);
  ShowCounterAccess();
  m_rights.Alloc(int(core::kPermissionRows.size()));
  for (size_t i = 0; i < core::kPermissionRows.size(); ++i) {
    const core::PermissionRow& row = core::kPermissionRows[i];
    m_rights.Add(row.text, int32_t(i), row.maskA == 0 && row.maskB == 0);
  }
  m_rights.ShowAll();
  m_rightsList.Attach(*this, ctl::OtherPermissions);
  m_rightsList.Init(&m_rights, -1, true);
  m_rightsList.Fill();
  for (int item = 0; item < m_rightsList.Count(); ++item) {
    const core::PermissionRow& row = core::kPermissionRows[size_t(m_rights.IdOfEntry(m_rightsList.EntryOf(item)))];
    bool on = (row.maskA & m_copy.maskA) != 0 || (row.maskB & m_copy.maskB) != 0;
    SetItemSelected(ctl::OtherPermissions, item, on);
  }
  return true;
}

void CUserPermDlg::ShowType(int type) {
  const core::TypeRights& t = m_copy.types[size_t(type)];
  SetCheck(ctl::BrowseRegister, (t.flags & kBrowseBit) ? 1 : 0);
  for (const TypeRow& r : kTypeRows) {
    SetCheck(r.right, (t.flags & r.rightBit) ? 1 : 0);
    SetCheck(r.recent, (t.flags & r.recentBit) ? 1 : 0);
    SetText(r.days, std::to_string(t.*r.field));
  }
  UpdateEnabling();
}

void CUserPermDlg::SaveType(int type) {
  core::TypeRights& t = m_copy.types[size_t(type)];
  auto put = [&t](uint16_t bit, bool on) { t.flags = on ? uint16_t(t.flags | bit) : uint16_t(t.flags & ~bit); };
  put(kBrowseBit, GetCheck(ctl::BrowseRegister) != 0);
  for (const TypeRow& r : kTypeRows) {
    put(r.rightBit, GetCheck(r.right) != 0);
    put(r.recentBit, GetCheck(r.recent) != 0);
    t.*r.field = int16_t(std::strtol(GetText(r.days).c_str(), nullptr, 10));
  }
}

void CUserPermDlg::UpdateEnabling() {
  bool mayChangeDate = GetCheck(ctl::ChangeCurrentDate) != 0;
  Show(ctl::DateAlwaysToday, !mayChangeDate);
  for (const TypeRow& r : kTypeRows) {
    bool right = GetCheck(r.right) != 0;
    if (!right) SetCheck(r.recent, 0);
    Enable(r.recent, right && !mayChangeDate);
    bool days = GetCheck(r.recent) != 0 && !mayChangeDate;
    Enable(r.days, days);
    Enable(r.label, days);
  }
}

void CUserPermDlg::ShowCounterAccess() {
  int id = m_copy.ccAccess == 1 ? ctl::AllCounters : m_copy.ccAccess == 2 ? ctl::NoCounter : ctl::SelectedCounters;
  CheckRadio(ctl::AllCounters, ctl::SelectedCounters, id);
  Enable(ctl::SelectCounters, id == ctl::SelectedCounters);
}

void CUserPermDlg::SelectCounters() {
  core::ListboxServer list;
  if (counterList) counterList(list);
  for (int vis = 0; vis < list.VisibleCount(); ++vis) {
    int32_t id = list.IdAt(vis);
    if (id >= 0 && id < 32 && (m_copy.ccMask & (1u << id))) list.SetCheck(vis, true);
  }
  dialogs::CLstDlg dlg(&list, "Select Cash Configurations", {.multiSelect = true, .mustChoose = true});
  if (dlg.DoModal() != ui::kIdOk) return;
  std::vector<int32_t> ids;
  list.GetCheckedIds(ids);
  m_copy.ccMask = 0;
  for (int32_t id : ids)
    if (id >= 0 && id < 32) m_copy.ccMask |= 1u << id;
}

void CUserPermDlg::OnOK() {
  int decimals = core::CompanyCtx().decimals;
  double discount = std::strtod(GetText(ctl::MaxDiscount).c_str(), nullptr);
  auto setBit = [this](uint32_t bit, bool on) { m_copy.maskA = on ? (m_copy.maskA | bit) : (m_copy.maskA & ~bit); };
  setBit(core::kRightChangeDate, GetCheck(ctl::ChangeCurrentDate) != 0);
  setBit(core::kRightDateAlwaysToday, GetCheck(ctl::DateAlwaysToday) != 0);
  if ((discount < 0 && !core::AmtEq(discount, 0, decimals)) || (discount > 100 && !core::AmtEq(discount, 100, decimals)) ||
      std::isnan(discount)) {
    core::MsgBoxIdWarn(1375);
    SetFocus(ctl::MaxDiscount);
    SetEditSel(ctl::MaxDiscount, 0, -1);
    return;
  }
  m_copy.maxDiscount = discount;
  for (int item = 0; item < m_rightsList.Count(); ++item) {
    const core::PermissionRow& row = core::kPermissionRows[size_t(m_rights.IdOfEntry(m_rightsList.EntryOf(item)))];
    if (IsItemSelected(ctl::OtherPermissions, item)) {
      m_copy.maskA |= row.maskA;
      m_copy.maskB |= row.maskB;
    } else {
      m_copy.maskA &= ~row.maskA;
      m_copy.maskB &= ~row.maskB;
    }
  }
  SaveType(m_type);
  CopyPermissions(m_copy, *m_record);
  EndDialog(ui::kIdOk);
}

}  // namespace shell

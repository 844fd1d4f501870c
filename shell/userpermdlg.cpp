// User Permissions: the rights of one user, per voucher type and otherwise.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/amount.h"
#include "core/company_context.h"
#include "core/msgbox.h"
#include "dialogs/pickdlg.h"
#include "model/vouchers/voutype.h"
#include "shell/userdlgs.h"

namespace shell {

namespace {

// The per-type boxes: the right, its "Only for recent" box, the days field
// and its label, with their flag bits.
struct TypeRow {
  int right, recent, days, label;
  uint16_t rightBit, recentBit;
  int16_t core::TypeRights::*field;
};
constexpr TypeRow kTypeRows[] = {
    {1353, 1360, 1361, 1362, 0x1, 0x20, &core::TypeRights::addDays},
    {1354, 1355, 1356, 1363, 0x4, 0x80, &core::TypeRights::editDays},
    {1357, 1358, 1359, 1364, 0x2, 0x40, &core::TypeRights::deleteDays},
    {1365, 1366, 1367, 1368, 0x8, 0x100, &core::TypeRights::viewDays},
};
constexpr uint16_t kBrowseBit = 0x10;

}  // namespace

CUserPermDlg::CUserPermDlg(core::UserRec& user, ui::WindowHandle parent)
    : CBaseDlg(222, parent, "DLG_USERPERM.HTM", 1, 0, 1), m_copy(user), m_record(&user) {
  for (int id : {1523, 1353, 1360, 1354, 1355, 1357, 1358, 1365, 1366}) OnClick(id, [this] { UpdateEnabling(); });
  On(1150, ui::kSelChange, [this] {
    SaveType(m_type);
    int t = m_typeCombo.GetSelId();
    m_type = t < 0 ? 0 : t;
    ShowType(m_type);
  });
  OnClick(1964, [this] {
    if (!core::MsgBoxIdYesNo(1390)) return;
    for (int t = 0; t < core::kVouTypes; ++t) SaveType(t);
  });
  OnClick(1483, [this] { m_copy.ccAccess = 1; ShowCounterAccess(); });
  OnClick(1484, [this] { m_copy.ccAccess = 2; ShowCounterAccess(); });
  OnClick(1485, [this] { m_copy.ccAccess = 4; ShowCounterAccess(); });
  OnClick(1486, [this] { SelectCounters(); });
}

bool CUserPermDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_type = 0;
  m_types = model::VouTypeList();
  m_typeCombo.Attach(*this, 1150);
  m_typeCombo.Init(&m_types, 0);
  m_typeCombo.Fill();
  char buf[64];
  snprintf(buf, sizeof buf, "%.*f", core::CompanyCtx().decimals, m_copy.maxDiscount);
  SetText(1028, buf);
  SetCheck(1523, (m_copy.maskA & core::kRightChangeDate) ? 1 : 0);
  SetCheck(1524, (m_copy.maskA & core::kRightDateAlwaysToday) ? 1 : 0);
  ShowType(0);
  ShowCounterAccess();
  m_rights.Alloc(int(core::kPermissionRows.size()));
  for (size_t i = 0; i < core::kPermissionRows.size(); ++i) {
    const core::PermissionRow& row = core::kPermissionRows[i];
    m_rights.Add(row.text, int32_t(i), row.maskA == 0 && row.maskB == 0);
  }
  m_rights.ShowAll();
  m_rightsList.Attach(*this, 1005);
  m_rightsList.Init(&m_rights, -1, true);
  m_rightsList.Fill();
  for (int item = 0; item < m_rightsList.Count(); ++item) {
    const core::PermissionRow& row = core::kPermissionRows[size_t(m_rights.IdOfEntry(m_rightsList.EntryOf(item)))];
    bool on = (row.maskA & m_copy.maskA) != 0 || (row.maskB & m_copy.maskB) != 0;
    SetItemSelected(1005, item, on);
  }
  return true;
}

void CUserPermDlg::ShowType(int type) {
  const core::TypeRights& t = m_copy.types[size_t(type)];
  SetCheck(1352, (t.flags & kBrowseBit) ? 1 : 0);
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
  put(kBrowseBit, GetCheck(1352) != 0);
  for (const TypeRow& r : kTypeRows) {
    put(r.rightBit, GetCheck(r.right) != 0);
    put(r.recentBit, GetCheck(r.recent) != 0);
    t.*r.field = int16_t(std::strtol(GetText(r.days).c_str(), nullptr, 10));
  }
}

void CUserPermDlg::UpdateEnabling() {
  bool mayChangeDate = GetCheck(1523) != 0;
  Show(1524, !mayChangeDate);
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
  int id = m_copy.ccAccess == 1 ? 1483 : m_copy.ccAccess == 2 ? 1484 : 1485;
  CheckRadio(1483, 1485, id);
  Enable(1486, id == 1485);
}

void CUserPermDlg::SelectCounters() {
  core::ListboxServer list;
  if (counterList) counterList(list);
  for (int vis = 0; vis < list.VisibleCount(); ++vis) {
    int32_t id = list.IdAt(vis);
    if (id >= 0 && id < 32 && (m_copy.ccMask & (1u << id))) list.SetCheck(vis, true);
  }
  CLstDlg dlg(&list, "Select Cash Configurations", true, -1, true);
  if (dlg.DoModal() != ui::kIdOk) return;
  std::vector<int32_t> ids;
  list.GetCheckedIds(ids);
  m_copy.ccMask = 0;
  for (int32_t id : ids)
    if (id >= 0 && id < 32) m_copy.ccMask |= 1u << id;
}

void CUserPermDlg::OnOK() {
  int decimals = core::CompanyCtx().decimals;
  double discount = std::strtod(GetText(1028).c_str(), nullptr);
  auto setBit = [this](uint32_t bit, bool on) { m_copy.maskA = on ? (m_copy.maskA | bit) : (m_copy.maskA & ~bit); };
  setBit(core::kRightChangeDate, GetCheck(1523) != 0);
  setBit(core::kRightDateAlwaysToday, GetCheck(1524) != 0);
  if ((discount < 0 && !core::AmtEq(discount, 0, decimals)) || (discount > 100 && !core::AmtEq(discount, 100, decimals)) ||
      std::isnan(discount)) {
    core::MsgBoxIdWarn(1375);
    SetFocus(1028);
    SetEditSel(1028, 0, -1);
    return;
  }
  m_copy.maxDiscount = discount;
  for (int item = 0; item < m_rightsList.Count(); ++item) {
    const core::PermissionRow& row = core::kPermissionRows[size_t(m_rights.IdOfEntry(m_rightsList.EntryOf(item)))];
    if (IsItemSelected(1005, item)) {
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

// Edit Users, User Information and Change Password.
#include "shell/userdlgs.h"

#include <vector>

#include "core/company.h"
#include "core/msgbox.h"
#include "core/password.h"
#include "core/textutil.h"
#include "dialogs/pickdlg.h"
#include "dialogs/searchview.h"
#include "model/counter/ccconfig.h"
#include "platform/sys/fs.h"

namespace shell {

void CopyPermissions(const core::UserRec& from, core::UserRec& to) {
  std::vector<uint8_t> a(core::UserRec::kSize), b(core::UserRec::kSize);
  from.Encode(a.data());
  to.Encode(b.data());
  std::copy(a.begin() + core::UserRec::kPermOffset, a.begin() + core::UserRec::kPermOffset + core::UserRec::kPermSize,
            b.begin() + core::UserRec::kPermOffset);
  to.Decode(b.data());
}

// ---- Edit Users ----------------------------------------------------------

CUsersDlg::CUsersDlg(Users& users, ui::WindowHandle parent)
    : CBaseDlg(283, parent, "DLG_USERS.HTM", 1, 0, 1), m_users(users) {
  On(1004, ui::kSelChange, [this] { UpdateButtons(); });
  On(1004, ui::kDblClick, [this] { Edit(); });
  OnClick(1013, [this] { Add(); });
  OnClick(1005, [this] { Edit(); });
  OnClick(kNextFieldId, [this] { Edit(); });
  OnClick(1015, [this] { Delete(); });
}

bool CUsersDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  Fill(-1);
  return true;
}

void CUsersDlg::Fill(int selectSlot) {
  ResetContent(1004);
  int count = 0;
  for (int i = 0; i < core::kMaxUsers; ++i) {
    if (!m_users[size_t(i)].inUse) continue;
    int row = AddString(1004, m_users[size_t(i)].name);
    SetItemData(1004, row, i);
    if (i == selectSlot) SetCurSel(1004, row);
    ++count;
  }
  SetText(1044, CountText(count, "user", "users"));
  UpdateButtons();
}

int CUsersDlg::SelectedSlot() const {
  int row = GetCurSel(1004);
  return row < 0 ? -1 : int(GetItemData(1004, row));
}

void CUsersDlg::UpdateButtons() {
  int slot = SelectedSlot();
  int inUse = 0;
  for (const core::UserRec& u : m_users) inUse += u.inUse ? 1 : 0;
  Enable(1005, slot > 0);
  Enable(1015, slot > 0);
  Enable(1013, inUse < core::kMaxUsers);
}

bool CUsersDlg::RefuseCurrent(int slot, const char* verb) {
  if (slot != core::Company().curUser) return false;
  core::MsgBoxIdWarn(57649, m_users[size_t(slot)].name, verb);
  return true;
}

void CUsersDlg::Add() {
  int slot = -1;
  for (int i = 0; i < core::kMaxUsers && slot < 0; ++i)
    if (!m_users[size_t(i)].inUse) slot = i;
  if (slot < 0) return;
  core::UserRec& u = m_users[size_t(slot)];
  u = core::UserRec{};
  core::InitUserDefaults(u);
  // A new user can only read until given more (administrator only by choice).
  core::ApplyPreset(u, core::kPresetReadOnly);
  CEdUserDlg dlg(u, -1, m_users);
  dlg.counterList = counterList;
  if (dlg.DoModal() == ui::kIdOk) u.inUse = 1;
  Fill(u.inUse ? slot : -1);
}

void CUsersDlg::Edit() {
  int slot = SelectedSlot();
  if (slot <= 0 || RefuseCurrent(slot, "edit")) return;
  CEdUserDlg dlg(m_users[size_t(slot)], slot, m_users);
  dlg.counterList = counterList;
  dlg.DoModal();
  Fill(slot);
}

void CUsersDlg::Delete() {
  int slot = SelectedSlot();
  if (slot <= 0 || RefuseCurrent(slot, "delete")) return;
  core::UserRec& u = m_users[size_t(slot)];
  if (!core::MsgBoxIdYesNo(61223, "user", u.name)) return;
  u.inUse = 0;
  // The user's own files: "U<slot>" followed by any name.
  core::CCompany& c = core::Company();
  std::string own = c.UserFileName("", slot);
  std::string folder = c.FolderPath();
  std::string prefix = own.substr(own.find_last_of('/') + 1);
  if (!folder.empty())
    for (const std::string& name : plat::ListFolder(folder, prefix + "*")) plat::RemoveFile(plat::JoinPath(folder, name));
  Fill(-1);
}

// ---- User Information ------------------------------------------------------

CEdUserDlg::CEdUserDlg(core::UserRec& user, int slot, const CUsersDlg::Users& users, ui::WindowHandle parent)
    : CBaseDlg(142, parent, "DLG_UESRINFO.HTM", 1, 0, 1), m_copy(user), m_record(&user), m_slot(slot),
      m_users(users) {
  for (int p = 0; p < 4; ++p) OnClick(1346 + p, [this, p] { ChoosePreset(p); });
  OnClick(1350, [this] {
    CUserPermDlg dlg(m_copy);
    dlg.counterList = counterList;
    dlg.DoModal();
  });
  OnClick(1792, [this] { CopyFrom(); });
  OnClick(kNextFieldId, [] {});  // Enter does nothing of its own here
}

bool CEdUserDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetLimit(1000, 20);
  SetLimit(1050, 15);
  SetLimit(1051, 15);
  SetText(1000, m_copy.name);
  for (int id : {1050, 1051, 1052, 1053}) Enable(id, m_slot < 0);
  ShowPreset();
  return true;
}

void CEdUserDlg::ShowPreset() {
  int preset = m_copy.preset < 0 || m_copy.preset > 3 ? 3 : m_copy.preset;
  CheckRadio(1346, 1349, 1346 + preset);
  Enable(1350, preset == core::kPresetCustom);
}

void CEdUserDlg::ChoosePreset(int preset) {
  if (preset == core::kPresetCustom) {
    if (m_copy.preset != core::kPresetOperator) core::ApplyPreset(m_copy, core::kPresetOperator);
    m_copy.preset = core::kPresetCustom;
  } else if (m_copy.preset == core::kPresetCustom && !core::MsgBoxIdYesNo(1371)) {
    // keeps the custom settings
  } else {
    core::ApplyPreset(m_copy, preset);
  }
  ShowPreset();
}

void CEdUserDlg::CopyFrom() {
  core::ListboxServer list;
  list.Alloc(core::kMaxUsers);
  for (int i = 0; i < core::kMaxUsers; ++i)
    if (m_users[size_t(i)].inUse && i != m_slot) list.Add(m_users[size_t(i)].name, i);
  list.Sort();
  list.ShowAll();
  CLstDlg dlg(&list, "Copy Permissions From", false, list.FirstId(), true);
  if (dlg.DoModal() != ui::kIdOk || dlg.ResultId() < 0) return;
  CopyPermissions(m_users[size_t(dlg.ResultId())], m_copy);
  ShowPreset();
}

void CEdUserDlg::OnOK() {
  std::string name = GetText(1000).substr(0, 20);
  if (name.empty()) {
    core::MsgBoxIdWarn(57684, "User name");
    SetFocus(1000);
    return;
  }
  for (int i = 0; i < core::kMaxUsers; ++i) {
    const core::UserRec& u = m_users[size_t(i)];
    if (i == m_slot || !u.inUse || !core::EqualNoCase(u.name, name)) continue;
    core::MsgBoxIdWarn(61207, "User", name);
    SetFocus(1000);
    SetEditSel(1000, 0, -1);
    return;
  }
  if (m_slot < 0) {
    std::string password = GetText(1050).substr(0, 15), confirm = GetText(1051).substr(0, 15);
    if (!core::EqualNoCase(password, confirm)) {
      core::MsgBoxIdWarn(57654);
      return;
    }
    if (!core::SetUserPassword(m_copy, password)) return;
  }
  m_copy.name = name;
  int checked = GetCheckedRadio(1346, 1349);
  switch (checked) {
    case 1346:
    case 1347:
      core::ApplyPreset(m_copy, checked - 1346);
      break;
    case 1348: m_copy.preset = core::kPresetOperator; break;
    case 1349: m_copy.preset = core::kPresetCustom; break;
    default: break;
  }
  *m_record = m_copy;
  EndDialog(ui::kIdOk);
}

// ---- Change password -------------------------------------------------------

CEditPassDlg::CEditPassDlg(const std::string& userName, ui::WindowHandle parent)
    : CBaseDlg(285, parent, "DLG_EDITPASS.HTM", 1, 0, 1), m_user(userName) {}

bool CEditPassDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetWindowText("Change password for '" + m_user + "'");
  SetText(1008, "Type in the new password in the following fields");
  SetLimit(1006, 15);
  SetLimit(1007, 15);
  return true;
}

void CEditPassDlg::OnOK() {
  std::string first = GetText(1006).substr(0, 15), second = GetText(1007).substr(0, 15);
  if (!core::EqualNoCase(first, second)) {
    core::MsgBoxIdWarn(57654);
    return;
  }
  m_password = first;
  EndDialog(ui::kIdOk);
}

void CounterConfigList(core::ListboxServer& list) { list = *model::CcConfig().GetUserList(); }

void JoinUserDialogs() {
  core::CCompany& c = core::Company();
  c.hooks.editUsers = [](core::CompHdr& hdr) {
    CUsersDlg dlg(hdr.users);
    dlg.counterList = CounterConfigList;
    dlg.DoModal();
    return true;
  };
  // Only the logged-in user's own password (CCompany::ChangePassword stores it).
  c.hooks.askNewPassword = [](std::string& password) {
    CEditPassDlg dlg(core::Company().CurrentUserName());
    if (dlg.DoModal() != ui::kIdOk) return false;
    password = dlg.m_password;
    return true;
  };
}

}  // namespace shell

// Edit Users, User Information and Change Password.
#include "shell/userdlgs.h"

#include <vector>

#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "core/values/textutil.h"
#include "dialogs/pickdlg.h"
#include "dialogs/searchview.h"
#include "ids/dialogs/shell.h"
#include "model/counter/ccconfig.h"
#include "platform/sys/fs.h"

namespace shell {

// Lets an administrator add, edit and delete users in a fixed table of slots, and asks for new
// passwords. The slot index identifies a user: list rows carry it, it is compared with the current
// user and it names the user's files, so no slot is ever moved here. CUsersDlg changes the given
// table directly, while CEdUserDlg edits a copy and writes it back only once OnOK has passed its
// checks. CopyPermissions works on the encoded records, so bytes outside the permissions block
// keep the target's values.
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
    : dialogs::CBaseDlg(dlgid::users::kDialog, parent, "DLG_USERS.HTM"), m_users(users) {
  On(dlgid::users::Users, ui::kSelChange, [this] { UpdateButtons(); });
  // Double click and Enter reach Edit without the Edit button, so Edit tests the slot again
  // instead of relying on the button being disabled.
  On(dlgid::users::Users, ui::kDblClick, [this] { Edit(); });
  OnClick(dlgid::users::Add, [this] { Add(); });
  OnClick(dlgid::users::Edit, [this] { Edit(); });
  OnClick(dialogs::kNextFieldId, [this] { Edit(); });
  OnClick(dlgid::users::Delete, [this] { Delete(); });
}

bool CUsersDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  Fill(-1);
  return true;
}

// Rebuilds the list from the table. A selectSlot of -1 matches no slot and so leaves nothing
// selected.
void CUsersDlg::Fill(int selectSlot) {
  ResetContent(dlgid::users::Users);
  int count = 0;
  for (int i = 0; i < core::kMaxUsers; ++i) {
    if (!m_users[size_t(i)].inUse) continue;
    int row = AddString(dlgid::users::Users, m_users[size_t(i)].name);
    // Unused slots are skipped, so row and slot numbers differ: with slots 0, 2 and 5 in use there
    // are three rows. The item data is the way back from a row to its slot.
    SetItemData(dlgid::users::Users, row, i);
    if (i == selectSlot) SetCurSel(dlgid::users::Users, row);
    ++count;
  }
  SetText(dlgid::users::Count, dialogs::CountText(count, "user", "users"));
  UpdateButtons();
}

int CUsersDlg::SelectedSlot() const {
  int row = GetCurSel(dlgid::users::Users);
  return row < 0 ? -1 : int(GetItemData(dlgid::users::Users, row));
}

// The test slot > 0 covers both no selection (-1) and slot 0, which can be neither edited nor
// deleted here.
void CUsersDlg::UpdateButtons() {
  int slot = SelectedSlot();
  int inUse = 0;
  for (const core::UserRec& u : m_users) inUse += u.inUse ? 1 : 0;
  Enable(dlgid::users::Edit, slot > 0);
  Enable(dlgid::users::Delete, slot > 0);
  Enable(dlgid::users::Add, inUse < core::kMaxUsers);
}

// Returns true, after a warning, when the slot belongs to the logged-in user; the caller must then
// stop.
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
  // Delete clears only inUse, so the slot may still hold an earlier user's data; it is wiped
  // before the defaults and the preset go in.
  u = core::UserRec{};
  core::InitUserDefaults(u);
  // A new user can only read until given more (administrator only by choice).
  core::ApplyPreset(u, core::kPresetReadOnly);
  // The -1 marks a new user, which enables the password fields and makes OnOK set the password.
  // inUse is set only after OK, so cancelling does not claim the slot.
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
  // An empty name yields just the user's file prefix, with its path. If there is no slash, npos +
  // 1 wraps to 0 and the whole string is taken.
  std::string own = c.UserFileName("", slot);
  std::string folder = c.FolderPath();
  std::string prefix = own.substr(own.find_last_of('/') + 1);
  if (!folder.empty())
    for (const std::string& name : plat::ListFolder(folder, prefix + "*")) plat::RemoveFile(plat::JoinPath(folder, name));
  Fill(-1);
}

// ---- User Information ------------------------------------------------------

CEdUserDlg::CEdUserDlg(core::UserRec& user, int slot, const CUsersDlg::Users& users, ui::WindowHandle parent)
    : dialogs::CBaseDlg(dlgid::ed_user::kDialog, parent, "DLG_UESRINFO.HTM"), m_copy(user), m_record(&user),
      m_slot(slot), m_users(users) {
  // The four radio buttons have consecutive ids, so preset p is button Admin + p; ShowPreset and
  // OnOK count on the same order.
  for (int p = 0; p < 4; ++p) OnClick(dlgid::ed_user::Admin + p, [this, p] { ChoosePreset(p); });
  OnClick(dlgid::ed_user::SetPermissions, [this] {
    // The permissions dialog is given m_copy, so its OK reaches the real record only if this
    // dialog is confirmed too.
    CUserPermDlg dlg(m_copy);
    dlg.counterList = counterList;
    dlg.DoModal();
  });
  OnClick(dlgid::ed_user::CopyFromUser, [this] { CopyFrom(); });
  OnClick(dialogs::kNextFieldId, [] {});  // Enter does nothing of its own here
}

bool CEdUserDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetLimit(dlgid::ed_user::UserName, 20);
  SetLimit(dlgid::ed_user::Password, 15);
  SetLimit(dlgid::ed_user::ConfirmPassword, 15);
  SetText(dlgid::ed_user::UserName, m_copy.name);
  // The password can be entered only for a new user; for an existing slot these controls are
  // disabled and OnOK does not read them.
  for (int id : {dlgid::ed_user::Password, dlgid::ed_user::ConfirmPassword, dlgid::ed_user::PasswordLabel,
                 dlgid::ed_user::ConfirmLabel})
    Enable(id, m_slot < 0);
  ShowPreset();
  return true;
}

void CEdUserDlg::ShowPreset() {
  // A stored preset outside 0 to 3 is shown as 3, which keeps the checked id within the radio
  // group.
  int preset = m_copy.preset < 0 || m_copy.preset > 3 ? 3 : m_copy.preset;
  CheckRadio(dlgid::ed_user::Admin, dlgid::ed_user::CustomPermissions, dlgid::ed_user::Admin + preset);
  Enable(dlgid::ed_user::SetPermissions, preset == core::kPresetCustom);
}

// Custom starts from the operator's rights, except that a user already on the operator preset
// keeps the rights as they stand. The preset is set to custom after ApplyPreset so that custom is
// what remains. Leaving custom asks first, because ApplyPreset would replace the individual
// settings.
void CEdUserDlg::ChoosePreset(int preset) {
  if (preset == core::kPresetCustom) {
    if (m_copy.preset != core::kPresetOperator) core::ApplyPreset(m_copy, core::kPresetOperator);
    m_copy.preset = core::kPresetCustom;
  } else if (m_copy.preset == core::kPresetCustom && !core::MsgBoxIdYesNo(1371)) {
    // keeps the custom settings
  } else {
    core::ApplyPreset(m_copy, preset);
  }
  // Also needed when the question was refused: it brings the radio buttons back in line with
  // m_copy.
  ShowPreset();
}

// List ids are slot numbers, so sorting by name does no harm and the result indexes m_users
// directly. The edited user is left out; for a new user, slot -1 excludes nobody.
void CEdUserDlg::CopyFrom() {
  core::ListboxServer list;
  list.Alloc(core::kMaxUsers);
  for (int i = 0; i < core::kMaxUsers; ++i)
    if (m_users[size_t(i)].inUse && i != m_slot) list.Add(m_users[size_t(i)].name, i);
  list.Sort();
  list.ShowAll();
  dialogs::CLstDlg dlg(&list, "Copy Permissions From", {.curId = list.FirstId(), .mustChoose = true});
  if (dlg.DoModal() != ui::kIdOk || dlg.ResultId() < 0) return;
  CopyPermissions(m_users[size_t(dlg.ResultId())], m_copy);
  ShowPreset();
}

// Each failed check returns with the dialog still open and *m_record untouched.
void CEdUserDlg::OnOK() {
  std::string name = GetText(dlgid::ed_user::UserName).substr(0, 20);
  if (name.empty()) {
    core::MsgBoxIdWarn(57684, "User name");
    SetFocus(dlgid::ed_user::UserName);
    return;
  }
  for (int i = 0; i < core::kMaxUsers; ++i) {
    const core::UserRec& u = m_users[size_t(i)];
    // The user's own slot is skipped so that an unchanged name passes. Case is ignored: "Anna"
    // collides with "ANNA".
    if (i == m_slot || !u.inUse || !core::EqualNoCase(u.name, name)) continue;
    core::MsgBoxIdWarn(61207, "User", name);
    SetFocus(dlgid::ed_user::UserName);
    SetEditSel(dlgid::ed_user::UserName, 0, -1);
    return;
  }
  if (m_slot < 0) {
    std::string password = GetText(dlgid::ed_user::Password).substr(0, 15),
                confirm = GetText(dlgid::ed_user::ConfirmPassword).substr(0, 15);
    if (!core::EqualNoCase(password, confirm)) {
      core::MsgBoxIdWarn(57654);
      return;
    }
    if (!core::SetUserPassword(m_copy, password)) return;
  }
  m_copy.name = name;
  int checked = GetCheckedRadio(dlgid::ed_user::Admin, dlgid::ed_user::CustomPermissions);
  // Admin and read-only are applied afresh, while operator and custom only set the preset number,
  // so individual rights in m_copy, such as those copied from another user, survive.
  switch (checked) {
    case dlgid::ed_user::Admin:
    case dlgid::ed_user::ReadOnly:
      core::ApplyPreset(m_copy, checked - dlgid::ed_user::Admin);
      break;
    case dlgid::ed_user::Operator: m_copy.preset = core::kPresetOperator; break;
    case dlgid::ed_user::CustomPermissions: m_copy.preset = core::kPresetCustom; break;
    default: break;
  }
  *m_record = m_copy;
  EndDialog(ui::kIdOk);
}

// ---- Change password -------------------------------------------------------

CEditPassDlg::CEditPassDlg(const std::string& userName, ui::WindowHandle parent)
    : dialogs::CBaseDlg(dlgid::edit_pass::kDialog, parent, "DLG_EDITPASS.HTM"), m_user(userName) {}

bool CEditPassDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  SetWindowText("Change password for '" + m_user + "'");
  SetText(dlgid::edit_pass::Prompt, "Type in the new password in the following fields");
  SetLimit(dlgid::edit_pass::Password, 15);
  SetLimit(dlgid::edit_pass::Confirm, 15);
  return true;
}

// m_password is filled only when both entries agree, so it is meaningful only after kIdOk. The cut
// to 15 characters matches the limit of the fields.
void CEditPassDlg::OnOK() {
  std::string first = GetText(dlgid::edit_pass::Password).substr(0, 15),
              second = GetText(dlgid::edit_pass::Confirm).substr(0, 15);
  if (!core::EqualNoCase(first, second)) {
    core::MsgBoxIdWarn(57654);
    return;
  }
  m_password = first;
  EndDialog(ui::kIdOk);
}

void CounterConfigList(core::ListboxServer& list) { list = *model::CcConfig().GetUserList(); }

// Additions, edits and deletions are already in hdr.users when the dialog closes, so the result is
// true however it was closed.
bool EditUsersDialog(core::CompHdr& hdr) {
  CUsersDlg dlg(hdr.users);
  dlg.counterList = CounterConfigList;
  dlg.DoModal();
  return true;
}

// Only the logged-in user's own password (CCompany::ChangePassword stores it).
bool AskOwnNewPassword(std::string& password) {
  CEditPassDlg dlg(core::Company().CurrentUserName());
  if (dlg.DoModal() != ui::kIdOk) return false;
  password = dlg.m_password;
  return true;
}

}  // namespace shell

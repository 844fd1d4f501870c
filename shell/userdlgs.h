// The users dialogs of the administrator and the logged-in user: Edit Users
// (283), User Information (142), User Permissions (222) and the change of
// password (285). They edit UserRec fields; the company saves the header.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/company/comphdr.h"
#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"

namespace shell {

// Copies the permissions block (record offsets 32 to 319, the preset
// included) of one user into another.
void CopyPermissions(const core::UserRec& from, core::UserRec& to);

// The cash counter configurations the logged-in user may use (names, id =
// configuration number); unset gives an empty list.
using CounterListSource = std::function<void(core::ListboxServer& list)>;
// The source the program gives the Users dialog: CCcConfig::GetUserList.
void CounterConfigList(core::ListboxServer& list);

class CUsersDlg : public dialogs::CBaseDlg {
 public:
  using Users = std::array<core::UserRec, core::kMaxUsers>;
  CUsersDlg(Users& users, ui::WindowHandle parent = nullptr);
  CounterListSource counterList;

 protected:
  bool OnInitDialog() override;
  void OnOK() override { EndDialog(ui::kIdOk); }

 private:
  void Fill(int selectSlot);
  void UpdateButtons();
  int SelectedSlot() const;
  bool RefuseCurrent(int slot, const char* verb);
  void Add();
  void Edit();
  void Delete();

  Users& m_users;
};

class CEdUserDlg : public dialogs::CBaseDlg {
 public:
  // `slot` -1 for a new user; `users` are the other slots (names and the copy source).
  CEdUserDlg(core::UserRec& user, int slot, const CUsersDlg::Users& users, ui::WindowHandle parent = nullptr);
  CounterListSource counterList;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowPreset();
  void ChoosePreset(int preset);
  void CopyFrom();

  core::UserRec m_copy;
  core::UserRec* m_record;
  int m_slot;
  const CUsersDlg::Users& m_users;
};

class CUserPermDlg : public dialogs::CBaseDlg {
 public:
  // Edits the permissions block of `user` (written back on OK only).
  explicit CUserPermDlg(core::UserRec& user, ui::WindowHandle parent = nullptr);
  CounterListSource counterList;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowType(int type);
  void SaveType(int type);
  void UpdateEnabling();
  void ShowCounterAccess();
  void SelectCounters();

  core::UserRec m_copy;
  core::UserRec* m_record;
  int m_type = 0;
  core::ListboxServer m_types;
  dialogs::CListCombo m_typeCombo;
  core::ListboxServer m_rights;
  dialogs::CSearchListBox m_rightsList;
};

class CEditPassDlg : public dialogs::CBaseDlg {
 public:
  explicit CEditPassDlg(const std::string& userName, ui::WindowHandle parent = nullptr);
  // The new password after IDOK (empty removes the password).
  std::string m_password;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string m_user;
};

// Users: Edit Users on the header's user table.
bool EditUsersDialog(core::CompHdr& hdr);
// Change Password: the logged-in user's own new password; false when cancelled.
bool AskOwnNewPassword(std::string& password);

}  // namespace shell

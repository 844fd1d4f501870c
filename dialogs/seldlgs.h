// The drive picker CSelDriveDlg (template 198, "Select Drive": mount points
// for backups, restores and the slide show) and the menu-option picker
// CSelMenuDlg (template 278, "Select Menu Option": walks the main menu).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "platform/sys/drives.h"
#include "platform/ui/menu.h"

namespace dialogs {

class CSelDriveDlg : public CBaseDlg {
 public:
  // backup: refuses drives that cannot take a backup.
  CSelDriveDlg(bool backup, const std::string& prompt, ui::WindowHandle parent = nullptr);
  // The chosen drive (its mount point) after IDOK.
  const std::string& Drive() const { return m_drive; }
  // Where the drives come from (tests give their own).
  std::function<std::vector<plat::Drive>()> listDrives = plat::ListDrives;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool m_backup;
  std::string m_prompt;
  std::string m_drive;
  std::vector<plat::Drive> m_drives;
};

class CSelMenuDlg : public CBaseDlg {
 public:
  static constexpr int kMaxLevels = 15;
  // `menu` is the main window's menu in its current state.
  explicit CSelMenuDlg(const ui::MenuItem& menu, ui::WindowHandle parent = nullptr);
  int CommandId() const { return m_commandId; }
  // The chosen item's text without '&' and without its key.
  const std::string& ItemText() const { return m_itemText; }
  const std::string& Path() const { return m_path; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Fill();

  std::string m_path = "Main Menu";
  std::vector<const ui::MenuItem*> m_stack;
  int m_commandId = 0;
  std::string m_itemText;
};

}  // namespace dialogs

// The windows of the backup commands: the restore list is this folder's
// CRestoreDlg; the Select Drive dialog and the multi-select list dialog
// belong to the shell, which hands them in.
#pragma once

#include <functional>
#include <string>

#include "exchange/bkup.h"

namespace exchange {

class BkupDialogs : public BkupUi {
 public:
  std::function<bool(bool restore, const std::string& prompt, std::string& drive)> selectDrive;
  std::function<bool(const std::string& title, core::ListboxServer& list)> selectCompanies;
  // Decides MayReplace; none set = the caller already holds the right to
  // replace any company (the menu command's administrator).
  std::function<bool(const std::string& root, const std::string& folder)> mayReplace;

  bool SelectDrive(bool restore, const std::string& prompt, std::string& drive) override;
  bool SelectCompanies(const std::string& title, core::ListboxServer& list) override;
  // Runs CRestoreDlg on `source`; its Change Drive asks SelectDrive.
  bool ChooseArchive(std::string& source, std::string& archive, BkuInfo& info) override;
  bool MayReplace(const std::string& root, const std::string& folder) override;
};

}  // namespace exchange

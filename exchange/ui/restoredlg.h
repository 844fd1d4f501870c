// CRestoreDlg: "Select Company to Restore" (dialog 352). Lists the archives
// of a backup folder (RestoreList), sorted by company name, in five columns;
// OK leaves the chosen archive file name and what it holds.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "exchange/restore_list.h"

namespace exchange {

class CRestoreDlg : public dialogs::CBaseDlg {
 public:
  // `selectDrive` is the Select Drive dialog in restore mode (the shell's);
  // on OK it gives the new drive's folder.
  CRestoreDlg(std::string source, std::function<bool(std::string& drive)> selectDrive,
              ui::WindowHandle parent = nullptr);

  const std::string& Source() const { return source_; }
  const std::string& Chosen() const { return chosen_; }
  const BkuInfo& ChosenInfo() const { return info_; }
  // The texts of a visible row, as its archive was read when listed.
  std::string Cell(int row, int col) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void ChangeDrive();

  std::string source_;
  std::function<bool(std::string&)> selectDrive_;
  RestoreList list_;
  std::string chosen_;
  BkuInfo info_;
};

}  // namespace exchange

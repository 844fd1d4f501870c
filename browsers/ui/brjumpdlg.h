// CBrJumpDlg: Jump to Browser, a walk through the program's "Browse" menu
// (up to 15 levels); IDOK with the chosen command id.
#pragma once

#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "platform/ui/menu.h"

namespace browsers {

class CBrJumpDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMaxDepth = 15;

  explicit CBrJumpDlg(const ui::MenuItem& browseMenu);
  int Chosen() const { return chosen_; }
  const std::string& Path() const { return path_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Fill();

  const ui::MenuItem& root_;
  std::vector<const ui::MenuItem*> stack_;
  std::string path_;
  int chosen_ = 0;
};

}  // namespace browsers

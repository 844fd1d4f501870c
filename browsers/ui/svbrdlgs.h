// CBrSaveDlg (Save Browser, 277) on a saved-browser record, and CLstSvBr
// (Saved Browsers, 305): the list of the saved browsers a user may see with
// View, Edit and Delete.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "browsers/svbr.h"
#include "dialogs/basedlg.h"

namespace browsers {

class CBrSaveDlg : public dialogs::CBaseDlg {
 public:
  explicit CBrSaveDlg(SvBrFile& rec);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  SvBrFile& rec_;
};

class CLstSvBr : public dialogs::CBaseDlg {
 public:
  // `open` runs saved browser n (View); `hotKey` gives the key text of n.
  CLstSvBr(CSvBr& svbr, int32_t user, std::function<void(int n)> open,
           std::function<std::string(int n)> hotKey = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill(int keepNumber);
  int SelectedNumber() const;

  CSvBr& svbr_;
  int32_t user_;
  std::function<void(int)> open_;
  std::function<std::string(int)> hotKey_;
  std::vector<std::pair<int, std::string>> list_;
};

}  // namespace browsers

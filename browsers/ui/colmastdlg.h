// CColMastDlg: Manage Columns. Works on copies of the display order, the
// column flags and the pixel widths; OK writes them back unless no column
// would stay visible.
#pragma once

#include <vector>

#include "browsers/brdef.h"
#include "dialogs/basedlg.h"

namespace browsers {

class CColMastDlg : public dialogs::CBaseDlg {
 public:
  // `order`: display index -> column pointer (changed on OK); `tracked`: the
  // first sort key's display column, followed through moves; `step`: pixels
  // of one width step (the browser's character width).
  CColMastDlg(std::vector<BrCol*>& order, int& tracked, int step);

  int Selected() const;  // index into the working order, -1 none

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill(int select);
  void ShowSelected();
  void Swap(int a, int b);
  void Flip(uint32_t flag);

  std::vector<BrCol*>& order_;
  int& trackedOut_;
  int tracked_;
  int step_;
  std::vector<BrCol*> cols_;
  std::vector<uint32_t> flags_;
  std::vector<int> widths_;
  std::vector<int> listed_;  // list row -> working index
};

}  // namespace browsers

// CSortDataDlg: the three sort keys of a browser, chosen from its columns
// that are not internal; a column chosen twice is refused.
#pragma once

#include <vector>

#include "browsers/brdef.h"
#include "dialogs/basedlg.h"

namespace browsers {

class CSortDataDlg : public dialogs::CBaseDlg {
 public:
  // `order`: display index -> the column; IDOK sets def.sortKeys.
  CSortDataDlg(BrDef& def, std::vector<const BrCol*> order);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Chain();
  int Selected(int key) const;  // display index, -1 "<None>"

  BrDef& def_;
  std::vector<const BrCol*> order_;
};

}  // namespace browsers

// CBrFontDlg: Browser Font, the face (from the fonts the display offers) and
// size of the browser grid, kept in the program's settings.
#pragma once

#include "dialogs/basedlg.h"

namespace browsers {

class CBrFontDlg : public dialogs::CBaseDlg {
 public:
  CBrFontDlg();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace browsers

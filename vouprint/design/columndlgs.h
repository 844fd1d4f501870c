// The line table's editors: CLstVFmtCol, Columns (template 261), the columns
// of a format and its table settings; CEdVFmtCol, Edit Column (template
// 259), one column. Both work on copies and write back on OK.
#pragma once

#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "ids/dialogs/vouprint.h"
#include "vouprint/design/fmtmaint.h"

namespace vouprint {

class CEdVFmtCol : public dialogs::CBaseDlg {
 public:
  static constexpr size_t kTextMax = 99;

  CEdVFmtCol(VPrnColumn& column, const DesignHooks& hooks, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  VPrnColumn& col_;
  const DesignHooks& hooks_;
  int lastEdit_ = dlgid::ed_v_fmt_col::Total;
};

class CLstVFmtCol : public dialogs::CBaseDlg {
 public:
  static constexpr int kMaxAdded = 29, kMaxTitleHeight = 10;

  CLstVFmtCol(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowRows(int select);
  void ApplyRules();
  int Selected() const;

  VPrnFmt& fmt_;
  const DesignHooks& hooks_;
  std::vector<VPrnColumn> cols_;
  PrnFont titleFont_, totalFont_;
  dialogs::CSearchView view_;
};

}  // namespace vouprint

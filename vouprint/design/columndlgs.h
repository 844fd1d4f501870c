// The line table's editors: CLstVFmtCol, Columns (template 261), the columns
// of a format and its table settings; CEdVFmtCol, Edit Column (template
// 259), one column. Both work on copies and write back on OK.
#pragma once

#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "vouprint/design/fmtmaint.h"

namespace vouprint {

class CEdVFmtCol : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 259;
  static constexpr int kWidth = 1113, kTitle = 1033, kCarry = 1034, kTotal = 1044, kLeft = 1222, kCenter = 1647,
                       kRight = 1223, kInsertVar = 1608;
  static constexpr size_t kTextMax = 99;

  CEdVFmtCol(VPrnColumn& column, const DesignHooks& hooks, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  VPrnColumn& col_;
  const DesignHooks& hooks_;
  int lastEdit_ = kTotal;
};

class CLstVFmtCol : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 261;
  static constexpr int kList = 1004, kBorder = 1222, kVertical = 1588, kTitles = 1033, kTitleHeight = 1592,
                       kTitleHeightLabel = 1593, kTotals = 1044, kCarry = 1034, kMargin = 1607, kTitleFont = 1591,
                       kTotalFont = 1590, kAdd = 1013, kEdit = 1005, kDelete = 1007, kUp = 1369, kDown = 1370,
                       kWider = 1661, kNarrower = 1662;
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
  shell::CSearchView view_;
};

}  // namespace vouprint

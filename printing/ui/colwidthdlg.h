// CColWidthDlg: Column Widths (template 333); the print columns of a browser
// print by title with their widths, each width typed anew (at least 5).
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "printing/brprint.h"

namespace printing {

class CColWidthDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMinWidth = 5;

  // Works on a copy of the widths; OK writes them into `cols`.
  CColWidthDlg(std::vector<PrnCol>& cols, const BrPrintSource& source, ui::WindowHandle parent = nullptr);

  const std::vector<int32_t>& Widths() const { return widths_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnEdit();

  std::vector<PrnCol>& cols_;
  const BrPrintSource& src_;
  std::vector<int32_t> widths_;
  dialogs::CSearchView view_;
};

}  // namespace printing

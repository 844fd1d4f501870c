// CRptColDlg: Report Columns (template 280); the columns of a browser for
// the report printer — hide, repeat on all bands, amount options, totals and
// width — over the browser's column placement, with the report title, print
// or export to a file and the start page and band.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"

namespace printing {

// A browser column as this dialog edits it.
struct RptColEntry {
  std::string title;
  int32_t type = 0;
  uint32_t flags = 0;
  int32_t printWidth = 10;  // characters, 5 to 100
};

// Column flags the dialog reads or changes.
enum RptColFlags : uint32_t {
  kRptColTwoAmounts = 1, kRptColSubAmounts = 4, kRptColInternal = 0x20000, kRptColHidden = 0x40000,
  kRptColRepeat = 0x100000, kRptColTotals = 0x200000,
};

// The browser window's placement of the columns: bands of column indexes
// on a page of `pageWidth` characters; no bands when they do not fit.
struct RptPlacement {
  int pageWidth = 80;
  bool compressed = false;
  std::vector<std::vector<int>> bands;
};

class CRptColDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMinWidth = 5, kMaxWidth = 100, kMaxTitle = 100;

  // The start words are set to 0 here; the others keep their values until OK
  // or Count Pages stores them.
  CRptColDlg(std::vector<RptColEntry>& cols, RptPlacement& placement, std::string& title, int32_t& exportToFile,
             int32_t& printToFile, int32_t& startPage, int32_t& startSubPage, ui::WindowHandle parent = nullptr);

  // The browser window places the columns again after a change (unset: the
  // placement stays as given).
  std::function<void(const std::vector<RptColEntry>& cols, RptPlacement& placement)> place;
  // The report printer's format 0: its printer description, whether it is
  // a page printer, and "&Report Format" editing it (unset: the program's
  // report printer).
  std::function<std::string()> printerDesc;
  std::function<bool()> windowsPrinter;
  std::function<void()> editReportFormat;

  // The column selected, as an index of the columns (-1 none).
  int Selected() const;
  // Preview units per pixel and the left of the preview's first band.
  int Unit() const { return unit_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowColumn();
  void ToggleFlag(int id, uint32_t flag);
  void ShowPlacement();
  void Paint(ui::DC& dc, const ui::Rect& area);
  bool StoreResults();

  std::vector<RptColEntry>& cols_;
  RptPlacement& placement_;
  std::string& title_;
  int32_t& exportToFile_;
  int32_t& printToFile_;
  int32_t& startPage_;
  int32_t& startSubPage_;
  std::vector<int> listed_;  // list row -> column index
  int unit_ = 1, scroll_ = 0;
};

}  // namespace printing

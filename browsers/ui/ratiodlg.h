// CRatioDlg (Ratios, 193): the financial ratios of a period, or the figures
// behind one ratio, with their explanations; Details opens the browser behind
// a figure or a nested dialog for a ratio.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browsers/ratios.h"
#include "core/values/date.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"

namespace browsers {

// Opens browser group `group` of the browse script over `range`, with
// `account` (a group id here, -1 none) as the current account.
using ReportOpener = std::function<void(const std::string& group, const core::DateRange& range, int32_t account)>;

// The program period and current account set from the dialog, then the
// browse script's group opened by name.
ReportOpener ScriptReportOpener();

class CRatioDlg : public dialogs::CBaseDlg {
 public:
  // `figure` -1 lists all ratios; the period starts as `range` (the
  // current year when none is given).
  explicit CRatioDlg(int figure, ReportOpener open = ScriptReportOpener(), const core::DateRange* range = nullptr);

  const RatioTable& Table() const { return table_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Compute();
  void ShowExplanation();
  int SelectedFigure() const;

  int figure_;
  ReportOpener open_;
  core::DateRange range_{};
  RatioTable table_;
  std::vector<int> rows_;
  dialogs::CSearchView list_;
};

}  // namespace browsers

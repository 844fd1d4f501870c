// CDailyBalDlg: Daily Balances, a calendar of one month of the current year
// with each day's closing balance or movement for an account or a group,
// and the yearly minimum, maximum and average of the closing balances.
#pragma once

#include <cstdint>
#include <string>

#include "browsers/daily_bal.h"
#include "dialogs/basedlg.h"
#include "dialogs/listctl.h"

namespace browsers {

// Whose daily balances CDailyBalDlg shows: an account or a group, its kind
// (0 account, 1 item, 2 cost centre, 4 service head) and the month first
// shown (0 to 11 within the current year).
struct DailyBalAsk {
  int index = -1;
  int kind = 0;
  bool isGroup = false;
  int monthPos = 0;
};

class CDailyBalDlg : public dialogs::CBaseDlg {
 public:
  explicit CDailyBalDlg(const DailyBalAsk& ask);

  int MonthPos() const { return month_; }
  bool BalancesView() const { return balances_; }
  const YearStats& Stats() const { return stats_; }
  // The texts of day s (0-based) of the shown month: its number, its value
  // ("" when hidden as zero) and whether each is drawn in red.
  std::string DayNumberText(int s, bool& red) const;
  std::string DayValueText(int s, bool& red) const;
  // The days the grid draws in the shown month.
  int DaysShown() const;

 protected:
  bool OnInitDialog() override;

 private:
  int32_t MonthIndex() const;
  void SetMonth(int pos);
  void Recompute();
  void PaintGrid(ui::DC& dc, const ui::Rect& client);
  core::ListboxServer& List();

  DailySubject subject_;
  int kind_;
  int month_;
  bool balances_ = true;
  int32_t first_ = 0;
  core::PackedDate start_ = 0;
  YearStats stats_;
  dialogs::CListCombo combo_;
};

}  // namespace browsers

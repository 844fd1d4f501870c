// The watches' figures: dates moved into the current year, captions,
// values, the watches of deleted accounts and groups, the click on a watch
// and the editing of the pages.
#include "model/watch/watch.h"

#include <algorithm>
#include <cstdio>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"

namespace model {

namespace {

// True when the item's account or group still exists.
bool IsAlive(const WatchItem& w) {
  if (WatchItem::IsGroup(w.kind)) return GrpList().IsInUse(w.acc) != 0;
  if (WatchItem::IsAccount(w.kind)) return AccList().IsLive(w.acc);
  return true;
}

// A plausible packed date: a month index the calendar routines can take and
// a day 1..31.
bool IsDate(int32_t d) { return d >= 0 && core::MonthOf(d) < 12 * 10000 && core::DayOf(d) <= 31; }

// The date moved by whole years into the financial year starting at month
// `first`; the day stays, cut to the length of the month (29 February).
int32_t IntoYear(int32_t date, int32_t first) {
  int32_t month = core::MonthOf(date) + first - core::YearStartMonthOf(date);
  int32_t day = core::DayOf(date);
  if (month < 0) return date;
  if (day > core::DaysInMonth(month)) day = core::DaysInMonth(month);
  return core::MakeDate(month, day);
}

}  // namespace

std::string CWatch::BuildCaption(const WatchItem& w) {
  char range[64];
  core::DateRangeText({w.from, w.to}, range, sizeof range);
  std::string text;
  if (w.kind == kWatchNetProfit) {
    text = std::string("Net Profit (") + range + ")";
  } else {
    std::string name = WatchItem::IsGroup(w.kind) ? GrpList().GetName(w.acc) : AccList().GetAccName(w.acc);
    if (WatchItem::IsBalance(w.kind))
      text = name + " balance (" + core::DateText(w.to) + ")";
    else
      text = name + " transactions (" + range + ")";
  }
  if (text.size() > WatchItem::kMaxCaption) text.resize(WatchItem::kMaxCaption);
  return text;
}

WatchItem CWatch::FreshItem() {
  WatchItem w;
  core::DateRange year;
  core::CurYearRange(year);
  w.from = year.from;
  w.to = year.to;
  return w;
}

void CWatch::RefreshCaptions() {
  for (int p = 0; p < count_; ++p) {
    WatchPage& page = pages_[size_t(p)];
    for (int i = 0; i < page.count; ++i) {
      WatchItem& w = page.items[size_t(i)];
      // A watch whose account went keeps its last caption until it is dropped.
      if (IsAlive(w)) w.caption = BuildCaption(w);
    }
  }
}

void CWatch::ShiftDates() {
  const int32_t first = core::CompanyCtx().firstMonth;
  for (int p = 0; p < count_; ++p) {
    WatchPage& page = pages_[size_t(p)];
    for (int i = 0; i < page.count; ++i) {
      WatchItem& w = page.items[size_t(i)];
      if (!IsDate(w.from) || !IsDate(w.to)) continue;
      if (!WatchItem::IsBalance(w.kind) && core::YearStartMonthOf(w.from) != core::YearStartMonthOf(w.to))
        continue;  // spans two financial years: kept
      w.from = IntoYear(w.from, first);
      w.to = IntoYear(w.to, first);
    }
  }
  RefreshCaptions();
  RefreshValues();
}

void CWatch::DropDeleted() {
  WatchPage* page = CurPage();
  if (!page) return;
  bool dropped = false;
  for (int i = page->count - 1; i >= 0; --i) {
    if (!IsAlive(page->items[size_t(i)])) {
      page->Remove(i);
      dropped = true;
    }
  }
  if (dropped) top_ = 0;
}

int CWatch::DropAccount(int row) {
  int dropped = 0;
  if (!IsCurrent()) return 0;
  for (int p = 0; p < count_; ++p) {
    WatchPage& page = pages_[size_t(p)];
    for (int i = page.count - 1; i >= 0; --i) {
      const WatchItem& w = page.items[size_t(i)];
      if (WatchItem::IsAccount(w.kind) && w.acc == row) {
        page.Remove(i);
        dropped = 1;
      }
    }
  }
  if (dropped) {
    Bound();
    Save();
  }
  return dropped;
}

void CWatch::RefreshValues() {
  // The rebuild and the text-command import leave the books half done;
  // both end with a rebuild, which refreshes at its end.
  if (count_ == 0 || !IsCurrent() || core::Global().rebuildRunning || core::Global().importing) return;
  DropDeleted();
  WatchPage& page = pages_[size_t(cur_)];
  for (int i = 0; i < page.count; ++i) {
    WatchItem& w = page.items[size_t(i)];
    if (!IsDate(w.from) || !IsDate(w.to)) continue;
    int32_t from = w.from, to = w.to;
    double dr = 0, cr = 0;
    switch (w.kind) {
      case kWatchNetProfit:
        w.value = GrpList().GetNetResult(from, to, 0);
        break;
      case kWatchAccBal:
      case kWatchItemBal:
        w.value = AccList().GetPeriodBal(w.acc, to, core::YearStartOf(to));
        break;
      case kWatchGrpBal:
        w.value = GrpList().SumPeriodBal(w.acc, to, core::YearStartOf(to), 0);
        break;
      case kWatchAccTrans:
      case kWatchItemTrans:
        AccList().GetDrCr(w.acc, from, to, dr, cr);
        w.value = dr - cr;
        break;
      case kWatchGrpTrans:
        GrpList().SumDrCr(w.acc, from, to, dr, cr, 0);
        w.value = dr - cr;
        break;
      default:
        break;
    }
  }
}

int CWatch::OpenItem(int row) {
  WatchPage* page = CurPage();
  const int i = top_ + row;
  if (!page || row < 0 || i >= page->count) return 0;
  const WatchItem& w = page->items[size_t(i)];
  core::CCompany& co = core::Company();
  if (w.kind == kWatchNetProfit) {
    if (!co.HasRight(core::kRightFinancialResults, 0, {.change = false})) return 0;
    if (openBrowser) openBrowser("pl");
    return openBrowser ? 1 : 0;
  }
  if ((w.kind == kWatchItemBal || w.kind == kWatchItemTrans) && !co.hdr.isInv) {
    core::MsgBoxId(57725);
    return 0;
  }
  if (!co.HasRight(core::kRightTrialBalance, 0, {.change = false})) return 0;
  if (!IsAlive(w)) {
    core::MsgBoxId(57724);
    return 0;
  }
  if (setCurAcc) setCurAcc(w.acc);
  if (openBrowser) openBrowser(WatchItem::IsGroup(w.kind) ? "GrpBal" : "AccBal");
  return openBrowser ? 1 : 0;
}

int CWatch::EditSets(int currentPageOnly) {
  DropDeleted();
  if (currentPageOnly) {
    WatchPage* page = CurPage();
    if (!page || !editSetDialog) return 0;
    WatchPage copy = *page;
    if (!editSetDialog(copy)) return 0;
    copy.count = std::clamp(copy.count, 0, WatchPage::kMaxItems);
    *page = copy;
  } else {
    if (!editSetsDialog) return 0;
    Pages copy = pages_;
    int count = count_;
    if (!editSetsDialog(copy, count)) return 0;
    for (WatchPage& p : copy) p.count = std::clamp(p.count, 0, WatchPage::kMaxItems);
    pages_ = copy;
    count_ = count;
    if (cur_ >= count_) cur_ = count_ ? count_ - 1 : 0;
  }
  Bound();
  top_ = 0;
  RefreshValues();
  core::GetHost().UpdateStatusPanes();
  if (panelChanged) panelChanged();
  Save();
  return 1;
}

}  // namespace model

// Daily Balances: the month buttons, Previous and Next move within the
// current year; the combo box switches the account or group (the yearly
// statistics follow); the view and Hide Zeros change only the day grid.
#include "browsers/ui/dailybaldlg.h"

#include <cstdio>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "ids/dialogs/browsers.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/ui/dc.h"

namespace browsers {

namespace daily_bal = dlgid::daily_bal;

namespace {

constexpr ui::ColorRef kRed = 0x0000FF, kBlack = 0x000000, kLine = 0x808080, kWhite = 0xFFFFFF;
constexpr int kMonthButtons[12] = {daily_bal::Month1, daily_bal::Month2, daily_bal::Month3,  daily_bal::Month4,  daily_bal::Month5,  daily_bal::Month6,
                                   daily_bal::Month7, daily_bal::Month8, daily_bal::Month9, daily_bal::Month10, daily_bal::Month11, daily_bal::Month12};

std::string DrCrText(double v) { return core::Trim(core::AmtTextDrCr(v, core::CompanyCtx().decimals)); }

}  // namespace

// A month position outside 0 to 11 falls back to 0, so month_ can serve as an offset into the year
// from the start.
CDailyBalDlg::CDailyBalDlg(const DailyBalAsk& ask)
    : CBaseDlg(daily_bal::kDialog, nullptr, "DLG_BALANCES.HTM"),
      kind_(ask.kind),
      month_(ask.monthPos < 0 || ask.monthPos > 11 ? 0 : ask.monthPos) {
  subject_.index = ask.index;
  subject_.group = ask.isGroup;
}

// Sets the kind filter on the list before handing it out, so the combo box is filled only after
// the filter is in place.
core::ListboxServer& CDailyBalDlg::List() {
  if (subject_.group) {
    model::GrpList().FilterByKind(kind_);
    return model::GrpList().NameList();
  }
  model::AccList().FilterByKind(kind_);
  return model::AccList().NameIndex();
}

// month_ counts from the company's first month, not from January: position 0 is the month in
// first_.
int32_t CDailyBalDlg::MonthIndex() const { return first_ + month_; }

int CDailyBalDlg::DaysShown() const { return core::DaysInMonth(MonthIndex()); }

bool CDailyBalDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Both must be set before Recompute and SetMonth run below, since the statistics, the month
  // names and the day balances all start from them.
  first_ = core::CompanyCtx().firstMonth;
  start_ = core::MakeDate(first_, 1);
  SetCheck(daily_bal::Balances, 1);
  balances_ = true;
  combo_.Attach(*this, daily_bal::Combo);
  combo_.Init(&List(), subject_.index);
  combo_.Fill();
  On(daily_bal::Combo, ui::kSelChange, [this] {
    const int id = combo_.GetSelId();
    // No selection, or the same one again, is ignored, which spares working out the whole year's
    // statistics for nothing.
    if (id < 0 || id == subject_.index) return;
    subject_.index = id;
    Recompute();
    Invalidate();
  });
  Recompute();
  for (int i = 0; i < 12; ++i) {
    SetText(kMonthButtons[i], std::string(1, core::MonthName(first_ + i, 0)[0]));
    // The position is captured by value because the handler runs long after the loop has ended.
    OnClick(kMonthButtons[i], [this, i] { SetMonth(i); });
  }
  SetCheck(daily_bal::HideZeros, core::Company().GetHideZeros() ? 1 : 0);
  OnClick(daily_bal::Balances, [this] { balances_ = true; Invalidate(); });
  OnClick(daily_bal::Transactions, [this] { balances_ = false; Invalidate(); });
  // Hide Zeros is a setting of the company, not of this dialog: it is toggled there and the header
  // is saved at once. The box is then set from the company's state, so it shows what is really in
  // force.
  OnClick(daily_bal::HideZeros, [this] {
    core::Company().ToggleHideZeros();
    core::Company().SaveHdr();
    SetCheck(daily_bal::HideZeros, core::Company().GetHideZeros() ? 1 : 0);
    Invalidate();
  });
  // Previous and Next stop at the ends of the year, so SetMonth gets only positions from 0 to 11.
  OnClick(daily_bal::Prev, [this] { if (month_ > 0) SetMonth(month_ - 1); });
  OnClick(daily_bal::Next, [this] { if (month_ < 11) SetMonth(month_ + 1); });
  SetOwnerDraw(daily_bal::Grid, [this](ui::DC& dc, const ui::Rect& client) { PaintGrid(dc, client); });
  // Comes last to push the right month button, write the month's name and ask for the first
  // painting.
  SetMonth(month_);
  return true;
}

// Sets the pushed state of all twelve buttons, so the one for the month left behind is released.
// The yearly figures do not depend on the month and are left alone.
void CDailyBalDlg::SetMonth(int pos) {
  month_ = pos;
  for (int i = 0; i < 12; ++i) SetPushed(kMonthButtons[i], i == month_);
  SetText(daily_bal::Month, core::MonthNameShort(MonthIndex(), 1));
  Invalidate();
}

// Depends on the subject and the year only, so it runs at the start and when the combo box changes
// the subject. The grid does not use these figures; its values are worked out day by day while
// painting.
void CDailyBalDlg::Recompute() {
  const int dec = core::CompanyCtx().decimals;
  stats_ = DailyYearStats(subject_, first_, dec);
  SetText(daily_bal::Minimum, DrCrText(stats_.minimum));
  SetText(daily_bal::Maximum, DrCrText(stats_.maximum));
  SetText(daily_bal::Average, DrCrText(stats_.average));
  SetText(daily_bal::Days, std::to_string(stats_.days));
}

// s counts from 0, so s = 0 is the 1st of the month. The trailing space keeps the right-aligned
// number off the box's edge.
std::string CDailyBalDlg::DayNumberText(int s, bool& red) const {
  red = core::WeekDay(core::MakeDate(MonthIndex(), s + 1)) == 0;
  return std::to_string(s + 1) + " ";
}

// A balance is worked out from the start of the year up to the day, a movement from the day alone.
// Sign and zero are both judged at the company's decimals, and red is set even when the text comes
// back empty.
std::string CDailyBalDlg::DayValueText(int s, bool& red) const {
  const core::PackedDate day = core::MakeDate(MonthIndex(), s + 1);
  const double v = balances_ ? DayBalance(subject_, day, start_) : DayMovement(subject_, day);
  const int dec = core::CompanyCtx().decimals;
  red = core::AmtLt(v, 0, dec) != 0;
  if (core::Company().GetHideZeros() && core::AmtEq(v, 0, dec)) return std::string();
  return std::string(core::AmtTextDrCr(v, dec)) + " ";
}

void CDailyBalDlg::PaintGrid(ui::DC& dc, const ui::Rect& client) {
  dc.FillSolid(client, kWhite);
  dc.SelectFont(ui::Font::DialogFont());
  dc.SetBkTransparent(true);
  dc.SelectPen(kLine, 1);
  // Without a brush, Rectangle draws only the outline and leaves the white background as filled
  // above.
  dc.SelectNullBrush();
  const int h = dc.GetTextExtent("0").cy;
  const unsigned flags = ui::kDtSingleLine | ui::kDtVCenter | ui::kDtRight | ui::kDtNoPrefix;
  const std::vector<DayCell> cells = DayGrid(client.left, client.top, client.Width(), client.Height(), h, DaysShown());
  for (size_t s = 0; s < cells.size(); ++s) {
    const DayCell& c = cells[s];
    const ui::Rect dayBox{c.left, c.top, c.dayRight, c.bottom}, valueBox{c.valueLeft, c.top, c.right, c.bottom};
    dc.Rectangle(dayBox);
    dc.Rectangle(valueBox);
    bool red = false;
    const std::string day = DayNumberText(int(s), red);
    dc.SetTextColor(red ? kRed : kBlack);
    dc.DrawText(day, dayBox, flags);
    // This call overwrites red, so the text colour has to be chosen again: a red day number says
    // nothing about the value beside it.
    const std::string value = DayValueText(int(s), red);
    // A hidden zero keeps its empty box, so the grid stays whole.
    if (value.empty()) continue;
    dc.SetTextColor(red ? kRed : kBlack);
    dc.DrawText(value, valueBox, flags);
  }
}

}  // namespace browsers

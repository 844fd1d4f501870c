// CCSplit and CLstCSplit: shares of an account line among cost centres.
#include "vouentry/ccsplit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/groups/ccsplit.h"
#include "model/groups/grprec.h"

namespace vouentry {

namespace csplit = dlgid::csplit;
namespace lst_csplit = dlgid::lst_csplit;

namespace {
// Divides an account line's amount among cost centres and stores the shares in the voucher buffer.
// CCSplit works on its own copy of the rows: OnAdd and OnDelete change them, Refresh then
// recomputes the total and the choices still open, and OnOK writes them back. DefaultShares
// supplies the proposal for a new line, calculated in whole units so that rounding loses nothing.
// CLstCSplit lists a run of lines and opens CCSplit on the selected one.
int Dec() { return core::CompanyCtx().decimals; }
std::string Amt(double x) { return core::Trim(core::AmtText(x, Dec())); }

// The default split's shares of a line, in whole units of the company's
// last decimal: each share the nearest unit (half away from zero) of its
// exact part; when the parts make up the whole line the units still
// missing go one at a time to the shares that rounding moved furthest the
// other way (of equal ones the later share), so the shares add up to the
// line exactly.
std::vector<double> DefaultShares(const model::CcSplit& def, double lineAmt) {
  const int d = Dec();
  // Worked example with two decimals: a line of 0.05 is 5 units, and two entries of 5000 each have
  // the exact part 25000, rounded to 3. The sum 6 leaves a gap of -1, both rests are -5000, so the
  // later entry gives up a unit and the shares are 0.03 and 0.02.
  const int64_t line = core::AmtUnits(lineAmt, d);
  // The stored count is held to the array's size before it is used for indexing.
  const int n = std::clamp(def.count, 0, int(model::CcSplit::kMaxEntries));
  std::vector<int64_t> units(static_cast<size_t>(n)), rest(static_cast<size_t>(n));
  int64_t sum = 0, percents = 0;
  for (int i = 0; i < n; ++i) {
    const int64_t p = def.entries[size_t(i)].percent;
    const int64_t exact = p * line;  // in 1/10000 of a unit
    const int64_t mag = (std::llabs(exact) + 5000) / 10000;
    units[size_t(i)] = exact < 0 ? -mag : mag;
    rest[size_t(i)] = exact - units[size_t(i)] * 10000;
    sum += units[size_t(i)];
    percents += p;
  }
  int64_t gap = line - sum;
  // 10000 stands for the whole line. A default that adds up to less or more is meant to leave a
  // difference, so its gap is not spread.
  if (percents == 10000 && gap != 0) {
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    const int step = gap > 0 ? 1 : -1;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      if (rest[size_t(a)] != rest[size_t(b)])
        return step > 0 ? rest[size_t(a)] > rest[size_t(b)] : rest[size_t(a)] < rest[size_t(b)];
      return a > b;
    });
    // Rounding moves each share by at most half a unit, so the gap is at most half the number of
    // entries and one pass closes it.
    for (size_t k = 0; gap != 0 && k < order.size(); ++k, gap -= step) units[size_t(order[k])] += step;
  }
  std::vector<double> out;
  for (int64_t u : units) out.push_back(core::UnitsAmt(u, d));
  return out;
}
}  // namespace

// The rows are copied from the voucher, so leaving without OK changes nothing there. The line
// number must be a valid index, because it is used at once.
CCSplit::CCSplit(model::CVoucher& v, int line, LineAsk ask, ui::WindowHandle parent)
    : CBaseDlg(csplit::kDialog, parent, "DLG_CSPLIT.HTM"),
      v_(v),
      line_(line),
      newLine_(ask.newLine),
      readOnly_(ask.readOnly),
      lineAmt_(v.lines[size_t(line)].amt),
      rows_(v.costSplits[size_t(line)]) {
  for (const model::CSplit& r : rows_) total_ += r.amt;
}

int CCSplit::Applies(int account) {
  model::CAccList& a = model::AccList();
  return core::Company().hdr.isCost && a.GetCcCount() > 0 && account >= 0 && a.IsUnder(account, model::kGrpRevenue);
}

bool CCSplit::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Enter either moves through the fields by way of OnReturn or presses OK directly, depending on
  // the user's setting.
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : int(ui::kIdOk));
  const int acc = v_.lines[size_t(line_)].acc;
  if (!Applies(acc)) {
    // A line whose account takes no split closes the dialog before any control is attached.
    EndDialog(ui::kIdCancel);
    return false;
  }
  cc_.Attach(*this, csplit::Cc);
  amount_.Attach(*this, csplit::Amount);
  amount_.Setup(-1, Dec(), true, lineAmt_);
  list_.Attach(*this, csplit::List);
  list_.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= int(rows_.size())) return {};
    const model::CSplit& r = rows_[size_t(row)];
    return col == 0 ? model::AccList().GetAccName(r.cost) : Amt(r.amt);
  });
  list_.Init(nullptr, -1, {{"Account", 60, false}, {"Amount", 40, true}});
  SetText(csplit::Info, model::AccList().GetAccName(acc) + " : " + core::Trim(core::AmtTextDrCr(lineAmt_, Dec())));
  model::CcSplit def;
  model::AccList().GetCcSplit(acc, def);
  bool autoAccept = false;
  if (newLine_ && def.count > 0 && model::AccList().IsCcSplitValid(def)) {
    // The proposal replaces the rows copied from the voucher instead of adding to them.
    rows_.clear();
    const std::vector<double> shares = DefaultShares(def, lineAmt_);
    for (size_t i = 0; i < shares.size(); ++i) {
      model::CSplit r;
      r.cost = def.entries[i].costCenter;
      r.amt = shares[i];
      rows_.push_back(r);
    }
    autoAccept = def.dcssType == 2;
  }
  // The combo must have its list before Refresh, which filters and fills it.
  cc_.Init(&model::AccList().NameIndex(), -1);
  list_.PlaceOverCell(1, csplit::Total);
  Refresh();
  OnClick(csplit::Add, [this] { OnAdd(); });
  OnClick(csplit::Delete, [this] { OnDelete(); });
  OnClick(dialogs::kNextFieldId, [this] { OnReturn(); });
  // When the rows already cover the line, the focus goes to OK; otherwise entry starts at the cost
  // centre.
  SetFocus(core::AmtEq(total_, lineAmt_, Dec()) ? int(ui::kIdOk) : int(csplit::Cc));
  Show(csplit::Lock, readOnly_);
  if (readOnly_)
    for (int id : {int(csplit::CcLbl), int(csplit::Cc), int(csplit::AmtLbl), int(csplit::Amount), int(ui::kIdOk), int(csplit::Add),
                   int(csplit::Delete)})
      Enable(id, false);
  // Done last, when the rows are complete. OnOK stores them and ends the dialog without the user
  // acting.
  if (autoAccept && !readOnly_) OnOK();
  return false;
}

// Brings the window in line with rows_, and must run after each change to them. The amount box
// offers the remainder without its sign: for a line of -100 with -60 assigned it shows 40.
void CCSplit::Refresh() {
  total_ = 0;
  for (const model::CSplit& r : rows_) total_ += r.amt;
  list_.SaveSel();
  list_.SetRowCount(int(rows_.size()));
  list_.RestoreSel();
  amount_.SetAmount(std::fabs(lineAmt_ - total_));
  model::CAccList& a = model::AccList();
  // The name index is shared, so the filter is set anew each time. Centres already used are hidden
  // before ApplyFilter, which keeps a centre from being chosen twice.
  a.FilterByKind(2);
  for (const model::CSplit& r : rows_) a.NameIndex().Hide(r.cost);
  a.NameIndex().ApplyFilter();
  cc_.SetCurId(-1);
  cc_.Fill();
  SetText(csplit::Total, Amt(total_));
}

void CCSplit::OnAdd() {
  if (readOnly_) return;
  double amt = std::fabs(amount_.GetAmount());
  // The amount typed counts as a size, and the sign comes from the line: 40 on a line of -100 is
  // stored as -40.
  if (core::AmtLt(lineAmt_, 0, Dec())) amt = -amt;
  if (core::AmtEq(amt, 0, Dec())) {
    SetFocus(csplit::Amount);
    return;
  }
  const int cc = cc_.GetSelId();
  if (cc < 0) {
    SetFocus(csplit::Cc);
    return;
  }
  rows_.push_back(model::CSplit{amt, cc});
  // Remembers the choice as picked; OnOK passes it on if the row is still there by then.
  chosen_.Chose(cc);
  Refresh();
  SetFocus(core::AmtEq(total_, lineAmt_, Dec()) ? int(ui::kIdOk) : int(csplit::Cc));
}

void CCSplit::OnDelete() {
  if (readOnly_) return;
  const int row = list_.GetSelRow();
  if (row < 0 || row >= int(rows_.size())) return;
  rows_.erase(rows_.begin() + row);
  Refresh();
}

void CCSplit::OnReturn() {
  // Ctrl+Enter accepts from any field, Enter in the amount adds the row, and elsewhere it moves
  // on.
  if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
  else if (FocusId() == csplit::Amount) OnAdd();
  else NextDlgCtrl();
}

void CCSplit::OnOK() {
  if (readOnly_) return;
  v_.costSplits[size_t(line_)] = rows_;
  // Goes through the remaining rows, so a centre that was added and then deleted is not handed to
  // the voucher.
  for (const model::CSplit& r : rows_) chosen_.HandTo(v_.picks, {r.cost});
  EndDialog(ui::kIdOk);
}

CLstCSplit::CLstCSplit(model::CVoucher& v, int first, int count, LineAsk ask, ui::WindowHandle parent)
    : CBaseDlg(lst_csplit::kDialog, parent, "DLG_LST_CSPLIT.HTM"),
      v_(v),
      first_(first),
      count_(count),
      ask_(ask) {}

bool CLstCSplit::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  list_.Attach(*this, lst_csplit::List);
  list_.SetCellText([this](int row, int, int col) -> std::string {
    // Rows count from 0 while the voucher's lines start at first_; both the range and the buffer's
    // limit are checked before indexing.
    const int n = first_ + row;
    if (row < 0 || row >= count_ || n >= model::kMaxASplit) return {};
    const model::ASplit& l = v_.lines[size_t(n)];
    return col == 0 ? model::AccList().GetAccName(l.acc) : core::Trim(core::AmtTextDrCr(l.amt, Dec()));
  });
  list_.Init(nullptr, -1, {{"Account", 50, false}, {"Amount", 50, true}});
  list_.SetRowCount(count_);
  if (count_ > 0) list_.SelectRow(0);
  OnClick(lst_csplit::Edit, [this] { OnEdit(); });
  On(lst_csplit::List, ui::kDblClick, [this] { OnEdit(); });
  return true;
}

void CLstCSplit::OnEdit() {
  const int row = list_.GetSelRow();
  if (row < 0 || row >= count_ || first_ + row >= model::kMaxASplit) return;
  // CCSplit writes straight into the voucher on OK. The account and amount shown here do not
  // change, so the list needs no refresh.
  CCSplit dlg(v_, first_ + row, ask_, Handle());
  dlg.DoModal();
}

}  // namespace vouentry

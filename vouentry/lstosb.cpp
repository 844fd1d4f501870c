// CLstOsb: the rows of a party's open bills, their sort and quick search,
// the amounts set against them and the line's adjustments on OK.
#include "vouentry/lstosb.h"

#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/recsort.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/bills/osb.h"
#include "platform/sys/codec.h"
#include "platform/sys/text.h"
#include "platform/ui/keys.h"

namespace vouentry {

namespace lst_osb = dlgid::lst_osb;

namespace {
// Lets the amount of one account line be set against the party's open bills. Opening fills a
// temporary file with one fixed-size record per bill, Resort orders that file and refills the
// quick search with its row numbers, and the list reads its cells back through Row. OnEdit writes
// a typed amount into the record and keeps adjusted_ in step, so what is still on account is
// lineAmt_ less adjusted_. OnOK then replaces the line's adjustments with the rows that carry an
// amount.
int Dec() { return core::CompanyCtx().decimals; }
std::string DrCr(double x) { return core::Trim(core::AmtTextDrCr(x, Dec())); }
const std::vector<std::string> kTitles = {"Date",   "Vou Number", "Bill Amount", "Outstanding",
                                          "Adjust", "Reference",  "Remark"};

// The offsets must match the rows ListForParty writes, and PutRow repeats offset 72 for the
// adjustment. The remark ends at 88 + 501 = 589, inside the 592-byte row.
OsbRow Decode(const uint8_t* p) {
  OsbRow r;
  r.bill = plat::GetI32(p, 0);
  r.date = plat::GetI32(p, 4);
  r.number = plat::GetStr(p, 8, 26);
  r.ref = plat::GetStr(p, 34, 25);
  r.outstanding = plat::GetF64(p, 64);
  r.adjust = plat::GetF64(p, 72);
  r.billAmount = plat::GetF64(p, 80);
  r.remark = plat::GetStr(p, 88, 501);
  return r;
}

int CompareAmt(double a, double b) { return core::AmtCompare(a, b, Dec()); }

// Orders two rows by a column (bill amounts as amounts, like the other two).
int CompareBy(int col, const OsbRow& a, const OsbRow& b) {
  // Dates compare as stored integers and texts without regard to case; the remark column takes the
  // default branch.
  switch (col) {
    case CLstOsb::kColDate: return a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
    case CLstOsb::kColNumber: return plat::CompareNoCase(a.number, b.number);
    case CLstOsb::kColBill: return CompareAmt(a.billAmount, b.billAmount);
    case CLstOsb::kColOutstanding: return CompareAmt(a.outstanding, b.outstanding);
    case CLstOsb::kColAdjust: return CompareAmt(a.adjust, b.adjust);
    case CLstOsb::kColRef: return plat::CompareNoCase(a.ref, b.ref);
    default: return plat::CompareNoCase(a.remark, b.remark);
  }
}
}  // namespace

// The amount, side and account are copied here, so a later change to the line in the voucher is
// not seen by the open dialog. A negative amount makes it a credit line.
CLstOsb::CLstOsb(model::CVoucher& v, int line, const model::CVoucher* orig, bool readOnly, ui::WindowHandle parent)
    : CRowPickDlg(lst_osb::kDialog, parent, "DLG_LST_OSB.HTM"),
      v_(v),
      line_(line),
      orig_(orig),
      readOnly_(readOnly),
      lineAmt_(v.lines[size_t(line)].amt),
      credit_(core::AmtLt(v.lines[size_t(line)].amt, 0, core::CompanyCtx().decimals) != 0),
      account_(v.lines[size_t(line)].acc) {
  sortCol_ = kColDate;
  quickCol_ = kColRef;
}

// A row out of range or a short read gives an empty row with bill -1, so callers need no error
// path of their own.
OsbRow CLstOsb::Row(int n) const {
  uint8_t rec[model::kOsbRowSize] = {};
  if (n < 0 || n >= rows_ || file_.ReadAt(rec, sizeof rec, int64_t(n) * int64_t(sizeof rec)) != sizeof rec)
    return OsbRow{};
  return Decode(rec);
}

// Reads the whole record and replaces just the adjustment, so the other fields survive. When the
// read fails nothing is written.
void CLstOsb::PutRow(int n, const OsbRow& r) {
  uint8_t rec[model::kOsbRowSize] = {};
  if (file_.ReadAt(rec, sizeof rec, int64_t(n) * int64_t(sizeof rec)) != sizeof rec) return;
  plat::PutF64(rec, 72, r.adjust);
  file_.WriteAt(rec, sizeof rec, int64_t(n) * int64_t(sizeof rec));
}

bool CLstOsb::OnInitDialog() {
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : int(ui::kIdOk));
  file_ = core::OpenTempFile();
  rows_ = account_ >= 0 && file_.IsOpen()
              ? model::Osb().ListForParty(file_, account_, credit_ ? 1 : 0, adjusted_, v_, line_, orig_)
              : 0;
  ShowOnAccount();
  // With no open bills, no account or no temporary file the dialog ends as cancelled before the
  // list is set up.
  if (rows_ <= 0) {
    EndDialog(ui::kIdCancel);
    return false;
  }
  list_.Attach(*this, lst_osb::List);
  list_.SetCellText([this](int, int entry, int col) { return CellText(entry, col); });
  // The widths share the list's width (100 %), the three amounts widest:
  // an amount cut short would read as another.
  list_.Init(&quick_, -1,
             {{"Date", 11, false}, {"Vou Number", 12, false}, {"Bill Amount", 16, true}, {"Outstanding", 16, true},
              {"Adjust", 16, true}, {"Reference", 12, false}, {"Remark", 17, false}});
  InitOrderControls(kTitles);
  // Resort ends by reloading the list, so it has to come after Attach and Init and before a row is
  // selected.
  Resort();
  if (quick_.VisibleCount() > 0) list_.SelectRow(0);
  SetText(lst_osb::AccName, model::AccList().GetAccName(account_));
  SetText(lst_osb::LineAmt, DrCr(lineAmt_));
  Show(lst_osb::Lock, readOnly_);
  if (readOnly_) {
    Enable(ui::kIdOk, false);
    Enable(lst_osb::Edit, false);
  }
  WireListControls();
  OnClick(lst_osb::Edit, [this] { OnEdit(); });
  On(lst_osb::List, ui::kDblClick, [this] { OnEdit(); });
  // Enter accepts on OK or with Ctrl held, edits the row when the list has the focus, and
  // otherwise moves to the next control.
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else if (FocusId() == lst_osb::List) OnEdit();
    else NextDlgCtrl();
  });
  CBaseDlg::OnInitDialog();
  SetFocus(lst_osb::List);
  return false;
}

std::string CLstOsb::CellText(int entry, int col) const {
  const OsbRow r = Row(quick_.IdOfEntry(entry));
  switch (col) {
    case kColDate: return core::DateText(r.date);
    case kColNumber: return r.number;
    case kColBill: return DrCr(r.billAmount);
    case kColOutstanding: return DrCr(r.outstanding);
    case kColAdjust: return core::AmtEq(r.adjust, 0, Dec()) ? std::string() : DrCr(r.adjust);
    case kColRef: return r.ref;
    default: return r.remark;
  }
}

// A digit starts the amount entry with that digit already typed, so on this list digits do not
// reach the quick search.
bool CLstOsb::OnListChar(int ch) {
  if (ch >= '0' && ch <= '9') {
    OnEdit(ch);
    return true;
  }
  return CRowPickDlg::OnListChar(ch);
}

void CLstOsb::Resort() {
  const int col = sortCol_;
  SortRows(model::kOsbRowSize,
           [col](const uint8_t* a, const uint8_t* b) { return CompareBy(col, Decode(a), Decode(b)); });
  // Sorting moves records to other row numbers, which are the ids in the quick search, so it is
  // emptied and refilled after each sort.
  quick_.Free();
  quick_.Alloc(rows_);
  for (int n = 0; n < rows_; ++n) {
    const OsbRow r = Row(n);
    std::string text;
    switch (quickCol_) {
      case kColDate: text = core::DateText(r.date); break;
      case kColNumber: text = r.number; break;
      case kColBill: text = DrCr(r.billAmount); break;
      case kColOutstanding: text = DrCr(r.outstanding); break;
      case kColAdjust: text = DrCr(r.adjust); break;
      case kColRef: text = r.ref; break;
      default: text = r.remark; break;
    }
    quick_.Add(text, n);
  }
  ShowRows();
}

void CLstOsb::ShowOnAccount() { SetText(lst_osb::OnAccount, "On Account : " + DrCr(lineAmt_ - adjusted_)); }

void CLstOsb::OnEdit(int firstKey) {
  if (readOnly_) return;
  const int n = SelectedRecord();
  if (n < 0) return;
  OsbRow r = Row(n);
  // The row's old amount comes out of the total first, so the limit below counts just the other
  // rows. Both ways out of the loop add r.adjust back: the old amount after a cancel, the new one
  // after an entry.
  adjusted_ -= r.adjust;
  double proposal;
  if (core::AmtEq(r.adjust, 0, Dec())) {
    const double rest = std::fabs(lineAmt_ - adjusted_);
    const double out = std::fabs(r.outstanding);
    // A row without an amount is offered the smaller of the rest and the bill. With a line of 1000
    // and 700 set elsewhere, a bill of 500 gets 300 and a bill of 200 gets 200.
    proposal = core::AmtGt(rest, out, Dec()) ? out : rest;
  } else {
    proposal = std::fabs(r.adjust);
  }
  for (;;) {
    double entered = proposal;
    if (!dialogs::AskAmount("Enter Amount", entered, false, Dec(), firstKey)) break;
    entered = std::fabs(entered);
    if (credit_) entered = -entered;
    // All adjustments together may not exceed the line: at -1000 with -700 set elsewhere, typing
    // 400 makes -1100 and is refused. The entry reopens with 400, and without the first digit,
    // which would otherwise be passed in again.
    if (core::AmtGt(std::fabs(entered + adjusted_), std::fabs(lineAmt_), Dec())) {
      core::MsgBoxIdWarn(1373);
      proposal = std::fabs(entered);
      firstKey = 0;
      continue;
    }
    r.adjust = entered;
    // The record is written before the reload because the list draws its cells from the file.
    PutRow(n, r);
    ReloadToNextRow();
    break;
  }
  adjusted_ += r.adjust;
  ShowOnAccount();
  if (core::AmtEq(lineAmt_ - adjusted_, 0, Dec())) SetFocus(ui::kIdOk);
}

void CLstOsb::OnOK() {
  if (readOnly_) return;
  // An amount left over only brings up a message; OK carries on and the rest stays on account.
  if (!core::AmtEq(adjusted_, lineAmt_, Dec())) core::RtfMsgId(1378, DrCr(lineAmt_ - adjusted_));
  std::vector<model::OsbSplit>& adj = v_.osbSplits[size_t(line_)];
  adj.clear();
  for (int n = 0; n < rows_; ++n) {
    const OsbRow r = Row(n);
    if (core::AmtEq(r.adjust, 0, Dec())) continue;
    model::OsbSplit s;
    s.amt = r.adjust;
    s.bill = r.bill;
    s.next = -1;
    adj.push_back(s);
  }
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry

// CEdVouSund: the rows of the formula sundry entries, their paging and the
// handlers that recompute after each change.
#include "vouentry/edvousund.h"

#include <algorithm>
#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/keys.h"

namespace vouentry {

namespace ed_vou_sund = dlgid::ed_vou_sund;

namespace {
int Dec() { return core::CompanyCtx().decimals; }
// The five tables give the control ids of a page row and must each hold kRows entries. They are
// looked up because the ids do not run on evenly: the amount of row 8 is 1319 and that of row 9 is
// 1337.
constexpr int kPrompt[] = {1302, 1306, 1309, 1312, 1315, 1318, 1321, 1324, 1316, 1322, 1338, 1341};
constexpr int kAcc[] = {1325, 1326, 1327, 1328, 1329, 1330, 1331, 1332, 1333, 1334, 1339, 1342};
constexpr int kAmt[] = {1300, 1305, 1308, 1311, 1314, 1317, 1320, 1323, 1319, 1337, 1340, 1343};
constexpr int kRun[] = {1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1112, 1118, 1119, 1120};
constexpr int kSignText[] = {1111, 1125, 1113, 1114, 1115, 1126, 1116, 1117, 1121, 1127, 1122, 1123};
}  // namespace

int CEdVouSund::AmtId(int r) { return kAmt[r]; }
int CEdVouSund::SignTextId(int r) { return kSignText[r]; }

// The count is clamped before the copy, so work_ is not overrun. calc_ computes on work_ itself,
// which is why work_ and count_ must stay declared ahead of it in the class.
CEdVouSund::CEdVouSund(model::CusVouEntry* entries, int count, const model::CVoucher& v, SundAsk ask,
                       ui::WindowHandle parent)
    : CBaseDlg(ed_vou_sund::kDialog, parent, "DLG_ED_VOUSUND.HTM", {.cornerEmblem = false}),
      src_(entries),
      count_(std::clamp(count, 0, model::kCusVouMaxEntries)),
      v_(v),
      prefilled_(ask.prefilled),
      journal_(ask.journal),
      takeDefaults_(ask.takeDefaults),
      calc_(work_, count_, v, ask.journal) {
  for (int m = 0; m < count_; ++m) work_[size_t(m)] = entries[m];
}

bool CEdVouSund::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : int(ui::kIdOk));
  SetText(ed_vou_sund::Total, core::Trim(core::AmtText(calc_.spTotal, Dec())));
  if (count_ <= kRows) {
    Show(ed_vou_sund::Next, false);
    Show(ed_vou_sund::Prev, false);
  }
  if (takeDefaults_) {
    // Entries before prefilled_ keep what the caller gave: with 2 prefilled out of 5, entries 2, 3
    // and 4 go back to their defaults. A negative value counts as 0.
    for (int m = std::max(prefilled_, 0); m < count_; ++m) {
      work_[size_t(m)].selAcc = work_[size_t(m)].acc;
      work_[size_t(m)].selAmt = work_[size_t(m)].amt;
    }
    calc_.keepTyped = 0;
  } else {
    calc_.keepTyped = 1;
  }
  for (int m = 0; m < count_; ++m) {
    model::CusVouEntry& e = work_[size_t(m)];
    // Runs after the defaults are taken, because the multiplier of an item tax comes from the
    // selected account.
    e.selPerc = e.amtType == 2 && e.isItemTax ? SundCalc::TaxMultiplier(e.selAcc) : e.mulFactor;
  }
  for (int r = 0; r < kRows; ++r) {
    accs_[size_t(r)].Attach(*this, kAcc[r]);
    muls_[size_t(r)].Attach(*this, MulId(r));
    muls_[size_t(r)].Setup(-1, 4);
    amts_[size_t(r)].Attach(*this, kAmt[r]);
    amts_[size_t(r)].Setup(-1, Dec());
    // The handlers are set once and serve every page: they add the row to first_ when they run, so
    // row 3 means entry 15 while first_ is 12.
    const int row = r;
    On(kAmt[r], ui::kEnKillFocus, [this, row] {
      // Filling the controls can raise the same events as the user does; showing_ keeps those from
      // being taken as input.
      if (showing_) return;
      const int m = first_ + row;
      if (m >= count_) return;
      calc_.SetTyped(m, std::fabs(amts_[size_t(row)].GetAmount()));
      // Starts after the entry so that the typed amount stands and only those below it follow. A
      // changed multiplier, account or sign starts at the entry itself, whose own amount then
      // depends on it.
      Recalc(m + 1);
    });
    On(MulId(r), ui::kEnKillFocus, [this, row] {
      if (showing_) return;
      const int m = first_ + row;
      if (m >= count_) return;
      work_[size_t(m)].selPerc = muls_[size_t(row)].GetAmount();
      Recalc(m);
    });
    On(kAcc[r], ui::kCbnSelEndOk, [this, row] {
      if (!showing_ && first_ + row < count_) chosen_.Chose(accs_[size_t(row)].TakenId());
    });
    On(kAcc[r], ui::kSelChange, [this, row] {
      if (showing_) return;
      const int m = first_ + row;
      if (m >= count_) return;
      model::CusVouEntry& e = work_[size_t(m)];
      // Only for an item tax does the account alter the figures. For other entries the choice is
      // picked up later by ReadRows.
      if (e.amtType != 2 || !e.isItemTax) return;
      e.selAcc = accs_[size_t(row)].GetSelId();
      e.selPerc = SundCalc::TaxMultiplier(e.selAcc);
      Recalc(m);
    });
    On(SignListId(r), ui::kSelChange, [this, row] {
      if (showing_) return;
      const int m = first_ + row;
      if (m >= count_) return;
      // Index 0 is "Add" because ShowRows fills the list in that order.
      calc_.SetAdd(m, GetCurSel(SignListId(row)) == 0);
      Recalc(m);
    });
  }
  ShrinkToRows(std::min(count_, kRows));
  model::AccList().NameIndex().ShowAll();
  first_ = 0;
  ShowRows();
  OnClick(ed_vou_sund::Next, [this] { Turn(+1); });
  OnClick(ed_vou_sund::Prev, [this] { Turn(-1); });
  OnClick(ed_vou_sund::Recompute, [this] {
    // Lets go of the typed amounts and works the entries out again from the first.
    calc_.keepTyped = 0;
    Recalc(0);
  });
  OnClick(dialogs::kNextFieldId, [this] {
    const int focus = FocusId();
    if (ui::CurrentKeyMods().ctrl || focus == ui::kIdOk) OnOK();
    else if (focus == kAmt[kRows - 1] && first_ + kRows < count_) Turn(+1);
    else NextDlgCtrl();
  });
  return true;
}

// Fewer than twelve entries: the unused rows' height comes off the dialog.
void CEdVouSund::ShrinkToRows(int rows) {
  if (rows >= kRows || rows <= 0) return;
  const ui::Rect last = CtrlRect(kAmt[kRows - 1]);
  const ui::Rect used = CtrlRect(kAmt[rows - 1]);
  // The distance between the bottoms of the last row and the last used row. With bottoms at 400
  // and 280, the buttons move up by 120 and the frame and window lose 120 in height.
  const int dy = last.bottom - used.bottom;
  if (dy <= 0) return;
  for (int id : {int(ui::kIdOk), int(ui::kIdCancel), int(ed_vou_sund::Next), int(ed_vou_sund::Prev), int(ed_vou_sund::Recompute),
                 int(ed_vou_sund::RecomputeText)}) {
    const ui::Rect r = CtrlRect(id);
    MoveCtrl(id, ui::Rect{r.left, r.top - dy, r.right, r.bottom - dy});
  }
  const ui::Rect f = CtrlRect(ed_vou_sund::Frame);
  MoveCtrl(ed_vou_sund::Frame, ui::Rect{f.left, f.top, f.right, f.bottom - dy});
  const ui::Rect w = WindowRect();
  MoveWindow(ui::Rect{w.left, w.top, w.right, w.bottom - dy});
  CenterOnParent();
}

void CEdVouSund::ShowRows() {
  // Set for the whole rebuild, as combos and amounts are filled below and their handlers must not
  // write back.
  showing_ = true;
  calc_.Recalc(first_);
  Enable(ed_vou_sund::Next, first_ + kRows < count_);
  Enable(ed_vou_sund::Prev, first_ > 0);
  model::CAccList& a = model::AccList();
  for (int r = 0; r < kRows; ++r) {
    const int m = first_ + r;
    const bool used = m < count_;
    for (int id : {kPrompt[r], kAcc[r], MulId(r), kAmt[r], kRun[r], kSignText[r], SignListId(r)}) Show(id, used);
    if (!used) continue;
    const model::CusVouEntry& e = work_[size_t(m)];
    SetText(kPrompt[r], e.prompt);
    // The sign is a choice only for sign type 2, except when amount type 3 has round type 0. The
    // fixed text and the list share the row, and one of them is hidden.
    const bool choice = e.signType == 2 && !(e.amtType == 3 && e.roundType == 0);
    Show(SignListId(r), choice);
    Show(kSignText[r], !choice);
    if (choice) {
      ResetContent(SignListId(r));
      AddString(SignListId(r), "Add");
      AddString(SignListId(r), "Less");
      SetCurSel(SignListId(r), calc_.SignText(m) == "Add" ? 0 : 1);
    }
    const int side = e.signType == 1 ? 1 : 0;
    if (journal_ && m < 2) a.FilterByVouType(side, v_.hdr.type, 1);
    else a.FilterByVouType2(side, v_.hdr.type, 1);
    if (e.flags & model::kCveAccUnderGrp) a.FilterByGrpSet(e.grpList.data());
    // An account the filters hide (a definition older than the group
    // masks) still shows as the entry's own.
    if (e.selAcc >= 0 && !a.NameIndex().IsVisible(e.selAcc)) a.NameIndex().ShowAll();
    // The combos share one name index, so each must be filled before the next row sets its own
    // filter.
    accs_[size_t(r)].Init(&a.NameIndex(), e.selAcc);
    accs_[size_t(r)].Fill();
    Enable(kAcc[r], (e.flags & model::kCveEditAcc) != 0);
    Enable(kAmt[r], e.isEditAmt != 0);
    Enable(MulId(r), e.isEditPerc != 0 && e.amtType != 4);
    if (e.amtType == 4) Show(MulId(r), false);
  }
  ShowValues();
  showing_ = false;
}

// Refreshes only figures and signs, leaving the account combos alone. It relies on ShowRows having
// decided which sign control is visible, and it restores showing_ because ShowRows calls it with
// the flag already set.
void CEdVouSund::ShowValues() {
  const bool was = showing_;
  showing_ = true;
  for (int r = 0; r < kRows && first_ + r < count_; ++r) {
    const int m = first_ + r;
    const model::CusVouEntry& e = work_[size_t(m)];
    amts_[size_t(r)].SetAmount(std::fabs(e.selAmt));
    muls_[size_t(r)].SetAmount(e.selPerc);
    SetText(kRun[r], core::Trim(core::AmtText(e.runTotal, Dec())));
    if (IsVisible(kSignText[r])) SetText(kSignText[r], calc_.SignText(m));
    else SetCurSel(SignListId(r), calc_.SignText(m) == "Add" ? 0 : 1);
  }
  Show(ed_vou_sund::Recompute, calc_.typedKept != 0);
  Show(ed_vou_sund::RecomputeText, calc_.typedKept != 0);
  showing_ = was;
}

void CEdVouSund::Recalc(int start) {
  calc_.Recalc(start);
  ShowValues();
}

// Takes over what the controls hold, which matters for a field that still has the focus and has
// not yet reported its change. Nothing is recomputed here.
void CEdVouSund::ReadRows() {
  for (int r = 0; r < kRows && first_ + r < count_; ++r) {
    const int m = first_ + r;
    // A fixed account stays the entry's own whatever the filtered combo shows.
    if (work_[size_t(m)].flags & model::kCveEditAcc) work_[size_t(m)].selAcc = accs_[size_t(r)].GetSelId();
    calc_.SetTyped(m, std::fabs(amts_[size_t(r)].GetAmount()));
    work_[size_t(m)].selPerc = muls_[size_t(r)].GetAmount();
  }
}

void CEdVouSund::Turn(int delta) {
  const int first = first_ + delta * kRows;
  // With 30 entries the pages start at 0, 12 and 24; a turn to 36 or below 0 is ignored.
  if (first < 0 || first >= count_) return;
  // Must come before first_ changes, or the values on screen would be stored in the entries of the
  // new page.
  ReadRows();
  first_ = first;
  ShowRows();
}

void CEdVouSund::OnOK() {
  ReadRows();
  // The only write to the caller's entries, so cancelling leaves them untouched. The array must
  // outlive the dialog.
  for (int m = 0; m < count_; ++m) src_[m] = work_[size_t(m)];
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry

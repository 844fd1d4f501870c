// CVouJob: the jobwork production voucher dialog.
#include "vouentry/jobwork/voujob.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/vouentry.h"
#include "masters/findaccdlg.h"
#include "masters/stock/proddlgs.h"
#include "model/accounts/acc.h"
#include "model/bills/osdoc.h"
#include "model/groups/grprec.h"
#include "model/stock/prod.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/checks/linerules.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/docs/lstosdoc.h"
#include "vouentry/enternew.h"
#include "vouentry/items/vouprodpkg_items.h"
#include "vouentry/jobwork/jobfill.h"
#include "vouentry/stock/vouprodpack.h"

namespace vouentry {

namespace vou_job = dlgid::vou_job;

namespace {
// The same limit as kJobFillItems in jobfill.cpp; the two must agree, or the check in
// OnAddConsumed would pass lines that AddConsumedLine then refuses.
constexpr int kItemLimit = model::kMaxISplit - 1;
}

// Ties the jobwork entry kind to this dialog; the factory builds a new CVouJob for each call.
void InstallJobwork(core::Joins& joins) {
  JoinEntryDialog(model::kUiJobWork, [](const EntryArgs& a) { return std::make_unique<CVouJob>(a); }, joins);
}

CVouJob::CVouJob(const EntryArgs& args) : CVouDlg(vou_job::kDialog, "DLG_VOUJOB.HTM", args) {}

bool CVouJob::OnInitDialog() {
  CVouDlg::OnInitDialog();
  model::CVoucher& v = *vouBuf;
  if (v.hdr.type == model::kVtPrincipalProd) SetText(vou_job::ProducedLbl, "Items Sent (Produced) :");
  const std::vector<dialogs::ListCol> cols = {{"Item", 50}, {"Produce", 25, true}, {"Consume", 25, true}};
  producedList_.Attach(*this, vou_job::Produced);
  producedList_.Init(nullptr, -1, cols);
  // The cells are not stored in the list: each is worked out from the row's index in produced_ or
  // consumed_, which Refresh fills.
  producedList_.SetCellText([this](int row, int, int col) { return Cell(produced_, row, col); });
  consumedList_.Attach(*this, vou_job::Consumed);
  consumedList_.Init(nullptr, -1, cols);
  consumedList_.SetCellText([this](int row, int, int col) { return Cell(consumed_, row, col); });
  SetWindowText(model::kVouType[v.hdr.type].name);
  // Set before the combo is attached, because both Init and FilterParties use it to select the
  // voucher's party.
  partyId_ = v.hdr.party;
  party_.Attach(*this, vou_job::Party);
  party_.Init(&model::AccList().NameIndex(), partyId_, vou_job::NewAcc, vou_job::FindAcc, true, [this] { FilterParties(); });
  FilterParties();
  SetCheck(vou_job::Closed, (v.hdr.flags & model::kVfNeverPending) ? 1 : 0);
  On(vou_job::Party, ui::kSelChange, [this] { partyId_ = party_.GetSelId(); });
  // A selection taken from the list is also recorded through Chose; a mere change of selection,
  // handled above, only updates partyId_.
  On(vou_job::Party, ui::kCbnSelEndOk, [this] {
    partyId_ = party_.GetSelId();
    Chose(party_.TakenId());
  });
  OnClick(vou_job::AddProduced, [this] { OnAddProduced(); });
  OnClick(vou_job::ModProduced, [this] { OnModify(false); });
  OnClick(vou_job::ModConsumed, [this] { OnModify(true); });
  On(vou_job::Produced, ui::kDblClick, [this] { OnModify(false); });
  On(vou_job::Consumed, ui::kDblClick, [this] { OnModify(true); });
  OnClick(vou_job::DelProduced, [this] { OnDelete(false); });
  OnClick(vou_job::DelConsumed, [this] { OnDelete(true); });
  OnClick(vou_job::AddConsumed, [this] { OnAddConsumed(); });
  OnClick(vou_job::Production, [this] { OnProduction(); });
  OnClick(vou_job::Same, [this] { OnSame(); });
  OnClick(vou_job::NewAcc, [this] {
    const int made = model::AccList().NewAccDlg(model::kKindAccount);
    if (made < 0) return;
    // Has to precede FilterParties, which selects whatever partyId_ holds.
    partyId_ = made;
    FilterParties();
    Chose(made);
  });
  OnClick(vou_job::FindAcc, [this] {
    masters::CFindAccDlg dlg({.pick = true}, Handle());
    if (dlg.DoModal() != ui::kIdOk || dlg.ResultId() < 0) return;
    // Restores the debtor and creditor filter before asking whether the found account is visible.
    // If it is, the second call selects it; if not, the earlier party stays.
    FilterParties();
    if (model::AccList().NameIndex().IsVisible(dlg.ResultId())) {
      partyId_ = dlg.ResultId();
      FilterParties();
      Chose(partyId_);
    }
  });
  OnClick(dialogs::kNextFieldId, [this] {
    int focused = -1;
    if (!OnEnterKey(focused)) NextDlgCtrl();
  });
  Refresh();
  return false;
}

// The debtors replace the current filter and the creditors are added to it, so the order of the
// two calls matters. A party outside both groups leaves the combo without a selection, though
// partyId_ keeps it.
void CVouJob::FilterParties() {
  model::CAccList& acc = model::AccList();
  acc.FilterUnderGroup(model::UnderGroup::kOnly, model::kGrpDebtors);
  acc.FilterUnderGroup(model::UnderGroup::kAlso, model::kGrpCreditors);
  party_.SetCurId(partyId_);
  party_.Fill();
  if (partyId_ < 0 || !acc.NameIndex().IsVisible(partyId_)) SetCurSel(vou_job::Party, -1);
}

// Maps a list row to its voucher line through rows; a row out of range gives an empty text. A
// quantity of -5 shows under Consume with Produce blank, while zero or more shows under Produce.
std::string CVouJob::Cell(const std::vector<int>& rows, int row, int col) const {
  if (row < 0 || row >= int(rows.size())) return {};
  const model::ISplit& l = vouBuf->items[size_t(rows[size_t(row)])];
  if (col == 0) return model::AccList().GetAccName(l.item);
  const bool consumed = core::AmtLt(l.qty, 0, 4) != 0;
  return (col == 2) == consumed ? model::ItemQtyText(l.qty, l.item) : std::string();
}

// Rebuilds both row maps from the voucher. They hold line indexes, so this must run after every
// insertion or removal, or a list row would point at the wrong line.
void CVouJob::Refresh() {
  model::CVoucher& v = *vouBuf;
  // Mirroring comes first because it removes and appends lines, which would make the maps below
  // stale.
  if (GetCheck(vou_job::Same)) MirrorConsumed(v);
  produced_.clear();
  consumed_.clear();
  // The lists are divided by whether a line is based on a challan, not by the sign of its
  // quantity.
  for (int i = 0; i < v.hdr.cISplit; ++i) (v.items[size_t(i)].basedOnVou < 0 ? produced_ : consumed_).push_back(i);
  for (auto [list, rows] : {std::pair{&producedList_, &produced_}, std::pair{&consumedList_, &consumed_}}) {
    const int sel = list->GetSelRow();
    list->SetRowCount(int(rows->size()));
    // Keeps the selection near its old place: after deleting the last of three rows, row 2 becomes
    // row 1. Without an earlier selection the first row is taken.
    if (!rows->empty()) list->SelectRow(std::clamp(sel, 0, int(rows->size()) - 1));
  }
  UpdateAll();
}

// The party is fixed as soon as a line is based on a challan or has been adjusted, since those
// challans belong to that party. With Same checked the produced lines are generated, and changes
// by hand would be lost at the next Refresh. Modify stays open on a locked or audited voucher,
// because the item dialog then opens read-only.
void CVouJob::EnableControls() {
  const model::CVoucher& v = *vouBuf;
  const bool frozen = locked || audited;
  const bool adjusted = model::VouChecks::HasAdjustedItems(v) != 0;
  bool based = false;
  for (int i = 0; i < v.hdr.cISplit; ++i) based |= v.items[size_t(i)].basedOnVou >= 0;
  const bool same = GetCheck(vou_job::Same) != 0;
  for (int id : {vou_job::PartyLbl, vou_job::Party, vou_job::FindAcc, vou_job::NewAcc}) Enable(id, !frozen && !adjusted && !based);
  for (int id : {vou_job::Closed, vou_job::AddConsumed, vou_job::DelConsumed, vou_job::Same}) Enable(id, !frozen);
  for (int id : {vou_job::AddProduced, vou_job::DelProduced, vou_job::Production}) Enable(id, !frozen && !same);
  Enable(vou_job::ModProduced, !same);
}

// Gives the voucher line behind the selected row, or -1 when no row is selected; callers must test
// for that before indexing.
int CVouJob::LineOf(bool consumed) const {
  const std::vector<int>& rows = consumed ? consumed_ : produced_;
  const int row = (consumed ? consumedList_ : producedList_).GetSelRow();
  return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : -1;
}

void CVouJob::OnAddProduced() {
  model::CVoucher& v = *vouBuf;
  const int n = NewItemLine();
  if (n < 0) return;
  CVouProdItem dlg(v, origVou, cusVou, {.consume = false, .line = n, .readOnly = locked || audited}, Handle());
  // The line is counted only after OK, so a cancelled dialog leaves its slot outside the voucher.
  if (dlg.DoModal() == ui::kIdOk) ++v.hdr.cISplit;
  Refresh();
}

void CVouJob::OnModify(bool consumed) {
  model::CVoucher& v = *vouBuf;
  const int line = LineOf(consumed);
  if (line < 0) return;
  model::ISplit& l = v.items[size_t(line)];
  // Whether the dialog treats the line as consumed comes from the sign of its quantity, not from
  // the list it was opened from.
  CVouProdItem dlg(v, origVou, cusVou,
                   {.consume = core::AmtLt(l.qty, 0, 4) != 0, .line = line, .readOnly = locked || audited}, Handle());
  // For jobwork types a line based on a challan keeps its adjusted quantity equal to its quantity,
  // as AddConsumedLine sets it; a changed quantity has to be carried over.
  if (dlg.DoModal() == ui::kIdOk && (model::kVouType[v.hdr.type].classBits & model::kVcJobWork) &&
      l.basedOnVou >= 0)
    l.adjQty = l.qty;
  Refresh();
}

void CVouJob::OnDelete(bool consumed) {
  const int line = LineOf(consumed);
  if (line < 0) return;
  // With Same checked, removing a consumed line also drops its produced counterpart, because
  // Refresh mirrors again.
  model::CVouList::RemoveISplit(*vouBuf, line);
  Refresh();
}

// Offers open challans either by item or by whole voucher and adds what was picked as consumed
// lines. The chosen view is kept in the company, so the next call starts with it.
void CVouJob::OnAddConsumed() {
  model::CVoucher& v = *vouBuf;
  core::CCompany& co = core::Company();
  const int party = party_.GetSelId();
  const int32_t mask = model::kVouType[v.hdr.type].baseMask;
  model::CVoucher* stored = const_cast<model::CVoucher*>(origVou);
  // Adds one challan line, or all its pending lines when line is negative. False means the voucher
  // is full and the caller should stop; a challan that cannot be read returns true so that the
  // remaining picks go on.
  auto addFrom = [&](int32_t id, int line, double qty, bool pending) -> bool {
    model::CVoucher challan;
    if (!model::VouList().Read(id, challan, model::kVpItems)) return true;  // skipped
    // Counts the lines already in this voucher, including those added by earlier picks of the same
    // round, so a quantity is not offered twice.
    model::COsDoc::ApplyPending(challan, id, v, stored);
    const int first = line < 0 ? 0 : line, last = line < 0 ? challan.hdr.cISplit : line + 1;
    // Only the lines still pending are taken: they alone count against the limit.
    int adding = 0;
    for (int i = first; i < last; ++i)
      if (!core::AmtEq(challan.items[size_t(i)].qty, challan.items[size_t(i)].adjQty, 4)) ++adding;
    // Checked before anything is added, so a challan goes in whole or not at all: with 3 places
    // left, one with 4 pending lines adds none.
    if (v.hdr.cISplit + adding > kItemLimit) {
      core::MsgBoxIdWarn(57691);
      return false;
    }
    for (int i = first; i < last; ++i) {
      const model::ISplit& cl = challan.items[size_t(i)];
      if (core::AmtEq(cl.qty, cl.adjQty, 4)) continue;
      double q = pending ? PendingOf(v.hdr.type, challan, i) : qty;
      // The picked quantity is turned to the sign that PendingOf would give for this challan type:
      // 5 becomes -5 when the type's bit is set.
      if (!pending && ((model::kVouType[v.hdr.type].revCopyMask >> challan.hdr.type) & 1)) q = -q;
      if (!AddConsumedLine(v, challan, id, i, q)) return false;
    }
    return true;
  };
  // Repeats only when the user switches between the two views; a pick or a cancel leaves the loop.
  for (;;) {
    if (co.IsOsItemView(v.hdr.type)) {
      CLstOsItem dlg(party, v.hdr.type, mask, v, stored, Handle());
      const int end = dlg.DoModal();
      if (end == ui::kIdOk) {
        for (const OsPick& p : dlg.Picked())
          if (!addFrom(p.doc, p.line, p.qty, false)) break;
      } else if (end == kShowVouchers) {
        co.SetOsItemView(v.hdr.type, 0);
        continue;
      }
    } else {
      CLstOsDoc dlg(party, v.hdr.type, mask, v, stored, Handle());
      const int end = dlg.DoModal();
      if (end == ui::kIdOk && dlg.Picked() >= 0) {
        addFrom(dlg.Picked(), -1, 0, true);
      } else if (end == kShowItems) {
        co.SetOsItemView(v.hdr.type, 1);
        continue;
      }
    }
    break;
  }
  Refresh();
}

// Replaces all lines of the voucher by those of a production procedure. Every cancel comes before
// the lines are cleared, so leaving either dialog keeps the old lines.
void CVouJob::OnProduction() {
  model::CVoucher& v = *vouBuf;
  const int party = party_.GetSelId();
  if (party < 0) return;
  std::unique_ptr<core::ListboxServer> list = model::Prod().FillList();
  if (!list || list->VisibleCount() == 0) return;
  dialogs::CLstDlg pick(list.get(), "Select Production Procedure", {.curId = list->IdAt(0), .mustChoose = true},
                        Handle());
  if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return;
  std::vector<masters::AutoLine> lines;
  masters::CLstAuto dlg(pick.ResultId(), party, model::kVouType[v.hdr.type].baseMask, v, lines, Handle());
  if (dlg.DoModal() != ui::kIdOk) return;
  std::vector<ProcLine> proc;
  std::vector<int32_t> items;
  // The item numbers are gathered beside the lines because PendingLines looks only for challan
  // lines of these items.
  for (const masters::AutoLine& l : lines) {
    proc.push_back({l.item, l.qty});
    items.push_back(l.item);
  }
  v.hdr.cISplit = 0;  // the pending quantities are read without this voucher's old lines
  std::vector<PendingLine> pending = PendingLines(v, const_cast<model::CVoucher*>(origVou), party, items);
  FillFromProcedure(v, proc, pending);
  Refresh();
}

void CVouJob::OnSame() {
  // Checking Same asks first, since the mirroring in Refresh discards the produced lines. A
  // refusal must uncheck the box before Refresh reads it. Unchecking asks nothing and leaves the
  // mirrored lines in place to be edited.
  if (GetCheck(vou_job::Same) && !core::MsgBoxIdYesNo(1362)) SetCheck(vou_job::Same, 0);
  UpdateAll();
  Refresh();
}

// Copies the controls into the voucher and returns 0 at the first missing or refused value,
// leaving the later fields unread. In silent mode the missing party gives no message, though the
// focus still moves.
int CVouJob::ReadHeader(bool silent) {
  model::CVoucher& v = *vouBuf;
  GetHeaderFields();
  const int party = party_.GetSelId();
  if (party < 0) {
    if (!silent) core::MsgBoxIdWarn(57728);
    SetFocus(vou_job::Party);
    return 0;
  }
  v.hdr.party = party;
  // The voucher carries a single account line, which holds the party; it is set up anew on each
  // call.
  model::CVouList::InitASplit(v.lines[0]);
  v.lines[0].acc = party;
  v.hdr.cASplit = 1;
  if (!ReadItemVoucherHeader(*this, v, silent)) return 0;
  uint32_t& f = v.hdr.flags;
  f = GetCheck(vou_job::Closed) ? (f | model::kVfNeverPending) : (f & ~uint32_t(model::kVfNeverPending));
  // The first line's base decides whether the items post, as the store checks it.
  model::VouHdr base;
  // When the base already moved the stock, posting the items again would count them twice, so the
  // flag is cleared; otherwise it is set. Without a based first line, or if its header cannot be
  // read, the flag stays as it was.
  if (v.hdr.cISplit > 0 && v.items[0].basedOnVou >= 0 && model::VouList().GetHdr(v.items[0].basedOnVou, base))
    f = model::BaseMovedStock(base.type) ? (f & ~uint32_t(model::kVfPostItems)) : (f | model::kVfPostItems);
  ReadStatusBoxes();
  return 1;
}

// The header is read before CheckCanAccept so that the check sees the values now on screen. Each
// step that fails leaves the dialog open.
void CVouJob::OnOK() {
  if (!StartOk()) return;
  model::CVoucher& v = *vouBuf;
  if (v.hdr.cISplit == 0) {
    core::MsgBoxIdWarn(57699);
    return;
  }
  if (!ReadHeader(false)) return;
  if (!CheckCanAccept()) return;
  AcceptOk();
}

void CVouJob::OnCancel() {
  // Brings the voucher up to date with the controls before CancelVoucher runs. The result is
  // ignored, as an incomplete header must not keep the user from cancelling.
  ReadHeader(true);
  CancelVoucher();
}

}  // namespace vouentry

// The selector table of InternalBr and the ledger and trial-balance procedures.
#include "browsers/procs.h"

#include <iterator>

#include "browsers/ledger_walk.h"
#include "browsers/statements.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "core/values/company_context.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

// Fills the three cells that the ledgers and the pending reconciliation list have in common. It
// adds no row: the caller sets the remaining cells and then calls BrAddRowCus. The date column is
// a parameter, and the callers here pass 2.
void LedgerHeader(BrRun& run, const AccVoucher& v, int dateCol) {
  SetCellInt(run, 0, 0, v.id);
  SetCellInt(run, 1, 0, v.status);
  SetCellInt(run, dateCol, 0, v.hdr.date);
}

}  // namespace

// Lists opening balance, debits, credits and closing balance in columns 2 to 5. Stock is handled
// apart: its opening balance is summed over the whole group into one row at the top, and the
// accounts below that group are skipped in the loop, so they get no rows of their own.
void BrProcTrialBal(BrRun& run) {
  const Period p = RunPeriod(run);
  const double os = model::GrpList().SumOpeningBal(model::kGrpStock, p.from, p.yearStart, 0);
  if (os != 0) {
    ClearRow(run);
    SetCellInt(run, 0, kCellBold, MakeLabel(kLabelOpeningStock, model::kGrpStock));
    // The same figure goes into the opening and the closing column, so this row shows no movement
    // for the period.
    SetCellAmt(run, 2, 0, os);
    SetCellAmt(run, 5, 0, os);
    // The source is left empty because the row stands for a group sum and not for one account or
    // voucher.
    BrAddRowCus(1, run, RowSource{});
  }
  // The filter has to be set before the name index is walked, since the loop goes by the index's
  // visible entries.
  model::AccList().FilterByKind(0);
  core::ListboxServer& names = model::AccList().NameIndex();
  // With option 1 set, accounts without an opening balance or movement are listed too.
  const bool all = run.def.GetBrowseOption(1) != 0;
  for (int vis = 0; vis < names.VisibleCount(); ++vis) {
    const int a = names.IdAt(vis);
    if (!model::AccList().IsLive(a) || model::AccList().IsUnder(a, model::kGrpStock)) continue;
    int32_t from = p.from, to = p.to;
    double dr = 0, cr = 0;
    model::AccList().GetDrCr(a, from, to, dr, cr);
    const double op = model::AccList().GetOpeningBal(a, p.from, p.yearStart);
    // All three figures must be zero for an account to be dropped. One with opening 0, debits 500
    // and credits 500 closes at zero but still gets its row, because it moved in the period.
    if (!all && dr == 0 && cr == 0 && op == 0) continue;
    SetCellInt(run, 0, 0, MakeLabel(kLabelAccount, a));
    SetCellInt(run, 1, 0, model::AccList().GetGroup(a));
    SetCellAmt(run, 2, 0, op);
    SetCellAmt(run, 3, 0, dr);
    SetCellAmt(run, 4, 0, cr);
    // The closing balance is asked from the account list for p.to, not added up from the three
    // cells before it.
    SetCellAmt(run, 5, 0, model::AccList().GetPeriodBal(a, p.to, p.yearStart));
    BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {a, -1, -1, -1}});
  }
}

// Writes the ledger of the chosen account: an opening row, then one row per voucher with the
// balance after it. The callback changes the local balance by reference, so the figures depend on
// the order in which ForEachAccVoucher delivers the vouchers. With an opening balance of 1000,
// sums of -300 and 50 show balances of 700 and 750.
void BrProcAccLed(BrRun& run) {
  const int acc = run.chosen;
  const Period p = RunPeriod(run);
  ClearRow(run);
  // The opening row carries a flag in the date column in place of a date.
  SetCellFlags(run, 2, kCellOpBal);
  double balance = model::AccList().GetOpeningBal(acc, p.from, p.yearStart);
  SetCellAmt(run, 8, 0, balance);
  BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {acc, -1, -1, -1}});
  ForEachAccVoucher(acc, p.from, p.to, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
    balance += a;
    LedgerHeader(run, v, 2);
    // A negative reconciliation date means the entry is not reconciled. The cell is then flagged
    // blank, so the negative number is not written as a date.
    if (v.hdr.reConDate >= 0) SetCellInt(run, 3, 0, v.hdr.reConDate);
    else SetCellFlags(run, 3, kCellBlank);
    SetCellText(run, 4, 0, v.hdr.vNum);
    SetCellText(run, 5, 0, v.hdr.ref);
    const int contra = v.contra;
    SetCellInt(run, 6, 0, contra);
    SetCellAmt(run, 7, 0, a);
    SetCellAmt(run, 8, 0, balance);
    // The row's source ties it to the voucher header and to both accounts, the ledger's own first
    // and the contra account second. The opening row has no header and only the first account.
    BrAddRowCus(1, run, RowSource{&v.hdr, nullptr, nullptr, {acc, contra, -1, -1}});
  });
}

// Works like BrProcAccLed with another column layout, but lists only vouchers marked as touching
// cash.
void BrProcCashBankLed(BrRun& run) {
  const int acc = run.chosen;
  const Period p = RunPeriod(run);
  ClearRow(run);
  SetCellFlags(run, 2, kCellOpBal);
  double balance = model::AccList().GetOpeningBal(acc, p.from, p.yearStart);
  SetCellAmt(run, 6, 0, balance);
  BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {acc, -1, -1, -1}});
  ForEachAccVoucher(acc, p.from, p.to, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
    // The test stands before the addition, so a voucher left out changes neither the rows nor the
    // running balance.
    if (!v.touchesCash) return;
    balance += a;
    LedgerHeader(run, v, 2);
    SetCellText(run, 3, 0, v.hdr.vNum);
    const int contra = v.contra;
    SetCellInt(run, 4, 0, contra);
    SetCellAmt(run, 5, 0, a);
    SetCellAmt(run, 6, 0, balance);
    SetCellText(run, 7, 0, v.hdr.ref);
    SetCellInt(run, 8, 0, v.hdr.rem);
    BrAddRowCus(1, run, RowSource{&v.hdr, nullptr, nullptr, {acc, contra, -1, -1}});
  });
}

// Lists the chosen account's entries of the period that have no reconciliation date, limited to
// the sides asked for. There is no opening row: column 7 is a running total of the listed entries,
// starting from zero.
void BrProcRecoPending(BrRun& run, DrCrSides sides) {
  const int acc = run.chosen;
  const Period p = RunPeriod(run);
  double total = 0;
  ForEachAccVoucher(acc, p.from, p.to, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
    if (v.hdr.reConDate >= 0) return;
    // The sign decides the side: below zero is a credit, and zero counts as a debit. With only
    // credits asked for, -250 is kept and 250 is dropped, before either reaches the total.
    if (!(a < 0 ? sides.credit : sides.debit)) return;
    total += a;
    LedgerHeader(run, v, 2);
    SetCellText(run, 3, 0, v.hdr.vNum);
    SetCellText(run, 4, 0, v.hdr.ref);
    const int contra = v.contra;
    SetCellInt(run, 5, 0, contra);
    SetCellAmt(run, 6, 0, a);
    SetCellAmt(run, 7, 0, total);
    BrAddRowCus(1, run, RowSource{&v.hdr, nullptr, nullptr, {acc, contra, -1, -1}});
  });
}

// Selects entries by the date they were reconciled, not by voucher date. The opening figure is the
// sum of entries cleared before the period, which is known only after the whole scan. The first
// row is therefore written with zero and its amount is overwritten at the end.
void BrProcRecoCleared(BrRun& run) {
  const int acc = run.chosen;
  const Period p = RunPeriod(run);
  run.def.sortOnShow = 1;
  ClearRow(run);
  SetCellFlags(run, 5, kCellOpBal);
  SetCellAmt(run, 6, 0, 0);
  SetCellAmt(run, 7, 0, 0);
  BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {acc, -1, -1, -1}});
  double opening = 0;
  const int32_t books = core::CompanyCtx().booksCount;
  // The scan runs from date 0 to day 31 of the last book, because an entry cleared in the period
  // may have a voucher date outside it. With 12 books the end is MakeDate(11, 31); with none it is
  // p.to.
  const int32_t lastDay = books > 0 ? core::MakeDate(books - 1, 31) : p.to;
  ForEachAccVoucher(acc, 0, lastDay, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
    const int32_t id = v.id;
    const int32_t rd = v.hdr.reConDate;
    // Both ends of the period are included. For a period of 100 to 130, a clearing date of 90 adds
    // to the opening figure, 100 and 130 give rows, and 131 or a negative date is ignored.
    if (rd < 0 || rd > p.to) return;
    if (rd < p.from) {
      opening += a;
      return;
    }
    SetCellInt(run, 0, 0, id);
    SetCellInt(run, 1, 0, 0);
    SetCellInt(run, 2, 0, rd);
    SetCellText(run, 3, 0, v.hdr.vNum);
    SetCellText(run, 4, 0, v.hdr.ref);
    const int contra = v.contra;
    SetCellInt(run, 5, 0, contra);
    SetCellAmt(run, 6, 0, a);
    SetCellAmt(run, 7, 0, 0);
    BrAddRowCus(1, run, RowSource{&v.hdr, nullptr, nullptr, {acc, contra, -1, -1}});
  });
  // Row writing is ended before the table is counted and patched below.
  BrEndRows(run);
  if (run.table.RowCount() > 0) {
    uint8_t value[8];
    plat::PutF64(value, 0, opening);
    const BrCol& c = run.cols[6];
    // Only the eight bytes of the amount in column 6 are replaced. The four bytes before them in
    // the cell stay as they were written.
    run.table.RewriteBytes(0, c.cellOffset + 4, value, 8);
  }
}

namespace {

using Proc = void (*)(BrRun&);
// The procedure is a plain function pointer, so table entries can be functions, template instances
// or lambdas without captures. Extra arguments have to be fixed inside the lambda or template, as
// the call passes only the run.
struct SelectorRow {
  int selector;
  Proc run;
};

// Pending documents of one voucher type (-1 any) or of the chosen party.
template <int kType, bool kLines>
void PendingOfType(BrRun& run) { BrProcPendingDocs(run, kType, -1, kLines); }
// The party is known only when the report runs, so it is read from run.chosen, while the voucher
// type above is fixed at compile time.
template <bool kLines>
void PendingOfParty(BrRun& run) { BrProcPendingDocs(run, -1, run.chosen, kLines); }

// Every selector with the procedure and arguments it runs.
constexpr SelectorRow kSelectorTable[] = {
    {kSelTrialBal, BrProcTrialBal},
    {kSelRecoCleared, BrProcRecoCleared},
    {kSelRecoPending, [](BrRun& r) { BrProcRecoPending(r, {.debit = true, .credit = true}); }},
    {kSelRecoPendingCredits, [](BrRun& r) { BrProcRecoPending(r, {.debit = false, .credit = true}); }},
    {kSelRecoPendingDebits, [](BrRun& r) { BrProcRecoPending(r, {.debit = true, .credit = false}); }},
    {kSelGrpTrialBal, BrProcGrpTrialBal},
    {kSelGrpTrialBal2, BrProcGrpTrialBal},
    {kSelTradingPLT, [](BrRun& r) { BrProcTradingPLT(r, false); }},
    {kSelTradingPLT2, [](BrRun& r) { BrProcTradingPLT(r, false); }},
    {kSelTradingPLV, [](BrRun& r) { BrProcTradingPLV(r, false); }},
    {kSelTradingPLV2, [](BrRun& r) { BrProcTradingPLV(r, false); }},
    {kSelBalSheetT, [](BrRun& r) { BrProcBalSheetT(r, false); }},
    {kSelBalSheetT2, [](BrRun& r) { BrProcBalSheetT(r, false); }},
    {kSelBalSheetV, [](BrRun& r) { BrProcBalSheetV(r, false); }},
    {kSelBalSheetV2, [](BrRun& r) { BrProcBalSheetV(r, false); }},
    {kSelTradingPLTCostCentre, [](BrRun& r) { BrProcTradingPLT(r, false, kChosenCostCentre); }},
    {kSelTradingPLTCostCentre2, [](BrRun& r) { BrProcTradingPLT(r, false, kChosenCostCentre); }},
    {kSelTradingPLVCostCentre, [](BrRun& r) { BrProcTradingPLV(r, false, kChosenCostCentre); }},
    {kSelTradingPLVCostCentre2, [](BrRun& r) { BrProcTradingPLV(r, false, kChosenCostCentre); }},
    {kSelTradingPLTCostGroup, [](BrRun& r) { BrProcTradingPLT(r, false, kChosenCostGroup); }},
    {kSelTradingPLTCostGroup2, [](BrRun& r) { BrProcTradingPLT(r, false, kChosenCostGroup); }},
    {kSelTradingPLVCostGroup, [](BrRun& r) { BrProcTradingPLV(r, false, kChosenCostGroup); }},
    {kSelTradingPLVCostGroup2, [](BrRun& r) { BrProcTradingPLV(r, false, kChosenCostGroup); }},
    {kSelRecPayT, BrProcRecPayT},
    {kSelRecPayT2, BrProcRecPayT},
    {kSelRecPayV, BrProcRecPayV},
    {kSelRecPayV2, BrProcRecPayV},
    {kSelBalSheetTPrev, [](BrRun& r) { BrProcBalSheetT(r, true); }},
    {kSelBalSheetTPrev2, [](BrRun& r) { BrProcBalSheetT(r, true); }},
    {kSelBalSheetVPrev, [](BrRun& r) { BrProcBalSheetV(r, true); }},
    {kSelBalSheetVPrev2, [](BrRun& r) { BrProcBalSheetV(r, true); }},
    {kSelTradingPLTPrev, [](BrRun& r) { BrProcTradingPLT(r, true); }},
    {kSelTradingPLTPrev2, [](BrRun& r) { BrProcTradingPLT(r, true); }},
    {kSelTradingPLVPrev, [](BrRun& r) { BrProcTradingPLV(r, true); }},
    {kSelTradingPLVPrev2, [](BrRun& r) { BrProcTradingPLV(r, true); }},
    {kSelCashFlowTop, [](BrRun& r) { BrProcFlowTree(r, {.cashFlow = true, .view = FlowTreeAsk::kTopLevel}); }},
    {kSelCashFlowExpanded, [](BrRun& r) { BrProcFlowTree(r, {.cashFlow = true, .view = FlowTreeAsk::kAllOpen}); }},
    {kSelCashFlowGroup, [](BrRun& r) { BrProcFlowTree(r, {.cashFlow = true, .view = FlowTreeAsk::kChosenOpen}); }},
    {kSelGrpDrCrTop, [](BrRun& r) { BrProcFlowTree(r, {.cashFlow = false, .view = FlowTreeAsk::kTopLevel}); }},
    {kSelGrpDrCrExpanded, [](BrRun& r) { BrProcFlowTree(r, {.cashFlow = false, .view = FlowTreeAsk::kAllOpen}); }},
    {kSelAccLedger, BrProcAccLed},
    {kSelCashBankLedger, BrProcCashBankLed},
    {kSelBillsOfPeriod, [](BrRun& r) { BrProcOsbList(r, {.source = OsbListAsk::kOfPeriod}); }},
    {kSelPartyBillsOfPeriod, [](BrRun& r) { BrProcOsbList(r, {.party = r.chosen, .source = OsbListAsk::kOfPeriod}); }},
    {kSelPartyOpenBills, [](BrRun& r) { BrProcOsbList(r, {.party = r.chosen, .source = OsbListAsk::kOpen}); }},
    {kSelOpenDebitBills, [](BrRun& r) { BrProcOsbList(r, {.credit = false, .source = OsbListAsk::kOpen}); }},
    {kSelOpenCreditBills, [](BrRun& r) { BrProcOsbList(r, {.debit = false, .source = OsbListAsk::kOpen}); }},
    {kSelOpenBills, [](BrRun& r) { BrProcOsbList(r, {.source = OsbListAsk::kOpen}); }},
    {kSelGroupOpenBills, [](BrRun& r) { BrProcOsbList(r, {.group = r.chosen, .source = OsbListAsk::kOpen}); }},
    {kSelBillsStatement, BrProcOsbAll},
    {kSelAgeingDebit, [](BrRun& r) { BrProcOsAgeing(r, {.debit = true, .credit = false}); }},
    {kSelAgeingCredit, [](BrRun& r) { BrProcOsAgeing(r, {.debit = false, .credit = true}); }},
    {kSelAgeingBoth, [](BrRun& r) { BrProcOsAgeing(r, {.debit = true, .credit = true}); }},
    {kSelPendingAny, PendingOfType<-1, false>},
    {kSelPendingQuotationOut, PendingOfType<model::kVtQuotationOut, false>},
    {kSelPendingPOIn, PendingOfType<model::kVtPOIn, false>},
    {kSelPendingChallanOut, PendingOfType<model::kVtChallanOut, false>},
    {kSelPendingQuotationIn, PendingOfType<model::kVtQuotationIn, false>},
    {kSelPendingPOOut, PendingOfType<model::kVtPOOut, false>},
    {kSelPendingChallanIn, PendingOfType<model::kVtChallanIn, false>},
    {kSelPendingOfParty, PendingOfParty<false>},
    {kSelPendingJobOut, PendingOfType<model::kVtJobOut, false>},
    {kSelPendingProcessIn, PendingOfType<model::kVtProcessIn, false>},
    {kSelPendingLinesAny, PendingOfType<-1, true>},
    {kSelPendingLinesQuotationOut, PendingOfType<model::kVtQuotationOut, true>},
    {kSelPendingLinesPOIn, PendingOfType<model::kVtPOIn, true>},
    {kSelPendingLinesChallanOut, PendingOfType<model::kVtChallanOut, true>},
    {kSelPendingLinesQuotationIn, PendingOfType<model::kVtQuotationIn, true>},
    {kSelPendingLinesPOOut, PendingOfType<model::kVtPOOut, true>},
    {kSelPendingLinesChallanIn, PendingOfType<model::kVtChallanIn, true>},
    {kSelPendingLinesOfParty, PendingOfParty<true>},
    {kSelPendingLinesJobOut, PendingOfType<model::kVtJobOut, true>},
    {kSelPendingLinesProcessIn, PendingOfType<model::kVtProcessIn, true>},
    {kSelBatches, BrProcBatches},
    {kSelStockProjection, BrProcStockProjection},
};
// Each selector 0 to kReportSelectorCount - 1 has exactly one row.
constexpr bool EverySelectorOnce() {
  // The size check also rules out stray rows: if the count matches and each valid selector occurs
  // once, no room is left for a selector outside the range.
  if (std::size(kSelectorTable) != size_t(kReportSelectorCount)) return false;
  for (int sel = 0; sel < kReportSelectorCount; ++sel) {
    int rows = 0;
    // Each comparison adds 0 or 1. A selector entered twice gives 2 and a forgotten one gives 0,
    // and both fail the test below.
    for (const SelectorRow& r : kSelectorTable) rows += r.selector == sel;
    if (rows != 1) return false;
  }
  return true;
}
// A new selector needs both its table row and a higher kReportSelectorCount, or the build stops
// here. The order of the rows does not matter.
static_assert(EverySelectorOnce(), "one row per selector");

}  // namespace

int InternalBr(BrRun& run, int selector) {
  // A report's rows come from one view of the company: they are read inside
  // one read section (a free nesting inside the window's own).
  struct ReadSection {
    // Remembers whether the section was obtained, so that EndRead is called only to match a
    // successful StartRead.
    bool held = core::StartRead() != 0;
    // Its end tells what was kept while it was held, which may throw.
    ~ReadSection() noexcept(false) {
      // Destructors are noexcept by default, so without the specifier above an exception from this
      // call would end the program. As it runs while InternalBr returns, the exception reaches the
      // caller in place of the result.
      if (held) core::EndRead();
    }
  } reading;
  for (const SelectorRow& r : kSelectorTable) {
    if (r.selector != selector) continue;
    r.run(run);
    return 1;
  }
  return 0;
}

}  // namespace browsers

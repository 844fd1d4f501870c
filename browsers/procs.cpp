// The selector table of InternalBr and the ledger and trial-balance procedures.
#include "browsers/procs.h"

#include "browsers/ledger_walk.h"
#include "browsers/statements.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/voulist.h"
#include "core/values/company_context.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

model::CAccList& Acc() { return model::AccList(); }

Period RunPeriod(const BrRun& run) { return MakePeriod(run.range[0], run.range[1]); }

void LedgerHeader(BrRun& run, const AccVoucher& v, int dateCol) {
  SetCellInt(run, 0, 0, v.id);
  SetCellInt(run, 1, 0, v.status);
  SetCellInt(run, dateCol, 0, v.hdr.date);
}

}  // namespace

void BrProcTrialBal(BrRun& run) {
  const Period p = RunPeriod(run);
  const double os = model::GrpList().SumOpeningBal(model::kGrpStock, p.from, p.yearStart, 0);
  if (os != 0) {
    ClearRow(run);
    SetCellInt(run, 0, kCellBold, 0xb001b);
    SetCellAmt(run, 2, 0, os);
    SetCellAmt(run, 5, 0, os);
    BrAddRowCus(1, run, RowSource{});
  }
  Acc().FilterByKind(0);
  core::ListboxServer& names = Acc().NameIndex();
  const bool all = run.def.GetBrowseOption(1) != 0;
  for (int vis = 0; vis < names.VisibleCount(); ++vis) {
    const int a = names.IdAt(vis);
    if (!Acc().IsLive(a) || Acc().IsUnder(a, model::kGrpStock)) continue;
    int32_t from = p.from, to = p.to;
    double dr = 0, cr = 0;
    Acc().GetDrCr(a, from, to, dr, cr);
    const double op = Acc().GetOpeningBal(a, p.from, p.yearStart);
    if (!all && dr == 0 && cr == 0 && op == 0) continue;
    SetCellInt(run, 0, 0, a | 0x30000);
    SetCellInt(run, 1, 0, Acc().GetGroup(a));
    SetCellAmt(run, 2, 0, op);
    SetCellAmt(run, 3, 0, dr);
    SetCellAmt(run, 4, 0, cr);
    SetCellAmt(run, 5, 0, Acc().GetPeriodBal(a, p.to, p.yearStart));
    BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {a, -1, -1, -1}});
  }
}

void BrProcAccLed(BrRun& run) {
  const int acc = run.chosen;
  const Period p = RunPeriod(run);
  ClearRow(run);
  SetCellFlags(run, 2, kCellOpBal);
  double balance = Acc().GetOpeningBal(acc, p.from, p.yearStart);
  SetCellAmt(run, 8, 0, balance);
  BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {acc, -1, -1, -1}});
  ForEachAccVoucher(acc, p.from, p.to, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
    balance += a;
    LedgerHeader(run, v, 2);
    if (v.hdr.reConDate >= 0) SetCellInt(run, 3, 0, v.hdr.reConDate);
    else SetCellFlags(run, 3, kCellBlank);
    SetCellText(run, 4, 0, v.hdr.vNum);
    SetCellText(run, 5, 0, v.hdr.ref);
    const int contra = v.contra;
    SetCellInt(run, 6, 0, contra);
    SetCellAmt(run, 7, 0, a);
    SetCellAmt(run, 8, 0, balance);
    BrAddRowCus(1, run, RowSource{&v.hdr, nullptr, nullptr, {acc, contra, -1, -1}});
  });
}

void BrProcCashBankLed(BrRun& run) {
  const int acc = run.chosen;
  const Period p = RunPeriod(run);
  ClearRow(run);
  SetCellFlags(run, 2, kCellOpBal);
  double balance = Acc().GetOpeningBal(acc, p.from, p.yearStart);
  SetCellAmt(run, 6, 0, balance);
  BrAddRowCus(1, run, RowSource{nullptr, nullptr, nullptr, {acc, -1, -1, -1}});
  ForEachAccVoucher(acc, p.from, p.to, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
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

void BrProcRecoPending(BrRun& run, bool credits, bool debits) {
  const int acc = run.chosen;
  const Period p = RunPeriod(run);
  double total = 0;
  ForEachAccVoucher(acc, p.from, p.to, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
    if (v.hdr.reConDate >= 0) return;
    if (!(a < 0 ? credits : debits)) return;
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
  const int32_t lastDay = books > 0 ? core::MakeDate(books - 1, 31) : p.to;
  ForEachAccVoucher(acc, 0, lastDay, run.def.vouSel, [&](const AccVoucher& v) {
    const double a = v.sum;
    const int32_t id = v.id;
    const int32_t rd = v.hdr.reConDate;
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
  BrEndRows(run);
  if (run.table.RowCount() > 0) {
    uint8_t value[8];
    plat::PutF64(value, 0, opening);
    const BrCol& c = run.cols[6];
    run.table.RewriteBytes(0, c.cellOffset + 4, value, 8);
  }
}

int InternalBr(BrRun& run, int selector) {
  // A report's rows come from one view of the company: they are read inside
  // one read section (a free nesting inside the window's own).
  struct ReadSection {
    bool held = core::StartRead() != 0;
    ~ReadSection() {
      if (held) core::EndRead();
    }
  } reading;
  // Document types of selectors 14-20 (and 36-42).
  static constexpr int kDocTypes[] = {-1, 9, 12, 7, 10, 11, 6};
  if (selector >= 14 && selector <= 20) {
    BrProcPendingDocs(run, kDocTypes[selector - 14], -1, false);
    return 1;
  }
  if (selector >= 36 && selector <= 42) {
    BrProcPendingDocs(run, kDocTypes[selector - 36], -1, true);
    return 1;
  }
  switch (selector) {
    case 21: BrProcPendingDocs(run, -1, run.chosen, false); return 1;
    case 43: BrProcPendingDocs(run, -1, run.chosen, true); return 1;
    case 44: case 45: BrProcPendingDocs(run, 18, -1, selector == 45); return 1;
    case 46: case 47: BrProcPendingDocs(run, 20, -1, selector == 47); return 1;
    case 26: BrProcBatches(run); return 1;
    case 57: BrProcOsbAll(run); return 1;
    case 64: BrProcStockProjection(run); return 1;
    case 0: BrProcTrialBal(run); return 1;
    case 1: BrProcRecoCleared(run); return 1;
    case 2: BrProcRecoPending(run, true, true); return 1;
    case 73: BrProcRecoPending(run, true, false); return 1;
    case 74: BrProcRecoPending(run, false, true); return 1;
    case 3: case 4: BrProcGrpTrialBal(run); return 1;
    case 27: BrProcFlowTree(run, true, 2); return 1;
    case 28: BrProcFlowTree(run, true, 1); return 1;
    case 29: BrProcFlowTree(run, true, 0); return 1;
    case 31: BrProcFlowTree(run, false, 2); return 1;
    case 32: BrProcFlowTree(run, false, 1); return 1;
    case 5: case 6: BrProcTradingPLT(run, false); return 1;
    case 7: case 8: BrProcTradingPLV(run, false); return 1;
    case 9: case 10: BrProcBalSheetT(run, false); return 1;
    case 11: case 12: BrProcBalSheetV(run, false); return 1;
    case 49: case 50: BrProcTradingPLT(run, false, 1); return 1;
    case 51: case 52: BrProcTradingPLV(run, false, 1); return 1;
    case 53: case 54: BrProcTradingPLT(run, false, 2); return 1;
    case 55: case 56: BrProcTradingPLV(run, false, 2); return 1;
    case 60: case 61: BrProcRecPayT(run); return 1;
    case 62: case 63: BrProcRecPayV(run); return 1;
    case 65: case 66: BrProcBalSheetT(run, true); return 1;
    case 67: case 68: BrProcBalSheetV(run, true); return 1;
    case 69: case 70: BrProcTradingPLT(run, true); return 1;
    case 71: case 72: BrProcTradingPLV(run, true); return 1;
    case 13: BrProcOsbList(run, -1, true, true, -1, 0); return 1;
    case 22: BrProcAccLed(run); return 1;
    case 23: BrProcOsbList(run, run.chosen, true, true, -1, 1); return 1;
    case 24: BrProcOsbList(run, -1, true, false, -1, 1); return 1;
    case 25: BrProcOsbList(run, -1, false, true, -1, 1); return 1;
    case 30: BrProcCashBankLed(run); return 1;
    case 33: BrProcOsAgeing(run, true, false); return 1;
    case 34: BrProcOsAgeing(run, false, true); return 1;
    case 35: BrProcOsAgeing(run, true, true); return 1;
    case 48: BrProcOsbList(run, -1, true, true, run.chosen, 1); return 1;
    case 58: BrProcOsbList(run, -1, true, true, -1, 1); return 1;
    case 59: BrProcOsbList(run, run.chosen, true, true, -1, 0); return 1;
    default: return 0;
  }
}

}  // namespace browsers

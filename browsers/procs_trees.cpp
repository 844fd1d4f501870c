// Tree procedures: the group trial balance and the flow trees (cash flow,
// group debits and credits) with their accumulations over the vouchers.
#include <algorithm>
#include <vector>

#include "browsers/procs.h"
#include "browsers/statements.h"
#include <cmath>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"

namespace browsers {

namespace {

constexpr int kCashBank[] = {model::kGrpCash, model::kGrpBank, model::kGrpBankOd};

// An account counts when it lies under one of the three groups; the search ends at the first
// match.
bool IsCashBankAcc(int a) {
  for (int g : kCashBank)
    if (model::AccList().IsUnder(a, g)) return true;
  return false;
}

uint32_t TreeFlags(int32_t e) {
  // The depth goes into the low bits of the cell flags, one less than in the tree: depth 1 gives
  // 0, depth 3 gives 2. A depth of 0 is held at 0, as -1 cast to unsigned would set all the flags.
  const int depth = std::max(TreeDepth(e) - 1, 0);
  return uint32_t(depth) | kCellIndent | (LabelKind(e) == kLabelGroup ? uint32_t(kCellBold) : 0u);
}

}  // namespace

// Leaves the flows per account in the shared accumulators: money out in the first, money in in the
// second, both as positive figures. BrRecPaySides and BrProcFlowTree read them that way, so
// nothing may clear them in between.
void BrCashFlowAccum(const Period& p) {
  model::AccList().FilterByKind(0);
  model::GrpList().ShowAllNames();
  model::AccList().ClearAccum();
  model::AccList().ClearAccum2();
  model::CVouList& vl = model::VouList();
  model::VouIter it;
  model::CVoucher v(p.from);
  vl.IterStart(it, core::DateRange{p.from, p.to}, -1, -1, model::kVpLines, 0);
  while (vl.IterNext(it, v)) {
    // A contra voucher moves money between cash and bank accounts, so it is no flow in or out.
    if (v.hdr.type == model::kVtContra) continue;
    bool cash = false;
    // One cash or bank line is enough to take in the whole voucher; the loop stops at the first.
    for (int l = 0; l < v.hdr.cASplit && !cash; ++l) cash = IsCashBankAcc(v.lines[size_t(l)].acc);
    if (!cash) continue;
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      const model::ASplit& line = v.lines[size_t(l)];
      if (!model::AccList().IsLive(line.acc)) continue;
      // For cash sales of 500 the sales line is -500 and adds 500 to the second accumulator, money
      // in; an expense line of 200 paid in cash adds 200 to the first, money out.
      if (line.amt < 0) model::AccList().AddAccum2(line.acc, -line.amt);
      else model::AccList().AddAccum(line.acc, line.amt);
    }
  }
  // The cash and bank lines were added along with the others. Their groups are cleared after the
  // walk, or the same movement would show once for the sales and once more for the cash.
  for (int g : kCashBank) {
    model::GrpList().ClearAccum(g);
    model::GrpList().ClearAccum2(g);
  }
}

// Adds up, per account, the signed shares that belong to one cost centre, or to the cost centres
// under a group when keyIsGroup is set. Shares of opposite sign net off: 300 and -100 leave 200.
// Only the first accumulator is cleared and filled.
void BrCostCentreAccum(const Period& p, int key, bool keyIsGroup) {
  model::AccList().ClearAccum();
  model::CVouList& vl = model::VouList();
  model::VouIter it;
  model::CVoucher v(p.from);
  // Only the lines: a voucher whose lines carry cost centres is read again
  // with their splits, so books that split little (or nothing) are walked at
  // the cost of a day book. A split run that cannot be read ends the walk,
  // as it ends a walk that reads the splits of every voucher.
  vl.IterStart(it, core::DateRange{p.from, p.to}, -1, -1, model::kVpLines, 0);
  while (vl.IterNext(it, v)) {
    bool split = false;
    for (int l = 0; l < v.hdr.cASplit && !split; ++l) split = v.lines[size_t(l)].nCostSplit > 0;
    if (!split) continue;
    // This read refills the same buffer, so the header and lines used below come from it and match
    // costSplits line by line.
    if (!vl.Read(it.lastId, v, model::kVpLines | model::kVpSplits)) break;
    for (int l = 0; l < v.hdr.cASplit; ++l) {
      const model::ASplit& line = v.lines[size_t(l)];
      if (!model::AccList().IsLive(line.acc)) continue;
      for (const model::CSplit& c : v.costSplits[size_t(l)]) {
        // A single cost centre is matched by its id alone; for a group the centre has to be live
        // before its place in the tree is asked for.
        const bool hit = keyIsGroup ? model::AccList().IsLive(c.cost) && model::AccList().IsUnder(c.cost, key) : c.cost == key;
        if (hit) model::AccList().AddAccum(line.acc, c.amt);
      }
    }
  }
}

// Puts opening balances, flows of the main groups and closing balances on two sides, 0 for
// receipts and 1 for payments. It overwrites the shared accumulators through BrCashFlowAccum.
// Figures that are zero at the company's decimals give no line.
void BrRecPaySides(const Period& p, Sides& s, double& total) {
  BrCashFlowAccum(p);
  const int order[] = {model::kGrpBank, model::kGrpBankOd, model::kGrpCash};
  const int dec = core::CompanyCtx().decimals;
  auto zero = [&](double v) { return core::AmtEq(v, 0, dec) != 0; };
  for (int g : order) {
    const double o = model::GrpList().SumOpeningBal(g, p.from, p.yearStart, 0);
    // Money in hand at the start, a positive balance, counts as a receipt and an overdrawn one as
    // a payment. The sign is turned so that the opening reads like the flows: 1000 goes left as
    // -1000, -400 goes right as 400.
    if (!zero(o)) s.Add(o >= 0 ? 0 : 1, {MakeLabel(kLabelGroupOpening, g), -o, 0, 3});
  }
  model::GrpList().FilterMainByKind(0);
  core::ListboxServer& names = model::GrpList().NameList();
  std::vector<int> mains;
  // The ids are copied out first, so the loop below does not depend on the shared name list
  // keeping its filter.
  for (int vis = 0; vis < names.VisibleCount(); ++vis) mains.push_back(names.IdAt(vis));
  for (int g : mains) {
    const double diff = model::GrpList().SumAccum(g, 0) - model::GrpList().SumAccum2(g, 0);
    // Negative means more came in than went out: 0 out and 500 in gives -500, a receipt.
    if (!zero(diff)) s.Add(diff < 0 ? 0 : 1, {MakeLabel(kLabelGroup, g), diff, 0, 5});
  }
  for (int g : order) {
    const double c = model::GrpList().SumPeriodBal(g, p.to, p.yearStart, 0);
    // The closing balance goes on the opposite side to the opening, which makes the sides meet:
    // opening 1000 and receipts 500 on the left face a closing 1500 on the right.
    if (!zero(c)) s.Add(c < 0 ? 0 : 1, {MakeLabel(kLabelGroupClosing, g), c, 0, 1});
  }
  total = 0;
  for (const SideLine& l : s.right) total += std::fabs(l.amount);
}

void BrGrpDrCrAccum(const Period& p) {
  model::AccList().FilterByKind(0);
  model::GrpList().FilterByKind(0);
  model::AccList().ClearAccum();
  model::AccList().ClearAccum2();
  for (int a = 0; a < model::AccList().GetRecCount(); ++a) {
    if (!model::AccList().IsLive(a) || model::AccList().GetKind(a) != 0) continue;
    const int g = model::AccList().GetGroup(a);
    // Only accounts whose group carries flag 2 are taken; the group index is checked before it is
    // used.
    if (g < 0 || !(model::GrpList().GetFlags(g) & 2)) continue;
    // Fresh copies for each account, as GetDrCr is handed variables and not the period itself; the
    // next account starts from the full period whatever happens to them.
    int32_t from = p.from, to = p.to;
    double dr = 0, cr = 0;
    model::AccList().GetDrCr(a, from, to, dr, cr);
    // Debits go to the second accumulator and credits to the first, the places where
    // BrProcFlowTree looks for its first and second amount columns.
    model::AccList().AddAccum2(a, dr);
    model::AccList().AddAccum(a, cr);
  }
}

void BrProcGrpTrialBal(BrRun& run) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  double dr27 = 0, cr27 = 0;
  model::GrpList().SumDrCr(model::kGrpStock, p.from, p.to, dr27, cr27, 0);
  const double os = model::GrpList().SumOpeningBal(model::kGrpStock, p.from, p.yearStart, 0);
  // The stock's opening balance is shown as a row of its own, with the same figure as opening and
  // closing. The stock group and its accounts are then left out of the tree.
  if (os != 0) {
    ClearRow(run);
    SetCellInt(run, 0, kCellBold, MakeLabel(kLabelOpeningStock, model::kGrpStock));
    SetCellAmt(run, 2, 0, os);
    SetCellAmt(run, 5, 0, os);
    BrAddRow(1, run);
  }
  model::AccList().FilterByKind(0);
  model::GrpList().ShowAllNames();
  // The root has to be marked open before GrpTreeList runs; the mark stays in the run's map.
  run.expand[model::kGrpLedger] = 3;
  std::vector<int32_t> entries;
  GrpTreeList(model::kGrpLedger, entries, 0, run.expand.data());
  for (size_t i = 1; i < entries.size(); ++i) {
    const int32_t e = entries[i];
    const int id = LabelIndex(e);
    double dr = 0, cr = 0, op = 0, cl = 0;
    int parent = 0;
    if (LabelKind(e) == kLabelAccount) {
      if (model::AccList().IsUnder(id, model::kGrpStock)) continue;
      int32_t from = p.from, to = p.to;
      model::AccList().GetDrCr(id, from, to, dr, cr);
      op = model::AccList().GetOpeningBal(id, p.from, p.yearStart);
      // Accounts without an opening balance or movement are dropped; groups are kept even when all
      // their figures are zero.
      if (op == 0 && dr == 0 && cr == 0) continue;
      cl = model::AccList().GetPeriodBal(id, p.to, p.yearStart);
      parent = model::AccList().GetGroup(id);
    } else {
      if (model::GrpList().IsUnder(id, model::kGrpStock)) continue;
      model::GrpList().SumDrCr(id, p.from, p.to, dr, cr, 0);
      op = model::GrpList().SumOpeningBal(id, p.from, p.yearStart, 0);
      cl = model::GrpList().SumPeriodBal(id, p.to, p.yearStart, 0);
      parent = model::GrpList().GetParent(id);
    }
    uint32_t d = TreeFlags(e);
    int32_t label = TreeLabel(e);
    uint32_t labelFlags = d;
    // Example: opening 900, debits 500, credits 200, closing 1200, of which stock has 300, 100 and
    // 40. The row becomes 600, 400 and 160, and the closing loses 100 - 40 + 300 = 360 to give
    // 840, which is again 600 + 400 - 160.
    if (LabelKind(e) == kLabelGroup && id == model::kGrpCurrentAssets) {  // without the stock
      dr -= dr27;
      cr -= cr27;
      cl -= dr27 - cr27 + os;
      op -= os;
      labelFlags = kCellBold;
      label = MakeLabel(kLabelCurrentAssetsNoStock, model::kGrpCurrentAssets);
    }
    SetCellInt(run, 0, labelFlags, label);
    SetCellInt(run, 1, d | (parent == 0 ? uint32_t(kCellBlank) : 0u), parent);
    SetCellAmt(run, 2, d, op);
    SetCellAmt(run, 3, d, dr);
    SetCellAmt(run, 4, d, cr);
    SetCellAmt(run, 5, d, cl);
    BrAddRow(1, run);
  }
}

void BrProcFlowTree(BrRun& run, FlowTreeAsk ask) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  int root = model::kGrpLedger;
  if (ask.view == FlowTreeAsk::kChosenOpen) {
    root = run.chosen;
    // The chosen group indexes the expand map, so an id outside it gives no rows. In this view the
    // other marks in the map are kept.
    if (root < 0 || root >= kExpandMapSize) return;
    run.expand[size_t(root)] = 3;
  } else {
    std::fill(run.expand.begin(), run.expand.end(), ask.view == FlowTreeAsk::kAllOpen ? 3 : 0);
    // Set after the fill, so that the closed view still lists the first level under the root.
    run.expand[model::kGrpLedger] = 3;
  }
  model::AccList().FilterByKind(0);
  model::GrpList().ShowAllNames();
  // The accumulators must be filled before the rows are made. Both ways leave the same layout, so
  // one loop serves cash flow and debits and credits.
  if (ask.cashFlow) BrCashFlowAccum(p);
  else BrGrpDrCrAccum(p);
  std::vector<int32_t> entries;
  GrpTreeList(root, entries, 0, run.expand.data());
  for (size_t i = 1; i < entries.size(); ++i) {
    const int32_t e = entries[i];
    const int id = LabelIndex(e);
    const bool acc = LabelKind(e) == kLabelAccount;
    // An account has its own figure; a group's is summed from below at this point, so a closed
    // group still shows its whole amount.
    const double in = acc ? model::AccList().GetAccum2(id) : model::GrpList().SumAccum2(id, 0);
    const double out = acc ? model::AccList().GetAccum(id) : model::GrpList().SumAccum(id, 0);
    if (acc && in == 0 && out == 0) continue;
    const uint32_t f = TreeFlags(e);
    SetCellInt(run, 0, f, TreeLabel(e));
    SetCellAmt(run, 1, f, in);
    SetCellAmt(run, 2, f, out);
    SetCellAmt(run, 3, f, in - out);
    BrAddRow(1, run);
  }
}

}  // namespace browsers

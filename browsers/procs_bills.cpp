// Outstanding bills as browsers: the bill list with its on-account line and
// the ageing of the parties' open bills by the company's slabs.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "browsers/procs.h"
#include "browsers/statements.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/bills/osb.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "core/values/amount.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/posting/listing.h"
#include "model/vouchers/store/voulist.h"

namespace browsers {

namespace {

// Bills created by vouchers of the period (header flag 0x40).
std::vector<int32_t> PeriodBills(int party, const Period& p) {
  std::vector<int32_t> ids;
  model::CVouList& vl = model::VouList();
  model::VouIter it;
  model::CVoucher v(p.from);
  vl.IterStart(it, core::DateRange{p.from, p.to}, -1, party, model::kVpHeader, 0);
  while (vl.IterNext(it, v))
    if (v.hdr.flags & 0x40) ids.push_back(it.lastId);
  return ids;
}

double Pending(const model::VouHdr& h) { return h.amtParty + h.osbAmt; }

// The adjustment rows of a bill (option 1), each a group of its own whose
// first cell carries the continuation flag; `c` is the bill list's first
// column and `key` the value of the statement's party column (-1 none).
// `adj` is the caller's buffer for the adjusting vouchers' headers and
// lines: a voucher buffer is large, and a statement lists thousands of bills.
// Adjustments dated after `asOn` (-1 none) are not shown.
void AdjustmentRows(BrRun& run, const model::VouHdr& bill, int32_t billStatus, int c, int32_t key,
                    model::CVoucher& adj, int32_t asOn) {
  model::CVouList& vl = model::VouList();
  const int32_t limit = vl.OsbFile().GetCount();
  int32_t n = bill.adjHead;
  for (int32_t steps = 0; n >= 0 && steps <= limit; ++steps) {
    model::OsbSplit o;
    if (!vl.GetOsbSplit(n, o)) break;
    n = o.next;
    if (o.vou == -1 || !vl.Read(o.vou, adj, model::kVpLines)) continue;
    if (asOn >= 0 && adj.hdr.date > asOn) continue;
    const int32_t account = adj.hdr.cASplit > 0 ? adj.lines[0].acc : -1;
    ClearRow(run);
    if (c > 0) SetCellInt(run, 0, kCellCont, key);
    SetCellInt(run, c + 0, c > 0 ? 0u : uint32_t(kCellCont), o.vou);
    SetCellInt(run, c + 1, 0, billStatus);
    SetCellInt(run, c + 2, 0, adj.hdr.date);
    SetCellText(run, c + 3, 0, adj.hdr.vNum);
    if (c == 0) SetCellInt(run, c + 4, 0, account);
    SetCellText(run, c + 5, 0, adj.hdr.ref);
    // A part of the bill's figure: shown, and kept out of the column's
    // total, which adds the bills themselves.
    SetCellAmt(run, c + 6, kCellIndent | 1, o.amt);
    BrAddRowCus(1, run, RowSource{&adj.hdr, nullptr, nullptr, {account, -1, -1, -1}});
  }
}

// The credit days of a party, each party's record read once a statement.
class CreditDays {
 public:
  int32_t Of(int32_t party) {
    const auto [at, fresh] = days_.try_emplace(party, 0);
    model::AccRec rec;
    if (fresh && model::AccList().GetAcc(party, rec)) at->second = rec.Party().crLimit;
    return at->second;
  }

 private:
  std::map<int32_t, int32_t> days_;
};

// What the rows of one statement share: the adjusting vouchers' buffer,
// the parties' credit days and the date the days are counted to; with
// `asOn` set (-1: as the bills stand now) a bill is shown as it stood at
// the end of that date.
struct BillRows {
  model::CVoucher adj{0};
  CreditDays crDays;
  int32_t daysTo = 0;
  int32_t asOn = -1;
};

// The sum of a bill's adjustments made by vouchers dated after `asOn`.
double AdjustedAfter(const model::VouHdr& bill, int32_t asOn) {
  model::CVouList& vl = model::VouList();
  const int32_t limit = vl.OsbFile().GetCount();
  double later = 0;
  int32_t n = bill.adjHead;
  for (int32_t steps = 0; n >= 0 && steps <= limit; ++steps) {
    model::OsbSplit o;
    if (!vl.GetOsbSplit(n, o)) break;
    n = o.next;
    model::VouHdr by;
    if (o.vou != -1 && vl.GetHdr(o.vou, by) && by.date > asOn) later += o.amt;
  }
  return later;
}

// Whether bill `h` was open at the end of `asOn`, and what was pending
// then: made by that date, and its remainder less the adjustments made
// after it, under the rule that lists a bill now.
bool PendingAt(const model::VouHdr& h, int32_t asOn, double& pending) {
  if (h.date > asOn) return false;
  model::VouHdr then = h;
  then.osbAmt -= AdjustedAfter(h, asOn);
  pending = Pending(then);
  return model::IsBillListed(then);
}

// The bills open at the end of `asOn`, of `party` or below `group` (-1 for
// any), on the sides asked for by what was pending then (less than zero is
// a credit), in (date, id) order: of the bills open now those made by that
// date, and the bills settled since by adjustments made after it.
std::vector<int32_t> OpenBillsAt(int32_t asOn, int party, DrCrSides sides, int group) {
  model::CVouList& vl = model::VouList();
  std::set<int32_t> candidates;
  for (const auto& [owner, id] : model::Osb().OpenBillsByParty()) candidates.insert(id);
  auto v = std::make_unique<model::CVoucher>(asOn);
  model::VouIter it;
  vl.IterStart(it, core::DateRange{core::NextDay(asOn), 0x7fffffff}, -1, -1, model::kVpLines | model::kVpSplits, 0);
  while (vl.IterNext(it, *v)) {
    for (int l = 0; l < v->hdr.cASplit; ++l)
      for (const model::OsbSplit& a : v->osbSplits[size_t(l)]) candidates.insert(a.bill);
  }
  const int dec = core::CompanyCtx().decimals;
  std::vector<std::pair<int32_t, int32_t>> byDate;  // (date, id)
  for (int32_t id : candidates) {
    model::VouHdr h;
    double pending = 0;
    if (!vl.GetHdr(id, h) || (h.flags & model::kVfDeleted) || h.party < 0) continue;
    if (party >= 0 && h.party != party) continue;
    if (group >= 0 && !model::AccList().IsUnder(h.party, group)) continue;
    if (!PendingAt(h, asOn, pending)) continue;
    if (!(core::AmtLt(pending, 0, dec) ? sides.credit : sides.debit)) continue;
    byDate.emplace_back(h.date, id);
  }
  std::sort(byDate.begin(), byDate.end());
  std::vector<int32_t> ids;
  for (const auto& [date, id] : byDate) ids.push_back(id);
  return ids;
}

// The bills of OpenBillsAt by party, each party's in (date, id) order.
std::map<int32_t, std::vector<int32_t>> BillsByParty(int32_t asOn, DrCrSides sides) {
  std::map<int32_t, std::vector<int32_t>> byParty;
  for (int32_t id : OpenBillsAt(asOn, -1, sides, -1)) byParty[model::VouList().GetParty(id)].push_back(id);
  return byParty;
}

// One bill row, every cell bold, from column `c`, then with option 1 (or
// `withAdjustments`) its adjustments; the pending amount (0 when unreadable).
// The bill's header is all its row needs.
bool BillRow(BrRun& run, BillRows& rows, int32_t id, int c, double& pending, bool withAdjustments = false,
             int32_t key = -1) {
  model::VouHdr h;
  if (!model::VouList().GetHdr(id, h) || (h.flags & model::kVfDeleted)) return false;
  if (rows.asOn < 0) pending = Pending(h);
  else if (!PendingAt(h, rows.asOn, pending)) return false;
  const int32_t crDays = rows.crDays.Of(h.party);
  int32_t days = std::max(0, core::DaysBetween(h.date, rows.daysTo));
  int32_t overdue = std::max(0, crDays ? days - crDays : days);
  if (core::AmtEq(pending, 0, core::CompanyCtx().decimals)) days = overdue = 0;
  if (c > 0) SetCellInt(run, 0, kCellBold, key);
  const int32_t status = model::GetStatus(h);
  SetCellInt(run, c + 0, kCellBold, id);
  SetCellInt(run, c + 1, kCellBold, status);
  SetCellInt(run, c + 2, kCellBold, h.date);
  SetCellText(run, c + 3, kCellBold, h.vNum);
  SetCellInt(run, c + 4, kCellBold, h.party);
  SetCellText(run, c + 5, kCellBold, h.ref);
  SetCellAmt(run, c + 6, kCellBold, h.amtParty);
  SetCellAmt(run, c + 7, kCellBold, pending);
  SetCellInt(run, c + 8, kCellBold, days);
  SetCellInt(run, c + 9, kCellBold, crDays);
  SetCellInt(run, c + 10, kCellBold, overdue);
  BrAddRowCus(1, run, RowSource{&h, nullptr, nullptr, {h.party, -1, -1, -1}});
  if (withAdjustments || run.def.GetBrowseOption(1)) AdjustmentRows(run, h, status, c, key, rows.adj, rows.asOn);
  return true;
}

}  // namespace

void BrProcOsbList(BrRun& run, const OsbListAsk& ask) {
  const int party = ask.party, group = ask.group;
  const bool ofPeriod = ask.source == OsbListAsk::kOfPeriod;
  const Period p = MakePeriod(run.range[0], run.range[1]);
  const std::vector<int32_t> bills =
      ofPeriod ? PeriodBills(party, p) : OpenBillsAt(p.to, party, {.debit = ask.debit, .credit = ask.credit}, group);
  double pendingSum = 0;
  auto rows = std::make_unique<BillRows>();
  // Days and Overdue count to the as-on date the heading shows, as the
  // ageing counts to it; the open bills stand at that date.
  rows->daysTo = p.to;
  if (!ofPeriod) rows->asOn = p.to;
  for (int32_t id : bills) {
    double pending = 0;
    if (BillRow(run, *rows, id, 0, pending)) pendingSum += pending;
  }
  if (party < 0 && group < 0) return;
  // What the listed bills do not explain of the balance is on account.
  const int32_t at = p.to;
  double balance = 0;
  if (party >= 0) {
    balance = model::AccList().GetBal(party, at) - model::AccList().GetBalAtStart(party, 0);
  } else {
    balance = model::GrpList().SumBal(group, at, 0) - model::GrpList().SumBalAtStart(group, 0, 0);
  }
  const double onAccount = balance - pendingSum;
  if (core::AmtEq(onAccount, 0, core::CompanyCtx().decimals)) return;
  ClearRow(run);
  SetCellInt(run, 4, kCellFixedText, party >= 0 ? party : 0);
  SetCellAmt(run, 7, kCellBold, onAccount);
  BrAddRowCus(0, run, RowSource{nullptr, nullptr, nullptr, {party, -1, -1, -1}});
}

namespace {

// The parties of the statement: the accounts a person marked (the work
// marks a script sets), else every party: an account with an open bill
// (whether or not it is kept bill by bill: a bill is made for any debtor
// or creditor, and the flag may be turned off after bills exist), a
// bill-by-bill account, or one below Sundry Debtors or Sundry Creditors.
// The statement then leaves out those with nothing open and no balance.
// Items never count: their work marks are sticker counts.
std::vector<int32_t> StatementParties(const std::map<int32_t, std::vector<int32_t>>& byParty) {
  std::vector<int32_t> marked, parties;
  for (int a = 0; a < model::AccList().GetRecCount(); ++a) {
    if (!model::AccList().IsLive(a) || model::AccList().GetKind(a) != 0) continue;
    if (model::AccList().GetWork(a) != 0) marked.push_back(a);
    else if (marked.empty() && (byParty.count(a) || model::AccList().IsBillByBill(a) || model::AccList().IsUnder(a, model::kGrpDebtors) ||
                                model::AccList().IsUnder(a, model::kGrpCreditors)))
      parties.push_back(a);
  }
  return marked.empty() ? parties : marked;
}

}  // namespace

void BrProcOsbAll(BrRun& run) {
  const int n = std::min<int>(run.ColCount(), 12);
  auto rows = std::make_unique<BillRows>();
  // The statement stands at its as-on date (the heading shows it): the
  // bills open then, what was pending of them, the balance on that day;
  // Days and Overdue count to it, as the ageing counts to it.
  const int32_t asOn = MakePeriod(run.range[0], run.range[1]).to;
  rows->daysTo = rows->asOn = asOn;
  const std::map<int32_t, std::vector<int32_t>> byParty = BillsByParty(asOn, {.debit = true, .credit = true});
  const std::vector<int32_t> none;
  for (int32_t a : StatementParties(byParty)) {
    const auto found = byParty.find(a);
    const std::vector<int32_t>& bills = found == byParty.end() ? none : found->second;
    const double balance = model::AccList().GetBal(a, asOn);
    if (bills.empty() && core::AmtEq(balance, 0, core::CompanyCtx().decimals)) continue;
    // A total-style heading and the party's row at level 2.
    ClearRow(run);
    for (int c = 0; c < n; ++c) SetCellFlags(run, c, kCellBlank | kCellTotalRow);
    SetCellInt(run, 0, kCellTotalRow, a);
    BrAddRow(1, run);
    for (int c = 0; c < n; ++c) SetCellFlags(run, c, kCellTotalRow | 2);
    SetCellInt(run, 0, kCellTotalRow | 2, a);
    SetCellInt(run, 5, kCellTotalRow | 2, a);
    for (int c : {3, 7, 8, 9, 10, 11}) SetCellFlags(run, c, kCellBlank | kCellTotalRow | 2);
    BrAddRow(1, run);
    double pendingSum = 0;
    for (int32_t id : bills) {
      double pending = 0;
      if (BillRow(run, *rows, id, 1, pending, true, a)) pendingSum += pending;
    }
    const double onAccount = balance - pendingSum;
    if (!core::AmtEq(onAccount, 0, core::CompanyCtx().decimals)) {
      ClearRow(run);
      SetCellInt(run, 0, kCellFixedText, a);
      SetCellAmt(run, 8, kCellBold, onAccount);
      BrAddRow(1, run);
    }
    // The party's total at level 3: a pending total; days are a bill's.
    ClearRow(run);
    for (int c = 0; c < n; ++c) SetCellFlags(run, c, kCellTotalRow | 3);
    for (int c : {3, 5, 7, 9, 10, 11}) SetCellFlags(run, c, kCellBlank | kCellTotalRow | 3);
    SetCellInt(run, 0, kCellTotalRow | 3, a);
    SetCellAmt(run, 8, kCellTotalRow | 3, pendingSum + onAccount);
    BrAddRow(1, run);
  }
}

void BrProcOsAgeing(BrRun& run, DrCrSides sides) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  const core::CompHdr& hdr = core::Company().hdr;
  const int n = std::clamp(hdr.osbSlabCount, 0, int(hdr.osbSlab.size()));
  // The bills as they stood at the as-on date, as the statement shows them.
  const std::map<int32_t, std::vector<int32_t>> byParty = BillsByParty(p.to, sides);
  model::AccList().FilterByKind(0);
  core::ListboxServer& names = model::AccList().NameIndex();
  for (int vis = 0; vis < names.VisibleCount(); ++vis) {
    const int a = names.IdAt(vis);
    if (!model::AccList().IsUnder(a, model::kGrpDebtors) && !model::AccList().IsUnder(a, model::kGrpCreditors)) continue;
    auto found = byParty.find(a);
    if (found == byParty.end()) continue;
    std::vector<double> slabs(size_t(n) + 1, 0);
    bool counted = false;
    for (int32_t id : found->second) {
      model::VouHdr h;
      double pending = 0;
      if (!model::VouList().GetHdr(id, h) || !PendingAt(h, p.to, pending)) continue;
      const int32_t age = core::DaysBetween(h.date, p.to);
      int slab = n;
      for (int k = 0; k < n; ++k) {
        if (hdr.osbSlab[size_t(k)] >= age) {
          slab = k;
          break;
        }
      }
      slabs[size_t(slab)] += pending;
      counted = true;
    }
    if (!counted) continue;
    double total = 0;
    SetCellInt(run, 0, 0, a);
    for (int k = 0; k <= n; ++k) {
      SetCellAmt(run, 1 + k, 0, slabs[size_t(k)]);
      total += slabs[size_t(k)];
    }
    SetCellAmt(run, n + 2, 0, total);
    BrAddRow(1, run);
  }
}

}  // namespace browsers

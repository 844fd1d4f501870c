// Outstanding bills as browsers: the bill list with its on-account line and
// the ageing of the parties' open bills by the company's slabs.
#include <algorithm>
#include <map>
#include <vector>

#include "browsers/procs.h"
#include "browsers/statements.h"
#include "core/company.h"
#include "core/company_context.h"
#include "core/date.h"
#include "model/accounts/acc.h"
#include "model/bills/osb.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "core/amount.h"
#include "model/vouchers/voulist.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace {

model::CAccList& Acc() { return model::AccList(); }

// Ids of the open bills of the index (party and group -1 for any).
std::vector<int32_t> OpenBills(int party, bool debit, bool credit, int group) {
  std::vector<int32_t> ids;
  plat::File f = plat::OpenTempFile();
  if (!f.IsOpen()) return ids;
  const int32_t n = model::Osb().ListBills(f, party, credit ? 1 : 0, debit ? 1 : 0, group);
  std::vector<uint8_t> bytes(size_t(n > 0 ? n : 0) * 4);
  if (f.ReadAt(bytes.data(), bytes.size(), 0) != bytes.size()) return ids;
  for (int32_t i = 0; i < n; ++i) ids.push_back(plat::GetI32(bytes.data(), size_t(i) * 4));
  return ids;
}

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

// One bill row, every cell bold; the pending amount (0 when unreadable).
bool BillRow(BrRun& run, int32_t id, int firstCol, double& pending) {
  model::CVoucher v(0);
  if (!model::VouList().Read(id, v, model::kVpHeader)) return false;
  const model::VouHdr& h = v.hdr;
  model::AccRec party;
  const int32_t crDays = Acc().GetAcc(h.party, party) ? party.Party().crLimit : 0;
  pending = Pending(h);
  int32_t days = std::max(0, core::DaysBetween(h.date, core::CompanyCtx().curDate));
  int32_t overdue = std::max(0, crDays ? days - crDays : days);
  if (core::AmtEq(pending, 0, core::CompanyCtx().decimals)) days = overdue = 0;
  const int c = firstCol;
  SetCellInt(run, c + 0, kCellBold, id);
  SetCellInt(run, c + 1, kCellBold, model::CVouList::GetStatus(v));
  SetCellInt(run, c + 2, kCellBold, h.date);
  SetCellText(run, c + 3, kCellBold, h.vNum);
  SetCellInt(run, c + 4, kCellBold, h.party);
  SetCellText(run, c + 5, kCellBold, h.ref);
  SetCellAmt(run, c + 6, kCellBold, h.amtParty);
  SetCellAmt(run, c + 7, kCellBold, pending);
  SetCellInt(run, c + 8, kCellBold, days);
  SetCellInt(run, c + 9, kCellBold, crDays);
  SetCellInt(run, c + 10, kCellBold, overdue);
  BrAddRowCus(1, run, id, {h.party, -1, -1, -1}, -1, -1);
  return true;
}

}  // namespace

void BrProcOsbList(BrRun& run, int party, bool debit, bool credit, int group, int source) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  const std::vector<int32_t> bills = source == 0 ? PeriodBills(party, p) : OpenBills(party, debit, credit, group);
  double pendingSum = 0;
  for (int32_t id : bills) {
    double pending = 0;
    if (BillRow(run, id, 0, pending)) pendingSum += pending;
  }
  if (party < 0 && group < 0) return;
  // What the listed bills do not explain of the balance is on account.
  const int32_t at = source == 0 ? p.to : -1;
  double balance = 0;
  if (party >= 0) {
    balance = Acc().GetBal(party, at) - Acc().GetBalAtStart(party, 0);
  } else {
    balance = model::GrpList().SumBal(group, at, 0) - model::GrpList().SumBalAtStart(group, 0, 0);
  }
  const double onAccount = balance - pendingSum;
  if (core::AmtEq(onAccount, 0, core::CompanyCtx().decimals)) return;
  ClearRow(run);
  SetCellInt(run, 4, kCellFixedText, party >= 0 ? party : 0);
  SetCellAmt(run, 7, kCellBold, onAccount);
  BrAddRowCus(0, run, -1, {party, -1, -1, -1}, -1, -1);
}

void BrProcOsAgeing(BrRun& run, bool debit, bool credit) {
  const Period p = MakePeriod(run.range[0], run.range[1]);
  const core::CompHdr& hdr = core::Company().hdr;
  const int n = std::clamp(hdr.osbSlabCount, 0, int(hdr.osbSlab.size()));
  std::map<int, std::vector<int32_t>> byParty;
  for (int32_t id : OpenBills(-1, debit, credit, -1)) {
    const int32_t party = model::VouList().GetParty(id);
    if (party >= 0) byParty[party].push_back(id);
  }
  Acc().FilterByKind(0);
  core::ListboxServer& names = Acc().NameIndex();
  for (int vis = 0; vis < names.VisibleCount(); ++vis) {
    const int a = names.IdAt(vis);
    if (!Acc().IsUnder(a, model::kGrpDebtors) && !Acc().IsUnder(a, model::kGrpCreditors)) continue;
    auto found = byParty.find(a);
    if (found == byParty.end()) continue;
    std::vector<double> slabs(size_t(n) + 1, 0);
    bool counted = false;
    for (int32_t id : found->second) {
      model::VouHdr h;
      if (!model::VouList().GetHdr(id, h) || h.date > p.to) continue;
      const int32_t age = core::DaysBetween(h.date, p.to);
      int slab = n;
      for (int k = 0; k < n; ++k) {
        if (hdr.osbSlab[size_t(k)] >= age) {
          slab = k;
          break;
        }
      }
      slabs[size_t(slab)] += Pending(h);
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

// Account, item, cost centre, service head and forced balance blocks of
// text command files, and the rule for an imported name that exists.
#include <cmath>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/values/textutil.h"
#include "exchange/txtblocks.h"
#include "exchange/master_rows.h"
#include "model/accounts/acc.h"
#include "model/mastername.h"
#include "model/accounts/forced_walk.h"
#include "model/books_env.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvalue.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"

namespace exchange {

using model::AccList;
using model::AccRec;
using model::CAccList;

namespace {

constexpr size_t kNameMax = model::kAccNameWidth - 1;
constexpr size_t kDescrMax = model::kAccDescrWidth - 1;
constexpr size_t kCodeMax = model::kAccCodeWidth - 1;

const char* KindWord(int kind) {
  switch (kind) {
    case 1: return "Item";
    case 2: return "Cost Center";
    case 4: return "service head";
    default: return "Account";
  }
}

// Scoped progress message.
// Custom values read for a record: stored as a new block at its end.
// A refusal names the line `line` that held the values.
void StoreCusData(CTxtCmd& r, AccRec& rec, const std::string& values, int line) {
  rec.cusData = -1;
  if (values.empty()) return;
  // Refused as the custom data dialog refuses it, before anything is stored.
  const int top = model::GrpList().GetTopGroup(rec.parent);
  if (const model::CusRefusal why = model::CheckCusBlock(top < model::kCusPlaceVou ? top : -1, values))
    throw CImpException(why.Text(), line);
  rec.cusData = model::CusData().PutValues(-1, values);
  if (rec.cusData < 0) r.Fail("Custom values of '" + rec.name + "' could not be stored");
}

// What a refusal of the account list adds to the import's failure.
std::string Because(const model::MasterRefusal& why) { return why.msg ? ": " + why.Text() : std::string(); }

// An opening read from a file, a zero of either sign stored as 0.00.
double PlainZero(double x) { return x == 0 ? 0.0 : x; }

std::string CusValues(int32_t handle) {
  std::string out;
  if (handle >= 0) model::CusData().GetValues(handle, out);
  return out;
}

}  // namespace

void AddImported(CTxtCmd& r, AccRec& rec, int kind) {
  // The name as a dialog keeps it: "Rent " is the master "Rent".
  rec.name = model::NameAsKept(rec.name);
  if (CAccList::FindInternalAcc(rec.name) >= 0) return;
  // An opening in a file is money as typed elsewhere (an item's is its
  // quantity, its value money): rounded as every amount is, so the figure
  // stored is the one shown.
  // A zero is stored as 0.00 whatever its sign in the file ("-0.0000", as a
  // -0.0 of an earlier build was written): the figure a rebuild writes.
  const int decimals = core::CompanyCtx().decimals;
  if (kind == 1) {
    model::ItemInfo it = rec.Item();
    it.opVal = core::RoundDec(it.opVal, decimals);
    rec.SetItem(it);
    rec.opBal = PlainZero(rec.opBal);
  } else {
    rec.opBal = core::RoundDec(rec.opBal, decimals);
  }
  CAccList& acc = AccList();
  const int found = acc.FindByName(rec.name, kind);
  core::CGlobal& g = core::Global();
  // A refusal for the lock is the import's failure, told with its line.
  model::MasterRefusal why;
  if (found < 0) {
    if (acc.AddAcc(rec, &why) < 0)
      r.Fail(std::string(KindWord(kind)) + " '" + rec.name + "' could not be added" + Because(why));
    return;
  }
  if (!g.importKeepExisting && g.importOverwrite) {
    AccRec old;
    acc.GetAcc(found, old);
    rec.next = old.next;
    rec.prev = old.prev;
    rec.postCount = old.postCount;
    if (!acc.ModifyAcc(found, rec, &why))
      r.Fail(std::string(KindWord(kind)) + " '" + rec.name + "' could not be changed" + Because(why));
    return;
  }
  if (g.importKeepExisting) return;
  if (core::MsgBoxIdYesNo(57755, KindWord(kind), "name", rec.name)) return;
  char text[300];
  snprintf(text, sizeof text, "Duplicate %s name in import '%s'", KindWord(kind), rec.name.c_str());
  r.Fail(text);
}

// ---- Cost-centre splits ----

void ImportDefCss(CTxtCmd& r, model::CcSplit& split) {
  split = model::CcSplit();
  // Older files name the cost centre of an entry with "Acc".
  const int oldFallback = r.accFallbackKind;
  r.accFallbackKind = 2;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::DefCssBeg, tk::DefCssEnd, {{tk::Type, split.dcssType}});
    if (k == 0 || k == tk::DefCssEnd) break;
    if (k != tk::CssBeg) continue;
    if (split.count >= model::CcSplit::kMaxEntries) r.Fail("More than 20 cost center split entries");
    int32_t cost = -1;
    double percent = 0;
    TxtCmdRead(r, tk::CssBeg, tk::CssEnd, {{tk::Acc, cost}, {tk::Percent, percent}});
    if (!(std::fabs(percent) <= 1e7)) r.Fail("Split percent out of range");
    model::CcEntry& e = split.entries[size_t(split.count++)];
    e.costCenter = cost;
    e.percent = int32_t(std::lround(percent * 100));
  }
  r.accFallbackKind = oldFallback;
  if (split.dcssType < 0 || split.dcssType > 2) r.Fail("Invalid split type");
}

void ExportDefCss(CTxtCmd& w, FILE* f, const model::CcSplit& split) {
  w.PutBeg(f, tk::DefCssBeg);
  w.PutInt(f, tk::Type, split.dcssType);
  for (int i = 0; i < split.count && i < model::CcSplit::kMaxEntries; ++i) {
    w.PutBeg(f, tk::CssBeg);
    w.PutAcc(f, tk::Acc, split.entries[size_t(i)].costCenter);
    w.PutAmt(f, tk::Percent, split.entries[size_t(i)].percent / 100.0);
    w.PutEnd(f, tk::CssEnd);
  }
  w.PutEnd(f, tk::DefCssEnd);
}

// ---- Accounts ----

void ImportAcc(CTxtCmd& r) {
  core::ScopedProgress progress("Importing account ...");
  AccRec rec;
  CAccList::InitAccRec(rec);
  std::string cus, prName;
  int cusLine = 0;
  model::PartyInfo party;
  model::TaxInfo tax;
  model::DeprInfo depr;
  bool hasParty = false, hasTax = false, hasDepr = false;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::AccBeg, tk::AccEnd,
                                 {{tk::Name, rec.name, kNameMax}, {tk::ParentGrp, rec.parent},
                                  {tk::Description, rec.descr, kDescrMax}, {tk::OpBal, rec.opBal}});
    if (k == 0) return;  // the reading ended inside the block: nothing is stored
    if (k == tk::AccAuxPartyBeg) {
      hasParty = true;
      TxtCmdRead(r, tk::AccAuxPartyBeg, tk::AccAuxPartyEnd,
                 {{tk::Addr1, party.Addr1, 49}, {tk::Addr2, party.Addr2, 49}, {tk::Addr3, party.Addr3, 49},
                  {tk::Addr4, party.Addr4, 49}, {tk::OfficePhone, party.phoneO, 20},
                  {tk::ResiPhone, party.phoneR, 20}, {tk::Fax, party.phoneF, 20},
                  {tk::MobilePhone, party.phoneM, 20}, {tk::Email, party.email, 50}, {tk::Cst, party.cst, 50},
                  {tk::Sst, party.sst, 50}, {tk::Pan, party.pan, 50}, {tk::FBillByBill, party.billByBill},
                  {tk::CreditLimit, party.crLimit}, {tk::Prname, prName, 50}});
      party.prList = prName.empty() ? 0 : std::max(0, model::PrList().Find(prName));
    } else if (k == tk::AccAuxDutyBeg) {
      hasTax = true;
      TxtCmdRead(r, tk::AccAuxDutyBeg, tk::AccAuxDutyEnd,
                 {{tk::Percent, tax.percent}, {tk::RoundType, tax.roundType}, {tk::RoundTo, tax.roundTo}});
    } else if (k == tk::AccAuxFassBeg) {
      hasDepr = true;
      TxtCmdRead(r, tk::AccAuxFassBeg, tk::AccAuxFassEnd,
                 {{tk::Year, depr.year}, {tk::HalfYear, depr.halfyear}, {tk::RoundType, depr.roundType},
                  {tk::RoundTo, depr.roundTo}});
    } else if (k == tk::DefCssBeg) {
      ImportDefCss(r, rec.dcss);
    } else if (k == tk::CusData) {
      cus = r.GetStr();
      cusLine = r.GetLineNo();
      r.CheckLen(cus, size_t(model::CCusData::kMaxBlock), "CusData");
    } else if (k == tk::AccEnd) {
      break;
    }
  }
  if (hasParty) rec.SetParty(party);
  else if (hasTax) rec.SetTax(tax);
  else if (hasDepr) rec.SetDepr(depr);
  const int internal = CAccList::FindInternalAcc(rec.name);
  if (internal >= 0) {
    // The predefined accounts change only when overwriting, and keep their group.
    if (core::Global().importKeepExisting || !core::Global().importOverwrite) return;
    AccRec old;
    AccList().GetAcc(internal, old);
    old.descr = rec.descr;
    old.opBal = PlainZero(rec.opBal);
    old.dcss = rec.dcss;
    StoreCusData(r, old, cus, cusLine);
    model::MasterRefusal why;
    if (!AccList().ModifyAcc(internal, old, &why)) r.Fail("Account '" + old.name + "' could not be changed" + Because(why));
    return;
  }
  StoreCusData(r, rec, cus, cusLine);
  AddImported(r, rec, 0);
}

void ExportAcc(CTxtCmd& w, FILE* f, const AccRec& rec, double opBal) {
  model::CGrpList& g = model::GrpList();
  w.PutBeg(f, tk::AccBeg);
  w.PutStr(f, tk::Name, rec.name);
  w.PutGrp(f, tk::ParentGrp, rec.parent);
  w.PutStr(f, tk::Description, rec.descr);
  w.PutAmt(f, tk::OpBal, opBal);
  if (g.IsUnder(rec.parent, model::kGrpDebtors) || g.IsUnder(rec.parent, model::kGrpCreditors)) {
    model::PartyInfo p = rec.Party();
    std::string prName;
    model::PrList().GetName(p.prList, prName);
    TxtCmdWrite(w, f, tk::AccAuxPartyBeg, tk::AccAuxPartyEnd,
                {{tk::Addr1, p.Addr1, 49}, {tk::Addr2, p.Addr2, 49}, {tk::Addr3, p.Addr3, 49},
                 {tk::Addr4, p.Addr4, 49}, {tk::OfficePhone, p.phoneO, 20}, {tk::ResiPhone, p.phoneR, 20},
                 {tk::Fax, p.phoneF, 20}, {tk::MobilePhone, p.phoneM, 20}, {tk::Email, p.email, 50},
                 {tk::Cst, p.cst, 50}, {tk::Sst, p.sst, 50}, {tk::Pan, p.pan, 50}, {tk::FBillByBill, p.billByBill},
                 {tk::CreditLimit, p.crLimit}, {tk::Prname, prName, 50}});
  } else if (g.IsUnder(rec.parent, model::kGrpTaxes)) {
    model::TaxInfo t = rec.Tax();
    TxtCmdWrite(w, f, tk::AccAuxDutyBeg, tk::AccAuxDutyEnd,
                {{tk::Percent, t.percent}, {tk::RoundType, t.roundType}, {tk::RoundTo, t.roundTo}});
  } else if (g.IsUnder(rec.parent, model::kGrpFixedAssets)) {
    model::DeprInfo d = rec.Depr();
    // Written as plain lines: the two keywords of this block are not block keywords.
    w.PutKey(f, tk::AccAuxFassBeg);
    fputs("Cmd\n", f);
    w.PutAmt(f, tk::Year, d.year);
    w.PutAmt(f, tk::HalfYear, d.halfyear);
    w.PutInt(f, tk::RoundType, d.roundType);
    w.PutAmt(f, tk::RoundTo, d.roundTo);
    w.PutKey(f, tk::AccAuxFassEnd);
    fputs("Cmd\n", f);
  }
  ExportDefCss(w, f, rec.dcss);
  const std::string cus = CusValues(rec.cusData);
  if (!cus.empty()) w.PutStr(f, tk::CusData, cus);
  w.PutEnd(f, tk::AccEnd);
}

namespace {

// The opening balance written for a row: as stored, or for the next year's
// company its balance on the first day of the next financial year.
double OpeningFor(int row, const AccRec& rec, int kind) {
  if (kind != kExpNextYear) return rec.opBal;
  const int32_t next = core::MakeDate(core::Company().hdr.firstMonth + 12, 1);
  return AccList().GetOpeningBal(row, next, core::MakeDate(0, 1));
}

}  // namespace

void ExportFirstAccs(CTxtCmd& w, FILE* f, int kind) {
  for (int i = 0; i < 2; ++i) {
    AccRec rec;
    if (AccList().IsLive(i) && AccList().GetAcc(i, rec)) ExportAcc(w, f, rec, OpeningFor(i, rec, kind));
  }
}

void ExportCosts(CTxtCmd& w, FILE* f) {
  ForRows(2, 2, [&](int, const AccRec& rec) {
    w.PutBeg(f, tk::CostBeg);
    w.PutStr(f, tk::Name, rec.name);
    w.PutGrp(f, tk::ParentCostGrp, rec.parent);
    w.PutStr(f, tk::Description, rec.descr);
    w.PutAmt(f, tk::OpBal, rec.opBal);
    w.PutEnd(f, tk::CostEnd);
  });
}

void ExportAccs(CTxtCmd& w, FILE* f, int kind, int method) {
  ForRows(2, 0, [&](int i, const AccRec& rec) { ExportAcc(w, f, rec, OpeningFor(i, rec, kind)); });
  // The next year's company: the closing stock valued by the chosen method
  // (FIFO, LIFO, weighted average, each without and with landed price; last
  // sale price; last purchase price).
  static const int kValuation[8][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {4, 0}};
  const bool nextYear = kind == kExpNextYear && method >= 0 && method < 8;
  const int32_t next = core::MakeDate(core::Company().hdr.firstMonth + 12, 1);
  if (nextYear) AccList().ValueStock(kValuation[method][0], next, kValuation[method][1], -1, nullptr);
  ForRows(0, 1, [&](int row, const AccRec& stored) {
    AccRec rec = stored;
    model::ItemInfo it = rec.Item();
    if (nextYear) {
      rec.opBal = AccList().GetOpeningBal(row, next, core::MakeDate(0, 1));
      // The item's closing value as the valuation shows it: a price method
      // leaves the unit price, whose value rounds as money.
      it.opVal = method >= 6 ? core::RoundDec(AccList().GetAccum(row) * rec.opBal, core::CompanyCtx().decimals)
                             : AccList().GetAccum(row);
    }
    w.PutBeg(f, tk::ItemBeg);
    w.PutStr(f, tk::Name, rec.name);
    w.PutGrp(f, tk::ParentItemGrp, rec.parent);
    w.PutStr(f, tk::Description, rec.descr);
    w.PutStr(f, tk::Code, rec.code);
    w.PutAmt(f, tk::OpBal, rec.opBal);
    w.PutAmt(f, tk::OpValue, it.opVal);
    w.PutAmt(f, tk::MinQty, it.minQty);
    w.PutAmt(f, tk::MaxQty, it.maxQty);
    w.PutInt(f, tk::FBatch, it.isBatch);
    w.PutStr(f, tk::PriUnit, it.unit[0].name);
    w.PutInt(f, tk::PriDigits, it.unit[0].digits);
    for (int u = 1; u <= it.secUnitCount && u < 4; ++u) {
      model::ItemUnit unit = it.unit[size_t(u)];
      TxtCmdWrite(w, f, tk::SecUnitBeg, tk::SecUnitEnd,
                  {{tk::Name, unit.name, 15}, {tk::Ratio, unit.ratio}, {tk::Digits, unit.digits}});
    }
    for (int side = 0; side < 2; ++side) {
      const auto& taxes = side ? it.taxPurc : it.taxSale;
      const int n = std::min(side ? it.taxPurcCount : it.taxSaleCount, 5);
      for (int t = 0; t < n; ++t) {
        model::ItemTax tax = taxes[size_t(t)];
        if (tax.acc < 0) continue;
        TxtCmdWrite(w, f, side ? tk::PurcTaxBeg : tk::SaleTaxBeg, side ? tk::PurcTaxEnd : tk::SaleTaxEnd,
                    {{tk::Acc, tax.acc}, {tk::Percent, tax.percent}});
      }
    }
    const std::string cus = CusValues(rec.cusData);
    if (!cus.empty()) w.PutStr(f, tk::CusData, cus);
    w.PutEnd(f, tk::ItemEnd);
  });
  ForRows(2, 4, [&](int, const AccRec& rec) {
    w.PutBeg(f, tk::ServBeg);
    w.PutStr(f, tk::Name, rec.name);
    w.PutGrp(f, tk::ParentServGrp, rec.parent);
    w.PutEnd(f, tk::ServEnd);
  });
}

void ImportItem(CTxtCmd& r) {
  core::ScopedProgress progress("Importing item data ...");
  AccRec rec;
  CAccList::InitAccRec(rec);
  rec.parent = model::kGrpItems;
  model::ItemInfo it;
  it.unit[0].ratio = 1;  // the primary unit, which has no ratio line, is one of itself
  std::string cus;
  int cusLine = 0;
  for (;;) {
    const int32_t k = TxtCmdRead(
        r, tk::ItemBeg, tk::ItemEnd,
        {{tk::Name, rec.name, kNameMax}, {tk::ParentItemGrp, rec.parent}, {tk::Description, rec.descr, kDescrMax},
         {tk::Code, rec.code, kCodeMax}, {tk::OpBal, rec.opBal}, {tk::OpValue, it.opVal},
         {tk::MinQty, it.minQty}, {tk::MaxQty, it.maxQty}, {tk::FBatch, it.isBatch},
         {tk::PriUnit, it.unit[0].name, 15}, {tk::PriDigits, it.unit[0].digits}});
    if (k == 0) return;
    if (k == tk::SecUnitBeg) {
      model::ItemUnit unit;
      TxtCmdRead(r, tk::SecUnitBeg, tk::SecUnitEnd,
                 {{tk::Name, unit.name, 15}, {tk::Ratio, unit.ratio}, {tk::Digits, unit.digits}});
      if (it.secUnitCount < 3) it.unit[size_t(++it.secUnitCount)] = unit;  // extra units are passed over
    } else if (k == tk::SaleTaxBeg || k == tk::PurcTaxBeg) {
      model::ItemTax tax;
      TxtCmdRead(r, k, k == tk::SaleTaxBeg ? tk::SaleTaxEnd : tk::PurcTaxEnd,
                 {{tk::Acc, tax.acc}, {tk::Percent, tax.percent}});
      int32_t& n = k == tk::SaleTaxBeg ? it.taxSaleCount : it.taxPurcCount;
      auto& taxes = k == tk::SaleTaxBeg ? it.taxSale : it.taxPurc;
      if (n < 5) taxes[size_t(n++)] = tax;
    } else if (k == tk::CusData) {
      cus = r.GetStr();
      cusLine = r.GetLineNo();
      r.CheckLen(cus, size_t(model::CCusData::kMaxBlock), "CusData");
    } else if (k == tk::ItemEnd) {
      break;
    }
  }
  rec.SetItem(it);
  StoreCusData(r, rec, cus, cusLine);
  AddImported(r, rec, 1);
}

void ImportCost(CTxtCmd& r) {
  core::ScopedProgress progress("Importing cost center data ...");
  AccRec rec;
  CAccList::InitAccRec(rec);
  rec.parent = model::kGrpCostCenter;
  TxtCmdRead(r, tk::CostBeg, tk::CostEnd,
             {{tk::Name, rec.name, kNameMax}, {tk::ParentCostGrp, rec.parent},
              {tk::Description, rec.descr, kDescrMax}, {tk::OpBal, rec.opBal}});
  AddImported(r, rec, 2);
}

void ImportServ(CTxtCmd& r) {
  core::ScopedProgress progress("Importing service heads ...");
  AccRec rec;
  CAccList::InitAccRec(rec);
  rec.parent = model::kGrpService;
  TxtCmdRead(r, tk::ServBeg, tk::ServEnd, {{tk::Name, rec.name, kNameMax}, {tk::ParentServGrp, rec.parent}});
  AddImported(r, rec, 4);
}

void ImportFBal(CTxtCmd& r) {
  core::ScopedProgress progress("Importing forced balances ...");
  int32_t date = -1, row = 0;
  double amt = 0;
  const int32_t k =
      TxtCmdRead(r, tk::FBalBeg, tk::FBalEnd, {{tk::Date, date}, {tk::Acc, row}, {tk::Item, row}, {tk::Amt, amt}});
  if (k != tk::FBalEnd || row < 0 || date < 0) return;
  if (core::MonthOf(date) >= model::env::BooksCount()) r.Fail("Forced balance dated after the company's years");
  // A day inside the lock keeps its forced balance: the import fails on
  // the block's line with the lock's words.
  model::MasterRefusal why;
  if (!AccList().SetForcedBal(row, date, amt, 1, &why))
    r.Fail("Forced balance of '" + AccList().GetAccName(row) + "' on " + core::DateText(date) + " could not be set" +
           Because(why));
}

void ExportFBal(CTxtCmd& w, FILE* f) {
  model::ForEachForcedBal(AccList(), [&](const model::ForcedBalEntry& e) {
    w.PutBeg(f, tk::FBalBeg);
    w.PutDate(f, tk::Date, e.date);
    if (e.item) w.PutAcc(f, tk::Item, e.account);
    else w.PutAcc(f, tk::Acc, e.account);
    w.PutAmt(f, tk::Amt, e.amount);
    w.PutEnd(f, tk::FBalEnd);
  });
}

}  // namespace exchange

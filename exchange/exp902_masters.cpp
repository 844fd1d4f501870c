// 9.02 blocks of the company, groups, accounts, cost centres, items,
// service heads and forced balances, walked in row and group order.
#include <algorithm>

#include "core/company/company.h"
#include "exchange/exp902.h"
#include "exchange/exp902_blocks.h"
#include "exchange/txtblocks.h"
#include "exchange/master_rows.h"
#include "model/accounts/acc.h"
#include "model/accounts/forced_walk.h"
#include "model/books_env.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"

namespace exchange {

using model::AccList;
using model::AccRec;

namespace {

// Returns the custom field values behind a handle, cut to kMaxBlock bytes. A negative handle means
// there are none and gives an empty string, which the callers take as the sign to leave out the
// "cusData" line.
std::string CappedCusValues(int32_t handle) {
  std::string out;
  if (handle >= 0) model::CusData().GetValues(handle, out);
  return out.substr(0, size_t(model::CCusData::kMaxBlock));
}

// Writes a group's cost-centre split: the type line first, then one "dcss" block per entry. Type,
// count and entries all come from what SplitToWrite returns, not from the split passed in, so the
// three agree with each other.
void PutSplit(CExp902& w, const model::CcSplit& split) {
  const model::CcSplit s = SplitToWrite(split);
  w.PutFields({{"dcssType", kE902Enum, s.dcssType, kEnDcssType}});
  for (int i = 0; i < std::clamp(s.count, 0, model::CcSplit::kMaxEntries); ++i)
    w.PutFields({{"dcss", kE902Begin},
                 {"costCenter", kE902Cs, s.entries[size_t(i)].costCenter},
                 {"percent", kE902Int, s.entries[size_t(i)].percent},
                 {"dcss", kE902End}});
}

// Writes a single group without its subgroups. The kind selects both the block name and the code
// for the parent's name: 1 for item groups, 2 for cost-centre groups, and anything else as an
// account group, which alone carries a split.
void PutGroup(CExp902& w, int grp) {
  model::CGrpList& g = model::GrpList();
  const std::string name = g.GetName(grp);
  const int kind = g.GetKind(grp);
  if (kind == 1) {
    w.PutFields({{"itemgroup", kE902Begin}, {"name", kE902Str, name}, {"parent", kE902ItemGrp, g.GetParent(grp)},
                 {"itemgroup", kE902End}});
  } else if (kind == 2) {
    w.PutFields({{"ccgroup", kE902Begin}, {"name", kE902Str, name}, {"parent", kE902CcGrp, g.GetParent(grp)},
                 {"ccgroup", kE902End}});
  } else {
    // The group's own split: one taken from the parent (type 0) stays so.
    model::GrpDef def;
    g.GetGrpDef(grp, def);
    w.PutFields({{"group", kE902Begin}, {"name", kE902Str, name}, {"parent", kE902Grp, g.GetParent(grp)}});
    PutSplit(w, def.split);
    w.PutFields({{"group", kE902End}});
  }
}

// The group and its user subgroups, depth first in sibling order.
void PutTree(CExp902& w, int grp, int depth) {
  model::CGrpList& g = model::GrpList();
  // Bounds the recursion: a sound tree cannot be nested deeper than there are group slots, so a
  // parent chain that loops back on itself ends here.
  if (depth > model::kGrpSlots) return;
  // The group goes out before its children, so the name in a child's "parent" line is already in
  // the file.
  PutGroup(w, grp);
  // The counter n ends the walk even if the sibling links form a ring. Predefined or unused
  // children are passed over together with whatever hangs below them.
  for (int c = g.Slot(grp).firstChild, n = 0; c >= 0 && n < model::kGrpSlots; c = g.Slot(c).nextGroup, ++n)
    if (!model::CGrpList::IsPredefined(c) && g.IsInUse(c)) PutTree(w, c, depth + 1);
}

}  // namespace

// Writes the company header as one "comp" block, bringing the first month and the slab count into
// range before they are used.
void Export902Company(CExp902& w) {
  const core::CompHdr& h = core::Company().hdr;
  // Wraps the month into 0 to 11. The remainder of a negative number is negative in C++, hence the
  // added 12: -1 becomes 11, 12 becomes 0 and 14 becomes 2.
  const int32_t firstMon = ((h.firstMonth % 12) + 12) % 12;
  int32_t slabs[core::CompHdr::kMaxSlabs];
  // Limits the count to the local array, since the writer reads that many elements through a bare
  // pointer. Slabs beyond the count are copied below but not written.
  const int32_t slabCount = std::clamp(h.osbSlabCount, 0, core::CompHdr::kMaxSlabs);
  for (int i = 0; i < core::CompHdr::kMaxSlabs; ++i) slabs[i] = h.osbSlab[size_t(i)];
  // The administrator's password hash is never written out.
  w.PutFields({{"comp", kE902Begin},
               {"name", kE902Str, h.name},
               {"addr1", kE902Str, h.addr1},
               {"addr2", kE902Str, h.addr2},
               {"addr3", kE902Str, h.addr3},
               {"addr4", kE902Str, h.addr4},
               {"currHigh", kE902Str, h.currHigh},
               {"currLow", kE902Str, h.currLow},
               {"bookStart", kE902Int, h.bookStart},
               {"firstMon", kE902Int, firstMon},
               {"digits", kE902Int, h.digits},
               {"isInv", kE902Flag, h.isInv},
               {"isCost", kE902Flag, h.isCost},
               {"isBatch", kE902Flag, h.isBatch},
               {"showNote", kE902Flag, h.showNote},
               {"note", kE902Str, h.note},
               {"osbSlab", kE902IntArrLen, slabs, slabCount},
               {"lockDate", kE902Int, h.lockDate},
               {"comp", kE902End}});
}

// Starts a tree at each user group directly under a predefined one; deeper groups are reached by
// PutTree, and starting at them as well would write them twice. Kind 2 is left to Export902Cc.
void Export902All(CExp902& w) {
  model::CGrpList& g = model::GrpList();
  for (int i = model::kFirstUserGrp; i < model::kGrpSlots; ++i)
    if (g.IsInUse(i) && model::CGrpList::IsPredefined(g.GetParent(i)) && g.GetKind(i) != 2) PutTree(w, i, 0);
}

// Starts from the children of the predefined cost-centre group, which itself is not written. The
// sibling walk has the same step limit as the one in PutTree.
void Export902Cc(CExp902& w) {
  model::CGrpList& g = model::GrpList();
  for (int c = g.Slot(model::kGrpCostCenter).firstChild, n = 0; c >= 0 && n < model::kGrpSlots;
       c = g.Slot(c).nextGroup, ++n)
    if (!model::CGrpList::IsPredefined(c) && g.IsInUse(c)) PutTree(w, c, 0);
}

// Writes one account; Exp902FirstAccs and Exp902Accs both use it. The split type stands near the
// top, while the split's entries come last, after any detail block. Unlike a group's split, this
// one is written as the record holds it, without SplitToWrite.
void Exp902Acc(CExp902& w, const AccRec& rec) {
  model::CGrpList& g = model::GrpList();
  w.PutFields({{"account", kE902Begin},
               {"name", kE902Str, rec.name},
               {"parent", kE902Grp, rec.parent},
               {"descr", kE902Str, rec.descr},
               {"opBal", kE902Amt, rec.opBal},
               {"dcssType", kE902Enum, rec.dcss.dcssType, kEnDcssType}});
  const std::string cus = CappedCusValues(rec.cusData);
  if (!cus.empty()) w.PutFields({{"cusData", kE902Str, cus}});
  // The ancestry of the parent group, at any depth IsUnder recognises, decides which detail block
  // is written. The branches exclude one another, so an account gets at most one; debtors and
  // creditors share "PartyInfo", and an account under none of these groups gets none.
  if (g.IsUnder(rec.parent, model::kGrpDebtors) || g.IsUnder(rec.parent, model::kGrpCreditors)) {
    const model::PartyInfo p = rec.Party();
    w.PutFields({{"PartyInfo", kE902Begin},
                 {"Addr1", kE902Str, p.Addr1},
                 {"Addr2", kE902Str, p.Addr2},
                 {"Addr3", kE902Str, p.Addr3},
                 {"Addr4", kE902Str, p.Addr4},
                 {"phoneO", kE902Str, p.phoneO},
                 {"phoneR", kE902Str, p.phoneR},
                 {"phoneF", kE902Str, p.phoneF},
                 {"phoneM", kE902Str, p.phoneM},
                 {"email", kE902Str, p.email},
                 {"cst", kE902Str, p.cst},
                 {"sst", kE902Str, p.sst},
                 {"pan", kE902Str, p.pan},
                 {"billByBill", kE902FlagByte, int32_t(p.billByBill)},
                 {"crLimit", kE902Int, p.crLimit},
                 {"prList", kE902PrList, p.prList},
                 {"PartyInfo", kE902End}});
  } else if (g.IsUnder(rec.parent, model::kGrpTaxes)) {
    const model::TaxInfo t = rec.Tax();
    w.PutFields({{"taxInfo", kE902Begin},
                 {"percent", kE902Amt, t.percent},
                 {"roundType", kE902Enum, t.roundType, kEnRoundType},
                 {"roundTo", kE902Amt, t.roundTo},
                 {"taxInfo", kE902End}});
  } else if (g.IsUnder(rec.parent, model::kGrpFixedAssets)) {
    const model::DeprInfo d = rec.Depr();
    w.PutFields({{"deprInfo", kE902Begin},
                 {"year", kE902Amt, d.year},
                 {"halfyear", kE902Amt, d.halfyear},
                 {"roundType", kE902Enum, d.roundType, kEnRoundType},
                 {"roundTo", kE902Amt, d.roundTo},
                 {"deprInfo", kE902End}});
  }
  const model::CcSplit& s = rec.dcss;
  // A negative count writes nothing and an excessive one stops at kMaxEntries, keeping the index
  // within the entries.
  for (int i = 0; i < std::clamp(s.count, 0, model::CcSplit::kMaxEntries); ++i)
    w.PutFields({{"dcss", kE902Begin},
                 {"costCenter", kE902Cs, s.entries[size_t(i)].costCenter},
                 {"percent", kE902Int, s.entries[size_t(i)].percent},
                 {"dcss", kE902End}});
  w.PutFields({{"account", kE902End}});
}

// Writes accounts 0 and 1 on their own, apart from the walk in Exp902Accs, which passes 2 as its
// first argument. Either is skipped if it is not live or cannot be read.
void Exp902FirstAccs(CExp902& w) {
  for (int i = 0; i < 2; ++i) {
    AccRec rec;
    if (AccList().IsLive(i) && AccList().GetAcc(i, rec)) Exp902Acc(w, rec);
  }
}

// Writes the cost centres, which are records of the same type as accounts but get a short block of
// their own. The parent is named as a cost-centre group, matching the names written by
// Export902Cc.
void Exp902Costs(CExp902& w) {
  ForRows(2, 2, [&](int, const AccRec& rec) {
    w.PutFields({{"costcenter", kE902Begin},
                 {"name", kE902Str, rec.name},
                 {"parent", kE902CcGrp, rec.parent},
                 {"descr", kE902Str, rec.descr},
                 {"costcenter", kE902End}});
  });
}

void Exp902Accs(CExp902& w) {
  ForRows(2, 0, [&](int, const AccRec& rec) { Exp902Acc(w, rec); });
}

// Writes each item with its units and taxes nested inside. Unit 0 is the primary one and goes into
// the item's own fields as "prUnit" and "prUnitDigits"; the others get blocks.
void Exp902Items(CExp902& w) {
  ForRows(0, 1, [&](int, const AccRec& rec) {
    const model::ItemInfo it = rec.Item();
    w.PutFields({{"item", kE902Begin},
                 {"name", kE902Str, rec.name},
                 {"code", kE902Str, rec.code},
                 {"parent", kE902ItemGrp, rec.parent},
                 {"descr", kE902Str, rec.descr},
                 {"opBal", kE902Amt, rec.opBal},
                 {"opVal", kE902Amt, it.opVal},
                 {"minQty", kE902Amt, it.minQty},
                 {"maxQty", kE902Amt, it.maxQty},
                 {"isBatch", kE902Flag, it.isBatch},
                 {"prUnit", kE902Str, it.unit[0].name},
                 {"prUnitDigits", kE902Byte, it.unit[0].digits}});
    const std::string cus = CappedCusValues(rec.cusData);
    if (!cus.empty()) w.PutFields({{"cusData", kE902Str, cus}});
    // Secondary units sit at 1 to 3, after the primary at 0, so the count is also the last index.
    // A count of 2 writes units 1 and 2; 0 or less writes none.
    for (int u = 1; u <= std::min(it.secUnitCount, 3); ++u) {
      const model::ItemUnit& unit = it.unit[size_t(u)];
      w.PutFields({{"unit", kE902Begin},
                   {"name", kE902Str, unit.name},
                   {"ratio", kE902Amt, unit.ratio},
                   {"digits", kE902Byte, unit.digits},
                   {"unit", kE902End}});
    }
    // Runs the same code over sale taxes (side 0) and then purchase taxes (side 1); array, count
    // and block name must all switch on the same side. Each count is held to 0 to 5.
    for (int side = 0; side < 2; ++side) {
      const auto& taxes = side ? it.taxPurc : it.taxSale;
      const int n = std::clamp(side ? it.taxPurcCount : it.taxSaleCount, 0, 5);
      const char* block = side ? "taxPurc" : "taxSale";
      for (int t = 0; t < n; ++t) {
        if (taxes[size_t(t)].acc < 0) continue;  // an entry without its account is left out
        w.PutFields({{block, kE902Begin},
                     {"acc", kE902Acc, taxes[size_t(t)].acc},
                     {"percent", kE902Amt, taxes[size_t(t)].percent},
                     {block, kE902End}});
      }
    }
    w.PutFields({{"item", kE902End}});
  });
}

// Writes the service heads with just a name and a parent, the parent named through the service
// group code.
void Exp902Servs(CExp902& w) {
  ForRows(2, 4, [&](int, const AccRec& rec) {
    w.PutFields({{"servHead", kE902Begin},
                 {"name", kE902Str, rec.name},
                 {"parent", kE902ServGrp, rec.parent},
                 {"servHead", kE902End}});
  });
}

// Writes one block per forced balance the walk delivers. The item flag switches the block name,
// the field name and the field code together, because e.account holds an item in one case and an
// account in the other: "itemFBal" has an "item" line, "stockFBal" an "acc" line.
void Exp902FBals(CExp902& w) {
  model::ForEachForcedBal(AccList(), [&](const model::ForcedBalEntry& e) {
    const char* block = e.item ? "itemFBal" : "stockFBal";
    w.PutFields({{block, kE902Begin},
                 {"date", kE902Date, e.date},
                 {e.item ? "item" : "acc", e.item ? kE902Item : kE902Acc, e.account},
                 {"bal", kE902Amt, e.amount},
                 {block, kE902End}});
  });
}

}  // namespace exchange

// 9.02 blocks of the definitions: price lists and prices, numbering series
// and counters, custom voucher types, batches, custom fields, production,
// packaging and standard remarks.
#include <algorithm>

#include "exchange/exp902.h"
#include "exchange/exp902_blocks.h"
#include "exchange/txtblocks.h"
#include "model/accounts/acc.h"
#include "model/bills/batch.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/notes/stdrem.h"
#include "model/stock/pack.h"
#include "model/stock/prlist.h"
#include "model/stock/prod.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/numbering/vnum.h"

namespace exchange {

// Walks the slots in ascending order and writes one block for each list that is in use and whose
// definition can be read; other slots are passed over without a trace. The slot number itself is
// not written. Slot 0 is the list marked as default, so its position is what sets "isDef".
void Export902Defs(CExp902& w) {
  model::CPrList& pl = model::PrList();
  for (int32_t slot = 0; slot < model::CPrList::kMaxLists; ++slot) {
    model::PrListDef def;
    if (!pl.InUse(slot) || !pl.GetDef(slot, def)) continue;
    // One flag word supplies seven Yes/No lines, each testing a single bit from 1 to 64. A value
    // of 17 (16 + 1) gives Yes for "saleNoLearn" and "RoundUp" and No for the other five.
    const int32_t fl = int32_t(def.flags);
    w.PutFields({{"prList", kE902Begin},
                 {"name", kE902Str, def.name},
                 {"isDef", kE902Flag, int32_t(slot == 0)},
                 {"percent", kE902Amt, def.percent},
                 {"roundTo", kE902Amt, def.roundTo},
                 {"saleNoLearn", kE902FlagMask, fl, 1},
                 {"purcNoLearn", kE902FlagMask, fl, 2},
                 {"basedOnDef", kE902FlagMask, fl, 4},
                 {"basedOnPurc", kE902FlagMask, fl, 8},
                 {"RoundUp", kE902FlagMask, fl, 16},
                 {"RoundDown", kE902FlagMask, fl, 32},
                 {"Round", kE902FlagMask, fl, 64},
                 {"prList", kE902End}});
  }
}

// For each price list in use, writes a "prices" block holding the items in the order of the name
// index. The list is identified by name through the prList code, which ties it to the block
// written by Export902Defs.
void Export902Prices(CExp902& w) {
  model::CPrList& pl = model::PrList();
  model::CAccList& acc = model::AccList();
  // The filter is set once, before the outer loop, because the same visible rows are walked again
  // for each price list. It acts on the shared account list and is not undone here.
  acc.FilterByKind(1);
  core::ListboxServer& names = acc.NameIndex();
  for (int32_t slot = 0; slot < model::CPrList::kMaxLists; ++slot) {
    if (!pl.InUse(slot)) continue;
    w.PutFields({{"prices", kE902Begin}, {"id", kE902PrList, slot}});
    for (int i = 0; i < names.VisibleCount(); ++i) {
      const int32_t item = names.IdAt(i);
      // The index only proposes candidates; the row itself must still be live and of kind 1 before
      // prices are looked up for it.
      if (!acc.IsLive(item) || acc.GetKind(item) != 1) continue;
      // A fresh record per item keeps one item's prices from carrying over to the next. No test
      // for zero follows, so an item gets its block whatever prices the record holds.
      model::PrRec pr;
      pl.GetRec(slot, item, pr);
      // Opened as "itemprice" and closed as "price", as version 9.02 reads it.
      w.PutFields({{"itemprice", kE902Begin},
                   {"item", kE902Item, item},
                   {"salePr0", kE902Amt, pr.salePr[0]},
                   {"salePr1", kE902Amt, pr.salePr[1]},
                   {"salePr2", kE902Amt, pr.salePr[2]},
                   {"salePr3", kE902Amt, pr.salePr[3]},
                   {"purcPr0", kE902Amt, pr.purcPr[0]},
                   {"purcPr1", kE902Amt, pr.purcPr[1]},
                   {"purcPr2", kE902Amt, pr.purcPr[2]},
                   {"purcPr3", kE902Amt, pr.purcPr[3]},
                   {"price", kE902End}});
    }
    w.PutFields({{"prices", kE902End}});
  }
}

// Runs two passes over the series: first the definitions, then the counters. Counters refer to
// their series by name, so each "vnumDef" is already in the file when a counter mentions it.
void Export902VNum(CExp902& w) {
  model::CVNum& vn = model::VNum();
  for (int32_t id = 0; id < model::kVNumSeries; ++id) {
    const model::VNumSer& s = vn.Series(id);
    if (!s.inUse) continue;
    w.PutFields({{"vnumDef", kE902Begin},
                 {"name", kE902Str, s.name},
                 {"reset", kE902Enum, s.reset, kEnVNumReset},
                 {"start", kE902Int, s.start},
                 {"isManual", kE902Flag, s.isManual},
                 {"isEditable", kE902Flag, s.isEditable},
                 {"isRenumber", kE902Flag, s.isRenumber},
                 {"isBlank", kE902Flag, s.isBlank},
                 {"format", kE902Str, s.format},
                 {"vnumDef", kE902End}});
  }
  // Each block of counters stands for one month, numbered from 0, and that index is written as
  // "month". The output goes series by series, with the months ascending inside each.
  const int32_t blocks = vn.BlockCount();
  for (int32_t id = 0; id < model::kVNumSeries; ++id) {
    if (!vn.Series(id).inUse) continue;
    for (int32_t month = 0; month < blocks; ++month) {
      model::VNumSlot s;
      if (!vn.ReadSlot(month, id, s)) continue;
      // The daily and monthly tests are independent: a slot may yield both blocks, one or none.
      // When the daily block is written, all 31 entries of both arrays go out, so a position in
      // the array keeps its meaning as a day.
      if (DailySet(s))
        w.PutFields({{"vnumCtrDaily", kE902Begin},
                     {"series", kE902NumSer, id},
                     {"month", kE902Int, month},
                     {"count", kE902IntArr, s.dayNext, 31},
                     {"date", kE902DateArr, s.dayDate, 31},
                     {"vnumCtrDaily", kE902End}});
      // A next number of -1 marks an absent monthly counter; 0 is a value like any other and is
      // written.
      if (s.next != -1)
        w.PutFields({{"vnumCtrMonthly", kE902Begin},
                     {"series", kE902NumSer, id},
                     {"month", kE902Int, month},
                     {"count", kE902Int, s.next},
                     {"date", kE902Date, s.lastDate},
                     {"vnumCtrMonthly", kE902End}});
    }
  }
}

namespace {

// Writes one entry of a custom voucher type under the block name the caller gives, used for both
// the begin and the end line. Sale, party, sundry and journal entries share this layout.
void PutCvEntry(CExp902& w, const char* block, const model::CusVouEntry& e) {
  const int32_t flags = int32_t(e.flags);
  // Optional fields stay in the one field list by giving them an empty name, which makes the
  // writer skip them. Here the group list appears only if its flag bit is set, and "acc" only if
  // the account is not -1.
  const bool underGrp = (e.flags & model::kCveAccUnderGrp) != 0;
  w.PutFields({{block, kE902Begin},
               {"prompt", kE902Str, e.prompt},
               {"amtType", kE902Enum, e.amtType, kEnCvAmtType},
               {"amtBasedOn", kE902Enum, e.amtBasedOn, kEnCvAmtBasedOn},
               {"amt", kE902Amt, e.amt},
               {"isItemTax", kE902Flag, e.isItemTax},
               {"isEditPerc", kE902Flag, e.isEditPerc},
               {"mulFactor", kE902Amt, e.mulFactor},
               {"roundType", kE902Enum, e.roundType, kEnRoundType},
               {"roundTo", kE902Amt, e.roundTo},
               {"isEditAmt", kE902Flag, e.isEditAmt},
               {"isEditAcc", kE902FlagMask, flags, int32_t(model::kCveEditAcc)},
               {"isAccUnderGrp", kE902FlagMask, flags, int32_t(model::kCveAccUnderGrp)},
               {e.acc != -1 ? "acc" : "", kE902Acc, e.acc},
               {"signType", kE902Enum, e.signType, kEnCvEntSign},
               {"formula", kE902Str, e.formula},
               {underGrp ? "grpList" : "", kE902GrpList, e.grpList.data()},
               {block, kE902End}});
}

}  // namespace

// Writes each custom voucher type in use: common fields and masks first, then the parts belonging
// to its family. A family that is neither sales nor journal becomes "cvOther" and has no entries.
void Export902CusVou(CExp902& w) {
  model::CCusVou& cv = model::CusVou();
  for (int32_t slot = 0; slot < model::kCusVouSlots; ++slot) {
    const model::CusVouRec* rec = cv.GetDef(slot);
    if (!rec || !rec->inUse) continue;
    const model::CusVouFamily family = rec->Family();
    const char* block = family == model::kCvfSales ? "cvSale" : family == model::kCvfJournal ? "cvFa" : "cvOther";
    // With no numbering series of its own (-1), the type falls back to the series numbered like
    // its base voucher type.
    const int32_t series = rec->vNumSer == -1 ? rec->vouType : rec->vNumSer;
    // Series numbers below kVouTypeCount are written as a voucher type, higher ones by series
    // name; the two empty-name choices below mirror each other, so exactly one line appears. A
    // vNumSer of -1 with vouType 3 gives series 3, which goes out as "vNumType" if 3 is below the
    // limit.
    const bool typeSeries = series < model::kVouTypeCount;
    // The array code takes signed bytes, so a mask byte of 255 is handed over as -1. The pointer
    // looks straight into the record and is valid only as long as the record is.
    auto mask = [&](int m) { return reinterpret_cast<const int8_t*>(rec->masks[size_t(m)].data()); };
    const int32_t width = int32_t(model::CusVouRec::kMaskWidth);
    // This call leaves the block open so that the family's entries nest inside it; the single end
    // line after the branches closes it for all families.
    w.PutFields({{block, kE902Begin},
                 {"name", kE902Str, rec->name},
                 {"vouType", kE902VType, rec->vouType},
                 {typeSeries ? "vNumType" : "", kE902VType, series},
                 {typeSeries ? "" : "vNumSer", kE902NumSer, series},
                 {"cfhVou", kE902CharArr, mask(0), width},
                 {"cfhADr", kE902CharArr, mask(1), width},
                 {"cfhACr", kE902CharArr, mask(2), width},
                 {"cfhIDr", kE902CharArr, mask(3), width},
                 {"cfhICr", kE902CharArr, mask(4), width}});
    if (family == model::kCvfSales) {
      PutCvEntry(w, "cvEntrySale", rec->sale);
      PutCvEntry(w, "cvEntryParty", rec->party);
      // The clamp keeps the index inside the array: a negative count writes no sundries, and one
      // above the maximum stops at the maximum.
      for (int i = 0; i < std::clamp(rec->sundCount, 0, model::kCusVouMaxEntries); ++i)
        PutCvEntry(w, "cvEntrySundry", rec->sundries[size_t(i)]);
    } else if (family == model::kCvfJournal) {
      w.PutFields({{"isFixed", kE902Flag, rec->isFixed}});
      // The four group lists are written just for a type that is not fixed. The entries after them
      // do not depend on isFixed and go out in both cases.
      if (!rec->isFixed)
        w.PutFields({{"grpListDrFirst", kE902GrpList, rec->grpLists[0].data()},
                     {"grpListDrRest", kE902GrpList, rec->grpLists[1].data()},
                     {"grpListCrFirst", kE902GrpList, rec->grpLists[2].data()},
                     {"grpListCrRest", kE902GrpList, rec->grpLists[3].data()}});
      for (int i = 0; i < std::clamp(rec->entryCount, 0, model::kCusVouMaxEntries); ++i)
        PutCvEntry(w, "cvEntry", rec->entries[size_t(i)]);
    }
    w.PutFields({{block, kE902End}});
  }
}

// Writes the batches in index order, skipping any that cannot be read. The item is given by name,
// so no row number reaches the file.
void Export902Batches(CExp902& w) {
  model::CBatchList& list = model::BatchList();
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    model::BatchRec rec;
    if (!list.GetBatch(i, rec)) continue;
    w.PutFields({{"batch", kE902Begin},
                 {"name", kE902Str, rec.name},
                 {"balance", kE902Amt, rec.balance},
                 {"item", kE902Item, rec.item},
                 {"mfgDate", kE902Date, rec.mfgDate},
                 {"nDays", kE902Int, rec.nDays},
                 {"batch", kE902End}});
  }
}

// Turns the flat numbering of custom field places into an owner (group, item group or voucher
// type) and writes the place's fields nested under it. A place without fields gets no block.
void Export902CusData(CExp902& w) {
  model::CCusData& cd = model::CusData();
  for (int p = 0; p < model::kCusPlaces; ++p) {
    const model::CusPlace* pl = cd.GetPlace(p);
    if (!pl || pl->count <= 0) continue;
    int32_t defType;
    // Places 0 to 59 are group numbers, with 2 as the item group; 60 to 83 are voucher types; from
    // 84 on, each run of 24 is one entry kind over the same voucher types. Place 110 gives 2 + 26
    // / 24 = 3, the credit account entries.
    if (p < 60) defType = p == 2 ? 6 : 0;
    else if (p < 84) defType = 1;
    else defType = 2 + (p - 84) / 24;  // 2 AccEntDr, 3 AccEntCr, 4 ItemEntDr, 5 ItemEntCr
    // Counting from 60 works for the later runs too, since each is 24 long. Place 110 gives 50 %
    // 24 = 2, the third voucher type of its run.
    const int32_t vouType = p < 60 ? -1 : (p - 60) % 24;
    w.PutFields({{"cusFldDef", kE902Begin},
                 {"type", kE902Enum, defType, kEnCusFldDefType},
                 {defType == 0 ? "grp" : "", kE902Grp, int32_t(p)},
                 {defType == 6 ? "itemGrp" : "", kE902ItemGrp, int32_t(p)},
                 {p >= 60 ? "vouType" : "", kE902VType, vouType}});
    // Empty and negative counts were turned away above, so just the upper limit needs guarding
    // here.
    for (int i = 0; i < std::min(pl->count, model::kCusMaxFields); ++i) {
      const model::CusFldDef& d = pl->defs[size_t(i)];
      const int32_t fl = int32_t(d.flags);
      w.PutFields({{"cusFld", kE902Begin},
                   {"name", kE902Str, d.name},
                   {"order", kE902Int, d.order},
                   {"isHidden", kE902FlagMask, fl, 1},
                   {"isList", kE902FlagMask, fl, 2},
                   {"isNoUpdate", kE902FlagMask, fl, 4},
                   {"type", kE902Enum, d.type, kEnCusFldType},
                   {"cusFld", kE902End}});
    }
    w.PutFields({{"cusFldDef", kE902End}});
  }
}

// Writes each production definition with its items nested inside. The count comes from the same
// vector as the entries, so "itemCount" agrees with the "prodEntry" blocks that follow it.
void Export902Prod(CExp902& w) {
  model::CProd& prod = model::Prod();
  for (int i = 0; i < prod.Count(); ++i) {
    model::ProdDef def;
    if (!prod.Get(i, def)) continue;
    w.PutFields({{"prodDef", kE902Begin}, {"name", kE902Str, def.name}, {"itemCount", kE902Int, int32_t(def.items.size())}});
    for (const model::ProdItem& it : def.items)
      w.PutFields({{"prodEntry", kE902Begin}, {"item", kE902Item, it.item}, {"qty", kE902Amt, it.qty}, {"prodEntry", kE902End}});
    w.PutFields({{"prodDef", kE902End}});
  }
}

void Export902Pack(CExp902& w) {
  model::CPack& pack = model::Pack();
  for (int i = 0; i < pack.Count(); ++i) {
    std::vector<model::PkgItem> items;
    const model::PkgDef* def = pack.GetPkgGrp(i);
    // Both the definition and its items must be obtained before anything is written; otherwise a
    // block would be opened with no contents to match its "nPackItem".
    if (!def || !pack.GetItems(i, items)) continue;
    w.PutFields({{"packDef", kE902Begin},
                 {"name", kE902Str, def->name},
                 {"looseItem", kE902Item, def->looseItem},
                 {"nPackItem", kE902Int, int32_t(items.size())}});
    for (const model::PkgItem& it : items)
      w.PutFields({{"packItem", kE902Begin}, {"item", kE902Item, it.item}, {"ratio", kE902Amt, it.ratio}, {"packItem", kE902End}});
    w.PutFields({{"packDef", kE902End}});
  }
}

// Writes one block per record, in the order the records are held and with no filtering.
void Export902StdRem(CExp902& w) {
  for (const model::StdRemRec& rec : model::StdRem().Records())
    w.PutFields({{"stdRem", kE902Begin}, {"remark", kE902Str, rec.text}, {"vouType", kE902VType, rec.type}, {"stdRem", kE902End}});
}

}  // namespace exchange

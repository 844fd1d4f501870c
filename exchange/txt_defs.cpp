// Definition blocks of text command files: price lists and their prices,
// packaging definitions, production procedures and standard remarks.
#include "core/host/host.h"
#include "exchange/txtblocks.h"
#include "model/accounts/acc.h"
#include "model/notes/stdrem.h"
#include "model/stock/pack.h"
#include "model/stock/prlist.h"
#include "model/stock/prod.h"

namespace exchange {

namespace {

// Pack items a definition may announce (as many as a procedure's lines).
constexpr int32_t kMaxPackItems = model::CProd::kMaxLines;

// Ties a bare keyword to its bit in PrListDef::flags. The keyword has no value: its presence in a
// block means the bit is set.
struct PrFlag {
  int32_t key;
  uint32_t bit;
};
// ExportPrDefsTxt walks this table, while ImportPrDefTxt spells out the same pairs in its field
// list. A new flag has to be added in both places, or it is lost in one direction.
constexpr PrFlag kPrFlags[] = {{tk::PrsaleNolearn, 1}, {tk::PrpurcNolearn, 2}, {tk::PrsaleBaseDef, 4},
                               {tk::PrsaleBasePurc, 8}, {tk::RoundUp, 16},      {tk::RoundDown, 32},
                               {tk::Round, 64}};

}  // namespace

// ---- Price lists ----

void ImportPrDefTxt(CTxtCmd& r) {
  model::PrListDef def;
  // An Id left at -1 adds a new list, while 0 and above changes the list of that number. The
  // FInUse value is read but not used: a list that is stored gets inUse 1.
  int32_t id = -1, inUse = 0;
  const int32_t k = TxtCmdRead(
      r, tk::PrnameBeg, tk::PrnameEnd,
      {{tk::Name, def.name, model::PrListDef::kNameWidth - 1}, {tk::FInUse, inUse}, {tk::Percent, def.percent},
       {tk::AmtRound, def.roundTo}, {tk::Id, id}, {tk::PrsaleNolearn, def.flags, 1}, {tk::PrpurcNolearn, def.flags, 2},
       {tk::PrsaleBaseDef, def.flags, 4}, {tk::PrsaleBasePurc, def.flags, 8}, {tk::RoundUp, def.flags, 16},
       {tk::RoundDown, def.flags, 32}, {tk::Round, def.flags, 64}});
  // A definition cut off before its end is not stored.
  if (k != tk::PrnameEnd) return;
  if (id < -1 || id >= model::CPrList::kMaxLists) r.Fail("Price list number out of range");
  def.inUse = 1;
  model::CPrList& pl = model::PrList();
  // The old prices of lists above 0 are reset here, so a list's price block has to follow its
  // definition in the file. List 0 is not reset.
  if (id > 0) pl.ResetPrices(id);
  if (!(id == -1 ? pl.Add(def) : pl.Modify(id, def))) r.Fail("Price list '" + def.name + "' could not be stored");
}

void ImportPricesTxt(CTxtCmd& r) {
  core::ScopedProgress progress("Importing Price Lists...");
  std::string name;
  // The list is found by its Id alone; the name is read but not used. The Id has to come before
  // the first price, since each price is checked against it.
  int32_t list = -1;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::PrlistBeg, tk::PrlistEnd, {{tk::Name, name, 200}, {tk::Id, list}});
    if (k == 0 || k == tk::PrlistEnd) return;
    if (k != tk::PritemBeg) continue;
    // A price without an item number is passed over below, and one without a unit number counts
    // for unit 0.
    int32_t item = -1, unit = 0;
    double sale = 0, purc = 0;
    TxtCmdRead(r, tk::PritemBeg, tk::PritemEnd,
               {{tk::Item, item}, {tk::UnitNo, unit}, {tk::PrSale, sale}, {tk::PrPurc, purc}});
    if (list < 0 || list >= model::CPrList::kMaxLists) r.Fail("Price list number out of range");
    if (unit < 0 || unit >= model::CPrList::kUnits) r.Fail("Unit number out of range");
    if (item < 0) continue;
    model::PrRec rec;
    // A record holds the prices of all units of an item, but a block brings those of one unit.
    // Reading the record first keeps the other units: a block for unit 1 must not wipe what the
    // block for unit 0 just stored.
    model::PrList().GetRec(list, item, rec);
    rec.salePr[size_t(unit)] = sale;
    rec.purcPr[size_t(unit)] = purc;
    model::PrList().PutRec(list, item, rec);
  }
}

void ExportPrDefsTxt(CTxtCmd& w, FILE* f) {
  model::CPrList& pl = model::PrList();
  for (int32_t slot = 0; slot < model::CPrList::kMaxLists; ++slot) {
    model::PrListDef def;
    if (!pl.InUse(slot) || !pl.GetDef(slot, def)) continue;
    // ListEnd leaves the block open for the flag keywords that follow.
    TxtCmdWrite(w, f, tk::PrnameBeg, tk::ListEnd,
                {{tk::Name, def.name, model::PrListDef::kNameWidth - 1}, {tk::Id, slot}, {tk::Percent, def.percent},
                 {tk::AmtRound, def.roundTo}});
    for (const PrFlag& fl : kPrFlags)
      if (def.flags & fl.bit) w.PutCmd(f, fl.key);
    w.PutEnd(f, tk::PrnameEnd);
  }
}

void ExportPricesTxt(CTxtCmd& w, FILE* f) {
  model::CPrList& pl = model::PrList();
  model::CAccList& acc = model::AccList();
  // The filter has to be set before the names are walked, as the loop below counts the visible
  // ones.
  acc.FilterByKind(1);
  core::ListboxServer& names = acc.NameIndex();
  for (int32_t slot = 0; slot < model::CPrList::kMaxLists; ++slot) {
    model::PrListDef def;
    if (!pl.InUse(slot) || !pl.GetDef(slot, def)) continue;
    w.PutBeg(f, tk::PrlistBeg);
    w.PutStr(f, tk::Name, def.name);
    w.PutInt(f, tk::Id, slot);
    for (int i = 0; i < names.VisibleCount(); ++i) {
      int32_t item = names.IdAt(i);
      model::AccRec rec;
      if (!acc.IsLive(item) || acc.GetKind(item) != 1 || !acc.GetAcc(item, rec)) continue;
      model::PrRec pr;
      pl.GetRec(slot, item, pr);
      // Unit 0 comes on top of the secondary units, hence the inclusive loop: a count of 2 writes
      // units 0, 1 and 2. The cap keeps the index inside the price arrays.
      const int units = std::min(rec.Item().secUnitCount, model::CPrList::kUnits - 1);
      for (int32_t u = 0; u <= units; ++u)
        TxtCmdWrite(w, f, tk::PritemBeg, tk::PritemEnd,
                    {{tk::Item, item}, {tk::UnitNo, u}, {tk::PrSale, pr.salePr[size_t(u)]},
                     {tk::PrPurc, pr.purcPr[size_t(u)]}});
    }
    w.PutEnd(f, tk::PrlistEnd);
  }
}

// ---- Packaging definitions ----

void ImportPackTxt(CTxtCmd& r) {
  core::ScopedProgress progress("Importing Packaging Information ...");
  model::PkgDef def = model::CPack::InitDef();
  std::vector<model::PkgItem> items;
  // With the count at 0, the first item fails, so Count has to come before the items in the block.
  int32_t count = 0;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::PackBeg, tk::PackEnd,
                                 {{tk::Name, def.name, model::PkgDef::kNameWidth - 1}, {tk::Item, def.looseItem}});
    // The block broke off before PackEnd, so the definition is not added.
    if (k == 0) return;
    if (k == tk::Count) {
      count = r.GetInt();
      // Checked before it sizes the list, so a damaged file cannot ask for a huge or negative
      // amount.
      if (count < 0 || count > kMaxPackItems) r.Fail("Pack item count out of range");
      items.reserve(size_t(count));
    } else if (k == tk::PackItemBeg) {
      if (int32_t(items.size()) >= count) r.Fail("More pack items than announced");
      model::PkgItem it = model::CPack::InitItem();
      TxtCmdRead(r, tk::PackItemBeg, tk::PackItemEnd, {{tk::Item, it.item}, {tk::Ratio, it.ratio}});
      items.push_back(it);
    } else if (k == tk::PackEnd) {
      // Fills up a block that has fewer items than announced: 5 announced and 3 read gives two
      // more from InitItem.
      items.resize(size_t(count), model::CPack::InitItem());
      model::Pack().Add(def, items);  // a loose item with a definition already is passed over
      return;
    }
  }
}

void ExportPackTxt(CTxtCmd& w, FILE* f) {
  model::CPack& pack = model::Pack();
  for (int i = 0; i < pack.Count(); ++i) {
    std::vector<model::PkgItem> items;
    if (!pack.GetItems(i, items)) continue;
    const model::PkgDef* stored = pack.GetPkgGrp(i);
    if (!stored) continue;
    model::PkgDef def = *stored;
    // Taken from the items that are written below, because the import stops at an item beyond the
    // announced count.
    int32_t count = int32_t(items.size());
    // Count goes out with the head of the block, ahead of the items, as ImportPackTxt needs it.
    TxtCmdWrite(w, f, tk::PackBeg, tk::ListEnd,
                {{tk::Name, def.name, model::PkgDef::kNameWidth - 1}, {tk::Item, def.looseItem}, {tk::Count, count}});
    for (model::PkgItem& it : items)
      TxtCmdWrite(w, f, tk::PackItemBeg, tk::PackItemEnd, {{tk::Item, it.item}, {tk::Ratio, it.ratio}});
    w.PutEnd(f, tk::PackEnd);
  }
}

// ---- Production procedures ----

void ImportProdTxt(CTxtCmd& r) {
  // The scoped entry ends with the function, so the early return and the normal one need no pop of
  // their own.
  core::ScopedProgress progress("Importing Production Information ...");
  model::ProdDef def;
  model::CProd::InitDef(def);
  int32_t count = 0;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::ProdBeg, tk::ProdEnd, {{tk::Name, def.name, model::ProdDef::kNameWidth - 1}});
    if (k == 0) return;
    if (k == tk::Count) {
      // Works as in ImportPackTxt: the count comes first, is checked, and then limits the lines
      // accepted.
      count = r.GetInt();
      if (count < 0 || count > model::CProd::kMaxLines) r.Fail("Production line count out of range");
      def.items.reserve(size_t(count));
    } else if (k == tk::ProdItemBeg) {
      if (int32_t(def.items.size()) >= count) r.Fail("More production lines than announced");
      model::ProdItem it;
      TxtCmdRead(r, tk::ProdItemBeg, tk::ProdItemEnd, {{tk::Item, it.item}, {tk::Qty, it.qty}});
      def.items.push_back(it);
    } else if (k == tk::ProdEnd) {
      // Missing lines are filled with default ProdItem values, so the procedure has as many lines
      // as announced.
      def.items.resize(size_t(count));
      model::Prod().Add(def);
      return;
    }
  }
}

void ExportProdTxt(CTxtCmd& w, FILE* f) {
  model::CProd& prod = model::Prod();
  for (int i = 0; i < prod.Count(); ++i) {
    model::ProdDef def;
    if (!prod.Get(i, def)) continue;
    // Must equal the number of line blocks that follow, or the import would refuse the surplus or
    // pad the rest.
    int32_t count = int32_t(def.items.size());
    TxtCmdWrite(w, f, tk::ProdBeg, tk::ListEnd, {{tk::Name, def.name, model::ProdDef::kNameWidth - 1}, {tk::Count, count}});
    for (model::ProdItem& it : def.items)
      TxtCmdWrite(w, f, tk::ProdItemBeg, tk::ProdItemEnd, {{tk::Item, it.item}, {tk::Qty, it.qty}});
    w.PutEnd(f, tk::ProdEnd);
  }
}

// ---- Standard remarks ----

void ImportStdRemTxt(CTxtCmd& r) {
  core::ScopedProgress progress("Importing Standard Remarks ...");
  std::string text;
  // Passed on as -1 when the block names no voucher type.
  int32_t type = -1;
  const int32_t k = TxtCmdRead(r, tk::SrdRemBeg, tk::StdRemEnd,
                               {{tk::Name, text, model::StdRemRec::kMaxText}, {tk::Voutype, type}});
  // One block holds one remark, so a single read is enough; a block without its end adds nothing.
  if (k != tk::StdRemEnd) return;
  model::StdRem().Append(type, text);
}

void ExportStdRemTxt(CTxtCmd& w, FILE* f) {
  // Remarks go out in stored order, and since the import appends, they are added in that same
  // order.
  for (const model::StdRemRec& rec : model::StdRem().Records()) {
    std::string text = rec.text;
    int32_t type = rec.type;
    TxtCmdWrite(w, f, tk::SrdRemBeg, tk::StdRemEnd, {{tk::Name, text, model::StdRemRec::kMaxText}, {tk::Voutype, type}});
  }
}

}  // namespace exchange

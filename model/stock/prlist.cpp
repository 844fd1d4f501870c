// CPrList: definitions, price records and the computed sale prices of lists
// based on the default list or on their own purchase prices.
#include "model/stock/prlist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/store/section.h"
#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grprec.h"
#include "model/text.h"
#include "platform/sys/fs.h"

namespace model {

CPrList& PrList() {
  static CPrList list;
  return list;
}

CPrList::CPrList() : prlist_("prlist", int32_t(kPrRecSize)), prNames_("prNames", int32_t(kPrListDefSize)) {}

// ---- Life cycle ----

int CPrList::Create() {
  if (!prlist_.Create() || !prNames_.Create()) return 0;
  if (!prlist_.Open()) return 0;
  defs_ = {};
  PrListDef def;
  def.name = "Default Price List";
  const int ok = Add(def);
  prlist_.Close();
  return ok;
}

int CPrList::Open() {
  if (!prlist_.Open()) return 0;
  if (!LoadDefs()) return 0;
  if (!defs_[0].inUse) return 0;
  // A file cut short (a damaged copy) gets zero prices for the records of
  // the lists in use that it lacks; the records it holds stay.
  int highest = 0;
  for (int i = 0; i < kMaxLists; ++i)
    if (defs_[size_t(i)].inUse) highest = i;
  const int32_t need = (highest + 1) * kBlock, count = prlist_.GetCount();
  if (count < need) {
    uint8_t zero[kPrRecSize] = {};
    if (!prlist_.InitData(zero, count, need - count)) return 0;
  }
  return 1;
}

void CPrList::Close() { prlist_.Close(); }

// A price or list figure as the program writes it: a number no larger
// than the record limit, which the import and the amount check take.
static bool IsStoredFigure(double x) { return !std::isnan(x) && std::fabs(x) <= core::kAmtRecordLimit; }

core::FileFault CPrList::CheckFolder(const std::string& folder) {
  constexpr uint32_t kKnownFlags = kPrSaleNoLearn | kPrPurcNoLearn | kPrBasedOnDef | kPrBasedOnPurc | kPrRoundUp |
                                   kPrRoundDown | kPrRound;
  if (core::FileFault f = core::CheckRecordFile(
          folder, "prNames", int32_t(kPrListDefSize), 1, [](const uint8_t* rec, int32_t i) {
            if (i >= kMaxLists) return true;  // never read
            PrListDef d;
            d.Load(rec);
            if (d.inUse != 0 && d.inUse != 1) return false;
            if (i == 0 && !d.inUse) return false;
            if (!std::memchr(rec + PrListDef::kNameOff, 0, PrListDef::kNameWidth)) return false;
            // A list changed to no name (the import changes a list by its
            // number) opens and is used as it is.
            return (d.flags & ~kKnownFlags) == 0 && IsStoredFigure(d.percent) && IsStoredFigure(d.roundTo);
          }))
    return f;
  if (plat::FileSize(plat::JoinPath(folder, "prlist")) > int64_t(kMaxLists) * kBlock * int64_t(kPrRecSize))
    return {core::FileFault::kDamaged, "prlist"};
  return core::CheckRecordFile(folder, "prlist", int32_t(kPrRecSize), 0, [](const uint8_t* rec, int32_t) {
    PrRec r;
    r.Load(rec);
    for (int u = 0; u < kUnits; ++u)
      if (!IsStoredFigure(r.salePr[size_t(u)]) || !IsStoredFigure(r.purcPr[size_t(u)])) return false;
    return true;
  });
}

int CPrList::LoadDefs() {
  defs_ = {};
  if (!prNames_.Open()) return 0;
  const int32_t n = std::min<int32_t>(prNames_.GetCount(), kMaxLists);
  std::vector<uint8_t> buf(size_t(kMaxLists) * kPrListDefSize);
  const int ok = n <= 0 || prNames_.GetN(buf.data(), 0, n, 0);
  for (int i = 0; ok && i < n; ++i) defs_[size_t(i)].Load(buf.data() + size_t(i) * kPrListDefSize);
  prNames_.Close();
  return ok ? 1 : 0;
}

int CPrList::SaveDefs() {
  if (!plat::FileExists(prNames_.DataPath()) && !prNames_.Create()) return 0;
  std::vector<uint8_t> buf(size_t(kMaxLists) * kPrListDefSize);
  for (int i = 0; i < kMaxLists; ++i) defs_[size_t(i)].Store(buf.data() + size_t(i) * kPrListDefSize);
  return prNames_.BeginRewrite() && prNames_.PutN(buf.data(), 0, kMaxLists, 0) && prNames_.EndRewrite() ? 1 : 0;
}

// ---- Definitions ----

int CPrList::FirstFree() const {
  for (int i = 0; i < kMaxLists; ++i)
    if (!defs_[size_t(i)].inUse) return i;
  return -1;
}

// A name as "prNames" keeps it: cut to the field, so that the lists in
// memory compare and read as they will after the next open.
static std::string StoredName(const std::string& name) { return name.substr(0, PrListDef::kNameWidth - 1); }

int CPrList::SameName(const std::string& name, int except) const {
  const std::string stored = StoredName(name);
  for (int i = 0; i < kMaxLists; ++i)
    if (i != except && defs_[size_t(i)].inUse && EqualNoCase(defs_[size_t(i)].name, stored)) return i;
  return -1;
}

int CPrList::CanAdd() const {
  if (FirstFree() >= 0) return 1;
  env::Msg(57678, core::kMsgWarning, kMaxLists);
  return 0;
}

int CPrList::Add(const PrListDef& def) {
  if (def.name.empty()) {
    env::Msg(57684, core::kMsgWarning, "Price list");
    return 0;
  }
  if (SameName(def.name, -1) >= 0) {
    env::Msg(61207, core::kMsgWarning, "Price list", def.name.c_str());
    return 0;
  }
  const int slot = FirstFree();
  if (slot < 0) return 0;
  const PrListDef before = defs_[size_t(slot)];
  defs_[size_t(slot)] = def;
  defs_[size_t(slot)].name = StoredName(def.name);
  defs_[size_t(slot)].inUse = 1;
  if (!SaveDefs()) {
    defs_[size_t(slot)] = before;
    return 0;
  }
  ResetPrices(slot);
  return 1;
}

int CPrList::Modify(int slot, const PrListDef& def) {
  if (slot < 0 || slot >= kMaxLists) return 0;
  if (SameName(def.name, slot) >= 0) {
    env::Msg(61207, core::kMsgWarning, "Price list", def.name.c_str());
    return 0;
  }
  const PrListDef before = defs_[size_t(slot)];
  defs_[size_t(slot)] = def;
  defs_[size_t(slot)].name = StoredName(def.name);
  if (!SaveDefs()) {
    defs_[size_t(slot)] = before;
    return 0;
  }
  return 1;
}

int CPrList::Delete(int slot) {
  // The default list always exists: the company does not open without it.
  if (slot <= 0 || slot >= kMaxLists || !defs_[size_t(slot)].inUse) return 0;
  if (AccList().IsPriceListUsed(slot)) return 0;
  defs_[size_t(slot)].inUse = 0;
  if (!SaveDefs()) {
    defs_[size_t(slot)].inUse = 1;
    return 0;
  }
  return 1;
}

void CPrList::ResetPrices(int slot) {
  if (slot < 0 || slot >= kMaxLists || !prlist_.IsOpen() || core::RefuseIfBooksClosed()) return;
  const int present = prlist_.GetCount() / kBlock;
  uint8_t zero[kPrRecSize] = {};
  for (int b = std::min(present, slot); b <= slot; ++b) prlist_.InitData(zero, b * kBlock, kBlock);
}

int CPrList::GetDef(int slot, PrListDef& out) const {
  if (!InUse(slot)) return 0;
  out = defs_[size_t(slot)];
  return 1;
}

int CPrList::GetName(int slot, std::string& out) const {
  if (!InUse(slot)) {
    out = "** Deleted Price List";
    return 0;
  }
  out = defs_[size_t(slot)].name;
  return 1;
}

int CPrList::Find(const std::string& name) const { return SameName(name, -1); }

void CPrList::FillCombo(std::vector<std::pair<std::string, int32_t>>& combo) const {
  combo.clear();
  for (int i = 0; i < kMaxLists; ++i)
    if (defs_[size_t(i)].inUse) combo.emplace_back(defs_[size_t(i)].name, i);
}

void CPrList::FillList(core::ListboxServer& list) const {
  list.Alloc(kMaxLists);
  for (int i = 0; i < kMaxLists; ++i)
    if (defs_[size_t(i)].inUse) list.Add(defs_[size_t(i)].name, i);
  list.Sort();
  list.ShowAll();
}

int CPrList::EditPriceLists() {
  if (!core::Sync().BeginExclusive()) return 0;
  if (dialogs.editPriceLists) dialogs.editPriceLists();
  core::Sync().EndExclusive();
  return 1;
}

// ---- Prices ----

// The record of (list, item), -1 when either is outside its range or the
// record lies past the file (a block never created).
int CPrList::RecIndex(int list, int item, int unit) const {
  if (list < 0 || list >= kMaxLists || item < 0 || item >= kBlock || unit < 0 || unit >= kUnits) return -1;
  return list * kBlock + item;
}

int CPrList::GetRec(int list, int item, PrRec& out) {
  out = PrRec();
  const int at = RecIndex(list, item, 0);
  if (at < 0 || !prlist_.IsOpen() || at >= prlist_.GetCount()) return 0;
  return core::GetRecord<kPrRecSize>(prlist_, at, out);
}

int CPrList::PutRec(int list, int item, const PrRec& rec) {
  const int at = RecIndex(list, item, 0);
  if (at < 0 || !prlist_.IsOpen() || at >= prlist_.GetCount()) return 0;
  return core::PutRecord<kPrRecSize>(prlist_, at, rec);
}

void CPrList::SetPrice(const PriceOf& at, double value) {
  const int item = at.item, unit = at.unit;
  int list = at.list;
  if (item == -1) return;
  if (!InUse(list)) list = 0;
  if (RecIndex(list, item, unit) < 0 || core::RefuseIfBooksClosed()) return;
  PrRec r;
  if (!GetRec(list, item, r)) return;
  (at.side == kSalePrice ? r.salePr : r.purcPr)[size_t(unit)] = value;
  PutRec(list, item, r);
}

int CPrList::SetUnitPrices(int list, int item, int unit, double sale, double purc) {
  if (!InUse(list) || RecIndex(list, item, unit) < 0 || core::RefuseIfBooksClosed()) return 0;
  PrRec r;
  if (!GetRec(list, item, r)) return 0;
  r.salePr[size_t(unit)] = sale;
  r.purcPr[size_t(unit)] = purc;
  return PutRec(list, item, r);
}

void CPrList::ClearItem(int item) {
  if (item < 0 || item >= kBlock || !prlist_.IsOpen() || core::RefuseIfBooksClosed()) return;
  const int present = prlist_.GetCount() / kBlock;
  for (int b = 0; b < present && b < kMaxLists; ++b) PutRec(b, item, PrRec());
}

double CPrList::Rounded(const PrListDef& def, double x) const {
  if (def.roundTo == 0) return x;
  if (def.flags & kPrRoundUp) return core::RoundUp(x, def.roundTo);
  if (def.flags & kPrRoundDown) return core::RoundDown(x, def.roundTo);
  return core::RoundNearest(x, def.roundTo);
}

// A stored price or percentage that is no amount (a damaged record) gives
// no price rather than a figure that would spread into values and balances.
double CPrList::GetPrice(const PriceOf& at) {
  const double price = ComputePrice(at.list, at.item, at.unit, at.side == kSalePrice ? 1 : 0);
  return IsStoredFigure(price) ? price : 0;
}

namespace {
// percent % of a price as the exact product of their decimal values, so the
// rounding that follows rounds the exact figure.
double Percent(double price, double percent) {
  return core::ExactProduct(price, core::ExactProduct(percent, 0.01));
}
}  // namespace

double CPrList::ComputePrice(int list, int item, int unit, int isSale) {
  if (!InUse(list)) list = 0;
  if (RecIndex(list, item, unit) < 0) return 0;
  const PrListDef& def = defs_[size_t(list)];
  const size_t u = size_t(unit);
  PrRec r;
  if (isSale && (def.flags & kPrBasedOnDef)) {
    GetRec(0, item, r);
    const PrListDef& base = defs_[0];
    const double basePrice =
        (base.flags & kPrBasedOnPurc) ? Rounded(base, Percent(r.purcPr[u], base.percent)) : r.salePr[u];
    return Rounded(def, Percent(basePrice, def.percent));
  }
  GetRec(list, item, r);
  if (isSale && (def.flags & kPrBasedOnPurc)) return Rounded(def, Percent(r.purcPr[u], def.percent));
  return isSale ? r.salePr[u] : r.purcPr[u];
}

// The list a party names; 0 for no party, a party without a valid list or
// a list not in use (only parties carry a list).
int CPrList::ListOfParty(int party) const {
  CAccList& acc = AccList();
  if (!acc.IsUnder(party, kGrpDebtors) && !acc.IsUnder(party, kGrpCreditors)) return 0;
  AccRec rec;
  if (!acc.GetAcc(party, rec)) return 0;
  const int list = rec.Party().prList;
  return InUse(list) ? list : 0;
}

double CPrList::GetItemPrice(int party, int item, int unit, PriceSide side) {
  return GetPrice({.list = ListOfParty(party), .item = item, .unit = unit, .side = side});
}

void CPrList::LearnPrice(int party, int item, int unit, PriceSide side, double value) {
  if (item == -1) return;
  // A list not in use stores into the default list, so the default list's
  // own learning flags decide (a deleted list keeps its old flags).
  const int list = ListOfParty(party);
  const uint32_t flags = defs_[size_t(list)].flags;
  if (side == kSalePrice ? (flags & kPrSaleNoLearn) : (flags & kPrPurcNoLearn)) return;
  // A learnt price is a change like any other: never while the books are
  // closed to writing (a read-only open, a user with Read Only Access; it
  // is learnt without a word, so none is said), and inside a change section
  // so that other users see it whole.
  if (core::Company().BooksWriteRefusal()) return;
  core::WriteSection section(core::SectionId::kPriceList);
  if (section) SetPrice({.list = list, .item = item, .unit = unit, .side = side}, value);
}

int CPrList::CanEditPrices(int list) const {
  if (!InUse(list)) list = 0;
  const uint32_t flags = defs_[size_t(list)].flags;
  if (flags & kPrBasedOnDef) {
    env::Msg(32775, core::kMsgWarning);
    return 0;
  }
  if (flags & kPrBasedOnPurc) {
    env::Msg(1530, core::kMsgWarning);
    return 0;
  }
  return 1;
}

}  // namespace model

// CCusData: which place a record or a voucher line belongs to, the lookups
// and column sums of the print variables, and the field choices made through
// the host's pick list and the dialog seams.
#include <algorithm>
#include <cstdio>

#include "core/values/amount.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusfiles.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/buffer/voutype.h"

namespace model {

namespace {

// Maps accounts, vouchers and voucher lines to place numbers, the first 60 of which are the
// accounts' top groups, and builds the rest on that mapping. A lookup goes from the object to its
// place, then by name to a field index, and that index also picks the value out of the object's
// block, so a wrong place gives a wrong value. The choice methods list fields through the host or
// open one of the dialogs, and change the caller's data only after OK. EditDefs goes on to
// PutPlace and EditValues to AddHistory; the other methods store nothing.
constexpr int kMasterPlaces = 60;
// Pick-list ids of (place, field) pairs.
constexpr int32_t PairId(int place, int field) { return place * 64 + field; }

int LineCount(int32_t count, size_t a, size_t b) {
  // The header's count is limited by both arrays, so SumLines can index either one. A count of 5
  // with 4 lines and 3 blocks gives 3; a negative count gives 0.
  return int(std::clamp<int64_t>(count, 0, int64_t(std::min(a, b))));
}

}  // namespace

// ---- Places ---------------------------------------------------------------------

int CCusData::PlaceOfVoucher(const CVoucher& v) { return IsVouType(v.hdr.type) ? kCusPlaceVou + v.hdr.type : -1; }

int CCusData::PlaceOfASplit(const CVoucher& v, int line) {
  if (!IsVouType(v.hdr.type) || line < 0 || size_t(line) >= v.lines.size()) return -1;
  // A zero amount falls on the debit side. For voucher type 2, an amount of -50 gives place 110
  // and one of 50 gives 86.
  return (v.lines[size_t(line)].amt < 0 ? kCusPlaceACr : kCusPlaceADr) + v.hdr.type;
}

// An item line is on the credit side when its quantity is below zero, or,
// with no quantity, when its amount is.
int CCusData::PlaceOfISplit(const CVoucher& v, int line) {
  if (!IsVouType(v.hdr.type) || line < 0 || size_t(line) >= v.items.size()) return -1;
  const ISplit& l = v.items[size_t(line)];
  // Quantity decides first: 2 with an amount of -50 is still a debit line, while 0 with -50 is a
  // credit line.
  const bool credit = l.qty < 0 || (env::AmtEq(l.qty, 0) && l.amt < 0);
  return (credit ? kCusPlaceICr : kCusPlaceIDr) + v.hdr.type;
}

int CCusData::PlaceOfAccount(int account) const {
  const int top = AccList().GetTopGroup(account);
  return top >= 0 && top < kMasterPlaces ? top : -1;
}

const char* CCusData::GetPlaceName(int place) {
  placeName_.clear();
  if (place >= 0 && place < kMasterPlaces) {
    placeName_ = GrpList().GetName(place);
  } else if (IsPlace(place)) {
    static const char* const kLineCaps[] = {"%s - Dr Account", "%s - Cr Account", "%s - Dr Item", "%s - Cr Item"};
    // This needs kVouTypeCount to equal the 24 between the place bases. Place 110 is 50 past the
    // first: remainder 2 is the voucher type and quotient 2 the kind, so the caption is
    // kLineCaps[1], the credit account one.
    const int t = (place - kCusPlaceVou) % kVouTypeCount;
    const int kind = (place - kCusPlaceVou) / kVouTypeCount;
    if (kind == 0) {
      placeName_ = kVouType[t].name;
    } else {
      char buf[128];
      snprintf(buf, sizeof buf, kLineCaps[kind - 1], kVouType[t].name);
      placeName_ = buf;
    }
  }
  return placeName_.c_str();
}

// ---- Lookups and sums --------------------------------------------------------------

int CCusData::FindMasterField(int account, const std::string& name, int32_t& type) const {
  int index = -1;
  // An account without a place passes -1, which FindField refuses; index is then -1 and type
  // becomes 0.
  const CusFldDef* d = FieldNamed(PlaceOfAccount(account), name, index);
  type = d ? d->type : 0;
  return index;
}

int CCusData::FindVouField(const CVoucher& v, const std::string& name, int32_t& type) const {
  int index = -1;
  const CusFldDef* d = FieldNamed(PlaceOfVoucher(v), name, index);
  type = d ? d->type : 0;
  return index;
}

int CCusData::FindASplitField(const CVoucher& v, int line, const std::string& name, int32_t& type) const {
  int index = -1;
  // The line's side picks the place, so one name can have a different index and type on a debit
  // line than on a credit line.
  const CusFldDef* d = FieldNamed(PlaceOfASplit(v, line), name, index);
  type = d ? d->type : 0;
  return index;
}

int CCusData::FindISplitField(const CVoucher& v, int line, const std::string& name, int32_t& type) const {
  int index = -1;
  const CusFldDef* d = FieldNamed(PlaceOfISplit(v, line), name, index);
  type = d ? d->type : 0;
  return index;
}

double CCusData::SumLines(const CVoucher& v, const std::string& name, LineSum which) const {
  const bool items = which.items, credit = which.credit;
  const int n = items ? LineCount(v.hdr.cISplit, v.items.size(), v.itemCusData.size())
                      : LineCount(v.hdr.cASplit, v.lines.size(), v.lineCusData.size());
  const int creditBase = items ? kCusPlaceICr : kCusPlaceACr;
  double sum = 0;
  for (int line = 0; line < n; ++line) {
    const int place = items ? PlaceOfISplit(v, line) : PlaceOfASplit(v, line);
    // Taking the type off the place leaves its base, so the side comes from the same rule that
    // chose the place. Type 2 with place 110 leaves 108, kCusPlaceACr, a credit line.
    if (place < 0 || (place - v.hdr.type == creditBase) != credit) continue;
    int index = -1;
    // A line whose place lacks the field adds nothing; other lines may still have it.
    if (!FindField(place, name, index)) continue;
    const std::string& block = items ? v.itemCusData[size_t(line)] : v.lineCusData[size_t(line)];
    double amt = 0;
    core::TextToAmt(ValueOf(block, index).c_str(), amt, env::Decimals());
    sum += amt;
  }
  return sum;
}

double CCusData::SumASplitDr(const CVoucher& v, const std::string& name) const {
  return SumLines(v, name, {.items = false, .credit = false});
}
double CCusData::SumASplitCr(const CVoucher& v, const std::string& name) const {
  return SumLines(v, name, {.items = false, .credit = true});
}
double CCusData::SumISplitDr(const CVoucher& v, const std::string& name) const {
  return SumLines(v, name, {.items = true, .credit = false});
}
double CCusData::SumISplitCr(const CVoucher& v, const std::string& name) const {
  return SumLines(v, name, {.items = true, .credit = true});
}

std::vector<std::pair<std::string, std::string>> CCusData::FieldsOfAccount(int account) {
  std::vector<std::pair<std::string, std::string>> out;
  const int place = PlaceOfAccount(account);
  if (place < 0 || GetFieldCount(place) == 0) return out;
  std::string block;
  if (!GetValues(AccList().GetCusDataHandle(account), block)) block.clear();
  for (int i = 0; i < GetFieldCount(place); ++i) out.emplace_back(GetFieldName(place, i), ValueOf(block, i));
  return out;
}

// ---- Choices ---------------------------------------------------------------------

int CCusData::SelectShown(int place, uint8_t* mask) {
  const int n = GetFieldCount(place);
  // A place outside the range also has 0 fields, so this test guards the index into places_ below.
  // The mask must have an entry for each field.
  if (!mask || n == 0) return 0;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  const CusPlace& p = places_[size_t(place)];
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return p.defs[size_t(a)].order < p.defs[size_t(b)].order; });
  core::PickRequest req;
  req.caption = "Select Custom Fields";
  req.multiple = true;
  for (int i : order) {
    // The row id is the field's slot, not its position in the sorted list, so the ticks lead back
    // to the right mask entry.
    req.rows.emplace_back(p.defs[size_t(i)].name, i);
    if (mask[i] == 0) req.chosen.push_back(i);
  }
  if (!core::GetHost().PickFromList(req)) return 0;
  // Every entry is rewritten: with 3 fields and slots 0 and 2 ticked, the mask becomes 0, 1, 0.
  for (int i = 0; i < n; ++i)
    mask[i] = std::find(req.chosen.begin(), req.chosen.end(), i) == req.chosen.end() ? 1 : 0;
  return 1;
}

std::vector<std::pair<std::string, int32_t>> CCusData::FieldRows(uint32_t kinds) {
  struct Run {
    uint32_t bit;
    int first, last;
  };
  static constexpr Run kRuns[] = {{kCkMasters, 0, 59}, {kCkHeaders, 60, 83}, {kCkAccLines, 84, 131},
                                  {kCkItemLines, 132, 179}};
  std::vector<std::pair<std::string, int32_t>> rows;
  for (const Run& run : kRuns) {
    if (!(kinds & run.bit)) continue;
    // GetPlaceName returns one shared buffer, so its text is copied into the row before the next
    // call.
    for (int place = run.first; place <= run.last; ++place)
      for (int i = 0; i < GetFieldCount(place); ++i)
        rows.emplace_back(GetFieldName(place, i) + " (" + GetPlaceName(place) + ")", PairId(place, i));
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return core::FoldCase(a.first) < core::FoldCase(b.first); });
  return rows;
}

int CCusData::SelectFields(std::vector<std::pair<int, int>>& pairs, uint32_t kinds, int maximum) {
  core::PickRequest req;
  req.caption = "Select Custom Fields";
  req.multiple = true;
  req.rows = FieldRows(kinds);
  for (const auto& [place, field] : pairs) req.chosen.push_back(PairId(place, field));
  for (;;) {
    if (!core::GetHost().PickFromList(req)) return 0;
    if (int(req.chosen.size()) <= maximum) break;
    core::MsgBoxIdWarn(32822, maximum);
  }
  pairs.clear();
  // Undoes PairId, which works because a place has at most 50 fields, fewer than 64: place 110,
  // field 3 is 7043, and 7043 / 64 is 110 with remainder 3.
  for (int32_t id : req.chosen) pairs.emplace_back(id / 64, id % 64);
  return 1;
}

int CCusData::SelectField(uint32_t kinds, std::string& name) {
  core::PickRequest req;
  req.caption = "Select Custom Field";
  req.rows = FieldRows(kinds);
  if (!core::GetHost().PickFromList(req) || req.chosen.empty()) return 0;
  const int32_t id = req.chosen.front();
  const CusFldDef* d = GetField(id / 64, id % 64);
  if (!d) return 0;
  name = d->name;
  return 1;
}

int CCusData::EditDefs(int place, const std::string& caption) {
  if (!IsPlace(place) || !dialogs.editDefs) return 0;
  CusPlace copy = places_[size_t(place)];
  if (!dialogs.editDefs(place, caption, copy)) return 0;
  if (PutPlace(place, copy)) return 1;
  core::MsgBoxIdWarn(kMsgNotSaved, "cusdef");
  return 0;
}

int CCusData::EditValues(int place, std::string& block, const CusValuesAsk& ask) {
  if (GetFieldCount(place) == 0 || !dialogs.editValues) return 0;
  std::string copy = block;
  if (!dialogs.editValues(place, copy, ask)) return 0;
  // The block changes in memory only; storing it through PutValues is left to the caller. A
  // history that cannot be recorded does not change the result.
  block = copy;
  AddHistory(place, block);
  return 1;
}

int CCusData::PickHistory(int place, const std::string& name, std::string& out) {
  int index = -1;
  if (!FindField(place, name, index) || !dialogs.pickHistory) return 0;
  // A separate string, so a cancelled picker leaves out untouched.
  std::string value;
  if (!dialogs.pickHistory(place, index, value)) return 0;
  out = value;
  return 1;
}

}  // namespace model

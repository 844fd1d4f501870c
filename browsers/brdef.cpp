// Constructors of BrDef and BrCol: option and column keywords, column types
// and their default widths, custom-field columns, the row size.
#include "browsers/brdef.h"

#include <sstream>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"

namespace browsers {

namespace {

// Turns keywords, type numbers and custom fields into the definition and columns of a browser run.
// Option words adjust a default BrDef, while the column constructors share one table of type
// defaults and then add places, flags and decimals. The results still lack two derived values:
// SetColDecimals works out `decimals` from decSpec, and BrRowSize lays out the cells from type and
// width. Both must run again when the values they read change.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// `clear` is removed from the flags before `set` is added; `inV` decides whether the word counts
// when ApplyWord is called with onlyV.
struct OptionWord {
  const char* word;
  uint32_t set;
  uint32_t clear;
  bool inV;  // known to NewBrDefV as well
};

// A new BrDef starts with kBrDateRange (0x8), so "todrange" turns 0x8 into 0x10000. No word here
// sets kBrDateRange again, so the order of the words does not matter.
constexpr OptionWord kOptions[] = {
    {"Op", kBrOp, 0, true},           {"NoSave", kBrNoSave, 0, true},
    {"nodrange", 0, kBrDateRange, true}, {"todrange", kBrAsOn, kBrDateRange, true},
    {"Sort", kBrSort, 0, true},       {"ltrHead", kBrLtrHead, 0, true},
    {"ltr", kBrLtr, 0, true},         {"nototal", kBrNoTotal, 0, true},
    {"accled", kBrAccLed, 0, false},  {"Sel", kBrSel, 0, true},
    {"vou", kBrVou, 0, true},         {"cusvou", kBrCusVou, 0, false},
    {"cusacc", kBrCusAcc, 0, false},  {"cusIEntry", kBrCusIEntry, 0, false},
    {"cusAEntry", kBrCusAEntry, 0, false}, {"Det", kBrDetail, 0, true},
    {"multsect", kBrMultSect, 0, false},
};

// Case is ignored, and a word that matches nothing is skipped without an error. NoTitles and Reco
// set fields of their own instead of flag bits, and are accepted in both keyword sets.
void ApplyWord(BrDef& d, const std::string& w, bool onlyV) {
  for (const OptionWord& o : kOptions) {
    if (onlyV && !o.inV) continue;
    if (!core::EqualNoCase(w, o.word)) continue;
    d.flags &= ~o.clear;
    d.flags |= o.set;
  }
  if (core::EqualNoCase(w, "NoTitles")) d.titles = 0;
  if (core::EqualNoCase(w, "Reco")) d.reco = 1;
}

struct TypeDefault {
  int32_t width;
  int32_t right;
};
// Default width and alignment per column type (type 0's width is the caller's,
// type 11 keeps what it has).
constexpr TypeDefault kTypeDefaults[kColTypeCount] = {
    {0, 0},  {25, 1}, {51, 0}, {51, 0}, {13, 0}, {25, 1}, {20, 1}, {0, 0}, {51, 0},
    {25, 1}, {25, 1}, {0, 0},  {4, 0},  {8, 1},  {50, 0}, {25, 1}, {25, 1}, {0, 0},
};

// The length is counted in bytes; callers pass 79, the limit for column titles.
std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

// Scripts count options from 1, so option 1 is optValues[0] and option 20 is optValues[19].
int32_t BrDef::GetBrowseOption(int i) const {
  if (i == 0) return optCount;
  if (i < 1 || i > kMaxOptValues) return 0;
  return optValues[size_t(i - 1)];
}

// BrRowSize builds the row from these sizes, so a type's size here must agree with what is written
// into its cells. A negative text width counts as 0.
int ColValueSize(int type, int width) {
  switch (type) {
    case kColTypeText: return width > 0 ? width : 0;
    case kColTypeAccount: case kColTypeGroup: case kColTypeDate: case kColTypeInt: case kColTypeVoucher:
    case kColTypeLabel: case kColTypeRemark: case kColTypeStatus: return 4;
    case kColTypeYesNo: return 1;
    default: return IsAmountType(type) ? 8 : 0;
  }
}

BrDef NewBrDef(const std::string& text) {
  BrDef d;
  for (const std::string& w : Words(text)) ApplyWord(d, w, false);
  return d;
}

// Each element must be one whole keyword, as it is not split at blanks. Words outside the smaller
// set, such as "accled" or "multsect", have no effect.
BrDef NewBrDefV(const std::vector<std::string>& words) {
  BrDef d;
  for (const std::string& w : words) ApplyWord(d, w, true);
  return d;
}

// decSpec is left alone unless `qty` occurs. With 3 quantity decimals it becomes 4, which
// ColDecimals turns back into 3; the added 1 keeps 0 free to mean the company's amount decimals.
uint32_t ParseBrColAttrib(const std::string& text, int32_t& decSpec) {
  uint32_t bits = 0;
  for (const std::string& w : Words(text)) {
    if (core::EqualNoCase(w, "id")) bits |= kColId;
    else if (core::EqualNoCase(w, "total")) bits |= kColTotal;
    else if (core::EqualNoCase(w, "internal")) bits |= kColInternal;
    else if (core::EqualNoCase(w, "dtMonthly")) bits |= kColMonthly;
    else if (core::EqualNoCase(w, "dtQuarterly")) bits |= kColQuarterly;
    else if (core::EqualNoCase(w, "qty")) decSpec = core::Company().hdr.qtyDigits + 1;
  }
  return bits;
}

bool IsQtyAttrib(const std::string& text) {
  for (const std::string& w : Words(text))
    if (core::EqualNoCase(w, "qty")) return true;
  return false;
}

// `pos` is left at 0 for the caller to set.
BrCol CusFieldColumn(int kind, const std::string& name) {
  BrCol c;
  c.title = Cut(name, 79);
  switch (kind) {
    case 0: c.type = kColTypeText; c.width = 61; break;
    case 1: c.type = kColTypeSigned; c.width = 25; c.rightAlign = 1; c.flags = kColTotal; c.decSpec = 0; break;
    case 2: c.type = kColTypeInt; c.width = 20; c.rightAlign = 1; break;
    case 3: c.type = kColTypeYesNo; c.width = 4; break;
    case 4: c.type = kColTypeDate; c.width = 13; break;
    default:  // numbers with 0 to 4 decimals
      c.type = kColTypeSigned; c.width = 25; c.rightAlign = 1; c.flags = kColTotal;
      // Kind 5 gives decSpec 1, shown as 0 decimals, and kind 9 gives 5, shown as 4. Any other
      // kind reaching this branch gets 0, the company's decimals.
      c.decSpec = kind >= 5 && kind <= 9 ? kind - 4 : 0;
      break;
  }
  return c;
}

namespace {

// A column of `type` with its default width and alignment (`width` for text
// columns and for type 11, which has no default).
BrCol TypedColumn(const std::string& title, int32_t type, int32_t width) {
  BrCol c;
  c.type = type;
  c.title = Cut(title, 79);
  // The range test guards the table index; a type outside it keeps width 0 and left alignment.
  if (type >= 0 && type < kColTypeCount) {
    c.width = type == kColTypeText ? width : kTypeDefaults[type].width;
    c.rightAlign = kTypeDefaults[type].right;
  }
  if (type == kColTypeEmpty) c.width = width;
  return c;
}

}  // namespace

std::vector<BrCol> NewBrColsV(const std::vector<BrCol>* saved, const std::vector<ColV>& list) {
  std::vector<BrCol> cols;
  cols.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    BrCol c = TypedColumn(list[i].title, list[i].type, list[i].width);
    c.pos = int32_t(i);
    c.flags = list[i].bits;
    // The internal bit is tested on the list's own bits, set just above, so a saved layout cannot
    // change which columns are internal. A saved list that is too short leaves the remaining
    // columns at their defaults.
    if (saved && i < saved->size() && !(c.flags & kColInternal)) {
      const BrCol& s = (*saved)[i];
      c.flags = (c.flags & ~kColStoredBits) | (s.flags & kColStoredBits);
      c.pos = s.pos;
    }
    cols.push_back(c);
  }
  return cols;
}

// The pairs are appended in the order of `ids` and their places run on from the list: after two
// list columns, the first id gets places 2 and 3.
std::vector<BrCol> NewBrColsPctV(const std::vector<int32_t>& ids, const std::vector<ColV>& list) {
  std::vector<BrCol> cols = NewBrColsV(nullptr, list);
  for (const int32_t id : ids) {
    const int32_t kind = LabelKind(id), n = LabelIndex(id);
    const std::string name = kind == kLabelAccount ? model::AccList().GetAccName(n) : model::GrpList().GetName(n);
    BrCol amount = TypedColumn(name, 1, 0);
    amount.flags = kColTotal;
    amount.pos = int32_t(cols.size());
    cols.push_back(amount);
    BrCol pct = TypedColumn("%", 13, 0);
    pct.pos = int32_t(cols.size());
    cols.push_back(pct);
  }
  return cols;
}

std::vector<BrCol> NewBrColsFromScript(const std::vector<ColSource>& src, const CusCol* slots, int slotCount) {
  std::vector<BrCol> cols;
  cols.reserve(src.size() + size_t(slotCount > 0 ? slotCount : 0));
  for (size_t i = 0; i < src.size(); ++i) {
    BrCol c = TypedColumn(src[i].title, src[i].type, src[i].width);
    c.pos = int32_t(i);
    // Sets the flags and, for `qty`, also c.decSpec, so the column must exist before its keywords
    // are parsed.
    c.flags = ParseBrColAttrib(src[i].attrib, c.decSpec);
    c.qty = IsQtyAttrib(src[i].attrib);
    cols.push_back(c);
  }
  // Custom-field slots name a field by code (its place) and index; the
  // column takes the field's kind and name (a field no longer defined
  // gives an untitled text column, whose cells stay blank).
  for (int s = 0; s < slotCount && slots; ++s) {
    const model::CusFldDef* field = model::CusData().GetField(slots[s].code, slots[s].index);
    BrCol c = field ? CusFieldColumn(field->type, field->name) : CusFieldColumn(0, "");
    // Taken before the push, so the size is the new column's own index.
    c.pos = int32_t(cols.size());
    cols.push_back(c);
  }
  if (!cols.empty()) cols[0].pixelWidth = -1;
  return cols;
}

int32_t ColDecimals(const BrCol& col) {
  return col.decSpec ? col.decSpec - 1 : int32_t(core::CompanyCtx().decimals);
}

void SetColDecimals(std::vector<BrCol>& cols) {
  for (BrCol& c : cols) c.decimals = ColDecimals(c);
}

// Each cell is a 4-byte flag word followed by its value, in vector order and not by `pos`. A text
// column of width 10 and then an amount get offsets 0 and 14, and the row takes 26 bytes. There is
// no padding, so that amount's 8-byte value starts at 18, off its natural alignment.
int32_t BrRowSize(std::vector<BrCol>& cols) {
  int32_t off = 0;
  for (BrCol& c : cols) {
    c.cellOffset = off;
    off += 4 + ColValueSize(c.type, c.width);
  }
  return off;
}

}  // namespace browsers

// Codec of GrpRec and the static group tables (predefined groups, aliases).
#include "model/groups/grprec.h"

#include <algorithm>
#include <string_view>

#include "core/values/textutil.h"
#include "platform/sys/codec.h"

namespace model {
namespace {

// Voucher-type mask from a list such as "1-4 6 10 11 13" ("-" = none),
// written as the table of predefined groups lists it.
constexpr uint32_t Mask(std::string_view s) {
  uint32_t m = 0;
  size_t i = 0;
  // Reads the digits at k and moves k past them, so the caller goes on at the first character
  // after the number. With no digit there it returns 0 and k stays.
  auto number = [&](size_t& k) {
    int v = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') v = v * 10 + (s[k++] - '0');
    return v;
  };
  while (i < s.size()) {
    // Blanks and a lone "-" only separate, which is why "-" yields an empty mask.
    if (s[i] < '0' || s[i] > '9') {
      ++i;
      continue;
    }
    int a = number(i);
    int b = a;
    // A hyphen makes a range only when it directly follows a number. For "1-4 6", a = 1 and b = 4
    // set bits 1 to 4 (0x1E), then 6 sets 0x40, together 0x5E.
    if (i < s.size() && s[i] == '-') {
      ++i;
      b = number(i);
    }
    // The numbers must stay within 0 to 31, the width of the mask. A range whose end is below its
    // start sets nothing.
    for (int t = a; t <= b; ++t) m |= 1u << t;
  }
  return m;
}
// Checked at compile time, which works because Mask is constexpr.
static_assert(Mask("-") == 0);
static_assert(Mask("1-4 6") == 0x5E);

// One predefined group in readable form: the masks stay text here and BuildPredef turns them into
// bits.
struct PredefRow {
  const char* name;
  int parent, kind;
  uint32_t flags;
  const char* m0;
  const char* m1;
  const char* m2;
  const char* m3;
};

// Bits 1, 2 and 4, that is 0x16.
constexpr const char* k124 = "1 2 4";
// Leaves out types 0 and 8 and those above 14; the mask is 0x7EFE.
constexpr const char* kAll = "1-7 9-14";

// A row's position is its group index, so it must agree with the PredefGroup constants and with
// the parent column. Bank Accounts is row 23 (kGrpBank) and its parent 14 is the row of Current
// Assets. Inserting a row in the middle would shift the groups after it and break both. The flags
// are sums of the kGrp bits: 10 is kGrpBalance + kGrpAsset, 18 is kGrpBalance + kGrpLiability, 5
// is kGrpStructural + kGrpNoCheck.
constexpr PredefRow kPredef[kPredefGrpCount] = {
    {"Root", -1, -1, 1, "-", "-", "-", "-"},
    {"Ledger Groups", 0, 0, 1, "-", "-", "-", "-"},
    {"Item Groups", 0, 1, 0, "-", "-", "-", "-"},
    {"Cost Center", 0, 2, 0, "-", "-", "-", "-"},
    {"Service", 0, 4, 0, "-", "-", "-", "-"},
    {"Reserved3", -1, -1, 5, "-", "-", "-", "-"},
    {"Reserved4", -1, -1, 5, "-", "-", "-", "-"},
    {"Reserved5", -1, -1, 5, "-", "-", "-", "-"},
    {"Reserved6", -1, -1, 5, "-", "-", "-", "-"},
    {"Reserved7", -1, -1, 5, "-", "-", "-", "-"},
    {"Reserved8", -1, -1, 5, "-", "-", "-", "-"},
    {"Revenue Accounts", 1, 0, 5, "-", "-", "-", "-"},
    {"Branch / Divisions", 1, 0, 2, "1-4 6 10 11 13", "1 2 4 5 7 9 12 14", k124, k124},
    {"Capital Account", 1, 0, 18, k124, k124, k124, k124},
    {"Current Assets", 1, 0, 10, k124, k124, kAll, kAll},
    {"Current Liabilities", 1, 0, 18, k124, k124, kAll, kAll},
    {"Fixed Assets", 1, 0, 10, "1 2 4 14", "1-4 6 10 11 23", "1-4 6 10 11 14", "1-4 6 10 11 14 23"},
    {"Investments", 1, 0, 10, k124, k124, k124, k124},
    {"Loans", 1, 0, 2, k124, k124, k124, k124},
    {"Misc. Expenses", 1, 0, 10, k124, k124, k124, k124},
    {"Profit & Loss A/c", 1, 0, 2, "1", "1", "1", "1"},
    {"Suspense Account", 1, 0, 2, k124, k124, k124, k124},
    {"Reserves & Surplus", 13, 0, 2, "1", "1", "1", "1"},
    {"Bank Accounts", 14, 0, 10, "0 2 3 6 10 11 13", "0 4 5 7 9 12", "0 2 13", "0 4 5 7 9 12"},
    {"Cash-in-hand", 14, 0, 10, "0 2 3 6 10 11 13", "0 4 5 7 9 12", "0 2 13", "0 4 5 7 9 12"},
    {"Deposits", 14, 0, 2, k124, k124, k124, k124},
    {"Loans & Advances", 14, 0, 2, k124, k124, k124, k124},
    {"Stock-in-hand", 14, 0, 10, "-", "-", "-", "-"},
    {"Sundry Debtors", 14, 0, 10, "1-4 6 10 11 13 20 22 23", "1 2 4 5 7 9 12 14 18", "1 2 4 6 20",
     "1 2 4 7 18"},
    {"Duties & Taxes", 15, 0, 2, k124, k124, "1-7 9-14 22", "1-7 9-14 22 23"},
    {"Provisions", 15, 0, 2, k124, k124, k124, k124},
    {"Sundry Creditors", 15, 0, 18, "1-4 6 10 11 13 20 22 23", "1 2 4 5 7 9 12 14 18", "1 2 4 6 20",
     "1 2 4 7 18"},
    {"Bank OD a/c", 18, 0, 18, "0 2 3 6 10 11 13", "0 4 5 7 9 12", "0 2 13", "0 4 5 7 9 12"},
    {"Secured Loans", 18, 0, 2, k124, k124, k124, k124},
    {"Unsecured Loans", 18, 0, 2, k124, k124, k124, k124},
    {"Expenses (Direct)", 11, 0, 0, "1 2 4 14", "1-4 6 10 11 22", "1-7 9-14 22", "1-7 9-14 22 23"},
    {"Expenses (Indirect)", 11, 0, 0, "1 2 4 14", "1-4 6 10 11 22", "1-7 9-14 22", "1-7 9-14 22 23"},
    {"Income (Indirect)", 11, 0, 0, k124, k124, "1-7 9-14 22", "1-7 9-14 22 23"},
    {"Purchase Account", 11, 0, 0, "1 2 4 14", "1-4 6 10 11", "1-4 6 10 11 14", "1-4 6 10 11 14"},
    {"Sales Account", 11, 0, 0, "1 2 4 5 7 9 12", "1 2 4 13", "1 2 4 5 7 9 12 13", "1 2 4 5 7 9 12 13"},
    {"Other Revenues", 11, 0, 0, k124, k124, kAll, "1-7 9-14 23"},
    {"Income (Direct)", 11, 0, 0, k124, k124, "1-7 9-14 22", "1-7 9-14 22 23"},
    {"Credit Card Accounts", 14, 0, 2, k124, k124, kAll, "1-7 9-14 23"},
};

// Turns the literal rows into GrpDef values, keeping their order so that the index stays the group
// number. PredefGrp calls it once and keeps the result.
std::array<GrpDef, kPredefGrpCount> BuildPredef() {
  std::array<GrpDef, kPredefGrpCount> out;
  for (int i = 0; i < kPredefGrpCount; ++i) {
    const PredefRow& r = kPredef[i];
    GrpDef& d = out[i];
    d.name = r.name;
    d.parent = r.parent;
    d.kind = r.kind;
    d.flags = r.flags;
    // m0 to m3 land in masks[0] to masks[3]; the order matters because filters such as
    // FilterSameMasks read masks by position.
    d.masks = {Mask(r.m0), Mask(r.m1), Mask(r.m2), Mask(r.m3)};
    d.split.dcssType = 1;  // ask while entering vouchers
  }
  return out;
}

// Pairs a name used elsewhere with the name of a row in kPredef.
struct AliasRow {
  const char* other;
  const char* predefined;
};

// Names that map to themselves are listed too, so that MapGroupAlias returns them instead of null.
// The first match wins, so a new row has effect only if its name does not occur earlier, with case
// ignored. The row count must equal kGroupAliasRows: an extra row does not compile, and a missing
// one would leave a null name for the search to read.
constexpr AliasRow kAliases[kGroupAliasRows] = {
    {"Branch / Divisions", "Branch / Divisions"},
    {"Capital Account", "Capital Account"},
    {"Reserves & Surplus", "Reserves & Surplus"},
    {"Current Assets", "Current Assets"},
    {"Bank Accounts", "Bank Accounts"},
    {"Cash-in-hand", "Cash-in-hand"},
    {"Deposits (Asset)", "Deposits"},
    {"Loans & Advances (Asset)", "Loans & Advances"},
    {"Stock-in-hand", "Stock-in-hand"},
    {"Sundry Debtors", "Sundry Debtors"},
    {"Current Liabilities", "Current Liabilities"},
    {"Duties & Taxes", "Duties & Taxes"},
    {"Provisions", "Provisions"},
    {"Sundry Creditors", "Sundry Creditors"},
    {"Fixed Assets", "Fixed Assets"},
    {"Investments", "Investments"},
    {"Loans (Liability)", "Loans"},
    {"Bank OCC a/c", "Bank OD a/c"},
    {"Secured Loans", "Secured Loans"},
    {"Unsecured Loans", "Unsecured Loans"},
    {"Misc. Expenses (ASSET)", "Misc. Expenses"},
    {"Misc Expenses (ASSET)", "Misc. Expenses"},
    {"Profit & Loss A/c", "Profit & Loss A/c"},
    {"Revenue Accounts", "Revenue Accounts"},
    {"Expenditure Account", "Expenses (Indirect)"},
    {"Expenses (Direct)", "Expenses (Direct)"},
    {"Expenses (Indirect)", "Expenses (Indirect)"},
    {"Income (Revenue)", "Income (Indirect)"},
    {"Purchase Account", "Purchase Account"},
    {"Sales Account", "Sales Account"},
    {"Suspense Account", "Suspense Account"},
    {"Direct Expenses", "Expenses (Direct)"},
    {"Indirect Expenses", "Expenses (Indirect)"},
    {"Indirect Incomes", "Income (Indirect)"},
    {"Income (Indirect)", "Income (Indirect)"},
    {"Direct Incomes", "Income (Direct)"},
    {"Income (Direct)", "Income (Direct)"},
    {"Purchase Accounts", "Purchase Account"},
    {"Sales Accounts", "Sales Account"},
    {"Suspense A/c", "Suspense Account"},
    {"Bank OD A/c", "Bank OD a/c"},
    {"Bank OCC A/c", "Bank OD a/c"},
    // Never reached: both names occur earlier in the table.
    {"Income (Direct)", "Revenue Accounts"},
    {"Direct Incomes", "Revenue Accounts"},
};


}  // namespace

// GetGrossResult takes the first kTradingGroupCount entries, so changing the order moves groups
// into or out of the gross result.
const std::array<int, 7> kResultGroups = {kGrpPurchase, kGrpSales, kGrpExpDirect, kGrpIncDirect,
                                          kGrpExpIndirect, kGrpIncIndirect, kGrpOtherRevenues};

const GrpDef& PredefGrp(int i) {
  // Built on the first call and then kept, so the returned references stay valid while the program
  // runs and the table does not depend on the initialization order of other files.
  static const std::array<GrpDef, kPredefGrpCount> table = BuildPredef();
  // An index outside the table throws std::out_of_range; a negative one becomes a huge size_t and
  // is caught the same way.
  return table.at(size_t(i));
}

// The result points to a string literal, so the caller neither frees nor copies it. "bank occ
// a/c", for example, gives "Bank OD a/c".
const char* MapGroupAlias(const std::string& name) {
  for (const AliasRow& row : kAliases) {
    if (row.other[0] == 0) break;
    if (core::EqualNoCase(row.other, name)) return row.predefined;
  }
  return nullptr;
}

// `out` must have room for kGrpRecSize bytes. The offsets are the file layout and must stay equal
// to those in DecodeGrpRec, or existing tables would be misread.
void EncodeGrpRec(const GrpRec& g, uint8_t* out) {
  // Clears the slot first, so bytes that no field fills are zero rather than leftovers of the
  // caller's buffer.
  std::fill(out, out + kGrpRecSize, uint8_t(0));
  plat::PutStr(out, 0, kGrpNameWidth, g.name);
  plat::PutI32(out, 52, g.firstChild);
  plat::PutI32(out, 56, g.nextGroup);
  plat::PutI32(out, 60, g.prevGroup);
  plat::PutI32(out, 64, g.parent);
  plat::PutI32(out, 68, g.firstMember);
  plat::PutI32(out, 72, g.lastMember);
  plat::PutU32(out, 76, g.flags);
  // The four masks take offsets 80, 84, 88 and 92, ending right before the status at 96.
  for (size_t i = 0; i < 4; ++i) plat::PutU32(out, 80 + 4 * i, g.masks[i]);
  // The visited bit lives in memory only.
  plat::PutU32(out, 96, g.status & ~kGrpVisited);
  // The split has the 168 bytes from 100 up to the kind at 268; a larger one would run into it.
  PutCcSplit(out, 100, g.split);
  plat::PutI32(out, 268, g.kind);
}

GrpRec DecodeGrpRec(const uint8_t* in) {
  GrpRec g;
  g.name = plat::GetStr(in, 0, kGrpNameWidth);
  g.firstChild = plat::GetI32(in, 52);
  g.nextGroup = plat::GetI32(in, 56);
  g.prevGroup = plat::GetI32(in, 60);
  g.parent = plat::GetI32(in, 64);
  g.firstMember = plat::GetI32(in, 68);
  g.lastMember = plat::GetI32(in, 72);
  g.flags = plat::GetU32(in, 76);
  for (size_t i = 0; i < 4; ++i) g.masks[i] = plat::GetU32(in, 80 + 4 * i);
  // Taken as stored: EncodeGrpRec has already removed the visited bit, so a tree check starts
  // without old marks.
  g.status = plat::GetU32(in, 96);
  g.split = GetCcSplit(in, 100);
  g.kind = plat::GetI32(in, 268);
  return g;
}

}  // namespace model

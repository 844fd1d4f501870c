// The voucher types table against its published rows, and the behaviours
// other code reads from it.
#include "model/vouchers/buffer/voutype.h"

#include <set>
#include <gtest/gtest.h>

#include "core/values/listbox.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace model {
namespace {

// Checks the voucher type table against expected values kept apart from it, so a changed entry
// shows up as a failed comparison traced to its type number. That number joins the parts: it is
// the index into kRows and kVouType, the bit position in the masks and the id in the picker list.
// Renumbering a type therefore means changing the expected rows, masks, captions and sort order
// together. Row carries the plain columns, and its sbs, neg and pos are compared with stockBySign,
// stockNeg and stockPos.
struct Row {
  const char* name;
  const char* code;
  int classBits, uiMode, side, accGroup, hasSundry, invOnly, sbs, neg, pos;
};

// Position is the type number, so a row can't be moved without changing what it is compared with.
// The numbers fill Row by position too, and classBits is a set of flags: Purchase has 0x5, which
// is 0x4 | 0x1, and Jobber Production has 0x2a, which is 0x20 | 0x8 | 0x2.
const Row kRows[kVouTypeCount] = {
    {"Contra", "Ctra", 0x1, 0, 0, -1, 0, 0, 0, 0, 0},
    {"Journal", "Jrnl", 0x1, 0, 0, -1, 0, 0, 0, 0, 0},
    {"Payment", "Pymt", 0x1, 0, 0, -1, 0, 0, 0, 0, 0},
    {"Purchase", "Purc", 0x5, 1, 0, 38, 1, 0, 0, 0, 0},
    {"Receipt", "Rcpt", 0x1, 0, 0, -1, 0, 0, 0, 0, 0},
    {"Sales", "Sale", 0x5, 1, 1, 39, 1, 0, 0, 0, 0},
    {"Challan In", "DcIn", 0xa, 1, 0, 38, 0, 1, 0, 0, 0},
    {"Challan Out", "DcOut", 0xa, 1, 1, 39, 0, 1, 0, 0, 0},
    {"Production", "Prod", 0x2, 4, 0, -1, 0, 1, 0, 0, 0},
    {"Quotation Out", "QtOut", 0x8, 1, 1, 39, 1, 1, 0, 0, 0},
    {"Quotation In", "QtIn", 0x8, 1, 0, 38, 1, 1, 0, 0, 0},
    {"Purchase Order Out", "POOut", 0x8, 1, 0, 38, 1, 1, 0, 0, 0},
    {"Purchase Order In", "POIn", 0x8, 1, 1, 39, 1, 1, 0, 0, 0},
    {"Sales Return", "SlRet", 0x7, 1, 0, 39, 1, 0, 0, 0, 0},
    {"Purchase Return", "PuRet", 0x7, 1, 1, 38, 1, 0, 0, 0, 0},
    {"Package", "Pack", 0x12, 2, 0, -1, 0, 1, 0, 0, 0},
    {"Un-Package", "Upack", 0x12, 2, 0, -1, 0, 1, 0, 0, 0},
    {"Service", "Serv", 0x0, 5, 0, -1, 0, 0, 0, 0, 0},
    {"Challan Out for Jobwork", "JOut", 0xa, 1, 1, -1, 0, 1, 0, 0, 0},
    {"Jobber Production", "JProd", 0x2a, 6, 0, -1, 0, 1, 1, 0, 1},
    {"Challan In for Processing", "PIn", 0xa, 1, 0, -1, 0, 1, 0, 0, 0},
    {"Production for Principal", "PJProd", 0x2a, 6, 1, -1, 0, 1, 1, 1, 0},
    {"Credit Expense", "CrExp", 0x1, 1, 0, 38, 1, 0, 0, 0, 0},
    {"Asset Purchase", "APur", 0x1, 0, 0, -1, 0, 0, 1, 1, 0},
};

TEST(VouTypeTable, RowsMatchTheTypeNumbers) {
  for (int t = 0; t < kVouTypeCount; ++t) {
    SCOPED_TRACE(t);
    const VouType& v = kVouType[t];
    const Row& r = kRows[t];
    EXPECT_STREQ(v.name, r.name);
    EXPECT_STREQ(v.code, r.code);
    EXPECT_EQ(v.classBits, r.classBits);
    EXPECT_EQ(v.uiMode, r.uiMode);
    EXPECT_EQ(v.side, r.side);
    EXPECT_EQ(v.accGroup, r.accGroup);
    EXPECT_EQ(v.hasSundry, r.hasSundry);
    EXPECT_EQ(v.invOnly, r.invOnly);
    EXPECT_EQ(v.stockBySign, r.sbs);
    EXPECT_EQ(v.stockNeg, r.neg);
    EXPECT_EQ(v.stockPos, r.pos);
    // Upper limits on the text, not exact lengths. The longest name at present is "Challan In for
    // Processing" with 25 characters and the longest code is "PJProd" with 6.
    EXPECT_LE(std::strlen(v.name), 50u);
    EXPECT_LE(std::strlen(v.code), 8u);
  }
}

// Sets one bit per type number, so {6, 10, 11} gives 0x40 | 0x400 | 0x800 = 0xC40, and an empty
// list would give 0. The highest type is 23, well below the sign bit of the 32-bit result.
int32_t Mask(std::initializer_list<int> types) {
  int32_t m = 0;
  for (int t : types) m |= int32_t(1) << t;
  return m;
}

// The three masks are sets of type numbers. Type 5, for example, must have bits 7, 9, 12 and 21 in
// baseMask but only bit 21 in revCopyMask and adjSubMask.
TEST(VouTypeTable, MasksAndRegisterBrowsers) {
  struct M {
    int type;
    int32_t base, rev, adj;
    const char* reg;
    const char* regBal;
  };
  const M cases[] = {
      {0, 0, 0, 0, "regCtra", "regBalCtra"},
      {1, 0, 0, 0, "regJrnl", "regBalJrnl"},
      {2, 0, 0, 0, "regPymt", "regBalPymt"},
      {3, Mask({6, 10, 11}), 0, 0, "regPurc", "regBalPurc"},
      {4, 0, 0, 0, "regRcpt", "regBalRcpt"},
      {5, Mask({7, 9, 12, 21}), Mask({21}), Mask({21}), "regSale", "regBalSale"},
      {6, Mask({10, 11}), 0, 0, "regChIn", "regChIn"},
      {7, Mask({9, 12}), 0, 0, "regChOut", "regChOut"},
      {8, 0, 0, 0, "regProd", "regProd"},
      {9, 0, 0, 0, "regQOut", "regQOut"},
      {10, 0, 0, 0, "regQIn", "regQIn"},
      {11, Mask({10}), 0, 0, "regPOOut", "regPOOut"},
      {12, Mask({9}), 0, 0, "regPOIn", "regPOIn"},
      {13, Mask({5}), 0, 0, "regSRet", "regBalSRet"},
      {14, Mask({3}), 0, 0, "regPRet", "regBalPRet"},
      {15, 0, 0, 0, "regPack", "regPack"},
      {16, 0, 0, 0, "regUnPack", "regUnPack"},
      {17, 0, 0, 0, "regServ", "regServ"},
      {18, 0, 0, 0, "regJOut", "regJOut"},
      {19, Mask({18}), 0, 0, "regJProd", "regJProd"},
      {20, Mask({12}), Mask({12}), Mask({12}), "regPJIn", "regPJIn"},
      {21, Mask({20}), Mask({20}), Mask({20}), "regPJProd", "regPJProd"},
      {22, Mask({19}), 0, 0, "regCrExp", "regBalCrExp"},
      {23, 0, 0, 0, "regAsPurc", "regBalAsPurc"},
  };
  for (const M& c : cases) {
    SCOPED_TRACE(c.type);
    const VouType& v = kVouType[c.type];
    EXPECT_EQ(v.baseMask, c.base);
    EXPECT_EQ(v.revCopyMask, c.rev);
    EXPECT_EQ(v.adjSubMask, c.adj);
    EXPECT_STREQ(v.regBr, c.reg);
    EXPECT_STREQ(v.regBalBr, c.regBal);
    // The inventory registers have no monthly-summary variant.
    if (v.invOnly) {
      // The rule runs one way only: Service also has the same name in both columns, although its
      // invOnly is 0.
      EXPECT_STREQ(v.regBalBr, v.regBr);
    }
  }
}

// A std::string can't be built from a null pointer, so a missing caption becomes a visible marker.
// An empty caption would stay empty and not match the marker.
std::string Cap(const char* s) { return s ? s : "<none>"; }

// Types with the same four captions share a case. The sundry captions change sides: for type 3 the
// ADD text is on the debit side, for type 5 on the credit side. Types 13, 14 and 22 have hasSundry
// set and still have no captions here.
TEST(VouTypeTable, LineListCaptions) {
  const std::string addS = "ADD type sundry entries (like Taxes)";
  const std::string lessS = "LESS type sundry entries (like Discount)";
  struct C {
    std::initializer_list<int> types;
    std::string dr, cr, in, out;
  };
  const C cases[] = {
      {{0}, "For Debit Entries (Account where the money is deposited)",
       "For Credit Entries (Account from where the money is withdrawn)", "<none>", "<none>"},
      {{1}, "For Debit Entries", "For Credit Entries", "<none>", "<none>"},
      {{2}, "For Debit Entries (Normally party or Expense Account)",
       "For Credit Entries (Normally Bank or Cash Account)", "<none>", "<none>"},
      {{3, 10, 11}, addS, lessS, "For Items Purchased", "For Items Returned"},
      {{4}, "For Debit Entries (Normally Bank or Cash Account)",
       "For Credit Entries (Normally the customer)", "<none>", "<none>"},
      {{5, 9, 12}, lessS, addS, "For Items Returned", "For Items Sold"},
      {{6, 20}, "<none>", "<none>", "For Items Received", "<none>"},
      {{7, 18}, "<none>", "<none>", "<none>", "For Items Sent Out"},
      {{8, 19, 21}, "<none>", "<none>", "For Items Produced", "For Items Consumed"},
      {{15}, "<none>", "<none>", "Packed Items", "<none>"},
      {{16}, "<none>", "<none>", "<none>", "Packed Items"},
      {{13, 14, 17, 22, 23}, "<none>", "<none>", "<none>", "<none>"},
  };
  int seen = 0;
  for (const C& c : cases) {
    for (int t : c.types) {
      SCOPED_TRACE(t);
      ++seen;
      EXPECT_EQ(Cap(kVouType[t].capDr), c.dr);
      EXPECT_EQ(Cap(kVouType[t].capCr), c.cr);
      EXPECT_EQ(Cap(kVouType[t].capIn), c.in);
      EXPECT_EQ(Cap(kVouType[t].capOut), c.out);
    }
  }
  // Guards against a type missing from the cases: the lists hold 24 numbers in all, and leaving
  // one out would make this 23.
  EXPECT_EQ(seen, kVouTypeCount);
}

TEST(VouTypeTable, StockPostingClasses) {
  // Always to stock: 6, 7, 8, 13, 14, 15, 16, 18 to 21; only with PostItems: 3 and 5.
  for (int t = 0; t < kVouTypeCount; ++t) {
    SCOPED_TRACE(t);
    const bool always = (kVouType[t].classBits & kVcStock) != 0;
    // The unconditional bit wins. Sales Return and Purchase Return have 0x7, which holds both
    // stock bits, and without the !always test they would count as posting by flag as well.
    const bool byFlag = !always && (kVouType[t].classBits & kVcStockIfFlag) != 0;
    const bool expAlways = t == 6 || t == 7 || t == 8 || t == 13 || t == 14 || t == 15 ||
                           t == 16 || (t >= 18 && t <= 21);
    EXPECT_EQ(always, expAlways);
    EXPECT_EQ(byFlag, t == 3 || t == 5);
  }
  // Service carries no class bits; Asset Purchase has stock-by-sign values but no stock bit.
  EXPECT_EQ(kVouType[kVtService].classBits, 0);
  EXPECT_EQ(kVouType[kVtAssetPurchase].stockBySign, 1);
  EXPECT_EQ(kVouType[kVtAssetPurchase].classBits & (kVcStock | kVcStockIfFlag), 0);
}

TEST(VouTypeTable, PickerListIsSortedByName) {
  const core::ListboxServer& list = VouTypeList();
  // The ids in the order of their names, where a name comes before a longer one that begins with
  // it: Challan In (6), Challan In for Processing (20), Challan Out (7).
  const int32_t want[kVouTypeCount] = {23, 6, 20, 7, 18, 0, 22, 19, 1, 15, 2, 8,
                                       21, 3, 12, 11, 14, 10, 9, 4, 5, 13, 17, 16};
  // Stops the test on a wrong count, so the loop doesn't ask the list for rows it may not have.
  ASSERT_EQ(list.VisibleCount(), kVouTypeCount);
  for (int i = 0; i < kVouTypeCount; ++i) {
    EXPECT_EQ(list.IdAt(i), want[i]) << i;
    EXPECT_EQ(list.NameAt(i), kVouType[want[i]].name);
  }
}

// Both ends are tried: -1 just below the first type, 24 just past the last. The ASSERT on 23 keeps
// a null result from being dereferenced in the line after it.
TEST(VouTypeTable, LookupRefusesNumbersOutsideTheTable) {
  EXPECT_EQ(GetVouType(-1), nullptr);
  EXPECT_EQ(GetVouType(24), nullptr);
  ASSERT_NE(GetVouType(23), nullptr);
  EXPECT_STREQ(GetVouType(23)->name, "Asset Purchase");
}

}  // namespace
}  // namespace model

namespace {

// The job-work list was written out three times (the store's check, the
// rebuild's check and the item-line validation); one list now serves all.
TEST(VouTypeJobList, ProductionPackagingAndJobWorkTypesOnly) {
  const std::set<int32_t> jobs = {8, 15, 16, 18, 19, 20, 21};
  // Runs past both ends of the table on purpose: -1, 24 and 25 must give false, so a caller may
  // ask about a number that is no voucher type.
  for (int32_t t = -1; t <= 25; ++t) EXPECT_EQ(model::IsJobType(t), jobs.count(t) == 1) << "type " << t;
}

}  // namespace

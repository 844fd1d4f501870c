// Custom fields inside a company: value blocks and their limits, single
// values, the history ring, definitions and their bounds, damaged and
// missing files, places of voucher lines, lookups and sums, the pick lists.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "core/values/company_context.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/custom/cusfiles.h"
#include "model/custom/cusvalue.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "tests/model/custom_fixture.h"

namespace store_test {
namespace {

using namespace model;

constexpr int kSalesHdr = kCusPlaceVou + kVtSales;
constexpr int32_t kAmt2Digits = 7;  // "Amount - 2 digits After Decimal Point"

TEST_F(CustomTest, ValueBlocksKeepTheirLimits) {
  std::string full;
  for (int i = 0; i < 50; ++i) full += (i ? "\t" : "") + std::string(60, char('A' + i % 26));
  ASSERT_EQ(full.size(), 3049u);
  const int32_t h = cd().PutValues(-1, full);
  ASSERT_GE(h, 0);
  std::string back = "stale";
  ASSERT_EQ(cd().GetValues(h, back), 1);
  EXPECT_EQ(back, full);
  EXPECT_EQ(cd().GetValues(-1, back), 1);
  EXPECT_EQ(back, "");
  EXPECT_EQ(cd().PutValues(-1, ""), -1);
  EXPECT_EQ(cd().PutValues(h, std::string(3051, 'x')), -1);
  EXPECT_GE(cd().PutValues(-1, std::string(3050, 'x')), 0);
  // A shorter block is written in place; a longer one elsewhere.
  EXPECT_EQ(cd().PutValues(h, "short"), h);
  ASSERT_EQ(cd().GetValues(h, back), 1);
  EXPECT_EQ(back, "short");
  const int32_t moved = cd().PutValues(h, full + "x");
  EXPECT_NE(moved, h);
  ASSERT_EQ(cd().GetValues(moved, back), 1);
  EXPECT_EQ(back.size(), 3050u);
}

TEST_F(CustomTest, SingleValuesOfABlock) {
  // Month-first company dates: custom dates are still read day first.
  core::CompanyCtx().dateFormat = 1;
  const std::string longPiece(70, 'L');
  const int32_t h = cd().PutValues(-1, "Yes\tyes\t\t12abc\t7.25\t05/04/2025\tnot a date\t" + longPiece +
                                           "\tCaf\xE9");
  ASSERT_GE(h, 0);
  EXPECT_EQ(cd().GetBool(h, 0), 1);
  EXPECT_EQ(cd().GetBool(h, 1), 0);
  EXPECT_EQ(cd().GetBool(h, 2), 0);
  EXPECT_EQ(cd().GetInt(h, 3), 12);
  EXPECT_DOUBLE_EQ(cd().GetAmt(h, 4), 7.25);
  EXPECT_EQ(cd().GetDate(h, 5), core::MakeDate(b.firstMonth, 5));  // 5 April 2025, the books' first month
  EXPECT_EQ(cd().GetDate(h, 6), -1);
  EXPECT_EQ(cd().GetDate(h, 2), -1);
  EXPECT_EQ(std::string(cd().GetStr(h, 7)), std::string(60, 'L'));
  EXPECT_EQ(std::string(cd().GetStr(h, 8)), "Caf\xE9");
  // Fewer pieces than fields: the rest reads empty.
  EXPECT_EQ(std::string(cd().GetStr(h, 30)), "");
  EXPECT_EQ(std::string(cd().GetStr(h, -1)), "");
  EXPECT_EQ(std::string(cd().GetStr(-1, 0)), "");
  EXPECT_EQ(cd().GetDate(h, 30), -1);
  core::CompanyCtx().dateFormat = 0;
}

TEST_F(CustomTest, DamagedHandlesReadNothing) {
  const std::string heap = plat::JoinPath(Folder(), "cusdata");
  int64_t end = plat::FileSize(heap);
  // Entries whose length is negative or above 3,050 bytes.
  std::vector<uint8_t> bad(2 + 4000, 'z');
  plat::PutI16(bad.data(), 0, 4000);
  std::vector<uint8_t> neg(2 + 8, 'n');
  plat::PutI16(neg.data(), 0, -5);
  {
    plat::File f = plat::OpenFile(heap, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenExisting);
    ASSERT_EQ(f.WriteAt(bad.data(), bad.size(), end), bad.size());
    ASSERT_EQ(f.WriteAt(neg.data(), neg.size(), end + int64_t(bad.size())), neg.size());
  }
  for (int32_t handle : {int32_t(end), int32_t(end + int64_t(bad.size())), int32_t(end + 100000)}) {
    std::string out = "stale";
    EXPECT_EQ(cd().GetValues(handle, out), 0) << handle;
    EXPECT_EQ(out, "") << handle;
    EXPECT_EQ(std::string(cd().GetStr(handle, 0)), "") << handle;
  }
}

// The history ring against a model of it: value n of a stream of distinct
// values sits in slot (n - 1) mod 40 while it is among the last 40.
TEST_F(CustomTest, HistoryRingOverwritesTheOldestAndIgnoresAsciiCase) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  for (int n = 1; n <= 42; ++n) cd().AddHistory(kSalesHdr, "V" + std::to_string(n));
  const int32_t id = cd().GetField(kSalesHdr, 0)->histId;
  CusHist h;
  ASSERT_EQ(cd().ReadHist(id, h), 1);
  EXPECT_EQ(h.count, 40);
  EXPECT_EQ(h.next, 2);
  for (int n = 3; n <= 42; ++n) EXPECT_EQ(h.values[size_t((n - 1) % 40)], "V" + std::to_string(n));
  EXPECT_EQ(cd().IsInHistory(kSalesHdr, 0, "V1"), 0);
  EXPECT_EQ(cd().IsInHistory(kSalesHdr, 0, "v42"), 1);
  EXPECT_EQ(cd().IsInHistory(kSalesHdr, 0, ""), 1);

  // A value differing only in ASCII case is not added again; Windows-1252
  // letters are not folded.
  cd().AddHistory(kSalesHdr, "v41");
  cd().AddHistory(kSalesHdr, "Caf\xE9");
  cd().AddHistory(kSalesHdr, "cAF\xE9");
  cd().AddHistory(kSalesHdr, "CAF\xC9");
  ASSERT_EQ(cd().ReadHist(id, h), 1);
  EXPECT_EQ(h.next, 4);
  EXPECT_EQ(h.values[2], "Caf\xE9");
  EXPECT_EQ(h.values[3], "CAF\xC9");
  std::vector<std::string> combo;
  cd().FillHistCombo(kSalesHdr, 0, combo);
  ASSERT_EQ(combo.size(), 40u);
  EXPECT_EQ(combo[0], "V41");
  EXPECT_EQ(combo[3], "CAF\xC9");
}

TEST_F(CustomTest, HistoryTakesEachFieldsOwnValueAndKeepsNoUpdateFields) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  ASSERT_EQ(cd().AddField(kSalesHdr, "Vehicle", kCftString), 1);
  ASSERT_EQ(cd().AddField(kSalesHdr, "Fixed", kCftString), 1);
  CusPlace p = *cd().GetPlace(kSalesHdr);
  p.defs[2].flags |= kCffNoUpdate;
  ASSERT_EQ(cd().PutPlace(kSalesHdr, p), 1);
  cd().AddHistory(kSalesHdr, "Roadways\tMH-12\tkept out");
  cd().AddHistory(kSalesHdr, "Roadways");  // the vehicle is empty now
  cd().AddHistory(kSalesHdr, "");
  auto values = [&](int field) {
    std::vector<std::string> v;
    cd().FillHistCombo(kSalesHdr, field, v);
    return v;
  };
  EXPECT_EQ(values(0), (std::vector<std::string>{"Roadways", ""}));
  EXPECT_EQ(values(1), (std::vector<std::string>{"MH-12", ""}));
  EXPECT_TRUE(values(2).empty());
  // A value longer than 60 characters enters cut.
  cd().AddHistory(kSalesHdr, std::string(75, 'q'));
  EXPECT_EQ(values(0).back(), std::string(60, 'q'));
}

TEST_F(CustomTest, AddFieldHoldsThePlaceBounds) {
  for (int i = 0; i < 50; ++i) ASSERT_EQ(cd().AddField(kSalesHdr, "F" + std::to_string(i), kCftNumber), 1) << i;
  EXPECT_EQ(cd().AddField(kSalesHdr, "F50", kCftNumber), 0);
  EXPECT_EQ(cd().GetFieldCount(kSalesHdr), 50);
  const std::string longName = std::string(55, 'n') + "\xE9xtra";
  struct Case {
    int place;
    std::string name;
    int32_t type;
    int result;
  };
  const Case cases[] = {
      {2, longName, kCftString, 1},  {2, "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnN", kCftString, 0},
      {2, "  ", kCftString, 0},       {-1, "Any", kCftString, 0},
      {kCusPlaces, "Any", kCftString, 0}, {2, "Weight", 10, 0},
      {2, "Weight", kCftAmtDig4, 1},  {179, "Last Place", kCftFlag, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(cd().AddField(c.place, c.name, c.type), c.result) << c.place << " " << c.name;
  EXPECT_EQ(cd().GetFieldName(2, 0), std::string(50, 'n'));
  EXPECT_EQ(cd().GetField(2, 1)->order, 1);

  // Everything survives a reopen; history ids are distinct, from 1, with a
  // "cushist" record each.
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cd().GetFieldCount(kSalesHdr), 50);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 49), "F49");
  EXPECT_EQ(cd().GetField(179, 0)->type, kCftFlag);
  std::set<int32_t> ids;
  for (int place = 0; place < kCusPlaces; ++place)
    for (int i = 0; i < cd().GetFieldCount(place); ++i) {
      const int32_t id = cd().GetField(place, i)->histId;
      EXPECT_GE(id, 1);
      EXPECT_LT(id, cd().NextHistId());
      EXPECT_TRUE(ids.insert(id).second) << id;
    }
  EXPECT_EQ(ids.size(), 53u);
  EXPECT_GE(plat::FileSize(plat::JoinPath(Folder(), "cushist")), int64_t(CusHist::kSize) * cd().NextHistId());
  EXPECT_EQ(plat::FileSize(plat::JoinPath(Folder(), "cusdef")), int64_t(kCusDefFileSize));
}

TEST_F(CustomTest, PlacesFieldsAndHistoryIdsOutOfRangeAnswerNothing) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  for (int place : {-1, kCusPlaces, 100000}) {
    EXPECT_EQ(cd().GetFieldCount(place), 0) << place;
    EXPECT_EQ(cd().CountVisible(place), 0) << place;
    EXPECT_EQ(cd().GetPlace(place), nullptr) << place;
    int index = 7;
    EXPECT_EQ(cd().FindField(place, "Transporter", index), 0) << place;
    EXPECT_EQ(index, -1);
    cd().AddHistory(place, "x");
  }
  for (int field : {-1, 1, 50}) {
    EXPECT_EQ(cd().GetField(kSalesHdr, field), nullptr) << field;
    EXPECT_EQ(cd().GetFieldName(kSalesHdr, field), "") << field;
    EXPECT_EQ(cd().IsHidden(kSalesHdr, field), 0) << field;
    EXPECT_EQ(cd().IsInHistory(kSalesHdr, field, "x"), 0) << field;
    std::vector<std::string> values = {"stale"};
    cd().FillHistCombo(kSalesHdr, field, values);
    EXPECT_TRUE(values.empty()) << field;
  }
  CusHist h;
  for (int32_t id : {-1, 0, cd().NextHistId(), 1 << 30}) {
    EXPECT_EQ(cd().ReadHist(id, h), 0) << id;
    EXPECT_EQ(cd().PutHist(h, id), 0) << id;
  }
  uint8_t mask[50] = {};
  EXPECT_EQ(cd().SelectShown(kCusPlaces, mask), 0);
  EXPECT_EQ(cd().SelectShown(kSalesHdr, nullptr), 0);
  EXPECT_TRUE(host.picks.empty());
}

// A definition the disk does not take is not kept in memory either.
TEST_F(CustomTest, ADefinitionThatCannotBeSavedIsNotKept) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  const std::string blocker = plat::JoinPath(Folder(), "cusdef.$$$");
  ASSERT_EQ(::mkdir(blocker.c_str(), 0777), 0);
  EXPECT_EQ(cd().AddField(kSalesHdr, "Vehicle", kCftString), 0);
  EXPECT_EQ(cd().GetFieldCount(kSalesHdr), 1);
  CusPlace p = *cd().GetPlace(kSalesHdr);
  p.defs[0].name = "Carrier";
  EXPECT_EQ(cd().PutPlace(kSalesHdr, p), 0);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 0), "Transporter");
  ASSERT_EQ(::rmdir(blocker.c_str()), 0);
  ASSERT_EQ(cd().AddField(kSalesHdr, "Vehicle", kCftString), 1);
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cd().GetFieldCount(kSalesHdr), 2);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 1), "Vehicle");
}

TEST_F(CustomTest, DamagedDefinitionsAreClampedAndTheirHistoryIdsReassigned) {
  core::Company().Close(0);
  // Only 100 places and a half, a count of 999, an unterminated name and
  // history ids that are negative, repeated or beyond any possible id.
  std::vector<uint8_t> bytes(CusPlace::kSize * 100 + 1000, 0);
  plat::PutI32(bytes.data(), 0, 999);
  for (int i = 0; i < 50; ++i) {
    uint8_t* d = bytes.data() + 4 + CusFldDef::kSize * size_t(i);
    std::memset(d, 'a' + i % 26, CusFldDef::kNameWidth);
    plat::PutI32(d, CusFldDef::kOrderOff, i == 0 ? 123456 : i);
    plat::PutI32(d, CusFldDef::kHistOff, i == 0 ? -5 : i < 3 ? 7 : i == 3 ? (1 << 30) : 0);
  }
  plat::PutI32(bytes.data() + CusPlace::kSize * 99, 0, -3);
  WriteFile("cusdef", bytes);
  plat::RemoveFile(plat::JoinPath(Folder(), "cusdef.ctr"));
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_EQ(cd().GetFieldCount(0), 50);
  EXPECT_EQ(cd().GetFieldName(0, 0), std::string(50, 'a'));
  EXPECT_EQ(cd().GetField(0, 0)->order, kCusMaxOrder);
  EXPECT_EQ(cd().GetFieldCount(99), 0);
  EXPECT_EQ(cd().GetFieldCount(150), 0);
  std::set<int32_t> ids;
  for (int i = 0; i < 50; ++i) {
    const int32_t id = cd().GetField(0, i)->histId;
    EXPECT_GE(id, 1);
    EXPECT_LE(id, kCusMaxHistId);
    EXPECT_TRUE(ids.insert(id).second) << i;
  }
  // Every field keeps its own history record.
  cd().AddHistory(0, "x\ty");
  std::vector<std::string> values;
  for (int i = 0; i < 50; ++i) {
    cd().FillHistCombo(0, i, values);
    EXPECT_EQ(values, std::vector<std::string>{i == 0 ? "x" : i == 1 ? "y" : ""}) << i;
  }
}

TEST_F(CustomTest, AHistoryFileThatExistsButDoesNotOpenIsReportedAndKept) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  core::Company().Close(0);
  const std::string hist = plat::JoinPath(Folder(), "cushist");
  plat::RemoveFile(hist);
  plat::RemoveFile(hist + ".ctr");
  ASSERT_EQ(::mkdir(hist.c_str(), 0777), 0);
  host.ExpectMessage(kMsgFileWontOpen);
  EXPECT_EQ(core::Company().Open(b.folder), 0);
  EXPECT_NE(host.seen().back().text.find("'cushist'"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(hist.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // A missing one is made again, with a record for every field.
  ASSERT_EQ(::rmdir(hist.c_str()), 0);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  cd().AddHistory(kSalesHdr, "Roadways");
  EXPECT_EQ(cd().IsInHistory(kSalesHdr, 0, "roadways"), 1);
}

// Item lines: credit when the quantity is below zero, or with no quantity
// (within the company's decimals) when the amount is; account lines by the
// amount's sign.
TEST_F(CustomTest, PlacesOfVoucherLines) {
  CVoucher v(Day(0, 1));
  v.hdr.type = kVtPurchase;
  struct ItemCase {
    double qty, amt;
    int place;
  };
  const ItemCase items[] = {{0, -5, 156}, {0, 5, 132}, {0, 0, 132}, {-1, 10, 156}, {2, -10, 132}, {0.0004, -5, 156}, {0.004, -5, 132}};
  for (const ItemCase& c : items) {
    v.items[0].qty = c.qty;
    v.items[0].amt = c.amt;
    EXPECT_EQ(CCusData::PlaceOfISplit(v, 0), c.place + kVtPurchase) << c.qty << " " << c.amt;
  }
  const std::pair<double, int> lines[] = {{0, 84}, {-0.01, 108}, {5, 84}};
  for (const auto& [amt, place] : lines) {
    v.lines[0].amt = amt;
    EXPECT_EQ(CCusData::PlaceOfASplit(v, 0), place + kVtPurchase) << amt;
  }
  EXPECT_EQ(CCusData::PlaceOfVoucher(v), 60 + kVtPurchase);
  EXPECT_EQ(CCusData::PlaceOfASplit(v, 100), -1);
  v.hdr.type = 24;
  EXPECT_EQ(CCusData::PlaceOfVoucher(v), -1);
  EXPECT_EQ(CCusData::PlaceOfISplit(v, 0), -1);

  const std::pair<int, const char*> names[] = {
      {kGrpDebtors, "Sundry Debtors"}, {60 + kVtSales, "Sales"}, {84 + kVtSales, "Sales - Dr Account"},
      {108 + kVtJournal, "Journal - Cr Account"}, {132 + kVtSales, "Sales - Dr Item"},
      {156 + kVtPurchase, "Purchase - Cr Item"}, {180, ""}, {-1, ""}};
  for (const auto& [place, name] : names) EXPECT_STREQ(cd().GetPlaceName(place), name) << place;
}

// Each line looks the name up in its own place; the expected sums are the
// values written below added by hand.
TEST_F(CustomTest, SumsOverVoucherLinesUseEachLinesOwnPlace) {
  ASSERT_EQ(cd().AddField(132 + kVtSales, "Weight", kCftAmount), 1);
  ASSERT_EQ(cd().AddField(156 + kVtSales, "Grade", kCftString), 1);
  ASSERT_EQ(cd().AddField(156 + kVtSales, "weight", kAmt2Digits), 1);
  ASSERT_EQ(cd().AddField(84 + kVtSales, "Freight", kCftAmount), 1);
  ASSERT_EQ(cd().AddField(108 + kVtSales, "Grade", kCftString), 1);
  ASSERT_EQ(cd().AddField(108 + kVtSales, "FREIGHT", kCftAmount), 1);
  CVoucher v(Day(0, 1));
  v.hdr.type = kVtSales;
  const std::tuple<double, double, const char*> items[] = {
      {-2, -20, "A\t1.50"}, {0, -3, "B\t2.25"}, {3, 30, "100"}, {-1, -10, "C"}};
  for (const auto& [qty, amt, block] : items) {
    ISplit& l = v.items[size_t(v.hdr.cISplit)];
    l.qty = qty;
    l.amt = amt;
    v.itemCusData[size_t(v.hdr.cISplit++)] = block;
  }
  const std::pair<double, const char*> lines[] = {{10, "5"}, {-10, "x\t7"}, {0, "1"}, {-4, "y\t0.25"}};
  for (const auto& [amt, block] : lines) {
    v.lines[size_t(v.hdr.cASplit)].amt = amt;
    v.lineCusData[size_t(v.hdr.cASplit++)] = block;
  }
  EXPECT_DOUBLE_EQ(cd().SumISplitCr(v, "WEIGHT"), 1.50 + 2.25);
  EXPECT_DOUBLE_EQ(cd().SumISplitDr(v, "weight"), 100);
  EXPECT_DOUBLE_EQ(cd().SumASplitDr(v, "Freight"), 5 + 1);
  EXPECT_DOUBLE_EQ(cd().SumASplitCr(v, "freight"), 7 + 0.25);
  EXPECT_DOUBLE_EQ(cd().SumASplitCr(v, "Missing"), 0);

  int32_t type = -1;
  EXPECT_EQ(cd().FindISplitField(v, 1, "Weight", type), 1);
  EXPECT_EQ(type, kAmt2Digits);
  EXPECT_EQ(cd().FindISplitField(v, 2, "weight", type), 0);
  EXPECT_EQ(type, kCftAmount);
  EXPECT_EQ(cd().FindASplitField(v, 1, "Freight", type), 1);
  EXPECT_EQ(cd().FindASplitField(v, 0, "Grade", type), -1);
  EXPECT_EQ(cd().FindVouField(v, "Grade", type), -1);
  EXPECT_EQ(cd().FindISplitField(v, 600, "Grade", type), -1);
}

TEST_F(CustomTest, MasterFieldsAreSearchedAndLookedUpByTheAccountsTopGroup) {
  ASSERT_EQ(cd().AddField(kGrpDebtors, "Region", kCftString), 1);
  ASSERT_EQ(cd().AddField(kGrpDebtors, "Since", kCftDate), 1);
  const int customer = b.customers[0];
  AccRec rec;
  ASSERT_EQ(AccList().GetAcc(customer, rec), 1);
  rec.cusData = cd().PutValues(rec.cusData, "North Zone\t01/05/2025");
  ASSERT_EQ(AccList().PutAcc(customer, rec), 1);
  int32_t type = -1;
  EXPECT_EQ(cd().FindMasterField(customer, "since", type), 1);
  EXPECT_EQ(type, kCftDate);
  EXPECT_EQ(cd().FindMasterField(b.sales, "since", type), -1);
  EXPECT_EQ(cd().FieldsOfAccount(customer),
            (std::vector<std::pair<std::string, std::string>>{{"Region", "North Zone"}, {"Since", "01/05/2025"}}));
  std::string found;
  EXPECT_EQ(AccList().SearchAcc(customer, 16, "north", found), 1);
  EXPECT_EQ(found, "Region : North Zone");
  EXPECT_EQ(AccList().SearchAcc(b.customers[1], 16, "north", found), 0);
}

TEST_F(CustomTest, PickListsOfFields) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  ASSERT_EQ(cd().AddField(84 + kVtSales, "Freight", kCftAmount), 1);
  ASSERT_EQ(cd().AddField(kGrpDebtors, "Region", kCftString), 1);
  const uint32_t all = kCkMasters | kCkHeaders | kCkAccLines | kCkItemLines;
  const int32_t freight = (84 + kVtSales) * 64, region = kGrpDebtors * 64, transporter = kSalesHdr * 64;

  // More ticked than allowed: message 32822 and the list again, as ticked.
  std::vector<std::pair<int, int>> pairs = {{kGrpDebtors, 0}};
  host.ExpectPick({freight, region, transporter});
  host.ExpectMessage(32822);
  host.ExpectPick({transporter, freight});
  ASSERT_EQ(cd().SelectFields(pairs, all, 2), 1);
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{kSalesHdr, 0}, {84 + kVtSales, 0}}));
  ASSERT_EQ(host.picks.size(), 2u);
  EXPECT_EQ(host.picks[0].caption, "Select Custom Fields");
  EXPECT_TRUE(host.picks[0].multiple);
  const std::vector<std::pair<std::string, int32_t>> rows = {
      {"Freight (Sales - Dr Account)", freight}, {"Region (Sundry Debtors)", region}, {"Transporter (Sales)", transporter}};
  EXPECT_EQ(host.picks[0].rows, rows);
  EXPECT_EQ(host.picks[0].chosen, std::vector<int32_t>{region});
  EXPECT_EQ(host.picks[1].chosen, (std::vector<int32_t>{freight, region, transporter}));
  EXPECT_NE(host.seen()[1].text.find("more than 2 custom fields"), std::string::npos);
  host.ExpectPick({}, false);
  EXPECT_EQ(cd().SelectFields(pairs, all, 2), 0);

  // Single choice over the account-line places only.
  std::string name;
  host.ExpectPick({freight});
  ASSERT_EQ(cd().SelectField(kCkAccLines, name), 1);
  EXPECT_EQ(name, "Freight");
  EXPECT_FALSE(host.picks.back().multiple);
  EXPECT_EQ(host.picks.back().rows.size(), 1u);

  // Shown fields of a place in display order.
  ASSERT_EQ(cd().AddField(kSalesHdr, "Vehicle", kCftString), 1);
  CusPlace p = *cd().GetPlace(kSalesHdr);
  p.defs[0].order = 1;
  p.defs[1].order = 0;
  ASSERT_EQ(cd().PutPlace(kSalesHdr, p), 1);
  uint8_t mask[50] = {0, 1};
  host.ExpectPick({1});
  ASSERT_EQ(cd().SelectShown(kSalesHdr, mask), 1);
  EXPECT_EQ(host.picks.back().rows,
            (std::vector<std::pair<std::string, int32_t>>{{"Vehicle", 1}, {"Transporter", 0}}));
  EXPECT_EQ(host.picks.back().chosen, std::vector<int32_t>{0});
  EXPECT_EQ(mask[0], 1);
  EXPECT_EQ(mask[1], 0);
}

TEST_F(CustomTest, DialogSeamsWorkOnCopiesAndRecordHistory) {
  // A place without fields ends at once.
  int calls = 0;
  cd().dialogs.editValues = [&](int, std::string& block, const CusValuesAsk&) {
    ++calls;
    block = "Roadways\tMH-12";
    return true;
  };
  std::string block;
  EXPECT_EQ(cd().EditValues(kSalesHdr, block), 0);
  EXPECT_EQ(calls, 0);
  // The definition dialog's copy is stored within the bounds.
  cd().dialogs.editDefs = [](int, const std::string& caption, CusPlace& copy) {
    EXPECT_EQ(caption, "Custom fields for Voucher Type 'Sales'");
    copy.count = 2;
    copy.defs[0].name = "Transporter";
    copy.defs[1].name = std::string(80, 'v');
    copy.defs[1].order = 9000;
    return true;
  };
  ASSERT_EQ(cd().EditDefs(kSalesHdr, "Custom fields for Voucher Type 'Sales'"), 1);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 1).size(), kCusNameMax);
  EXPECT_EQ(cd().GetField(kSalesHdr, 1)->order, kCusMaxOrder);
  EXPECT_GE(cd().GetField(kSalesHdr, 1)->histId, 1);
  ASSERT_EQ(cd().EditValues(kSalesHdr, block), 1);
  EXPECT_EQ(block, "Roadways\tMH-12");
  EXPECT_EQ(cd().IsInHistory(kSalesHdr, 1, "mh-12"), 1);
  // Cancel leaves the block alone.
  cd().dialogs.editValues = [](int, std::string& b2, const CusValuesAsk&) {
    b2 = "changed";
    return false;
  };
  EXPECT_EQ(cd().EditValues(kSalesHdr, block), 0);
  EXPECT_EQ(block, "Roadways\tMH-12");
  // The history picker: an unknown field ends at once.
  cd().dialogs.pickHistory = [](int, int field, std::string& value) {
    value = field == 0 ? "Roadways" : "?";
    return true;
  };
  std::string picked;
  EXPECT_EQ(cd().PickHistory(kSalesHdr, "Nothing", picked), 0);
  ASSERT_EQ(cd().PickHistory(kSalesHdr, "transporter", picked), 1);
  EXPECT_EQ(picked, "Roadways");
}

// Two processes add history values to one field at once inside their change
// sections; neither loses the other's values.
TEST_F(CustomTest, TwoProcessesAddingHistoryLoseNoValue) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  core::Company().Close(0);
  const std::string dir = Folder();
  auto writer = [&](char tag) -> int {
    core::Global().networkFlag = 1;
    core::Global().SetCompanyPath(dir);
    if (!core::Sync().Open()) return 2;
    if (!cd().Open()) return 3;
    cd().onHistoryRead = [] { usleep(3000); };
    for (int n = 0; n < 15; ++n) cd().AddHistory(kSalesHdr, std::string(1, tag) + std::to_string(n));
    cd().Close();
    core::Sync().CloseSync();
    return 0;
  };
  const pid_t a = fork();
  if (a == 0) _exit(writer('A'));
  const pid_t c = fork();
  if (c == 0) _exit(writer('B'));
  for (pid_t pid : {a, c}) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  std::vector<std::string> values;
  cd().FillHistCombo(kSalesHdr, 0, values);
  EXPECT_EQ(values.size(), 30u);
  for (char tag : {'A', 'B'})
    for (int n = 0; n < 15; ++n)
      EXPECT_EQ(cd().IsInHistory(kSalesHdr, 0, std::string(1, tag) + std::to_string(n)), 1) << tag << n;
}

// Another user's script added a field after this program read "cusdef";
// a field added here went into the same slot, over it, and the values the
// other user stored in that slot read as this field's.
TEST_F(CustomTest, AddFieldOverwroteAFieldAnotherUserAddedSinceTheOpen) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  const int32_t otherId = cd().NextHistId();
  // The other user's save, as it lands on disk: field 1 "Vehicle".
  std::vector<uint8_t> bytes = FileBytes("cusdef");
  ASSERT_EQ(bytes.size(), size_t(kCusDefFileSize));
  uint8_t* place = bytes.data() + CusPlace::kSize * size_t(kSalesHdr);
  plat::PutI32(place, 0, 2);
  CusFldDef vehicle;
  vehicle.name = "Vehicle";
  vehicle.order = 1;
  vehicle.histId = otherId;
  vehicle.Store(place + 4 + CusFldDef::kSize);
  WriteFile("cusdef", bytes);

  ASSERT_EQ(cd().AddField(kSalesHdr, "Driver", kCftString), 1);
  ASSERT_EQ(cd().GetFieldCount(kSalesHdr), 3);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 1), "Vehicle");
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 2), "Driver");
  EXPECT_EQ(cd().GetField(kSalesHdr, 1)->histId, otherId);
  EXPECT_EQ(cd().GetField(kSalesHdr, 2)->histId, otherId + 1);
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(cd().GetFieldCount(kSalesHdr), 3);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 1), "Vehicle");
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 2), "Driver");
  // A name the other user took is refused here too.
  EXPECT_EQ(cd().AddField(kSalesHdr, "vehicle", kCftString), 0);
}

// A "cusdef" that exists but did not open read as no definitions at all, and
// the next field added wrote the empty places over every definition.
TEST_F(CustomTest, ADefinitionsFileThatExistsButDoesNotOpenWasReadAsEmpty) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  core::Company().Close(0);
  const std::string defs = plat::JoinPath(Folder(), "cusdef");
  const std::string saved = defs + ".keep";
  ASSERT_EQ(::rename(defs.c_str(), saved.c_str()), 0);
  ASSERT_EQ(::mkdir(defs.c_str(), 0777), 0);
  host.ExpectMessage(kMsgFileWontOpen);
  ASSERT_EQ(core::Company().Open(b.folder), 0);
  EXPECT_NE(host.seen().back().text.find("'cusdef'"), std::string::npos);
  ASSERT_EQ(::rmdir(defs.c_str()), 0);
  ASSERT_EQ(::rename(saved.c_str(), defs.c_str()), 0);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 0), "Transporter");

  // While open: a field added when the file no longer opens is refused and
  // the file is left as it was.
  const std::vector<uint8_t> before = FileBytes("cusdef");
  ASSERT_EQ(::rename(defs.c_str(), saved.c_str()), 0);
  ASSERT_EQ(::mkdir(defs.c_str(), 0777), 0);
  host.ExpectMessage(kMsgFileWontOpen);
  EXPECT_EQ(cd().AddField(kSalesHdr, "Vehicle", kCftString), 0);
  ASSERT_EQ(::rmdir(defs.c_str()), 0);
  ASSERT_EQ(::rename(saved.c_str(), defs.c_str()), 0);
  EXPECT_EQ(FileBytes("cusdef"), before);
}

// The definition dialog's OK that the disk refused returned 0 without a word.
TEST_F(CustomTest, ARefusedSaveOfTheDefinitionDialogWentUnreported) {
  ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", kCftString), 1);
  cd().dialogs.editDefs = [](int, const std::string&, CusPlace& copy) {
    copy.defs[0].name = "Carrier";
    return true;
  };
  const std::string blocker = plat::JoinPath(Folder(), "cusdef.$$$");
  ASSERT_EQ(::mkdir(blocker.c_str(), 0777), 0);
  host.ExpectMessage(kMsgNotSaved);
  EXPECT_EQ(cd().EditDefs(kSalesHdr, "Sales"), 0);
  EXPECT_NE(host.seen().back().text.find("'cusdef'"), std::string::npos);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 0), "Transporter");
  ASSERT_EQ(::rmdir(blocker.c_str()), 0);
  EXPECT_EQ(cd().EditDefs(kSalesHdr, "Sales"), 1);
  EXPECT_EQ(cd().GetFieldName(kSalesHdr, 0), "Carrier");
}

}  // namespace
// What a user types into a custom-value box becomes the stored value; a date
// that does not parse is refused and leaves the value as it was.
TEST_F(CustomTest, TypedValuesTakeTheirStoredForm) {
  struct Case {
    int32_t type;
    std::string typed;
    bool ok;
    std::string stored;
    int message = 130;  // the date parser says why
  };
  const Case cases[] = {
      {model::kCftString, "  Caf\xE9 ", true, "  Caf\xE9 "},
      {model::kCftFlag, " yes ", true, "Yes"},
      {model::kCftFlag, "maybe", true, "No"},
      {model::kCftNumber, "12.9", true, "12"},
      {model::kCftNumber, " -2147483648 ", true, "-2147483648"},
      {model::kCftNumber, "99999999999999", false, "kept", 61452},
      {model::kCftNumber, "", true, "0"},
      {model::kCftAmount, "12abc", false, "kept", 61451},
      {model::kCftAmount, "1.2.3", false, "kept", 61451},
      {model::kCftAmount, "-", false, "kept", 61451},
      {model::kCftAmount, "-999999999999", true, "-999999999999.00"},
      {model::kCftAmount, "1000000000000", false, "kept", 61452},
      {model::kCftAmtDig0 + 2, "7.25", true, "7.25"},
      {model::kCftAmtDig0 + 2, "7.259", true, "7.25"},
      {model::kCftDate, "   ", true, ""},
      {model::kCftDate, "not a date", false, "kept"},
  };
  for (const Case& c : cases) {
    model::CusFldDef def;
    def.type = c.type;
    std::string out = "kept";
    if (!c.ok) host.ExpectMessage(c.message);
    EXPECT_EQ(model::CusValueFromTyped(def, c.typed, out), c.ok) << c.typed;
    EXPECT_EQ(out, c.stored) << c.typed;
  }
  // A date is typed in the company's order (here month first) and stored day
  // first: "05/04/2025" is 4 May and reads back through the value store so.
  core::CompanyCtx().dateFormat = 1;
  model::CusFldDef date;
  date.type = model::kCftDate;
  std::string out;
  ASSERT_TRUE(model::CusValueFromTyped(date, "05/04/2025", out));
  const int32_t h = cd().PutValues(-1, out);
  ASSERT_GE(h, 0);
  EXPECT_EQ(cd().GetDate(h, 0), core::MakeDate(b.firstMonth + 1, 4));
  // Shown back in the company's order; a stored date that does not parse is
  // shown as stored, so an edit never blanks it; other types as stored.
  EXPECT_EQ(model::CusValueShown(date, out), "05/04/2025");
  EXPECT_EQ(model::CusValueShown(date, "41/13/2025"), "41/13/2025");
  EXPECT_EQ(model::CusValueShown(date, ""), "");
  model::CusFldDef text;
  text.type = model::kCftString;
  EXPECT_EQ(model::CusValueShown(text, "04/05/2025"), "04/05/2025");
  core::CompanyCtx().dateFormat = 0;
}

}  // namespace store_test

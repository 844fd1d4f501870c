// The import driver: duplicates and the options, a failing file putting the
// company back, the ids kept from a file checked against the company, one
// crafted file per bound, and the rights of the automatic import.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/host/host.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "core/values/amount.h"
#include "exchange/bkup.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/stock/prlist.h"
#include "platform/sys/file.h"
#include "tests/exchange/shown_trial_balance.h"
#include "tests/exchange/txtcmd_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/vouentry/money_ties.h"

namespace txt_test {
namespace {

using exchange::ImportTxtCmdFile;
using model::AccList;
using model::CVoucher;
using model::VouList;

// The company's files that an import changes, by name.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const char* name : {"accounts", "groups", "voulist", "asplit", "isplit", "osb"}) {
    std::string bytes;
    if (FILE* f = fopen((dir + "/" + name).c_str(), "rb")) {
      char buf[65536];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
      fclose(f);
    }
    out[name] = bytes;
  }
  return out;
}

TEST_F(TxtCmdTest, DuplicateAccountAnsweredNoPutsTheCompanyBack) {
  core::Global().importKeepExisting = 0;
  core::Global().importOverwrite = 0;
  const std::string dir = data / b.folder;
  const auto before = Snapshot(dir);
  const std::string path = Write("dup.txt",
                                 "AccBeg Cmd\n  Name Str Fresh One\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n"
                                 "AccBeg Cmd\n  Name Str customer 1\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n");
  host.ExpectMessage(57755, core::kIdNo);
  host.ExpectMessage(1399);
  host.ExpectMessage(1401);
  EXPECT_EQ(ImportTxtCmdFile(path, 0, [] { return true; }), 0);
  const auto& seen = host.seen();
  std::string text1399;
  for (const auto& s : seen)
    if (s.id == 1399) text1399 = s.text;
  EXPECT_NE(text1399.find("Error on line '8'"), std::string::npos) << text1399;
  EXPECT_NE(text1399.find("Duplicate Account name in import 'customer 1'"), std::string::npos) << text1399;
  EXPECT_EQ(AccList().FindByName("Fresh One", 0), -1) << "the account added before the error is gone";
  EXPECT_EQ(Snapshot(dir), before);
}

TEST_F(TxtCmdTest, CashChangesRowZeroOnlyWhenOverwriting) {
  const std::string path = Write("cash.txt",
                                 "AccBeg Cmd\n  Name Str cash\n  ParentGrp Grp Cash-in-hand\n"
                                 "  Description Str Till\n  OpBal Amt 75.0000\nAccEnd Cmd\n");
  model::AccRec rec;
  const int rows = AccList().GetRecCount();
  EXPECT_EQ(ImportTxtCmdFile(path, 1), 1);
  AccList().GetAcc(0, rec);
  EXPECT_EQ(rec.descr, "");
  core::Global().importKeepExisting = 0;
  core::Global().importOverwrite = 1;
  EXPECT_EQ(ImportTxtCmdFile(path, 0, [] { return true; }), 1);
  AccList().GetAcc(0, rec);
  EXPECT_EQ(rec.descr, "Till");
  EXPECT_DOUBLE_EQ(rec.opBal, 75);
  EXPECT_EQ(AccList().GetRecCount(), rows) << "no second cash account";
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Importing data ..."), host.progress.end());
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Importing account ..."), host.progress.end());
}

TEST_F(TxtCmdTest, ItemKeepsThreeSecondaryUnitsAndFiveTaxes) {
  std::string text = "ItemBeg Cmd\n  Name Str Wheat\n  ParentItemGrp ItemGrp Stock Item\n  PriUnit Str Kg\n";
  for (int u = 1; u <= 4; ++u)
    text += "  SecUnitBeg Cmd\n    Name Str U" + std::to_string(u) + "\n    Ratio Amt " + std::to_string(u * 10) +
            "\n  SecUnitEnd Cmd\n";
  for (int t = 1; t <= 6; ++t) text += "  SaleTaxBeg Cmd\n    Acc Acc Output Tax\n    Percent Amt " + std::to_string(t) + "\n  SaleTaxEnd Cmd\n";
  text += "ItemEnd Cmd\n";
  EXPECT_EQ(ImportTxtCmdFile(Write("item.txt", text), 1), 1);
  const int row = AccList().FindByName("Wheat", 1);
  ASSERT_GE(row, 0);
  model::AccRec rec;
  AccList().GetAcc(row, rec);
  const model::ItemInfo it = rec.Item();
  EXPECT_EQ(it.secUnitCount, 3);
  EXPECT_EQ(it.unit[3].name, "U3");
  EXPECT_DOUBLE_EQ(it.unit[3].ratio, 30);
  EXPECT_EQ(it.taxSaleCount, 5);
  EXPECT_DOUBLE_EQ(it.taxSale[4].percent, 5);
  EXPECT_EQ(it.taxSale[4].acc, b.tax);
}

// The parties and the item the linked vouchers are for.
std::string LinkedMasters() {
  return R"(AccBeg Cmd
  Name Str Linked Customer
  ParentGrp Grp Sundry Debtors
AccEnd Cmd
AccBeg Cmd
  Name Str Linked Supplier
  ParentGrp Grp Sundry Creditors
AccEnd Cmd
ItemBeg Cmd
  Name Str Linked Item
  ParentItemGrp ItemGrp Stock Item
ItemEnd Cmd
)";
}

// A sale with a bill and a receipt adjusting it.
std::string LinkedSaleAndReceipt() {
  return R"(VouBeg Cmd
  Date Date 10/04/2025
  Voutype vtype Sales
  Osb Cmd
  Postitems Cmd
  Party Acc Linked Customer
  PartyAmt Amt 100.0000
  AccSplBeg Cmd
    Acc Acc Linked Customer
    Amt Amt 100.0000
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Sales Account
    Amt Amt -100.0000
  AccSplEnd Cmd
  ItemSplBeg Cmd
    Item Item Linked Item
    Amt Amt -100.0000
    Qty Amt -2.0000
    Rate Amt 50.0000
    Acc Acc Sales Account
  ItemSplEnd Cmd
VouEnd Cmd
VouBeg Cmd
  Date Date 12/04/2025
  Voutype vtype Receipt
  Party Acc Linked Customer
  PartyAmt Amt -60.0000
  AccSplBeg Cmd
    Acc Acc Linked Customer
    Amt Amt -60.0000
    OsbCount Int 1
    OsbBeg Cmd
      Bill Int 0
      Amt Amt -60.0000
    OsbEnd Cmd
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Cash
    Amt Amt 60.0000
  AccSplEnd Cmd
VouEnd Cmd
)";
}

// An order and a purchase based on it.
std::string LinkedOrderAndPurchase() {
  return R"(VouBeg Cmd
  Date Date 13/04/2025
  Voutype vtype Purchase Order Out
  Party Acc Linked Supplier
  PartyAmt Amt -80.0000
  AccSplBeg Cmd
    Acc Acc Linked Supplier
    Amt Amt -80.0000
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Purchase Account
    Amt Amt 80.0000
  AccSplEnd Cmd
  ItemSplBeg Cmd
    Item Item Linked Item
    Amt Amt 80.0000
    Qty Amt 4.0000
    Rate Amt 20.0000
    Acc Acc Purchase Account
  ItemSplEnd Cmd
VouEnd Cmd
VouBeg Cmd
  Date Date 14/04/2025
  Voutype vtype Purchase
  Osb Cmd
  Postitems Cmd
  Party Acc Linked Supplier
  PartyAmt Amt -40.0000
  AccSplBeg Cmd
    Acc Acc Linked Supplier
    Amt Amt -40.0000
  AccSplEnd Cmd
  AccSplBeg Cmd
    Acc Acc Purchase Account
    Amt Amt 40.0000
  AccSplEnd Cmd
  ItemSplBeg Cmd
    Item Item Linked Item
    Amt Amt 40.0000
    Qty Amt 2.0000
    Rate Amt 20.0000
    Acc Acc Purchase Account
    Vnum Int 2
    SplitId Int 0
  ItemSplEnd Cmd
VouEnd Cmd
)";
}

// A sale with a bill, a receipt adjusting it, an order and a purchase based
// on it, for parties and an item that the file brings along.
std::string LinkedVouchers() { return LinkedMasters() + LinkedSaleAndReceipt() + LinkedOrderAndPurchase(); }

TEST_F(TxtCmdTest, KeptIdsLinkAsWrittenInAnEmptyStore) {
  ASSERT_EQ(VouList().VouCount(), 0);
  ASSERT_EQ(ImportTxtCmdFile(Write("linked.txt", LinkedVouchers()), 1), 1);
  ASSERT_EQ(VouList().VouCount(), 4);
  EXPECT_NE(std::find(host.progress.begin(), host.progress.end(), "Importing voucher ..."), host.progress.end());
  CVoucher v(0);
  ASSERT_EQ(VouList().Read(1, v, model::kVpAll), 1);
  ASSERT_EQ(v.OsbCount(0), 1);
  EXPECT_EQ(v.osbSplits[0][0].bill, 0);
  ASSERT_EQ(VouList().Read(3, v, model::kVpAll), 1);
  EXPECT_EQ(v.items[0].basedOnVou, 2);
  EXPECT_EQ(v.items[0].basedOnSplit, 0);
  // The bill and the order carry what was adjusted against them.
  model::VouHdr sale;
  VouList().GetHdr(0, sale);
  EXPECT_DOUBLE_EQ(std::fabs(sale.osbAmt), 60);
  ASSERT_EQ(VouList().Read(2, v, model::kVpItems), 1);
  EXPECT_DOUBLE_EQ(std::fabs(v.items[0].adjQty), 2);
}

// An import whose writes the disk refused (a full disk) when the run of
// vouchers was written back at its end reported success: the closing
// rebuild settled books that lacked them. A file-size limit swept over the
// company's file sizes stops the import at different writes; whenever a
// write was refused the import reports failure.
TEST_F(TxtCmdTest, AnImportWhoseWritesTheDiskRefusedReportedSuccess) {
  const std::string dir = core::Global().CompanyPath();
  const std::string text = Write("linked.txt", LinkedVouchers());
  core::Company().Close(0);
  std::map<std::string, std::string> pristine;
  std::set<size_t> sizes;
  for (const std::string& name : plat::ListFolder(dir, "*")) {
    pristine[name] = Read(dir + "/" + name);
    sizes.insert(pristine[name].size());
  }
  // 1399: the line the refused write stopped the import at, with why.
  for (int id : {61253, 61254, 1399, 1401, 1402, 1411, 1426, 1288}) host.AllowMessage(id);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  int refusedRuns = 0;
  for (size_t limit : sizes) {
    if (limit < 64) continue;
    SCOPED_TRACE("limit " + std::to_string(limit));
    core::Company().Close(0);
    for (const std::string& name : plat::ListFolder(dir, "*")) plat::RemoveFile(dir + "/" + name);
    for (const auto& [name, bytes] : pristine) {
      FILE* f = fopen((dir + "/" + name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    core::Global().ClearRebuild();
    ASSERT_EQ(core::Company().Open(b.folder), 1);
    // Posting rows written at once, so that a refused one is counted
    // rather than stopping the program at the commit point.
    AccList().UseWriteBackCache(false);
    const uint64_t before = core::RefusedWriteCount();
    int ok;
    try {
      testing_support::FileSizeLimit full(limit);
      ok = ImportTxtCmdFile(text, 1);
    } catch (const core::FatalStop&) {
      // The program ends with its section flag set: the next open rebuilds.
      ok = 0;
      while (core::IsNoFlush()) core::EndNoFlush();
      core::EndStrictRead();
      core::Global().rebuildRunning = false;
      core::Sync().CloseSync();
    }
    AccList().UseWriteBackCache(true);
    if (core::RefusedWriteCount() != before) {
      ++refusedRuns;
      EXPECT_EQ(ok, 0);
    }
  }
  EXPECT_GT(refusedRuns, 0) << "no limit refused a write";
}

TEST_F(TxtCmdTest, KeptIdsHittingStrangersAreDroppedAndListed) {
  bookgen::VouGen gen(b, 3);
  CVoucher v(0);
  while (VouList().VouCount() < 50) {
    gen.Next(v);
    if (VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, VouList().VouCount() - 1);
  }
  struct Kept {
    double osbAmt;
    std::vector<double> adj;
  };
  auto keep = [&] {
    std::vector<Kept> out;
    for (int32_t id = 0; id < 50; ++id) {
      Kept k{};
      if (VouList().Read(id, v, model::kVpItems)) {
        k.osbAmt = v.hdr.osbAmt;
        for (int i = 0; i < v.hdr.cISplit; ++i) k.adj.push_back(v.items[size_t(i)].adjQty);
      }
      out.push_back(k);
    }
    return out;
  };
  const auto before = keep();
  host.ExpectMessage(0);
  ASSERT_EQ(ImportTxtCmdFile(Write("linked.txt", LinkedVouchers()), 1), 1);
  ASSERT_EQ(VouList().VouCount(), 54);
  ASSERT_EQ(VouList().Read(51, v, model::kVpAll), 1);
  EXPECT_EQ(v.OsbCount(0), 0) << "bill 0 is another party's voucher";
  ASSERT_EQ(VouList().Read(53, v, model::kVpAll), 1);
  EXPECT_EQ(v.items[0].basedOnVou, -1);
  const auto after = keep();
  for (int32_t id = 0; id < 50; ++id) {
    EXPECT_EQ(after[size_t(id)].osbAmt, before[size_t(id)].osbAmt) << id;
    EXPECT_EQ(after[size_t(id)].adj, before[size_t(id)].adj) << id;
  }
  std::string listed;
  for (const auto& s : host.seen())
    if (s.kind == "message" && s.id == 0) listed = s.text;
  EXPECT_NE(listed.find("Voucher 51: bill 0"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Voucher 53: based on voucher 2"), std::string::npos) << listed;
}

struct BoundCase {
  const char* name;
  std::string text;
  int line;  // the line the import stops at
  bool interactive = false;  // a company block is read only by an interactive import
};

std::string VouWith(const std::string& inner) {
  return "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + inner + "VouEnd Cmd\n";
}

TEST_F(TxtCmdTest, EachBoundStopsTheImportNamingItsLine) {
  std::string accLines, itemLines;
  for (int i = 0; i < 101; ++i) accLines += "  AccSplBeg Cmd\n    Acc Acc Cash\n  AccSplEnd Cmd\n";
  for (int i = 0; i < 501; ++i) itemLines += "  ItemSplBeg Cmd\n  ItemSplEnd Cmd\n";
  std::string splits = "DefCssBeg Cmd\n";
  for (int i = 0; i < 21; ++i) splits += "  CssBeg Cmd\n  CssEnd Cmd\n";
  const std::vector<BoundCase> cases = {
      {"remark 500", VouWith("  Remark Str " + std::string(501, 'r') + "\n"), 4},
      {"note 2,000", VouWith("  Note Para\n" + [] {
         std::string s;
         for (int i = 0; i < 41; ++i) s += "    >" + std::string(50, 'n') + "\n";
         return s;
       }() + "  Endpara \n"), 4 + 41 + 1},
      {"line description 800", VouWith("  AccSplBeg Cmd\n    Remark Str " + std::string(801, 'd') + "\n"), 5},
      {"custom values 3,050", VouWith("  CusData Str " + std::string(3051, 'c') + "\n"), 4},
      {"name 50", "AccBeg Cmd\n  Name Str " + std::string(51, 'n') + "\nAccEnd Cmd\n", 2},
      {"12 bill slabs", "CompBeg Cmd\n  OsbSlabs Cmd\n" + [] {
         std::string s;
         for (int i = 0; i < 13; ++i) s += "    OsbSlabs Int 5\n";
         return s;
       }() + "  EndArray Cmd\nCompEnd Cmd\n", 15, true},
      {"announced cost splits", VouWith("  AccSplBeg Cmd\n    CspCount Int 1\n    CostSplBeg Cmd\n    CostSplEnd Cmd\n"
                                        "    CostSplBeg Cmd\n"), 8},
      {"announced bill adjustments", VouWith("  AccSplBeg Cmd\n    OsbBeg Cmd\n"), 5},
      {"negative split count", VouWith("  AccSplBeg Cmd\n    CspCount Int -1\n"), 5},
      {"100 account lines", VouWith(accLines), 4 + 300},
      {"500 item lines", VouWith(itemLines), 4 + 1000},
      {"20 split entries", "AccBeg Cmd\n" + splits, 2 + 40 + 1},
      {"unit 0 to 3", VouWith("  ItemSplBeg Cmd\n    SecUnit Int 4\n  ItemSplEnd Cmd\n"), 6},
      {"int32", "AccBeg Cmd\n  OpBal Amt 1\n  Name Str a\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n"
               "BatchBeg Cmd\n  Days Int 99999999999\n", 7},
      // The line of the date, not the voucher's closing line.
      {"the company's years", VouWith("  Date Date 01/01/2199\n  AccSplBeg Cmd\n    Acc Acc Cash\n  AccSplEnd Cmd\n"), 4},
  };
  host.AllowMessage(61220);
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = host.seen().size();
    host.ExpectMessage(1399);
    if (c.interactive) host.ExpectMessage(1401);
    EXPECT_EQ(ImportTxtCmdFile(Write("bound.txt", c.text), c.interactive ? 0 : 1, [] { return true; }), 0);
    std::string shown;
    for (size_t i = before; i < host.seen().size(); ++i)
      if (host.seen()[i].id == 1399) shown = host.seen()[i].text;
    {
      EXPECT_NE(shown.find("Error on line '" + std::to_string(c.line) + "'"), std::string::npos) << shown;
    }
  }
}

TEST_F(TxtCmdTest, FileEndingInsideABlockOrAReadingErrorIsNoSuccess) {
  host.AllowMessage(61220);
  host.AllowMessage(1399);
  EXPECT_EQ(ImportTxtCmdFile(Write("cut.txt", "AccBeg Cmd\n  Name Str Half\n"), 1), 0);
  EXPECT_EQ(AccList().FindByName("Half", 0), -1);
  EXPECT_EQ(ImportTxtCmdFile(Write("bad.txt", "AccBeg Cmd\n  Name Str Whole\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\nJunk Str x\n"), 1), 0);
  EXPECT_EQ(ImportTxtCmdFile(scratch / "missing.txt", 1), 0);
  EXPECT_EQ(ImportTxtCmdFile(Write("empty.txt", "; nothing\n\n"), 1), 1);
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

TEST_F(TxtCmdTest, AutoImportNeedsTheImportRightAndKeepsTheBooksOnFailure) {
  core::Joins joins;
  exchange::JoinTxtCmd(joins);
  core::CCompany& co = core::Company();
  core::UserRec& op = co.hdr.users[1];
  op.inUse = 1;
  op.name = "Op";
  core::ApplyPreset(op, core::kPresetOperator);
  op.maskA &= ~uint32_t(core::kRightImport);
  ASSERT_EQ(co.SaveHdr(), 1);
  const std::string dir = data / b.folder + "/autoimp";
  const std::string good = "AccBeg Cmd\n  Name Str Auto Good\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
  const std::string bad = "AccBeg Cmd\n  Name Str Auto Bad\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n"
                          "VouBeg Cmd\n  Party Acc Nobody\nVouEnd Cmd\n";
  auto put = [&](const std::string& name, const std::string& text) {
    FILE* f = fopen((dir + "/" + name).c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  };
  put("a.imp", good);
  put("b.imp", bad);
  const std::string folder = b.folder;
  co.Close(0);
  ASSERT_EQ(co.Open(folder, {.user = 1}), 1);
  EXPECT_TRUE(plat::FileExists(dir + "/a.imp")) << "a user without the right leaves autoimp alone";
  EXPECT_EQ(AccList().FindByName("Auto Good", 0), -1);
  co.Close(0);
  host.ExpectMessage(1399);
  ASSERT_EQ(co.Open(folder), 1);
  EXPECT_FALSE(plat::FileExists(dir + "/a.imp"));
  EXPECT_FALSE(plat::FileExists(dir + "/b.imp"));
  EXPECT_TRUE(plat::FileExists(dir + "/b.err"));
  EXPECT_GE(AccList().FindByName("Auto Good", 0), 0);
  EXPECT_EQ(AccList().FindByName("Auto Bad", 0), -1) << "the failing file's account went with its safety copy";
  co.hooks.importTxtCmdFile = nullptr;
}

// Two computers opening the company at once both found the waiting file and
// imported it twice: the one holding the file imports it, the other leaves it.
TEST_F(TxtCmdTest, AutoImportPassesOverAFileAnotherOpenIsImporting) {
  core::Joins joins;
  exchange::JoinTxtCmd(joins);
  core::CCompany& co = core::Company();
  const std::string path = data / b.folder + "/autoimp/a.imp";
  FILE* f = fopen(path.c_str(), "wb");
  fputs("AccBeg Cmd\n  Name Str Twice\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n", f);
  fclose(f);
  const std::string folder = b.folder;
  co.Close(0);
  {
    plat::File other = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyAll,
                                      plat::Disposition::OpenExisting);
    ASSERT_TRUE(other.IsOpen());
    ASSERT_EQ(co.Open(folder), 1);
    EXPECT_TRUE(plat::FileExists(path));
    EXPECT_EQ(AccList().FindByName("Twice", 0), -1);
    co.Close(0);
  }
  ASSERT_EQ(co.Open(folder), 1);
  EXPECT_FALSE(plat::FileExists(path));
  EXPECT_GE(AccList().FindByName("Twice", 0), 0);
  co.hooks.importTxtCmdFile = nullptr;
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

class NextYearTest : public TxtCmdTest {
 protected:
  NextYearTest() { withStock = true; }
};

TEST_F(NextYearTest, MethodSevenValuesEachItemAtItsQuantityTimesTheLastPurchasePrice) {
  const int item = b.items[0];
  model::PrRec prices;
  prices.purcPr = {12.5, 0, 0, 0};
  ASSERT_EQ(model::PrList().PutRec(0, item, prices), 1);
  double qty = 0;
  for (int i = 0; i < 3; ++i) {
    CVoucher v(core::MakeDate(b.firstMonth + i, 5));
    v.hdr.type = model::kVtPurchase;
    v.hdr.party = b.suppliers[0];
    v.hdr.flags = model::kVfPostItems;
    v.items[0].item = item;
    v.items[0].qty = 4 + i;
    v.items[0].rate = 10;
    v.items[0].amt = 10 * (4 + i);
    v.items[0].acc = b.purchase;
    v.hdr.cISplit = 1;
    bookgen::VouGen::Line(v, b.suppliers[0], -v.items[0].amt);
    bookgen::VouGen::Line(v, b.purchase, v.items[0].amt);
    ASSERT_EQ(VouList().Add(v, {.skipAfterHook = true}), 1);
    qty += 4 + i;
  }
  const std::string path = scratch / "next.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpNextYear, 7, path), 1);
  const std::string text = Read(path);
  EXPECT_NE(text.find("FirstYear Int " + std::to_string(core::Company().hdr.bookStart + 1) + "\n"), std::string::npos);
  EXPECT_EQ(text.find("\nVouBeg Cmd"), std::string::npos);
  EXPECT_EQ(text.find("\nFBalBeg Cmd"), std::string::npos);
  EXPECT_EQ(text.find("\nBatchBeg Cmd"), std::string::npos);
  const size_t at = text.find("Name Str " + AccList().GetAccName(item) + "\n");
  ASSERT_NE(at, std::string::npos);
  char expect[120];
  snprintf(expect, sizeof expect, "OpBal Amt %.4f\n", qty);
  EXPECT_EQ(text.find(expect, at), text.find("OpBal Amt", at));
  snprintf(expect, sizeof expect, "OpValue Amt %.4f\n", qty * 12.5);
  EXPECT_EQ(text.find(expect, at), text.find("OpValue Amt", at)) << text.substr(at, 300);
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

TEST_F(TxtCmdTest, CashCounterAndFormatBlocksGoThroughTheirSeams) {
  exchange::CTxtCmd& t = exchange::TxtCmd();
  int imported = 0;
  t.seams.exportCashCounters = [](exchange::CTxtCmd& w, FILE* f) {
    std::string name = "Counter 1";
    exchange::TxtCmdWrite(w, f, exchange::tk::CcBeg, exchange::tk::CcEnd, {{exchange::tk::Name, name, 50}});
  };
  t.seams.importCashCounter = [&](exchange::CTxtCmd& r) {
    std::string name;
    exchange::TxtCmdRead(r, exchange::tk::CcBeg, exchange::tk::CcEnd, {{exchange::tk::Name, name, 50}});
    imported += name == "Counter 1";
  };
  const std::string path = scratch / "defs.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpDefs, 7, path), 1);
  EXPECT_NE(Read(path).find("CcBeg Cmd\n  Name Str Counter 1\nCcEnd Cmd\n"), std::string::npos);
  EXPECT_EQ(ImportTxtCmdFile(path, 1), 1);
  EXPECT_EQ(imported, 1);
  t.seams = {};
  // Unset, a format block is passed over and the file still imports.
  EXPECT_EQ(ImportTxtCmdFile(Write("fmt.txt", "VoufmtBeg Cmd\n  Name Str F\nVoufmtEnd Cmd\n"), 1), 1);
}

TEST_F(TxtCmdTest, ExportThatCannotBeCreatedIsReported) {
  host.ExpectMessage(57756);
  EXPECT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, scratch / "no/such/folder/x.txt"), 0);
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

TEST_F(TxtCmdTest, SkippedVoucherLeavesAPlaceholderSoLaterIdsStayAligned) {
  const std::string good = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Contra\n"
                           "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
                           "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
  const std::string bad = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Gift\nVouEnd Cmd\n";
  host.ExpectMessage(1382);
  host.ExpectMessage(1410, core::kIdYes);
  ASSERT_EQ(ImportTxtCmdFile(Write("skip.txt", bad + good), 1), 1);
  ASSERT_EQ(VouList().VouCount(), 2);
  CVoucher v(0);
  EXPECT_EQ(VouList().Read(0, v, model::kVpHeader), 0) << "the skipped voucher's placeholder";
  ASSERT_EQ(VouList().Read(1, v, model::kVpHeader), 1);
  EXPECT_EQ(v.hdr.type, model::kVtContra);
  // No: the import stops.
  host.ExpectMessage(1382);
  host.ExpectMessage(1410, core::kIdNo);
  host.ExpectMessage(1399);
  EXPECT_EQ(ImportTxtCmdFile(Write("skip2.txt", bad + good), 1), 0);
}

// A voucher the lock date refused, skipped, left a deleted placeholder
// record behind. A placeholder is written only where a later voucher of
// the file needs its id kept.
TEST_F(TxtCmdTest, VoucherRefusedByTheLockLeftAPlaceholderBehind) {
  const std::string locked = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Contra\n"
                             "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
                             "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
  std::string open = locked;
  open.replace(open.find("10/04/2025"), 10, "10/06/2025");
  core::Company().hdr.lockDate = core::MakeDate(4, 31) + 1;  // locked up to 31 May 2025
  const int32_t count = VouList().VouCount();
  host.ExpectMessage(1355);
  host.ExpectMessage(1410, core::kIdYes);
  EXPECT_EQ(ImportTxtCmdFile(Write("locked.txt", locked), 1), 1);
  EXPECT_EQ(VouList().VouCount(), count) << "no record left";
  // Followed by a voucher that goes in: the skipped one's id is kept.
  host.ExpectMessage(1355);
  host.ExpectMessage(1410, core::kIdYes);
  EXPECT_EQ(ImportTxtCmdFile(Write("locked2.txt", locked + open), 1), 1);
  ASSERT_EQ(VouList().VouCount(), count + 2);
  CVoucher v(0);
  EXPECT_EQ(VouList().Read(count, v, model::kVpHeader), 0) << "the placeholder";
  ASSERT_EQ(VouList().Read(count + 1, v, model::kVpHeader), 1);
  EXPECT_EQ(v.hdr.date, core::MakeDate(5, 10));
  core::Company().hdr.lockDate = 0;
}

TEST_F(TxtCmdTest, MistypedYearDoesNotGrowTheBooksWithoutAWord) {
  // 10/06/2124 once grew the books from 15 to 1,203 months at once.
  const std::string far = "; a voucher of a mistyped year\nVouBeg Cmd\n  Voutype vtype Contra\n  Date Date 10/06/2124\n"
                          "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
                          "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
  const int32_t books = core::Company().hdr.booksCount;
  host.ExpectMessage(1399);
  EXPECT_EQ(ImportTxtCmdFile(Write("far.txt", far), 1), 0);
  ASSERT_EQ(Shown(1399).size(), 1u);
  EXPECT_EQ(Shown(1399)[0].rfind("Error on line '4'", 0), 0u) << Shown(1399)[0];
  EXPECT_NE(Shown(1399)[0].find("10/06/2124"), std::string::npos) << Shown(1399)[0];
  EXPECT_EQ(core::Company().hdr.booksCount, books);
  // Asked when the import is not silent; No stops it there.
  host.ExpectMessage(61259, core::kIdNo);
  host.ExpectMessage(1399);
  host.AllowMessage(1401);  // the company is put back
  EXPECT_EQ(ImportTxtCmdFile(Write("far2.txt", far), 0, [] { return true; }), 0);
  EXPECT_EQ(core::Company().hdr.booksCount, books);
  for (const auto& seen : host.seen())
    if (seen.id == 61259) {
      EXPECT_TRUE(seen.style & core::kMbDefButton2) << "Yes is the default";
    }
  // The next year is one year on: no question.
  const std::string next = std::string(far).replace(far.find("2124"), 4, "2026");
  EXPECT_EQ(ImportTxtCmdFile(Write("next.txt", next), 1), 1);
  EXPECT_EQ(core::Company().hdr.booksCount, books + 12);
}

TEST_F(TxtCmdTest, UnbalancedVoucherIsRefusedByTheStoreNotStored) {
  // Dr 250, Cr 249: once stored with a report of success.
  const std::string contra = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Contra\n"
                             "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 250.0000\n  AccSplEnd Cmd\n"
                             "  AccSplBeg Cmd\n    Acc Acc Bank 1\n    Amt Amt -249.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
  const int32_t count = VouList().VouCount();
  host.ExpectMessage(61256);
  host.ExpectMessage(1410, core::kIdNo);
  host.ExpectMessage(1399);
  EXPECT_EQ(ImportTxtCmdFile(Write("unbalanced.txt", contra), 1), 0);
  EXPECT_EQ(VouList().VouCount(), count);
  // Skipped on request: nothing stored, nothing posted (the last voucher of
  // the file needs no placeholder to keep later ids).
  host.ExpectMessage(61256);
  host.ExpectMessage(1410, core::kIdYes);
  EXPECT_EQ(ImportTxtCmdFile(Write("unbalanced2.txt", contra), 1), 1);
  EXPECT_EQ(VouList().VouCount(), count);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

TEST_F(TxtCmdTest, CompanyBlockKeepsTheLegacyWordAndLocksAfterItsVouchers) {
  // Locked up to 30/04/2025 (lock value = that day + 1): the file's voucher
  // of 10/04/2025 still goes in, and the lock holds afterwards.
  const int32_t lock = core::MakeDate(3, 30) + 1;
  const std::string text = "CompBeg Cmd\n  Name Str Locked Co\n  FirstYear Int 2025\n  FirstMon Int 3\n"
                           "  Adminpw Int 424242\n  Lockdateint Int " + std::to_string(lock) + "\nCompEnd Cmd\n"
                           "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Contra\n"
                           "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
                           "  AccSplBeg Cmd\n    Acc Acc Profit and Loss Account\n    Amt Amt -5.0000\n  AccSplEnd Cmd\n"
                           "VouEnd Cmd\n";
  const std::string before = core::Company().hdr.folder;
  ASSERT_EQ(ImportTxtCmdFile(Write("co.txt", text), 0, [] { return true; }), 1);
  core::CCompany& co = core::Company();
  EXPECT_NE(co.hdr.folder, before);
  EXPECT_EQ(co.hdr.name, "Locked Co");
  EXPECT_EQ(VouList().VouCount(), 1);
  EXPECT_EQ(co.hdr.lockDate, lock);
  EXPECT_EQ(co.hdr.users[0].pwHash, 424242) << "kept as the legacy word the login upgrades";
  const std::string path = scratch / "out.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, path), 1);
  const std::string out = Read(path);
  EXPECT_EQ(out.find("Adminpw"), std::string::npos) << "no password word leaves the company";
  EXPECT_NE(out.find("Lockdateint Int " + std::to_string(lock) + "\n"), std::string::npos);
}

TEST_F(TxtCmdTest, TextsLostTheirLeadingAndTrailingBlanks) {
  const std::string remark = "  two sides  ", descr = " one   ";
  const std::string text = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n  Remark Str " + remark +
                           "\n  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n    Remark Str " + descr +
                           "\n  AccSplEnd Cmd\n  AccSplBeg Cmd\n    Acc Acc Profit and Loss Account\n"
                           "    Amt Amt -5.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n";
  const int32_t before = VouList().VouCount();
  ASSERT_EQ(ImportTxtCmdFile(Write("blanks.txt", text), 1), 1);
  ASSERT_EQ(VouList().VouCount(), before + 1);
  model::CVoucher v(0);
  ASSERT_EQ(VouList().Read(before, v, model::kVpAll), 1);
  EXPECT_EQ(v.remark, remark);
  EXPECT_EQ(v.lineDescr[0], descr);
  const std::string path = scratch / "blanks_out.txt";
  ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, path), 1);
  const std::string out = Read(path);
  EXPECT_NE(out.find("Remark Str " + remark + "\n"), std::string::npos);
  EXPECT_NE(out.find("Remark Str " + descr + "\n"), std::string::npos);
}

TEST_F(TxtCmdTest, CompanyBlockImportLeftThePreviousCompanysSafetyArchive) {
  const std::string root = core::Global().DataPath();
  const std::string before = core::Company().hdr.folder;
  const std::string archive =
      plat::JoinPath(root, before, exchange::CBkup::Stem(before) + ".bku");
  const std::string text = "CompBeg Cmd\n  Name Str Next Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  ASSERT_EQ(ImportTxtCmdFile(Write("next.txt", text), 0, [] { return true; }), 1);
  const std::string after = core::Company().hdr.folder;
  ASSERT_NE(after, before);
  EXPECT_TRUE(plat::FileExists(plat::JoinPath(root, before, "company"))) << "the previous company stays";
  EXPECT_FALSE(plat::FileExists(archive));
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(root, after, exchange::CBkup::Stem(after) + ".bku")));
}

// A file that begins with a company block (after blanks and remarks) cannot
// change the open company and needs no safety copy of it; one that writes
// into the open company first still takes the copy, and puts the company
// back when a later block fails. Here the copy cannot be made (a folder
// stands where its archive goes), so a file that needed it is refused.
TEST_F(TxtCmdTest, ImportBeginningWithACompanyBlockWaitedOnACopyOfTheCompanyItCannotChange) {
  const std::string root = core::Global().DataPath();
  const std::string first = core::Company().hdr.folder;
  const std::string archive = plat::JoinPath(root, first, exchange::CBkup::Stem(first) + ".bku");
  const std::string company = "CompBeg Cmd\n  Name Str Next Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  const std::string account = "AccBeg Cmd\n  Name Str Fresh One\n  ParentGrp Grp Sundry Debtors\nAccEnd Cmd\n";
  ASSERT_TRUE(plat::MakePath(plat::JoinPath(archive, "in the way")));
  host.AllowMessage(61220);
  struct Case {
    const char* name;
    std::string text;
    int imported;
  } const cases[] = {
      {"an account before the company block", account + company, 0},
      {"a company block after remarks and blanks", "; the books of next year\n\n   \n" + company, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(core::Company().Open(first, {}));
    EXPECT_EQ(ImportTxtCmdFile(Write("first.txt", c.text), 0, [] { return true; }), c.imported);
    const bool moved = core::Company().isOpen && core::Company().hdr.folder != first;
    EXPECT_EQ(moved, c.imported == 1);
    core::Company().Close(0);
    ASSERT_TRUE(core::Company().Open(first, {}));
    EXPECT_EQ(AccList().FindByName("Fresh One", 0), -1) << "the first company is as it was";
  }
  ASSERT_TRUE(plat::RemoveTree(archive));
  // With the copy made, a company block that fails after an account was
  // written into the open company puts that company back.
  host.ExpectMessage(1399);
  host.ExpectMessage(1401);
  const std::string bad = account + "CompBeg Cmd\n  FirstYear Int 1200\nCompEnd Cmd\n";
  EXPECT_EQ(ImportTxtCmdFile(Write("bad.txt", bad), 0, [] { return true; }), 0);
  ASSERT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.folder, first);
  EXPECT_EQ(AccList().FindByName("Fresh One", 0), -1) << "the account added before the failing block is gone";
  EXPECT_FALSE(plat::FileExists(archive));
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

// A door of the import that takes custom values: the file's text around the
// values, and what was stored for the record of that name.
struct CustomValueDoor {
  const char* what;
  std::function<std::string(const std::string& name, const std::string& values)> file;
  std::function<bool(const std::string& name, std::string& stored)> read;
};

// The custom values stored for the account (kind 0) or item (kind 1) `name`.
bool StoredAccountCustomValues(const std::string& name, int kind, std::string& stored) {
  const int row = AccList().FindByName(name, kind);
  if (row < 0) return false;
  stored.clear();
  model::CusData().GetValues(AccList().GetCusDataHandle(row), stored);
  return true;
}

// A journal of 5.00 referenced `name`, with `head` in its header and `line`
// in its credit line.
std::string JournalWithCustomValues(const std::string& name, const std::string& head, const std::string& line) {
  return "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n  Ref Str " + name + "\n" + head +
         "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 5.0000\n  AccSplEnd Cmd\n"
         "  AccSplBeg Cmd\n    Acc Acc Profit and Loss Account\n    Amt Amt -5.0000\n" + line +
         "  AccSplEnd Cmd\nVouEnd Cmd\n";
}

// The custom values stored for the voucher referenced `name`, or for its
// credit line.
bool StoredVoucherCustomValues(const std::string& name, bool line, std::string& stored) {
  CVoucher v(0);
  for (int32_t id = 0; id < VouList().VouCount(); ++id)
    if (VouList().Read(id, v, model::kVpAll) && v.hdr.ref == name) {
      stored = line ? v.lineCusData[1] : v.cusData;
      return true;
    }
  return false;
}

// The account, the item, the voucher and a voucher's credit line.
std::vector<CustomValueDoor> CustomValueDoors() {
  return {
      {"account",
       [](const std::string& name, const std::string& values) {
         return "AccBeg Cmd\n  Name Str " + name + "\n  ParentGrp Grp Sundry Debtors\n  CusData Str " + values +
                "\nAccEnd Cmd\n";
       },
       [](const std::string& name, std::string& stored) { return StoredAccountCustomValues(name, 0, stored); }},
      {"item",
       [](const std::string& name, const std::string& values) {
         return "ItemBeg Cmd\n  Name Str " + name + "\n  CusData Str " + values + "\nItemEnd Cmd\n";
       },
       [](const std::string& name, std::string& stored) { return StoredAccountCustomValues(name, 1, stored); }},
      {"voucher",
       [](const std::string& name, const std::string& values) {
         return JournalWithCustomValues(name, "  CusData Str " + values + "\n", "");
       },
       [](const std::string& name, std::string& stored) { return StoredVoucherCustomValues(name, false, stored); }},
      {"credit line of a voucher",
       [](const std::string& name, const std::string& values) {
         return JournalWithCustomValues(name, "", "    CusData Str " + values + "\n");
       },
       [](const std::string& name, std::string& stored) { return StoredVoucherCustomValues(name, true, stored); }},
  };
}

// Custom values of an imported account, item, voucher or voucher line are
// held to the custom data dialog's rules: a value it would refuse stops the
// import at line error 1399 naming the refusal, and the record is not stored.
TEST_F(TxtCmdTest, CustomValuesTheDialogWouldRefuseStopTheImportAndStoreNothing) {
  model::CCusData& cd = model::CusData();
  const int journalCr = model::kCusPlaceACr + model::kVtJournal;
  for (int place : {int(model::kGrpDebtors), 2, model::kCusPlaceVou + model::kVtJournal, journalCr}) {
    ASSERT_EQ(cd.AddField(place, "Boxes", model::kCftNumber), 1);
    ASSERT_EQ(cd.AddField(place, "Rate", model::kCftAmount), 1);
    ASSERT_EQ(cd.AddField(place, "Note", model::kCftString), 1);
    ASSERT_EQ(cd.AddField(place, "Due", model::kCftDate), 1);
    ASSERT_EQ(cd.AddField(place, "Paid", model::kCftFlag), 1);
  }
  struct Case {
    const char* what;
    std::string values;  // Windows-1252, fields Boxes, Rate, Note, Due, Paid
    int message;         // 0: stored as given
    const char* shown;   // part of the import's error text
  } const cases[] = {
      {"values of every type", "12\t1234.50\tCaf\xe9 \x80" "5", 0, ""},
      {"a number past 32 bits", "99999999999999", 61452, "'Boxes' must lie between -2147483648 and 2147483647"},
      {"a number with letters", "12abc", 61451, "'Boxes' is not a number"},
      {"an amount with letters", "1\t12abc", 61451, "'Rate' is not a number"},
      {"an amount past the record limit", "1\t1000000000000", 61452, "'Rate' must lie between"},
      {"a text with a byte the code page leaves undefined", "1\t2.00\tab\x8d", 61421, "character U+008D cannot be kept"},
      {"a date and a flag as the dialog stores them", "1\t2.00\tab\t15/05/2025\tYes", 0, ""},
      // Moved from an earlier company: a date before these books start.
      {"a date before the books start", "1\t2.00\tab\t07/11/1975\tNo", 0, ""},
      {"a date that is no date", "1\t2.00\tab\tsoon", 61453, "'Due' is not a date"},
      {"a flag neither Yes nor No", "1\t2.00\tab\t\tyes", 61454, "'Paid' must be Yes or No"},
  };
  // Each door: the file's text around the values, and what was stored.
  using Door = CustomValueDoor;
  const std::vector<Door> doors = CustomValueDoors();
  // The first door takes every case; each other door the values of every
  // type and its own share of the rest (each import ends with a rebuild of
  // the books).
  int n = 0;
  for (size_t d = 0; d < doors.size(); ++d) {
    const Door& door = doors[d];
    for (size_t k = 0; k < std::size(cases); ++k) {
      if (d > 0 && k > 0 && (k - 1) % (doors.size() - 1) != d - 1) continue;
      const Case& c = cases[k];
      SCOPED_TRACE(std::string(door.what) + ": " + c.what);
      const std::string name = "Custom " + std::to_string(++n);
      const size_t before = host.seen().size();
      if (c.message) host.ExpectMessage(1399);
      EXPECT_EQ(ImportTxtCmdFile(Write("cus.txt", door.file(name, c.values)), 1), c.message ? 0 : 1);
      std::string stored;
      const bool found = door.read(name, stored);
      if (!c.message) {
        EXPECT_TRUE(found);
        EXPECT_EQ(stored, c.values);
        continue;
      }
      EXPECT_FALSE(found) << "nothing of the refused record is stored";
      std::string shown;
      for (size_t i = before; i < host.seen().size(); ++i)
        if (host.seen()[i].id == 1399) shown = host.seen()[i].text;
      EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace txt_test

namespace txt_test {
namespace {

// "1.545000" for the exact amount num / den paise (a tie of half a paisa is
// written out whole, as another program's file would carry it).
std::string ExactAmountText(int64_t num, int64_t den) {
  const int64_t micro = num * 10000 / den;  // millionths of a rupee
  EXPECT_EQ(num * 10000 % den, 0) << "not a whole number of millionths";
  const bool minus = micro < 0;
  const int64_t m = minus ? -micro : micro;
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%06lld", minus ? "-" : "", static_cast<long long>(m / 1000000),
                static_cast<long long>(m % 1000000));
  return text;
}

std::string AccLine(const std::string& acc, const std::string& amt, const std::string& extra = "") {
  return "  AccSplBeg Cmd\n    Acc Acc " + acc + "\n    Amt Amt " + amt + "\n" + extra + "  AccSplEnd Cmd\n";
}

// A sale to "customer 1": its party line, the given lines, and a bill.
std::string TieSale(const std::string& party, const std::string& lines) {
  return "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Sales\n  Osb Cmd\n  Postitems Cmd\n"
         "  Party Acc customer 1\n  PartyAmt Amt " + party + "\n" + AccLine("customer 1", party) + lines +
         "VouEnd Cmd\n";
}

// An imported amount on half a paisa was stored as written (1.545) while
// every screen showed 1.55: the import now rounds each amount of a voucher
// (lines, party, item lines, bill adjustments) as every other door does, so
// a voucher of the ties stores what the item line, the counter, the sundry
// and the formula store. The expected paise are worked in whole numbers.
TEST_F(TxtCmdTest, ImportedAmountsOnHalfAPaisaAreStoredAsShown) {
  struct Expect {
    std::string what;
    int64_t partyPaise;
    int64_t linePaise;   // the line of the tie (item line or sundry)
    bool itemLine;
  };
  std::vector<Expect> expects;
  std::string text = "ItemBeg Cmd\n  Name Str Tie Item\n  ParentItemGrp ItemGrp Stock Item\nItemEnd Cmd\n";
  // qty x rate: the sale of the item at the exact product.
  for (const money_ties::LineTie& t : money_ties::kLineTies) {
    const std::string minus = "-" + ExactAmountText(t.qtyMilli * t.ratePaise, 1000);
    const std::string plus = minus.substr(1);
    text += TieSale(plus, AccLine("Sales Account", minus) + "  ItemSplBeg Cmd\n    Item Item Tie Item\n    Amt Amt " +
                              minus + "\n    Qty Amt -" + t.qty + "\n    Rate Amt " + t.rate +
                              "\n    Acc Acc Sales Account\n  ItemSplEnd Cmd\n");
    const int64_t paise = money_ties::LinePaise(t);
    ASSERT_EQ(money_ties::PaiseText(paise), t.shown);
    expects.push_back({std::string(t.qty) + " x " + t.rate, paise, paise, true});
  }
  // A percentage or formula sundry on a sale of whole paise: the tax line
  // carries the exact result and the party the base with it.
  auto sundrySale = [&](const std::string& what, int64_t basePaise, int64_t num, int64_t den, const char* shown) {
    const std::string base = ExactAmountText(basePaise, 1);
    const std::string tax = ExactAmountText(num, den);
    const std::string party = ExactAmountText(basePaise * den + num, den);
    text += TieSale(party, AccLine("Sales Account", "-" + base) + AccLine("Output Tax", "-" + tax) +
                               "  ItemSplBeg Cmd\n    Item Item Tie Item\n    Amt Amt -" + base +
                               "\n    Qty Amt -1\n    Rate Amt " + base + "\n    Acc Acc Sales Account\n  ItemSplEnd Cmd\n");
    const int64_t paise = money_ties::HalfUp(num, den);
    EXPECT_EQ(money_ties::PaiseText(paise), shown) << what;
    expects.push_back({what, basePaise + paise, paise, false});
  };
  for (const money_ties::PctTie& t : money_ties::kPctTies)
    sundrySale(std::string(t.pct) + " % of " + money_ties::PaiseText(t.basePaise), t.basePaise,
               t.pctHundredths * t.basePaise, 10000, t.shown);
  for (const money_ties::FormulaTie& t : money_ties::kFormulaTies)
    sundrySale(std::string(t.formula) + " on " + money_ties::PaiseText(t.basePaise), t.basePaise, t.basePaise * t.num,
               t.den, t.shown);
  const int32_t first = VouList().VouCount();
  // The first sale's bill, cleared by a receipt of its exact amount.
  const std::string firstAmt = ExactAmountText(money_ties::kLineTies[0].qtyMilli * money_ties::kLineTies[0].ratePaise, 1000);
  text += "VouBeg Cmd\n  Date Date 12/04/2025\n  Voutype vtype Receipt\n  Party Acc customer 1\n  PartyAmt Amt -" +
          firstAmt + "\n" +
          AccLine("customer 1", "-" + firstAmt,
                  "    OsbCount Int 1\n    OsbBeg Cmd\n      Bill Int " + std::to_string(first) + "\n      Amt Amt -" +
                      firstAmt + "\n    OsbEnd Cmd\n") +
          AccLine("Cash", firstAmt) + "VouEnd Cmd\n";
  ASSERT_EQ(ImportTxtCmdFile(Write("ties.txt", text), 1), 1);
  ASSERT_EQ(VouList().VouCount(), first + int32_t(expects.size()) + 1);
  const int tie = AccList().FindByName("Tie Item", 1);
  for (size_t i = 0; i < expects.size(); ++i) {
    const Expect& e = expects[i];
    SCOPED_TRACE(e.what);
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(first + int32_t(i), v, model::kVpAll), 1);
    const double party = double(e.partyPaise) / 100, line = double(e.linePaise) / 100;
    EXPECT_EQ(v.hdr.amtParty, party);
    ASSERT_GE(v.hdr.cASplit, 2);
    EXPECT_EQ(v.lines[0].amt, party);
    EXPECT_EQ(v.lines[size_t(v.hdr.cASplit - 1)].amt, -line);
    EXPECT_EQ(std::string(core::AmtPlain(v.lines[size_t(v.hdr.cASplit - 1)].amt, 2)),
              "-" + money_ties::PaiseText(e.linePaise));
    ASSERT_EQ(v.hdr.cISplit, 1);
    EXPECT_EQ(v.items[0].item, tie);
    EXPECT_EQ(v.items[0].amt, -double(e.itemLine ? e.linePaise : e.partyPaise - e.linePaise) / 100);
  }
  CVoucher r(0);
  ASSERT_EQ(VouList().Read(first + int32_t(expects.size()), r, model::kVpAll), 1);
  const double cleared = double(expects[0].partyPaise) / 100;
  EXPECT_EQ(r.lines[0].amt, -cleared);
  ASSERT_EQ(r.osbSplits[0].size(), 1u);
  EXPECT_EQ(r.osbSplits[0][0].amt, -cleared);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

// The master `name` of `kind` as stored.
void StoredMaster(const std::string& name, int kind, model::AccRec& rec) {
  const int row = AccList().FindByName(name, kind);
  ASSERT_GE(row, 0);
  AccList().GetAcc(row, rec);
}

// Openings in the masters of a file were stored as written (1.545) while
// the lists showed 1.55: an account's opening and an item's opening value
// are rounded half away from zero as the voucher amounts are; an item's
// opening quantity keeps its own decimals.
TEST_F(TxtCmdTest, ImportedOpeningsOnHalfAPaisaAreStoredAsShown) {
  const std::string text =
      "AccBeg Cmd\n  Name Str Tie Debtor\n  ParentGrp Grp Sundry Debtors\n  OpBal Amt 1.545\nAccEnd Cmd\n"
      "AccBeg Cmd\n  Name Str Tie Creditor\n  ParentGrp Grp Sundry Creditors\n  OpBal Amt -0.625\nAccEnd Cmd\n"
      "ItemBeg Cmd\n  Name Str Tie Stock\n  ParentItemGrp ItemGrp Stock Item\n  PriUnit Str Kg\n  PriDigits Int 3\n"
      "  OpBal Amt 2.125\n  OpValue Amt 12.375\nItemEnd Cmd\n";
  ASSERT_EQ(ImportTxtCmdFile(Write("openings.txt", text), 1), 1);
  struct Case {
    const char* name;
    int kind;
    double opBal;
  } const cases[] = {{"Tie Debtor", 0, 1.55}, {"Tie Creditor", 0, -0.63}, {"Tie Stock", 1, 2.125}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AccRec rec;
    ASSERT_NO_FATAL_FAILURE(StoredMaster(c.name, c.kind, rec));
    EXPECT_EQ(rec.opBal, c.opBal);
    if (c.kind == 1) {
      EXPECT_EQ(rec.Item().opVal, 12.38);
    }
  }
}

// An opening of "-0.0000" (a 0.00 Cr stored as -0.0 by an earlier build,
// exported so) was stored as -0.0 where the master keeps it as it is read:
// an item's quantity, the predefined Cash when overwriting. Such a company's
// own backup was asked about (a rebuild writes 0.00). Each is stored as a
// plain zero, whatever door of the masters block it comes through.
TEST_F(TxtCmdTest, ImportedOpeningOfMinusZeroIsStoredAsAPlainZero) {
  const std::string text =
      "AccBeg Cmd\n  Name Str Zero Creditor\n  ParentGrp Grp Sundry Creditors\n  OpBal Amt -0.0000\nAccEnd Cmd\n"
      "AccBeg Cmd\n  Name Str cash\n  ParentGrp Grp Cash-in-hand\n  OpBal Amt -0.0000\nAccEnd Cmd\n"
      "ItemBeg Cmd\n  Name Str Zero Stock\n  ParentItemGrp ItemGrp Stock Item\n  PriUnit Str Kg\n"
      "  OpBal Amt -0.0000\n  OpValue Amt -0.0000\nItemEnd Cmd\n"
      "CostBeg Cmd\n  Name Str Zero Depot\n  OpBal Amt -0\nCostEnd Cmd\n";
  core::Global().importKeepExisting = 0;
  core::Global().importOverwrite = 1;
  ASSERT_EQ(ImportTxtCmdFile(Write("zeros.txt", text), 0, [] { return true; }), 1);
  struct Case {
    const char* name;
    int kind;
  } const cases[] = {{"Zero Creditor", 0}, {"cash", 0}, {"Zero Stock", 1}, {"Zero Depot", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AccRec rec;
    ASSERT_NO_FATAL_FAILURE(StoredMaster(c.name, c.kind, rec));
    EXPECT_EQ(rec.opBal, 0);
    EXPECT_FALSE(std::signbit(rec.opBal)) << "stored as -0.0";
    if (c.kind == 1) {
      EXPECT_FALSE(std::signbit(rec.Item().opVal)) << "opening value stored as -0.0";
    }
  }
}

// Lines on half a paisa whose exact sum balances (3.09 = 1.545 + 1.545)
// were stored as written where the rounded lines would not balance: the
// voucher showed 1.55 + 1.55 against 3.09 and the trial balance's credits
// as shown added to a paisa more than their total. Such a voucher is now
// stored on the company's decimals and still balanced, the line moved for
// it named in the import's log; one whose rounded lines balance is only
// rounded. The trial balance's columns as shown add to its totals.
TEST_F(TxtCmdTest, ImportedLinesNoScreenCouldShowAreStoredBalancedOnTheDecimals) {
  auto voucher = [](const std::string& type, const std::string& ref, const char* first, const char* a, const char* b) {
    const bool sale = type == "Sales";
    return "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype " + type + "\n  Ref Str " + ref + "\n" +
           (sale ? "  Party Acc customer 1\n  PartyAmt Amt " + std::string(first) + "\n" : std::string()) +
           AccLine(sale ? "customer 1" : "Cash", first) + AccLine(sale ? "Sales Account" : "Profit and Loss Account", a) +
           AccLine(sale ? "Output Tax" : "customer 1", b) + "VouEnd Cmd\n";
  };
  const int32_t first = VouList().VouCount();
  const std::string text = voucher("Journal", "Split", "3.090000", "-1.545000", "-1.545000") +
                           voucher("Journal", "Whole", "4.645000", "-1.545000", "-3.100000") +
                           voucher("Sales", "Sale", "3.09", "-1.545", "-1.545");
  ASSERT_EQ(ImportTxtCmdFile(Write("split.txt", text), 1), 1);
  ASSERT_EQ(VouList().VouCount(), first + 3);
  const struct {
    const char* ref;
    double first, a, b;
  } want[] = {{"Split", 3.09, -1.55, -1.54}, {"Whole", 4.65, -1.55, -3.10}, {"Sale", 3.09, -1.55, -1.54}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].ref);
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(first + i, v, model::kVpAll), 1);
    ASSERT_EQ(v.hdr.cASplit, 3);
    EXPECT_EQ(v.hdr.ref, want[i].ref);
    EXPECT_EQ(v.lines[0].amt, want[i].first);
    EXPECT_EQ(v.lines[1].amt, want[i].a);
    EXPECT_EQ(v.lines[2].amt, want[i].b);
    if (i == 2) {
      EXPECT_EQ(v.hdr.amtParty, 3.09);
    }
  }
  // Each moved line is named with its figures; the rounded-only one is not.
  const std::string log = Read(scratch / "split.log");
  EXPECT_NE(log.find("Journal"), std::string::npos) << log;
  EXPECT_NE(log.find("(Ref Split) of 10/04/2025"), std::string::npos) << log;
  EXPECT_NE(log.find("(Ref Sale) of 10/04/2025"), std::string::npos) << log;
  EXPECT_NE(log.find("its line 3 written -1.5450 is stored -1.54"), std::string::npos) << log;
  EXPECT_EQ(log.find("Whole"), std::string::npos) << log;
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
  // The closing balances: each account's shown in its column; the cells as
  // shown add up to the totals as shown.
  model::CAccList& acc = AccList();
  int64_t drCells = 0, crCells = 0;
  double dr = 0, cr = 0;
  for (int i = 0; i < acc.GetRecCount(); ++i) {
    if (!acc.IsLive(i) || acc.GetKind(i) != 0) continue;
    const double bal = acc.GetBal(i, -1);
    const int64_t shown = std::llround(std::strtod(core::AmtPlain(std::fabs(bal), 2), nullptr) * 100);
    (bal < 0 ? crCells : drCells) += shown;
    (bal < 0 ? cr : dr) += std::fabs(bal);
  }
  EXPECT_EQ(drCells, std::llround(std::strtod(core::AmtPlain(dr, 2), nullptr) * 100));
  EXPECT_EQ(crCells, std::llround(std::strtod(core::AmtPlain(cr, 2), nullptr) * 100));
  EXPECT_EQ(drCells, crCells);
  // The Trial Balance as its window shows it: every account's Debit and
  // Credit cells are the lines as stored summed in whole paise, and the
  // cells as shown add up to the totals as shown.
  const struct {
    const char* account;
    int64_t paise;
  } stored[] = {{"Cash", 309},       {"Profit and Loss Account", -155}, {"Customer 1", -154},
                {"Cash", 465},       {"Profit and Loss Account", -155}, {"Customer 1", -310},
                {"Customer 1", 309}, {"Sales Account", -155},           {"Output Tax", -154}};
  std::map<std::string, std::pair<int64_t, int64_t>> wantCells;
  int64_t wantDr = 0, wantCr = 0;
  for (const auto& l : stored) {
    (l.paise > 0 ? wantCells[l.account].first : wantCells[l.account].second) += std::llabs(l.paise);
    (l.paise > 0 ? wantDr : wantCr) += std::llabs(l.paise);
  }
  const ShownTrialBalance tb = RunShownTrialBalance(
      script::Period{core::MakeDate(b.firstMonth, 1), core::MakeDate(b.firstMonth, 1), core::MakeDate(b.firstMonth + 11, 31), -1});
  ASSERT_EQ(tb.shows, 1);
  std::map<std::string, std::pair<int64_t, int64_t>> shownCells;
  int64_t shownDr = 0, shownCr = 0;
  for (const ShownTrialBalance::Row& r : tb.rows) {
    const int64_t d = ShownUnits(r.debit, 2), c = ShownUnits(r.credit, 2);
    ASSERT_GE(d, 0) << r.particulars << " debit '" << r.debit << "'";
    ASSERT_GE(c, 0) << r.particulars << " credit '" << r.credit << "'";
    if (d != 0 || c != 0) shownCells[r.particulars] = {d, c};
    shownDr += d;
    shownCr += c;
  }
  EXPECT_EQ(shownCells, wantCells);
  EXPECT_EQ(shownDr, ShownUnits(tb.debitTotal, 2)) << tb.debitTotal;
  EXPECT_EQ(shownCr, ShownUnits(tb.creditTotal, 2)) << tb.creditTotal;
  EXPECT_EQ(shownDr, wantDr);
  EXPECT_EQ(shownCr, wantCr);
}

// An imported journal of 0.0049999 was stored with lines 0.00 and -0.00, a
// voucher of nothing. It is refused, named with the line of the file.
TEST_F(TxtCmdTest, ImportedVoucherWhoseEveryAmountRoundsToZeroWasStoredAsNothing) {
  const int32_t first = VouList().VouCount();
  const std::string text =
      "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n  Ref Str Dust\n" +
      AccLine("Cash", "0.0049999") + AccLine("customer 1", "-0.0049999") + "VouEnd Cmd\n";
  host.ExpectMessage(1399);
  EXPECT_EQ(ImportTxtCmdFile(Write("dust.txt", text), 1), 0);
  EXPECT_EQ(VouList().VouCount(), first);
  // Told and logged with the line of the file where the voucher ends.
  const std::vector<std::string> shown = Shown(1399);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Error on line '13'"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("Journal (Ref Dust) of 10/04/2025: every amount rounds to 0.00"), std::string::npos)
      << shown[0];
  const std::string log = Read(scratch / "dust.log");
  EXPECT_NE(log.find("(Ref Dust) of 10/04/2025: every amount rounds to 0.00"), std::string::npos) << log;
}

// An amount already on the company's two decimals is kept as read, and any
// other is rounded half away from zero: the double just below 0.17
// (which a hundred times over gives exactly 17) and digits past
// the second, however few, also on eleven whole digits.
TEST_F(TxtCmdTest, ImportedAmountsNextToTwoDecimalsAreRoundedAndThoseOnThemKept) {
  const struct {
    const char* text;
    double stored;
  } cases[] = {
      {"1.23", 1.23},
      {"0.16999999999999998", 0.17},
      {"2.0050", 2.01},
      {"2.0000001", 2.00},
      {"7.9999999", 8.00},
      {"99999999998.995", 99999999999.0},
      {"12345678901.34", 12345678901.34},
      {"0.0050001", 0.01},
  };
  std::string text;
  for (const auto& c : cases)
    text += std::string("VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n") + AccLine("Cash", c.text) +
            AccLine("Profit and Loss Account", std::string("-") + c.text) + "VouEnd Cmd\n";
  const int32_t first = VouList().VouCount();
  ASSERT_EQ(ImportTxtCmdFile(Write("grid.txt", text), 1), 1);
  ASSERT_EQ(VouList().VouCount(), first + int32_t(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    CVoucher v(0);
    ASSERT_EQ(VouList().Read(first + int32_t(i), v, model::kVpAll), 1);
    ASSERT_EQ(v.hdr.cASplit, 2);
    EXPECT_EQ(v.lines[0].amt, cases[i].stored);
    EXPECT_EQ(v.lines[1].amt, -cases[i].stored);
  }
}

}  // namespace
}  // namespace txt_test

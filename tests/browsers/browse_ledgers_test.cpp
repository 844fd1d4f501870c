// The item, cost-centre and group ledgers, the item register, the letter
// browsers, voucher status and ageing columns of the browse script, checked
// against sums worked out here from the stored vouchers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "browsers/cell_text.h"
#include "tests/support/temp_dir.h"
#include "platform/excel/xlsx.h"
#include "browsers/excel_export.h"
#include "tests/browsers/br_fixture.h"
#include "core/values/textutil.h"
#include "core/values/amount.h"
#include "browsers/rows.h"
#include "model/bills/osb.h"
#include "model/vouchers/buffer/voubuf.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "tests/browsers/browse_fixture.h"
#include "tests/support/add_account.h"

namespace {

using namespace browsers;
using browse_test::BrowseReportsTest;

// Per item: the vouchers that move it and their quantities in and out.
struct ItemMoves {
  std::map<int, std::set<int32_t>> vouchersOf;
  std::map<int, double> in, out;
  int lines = 0;
};

class BrowseLedgersTest : public BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 1500; }

  ItemMoves ReadItemMoves() {
    ItemMoves m;
    model::VouIter it;
    model::VouList().IterStart(it, core::DateRange{from, to}, -1, -1, model::kVpItems, 0);
    model::CVoucher v(0);
    while (model::VouList().IterNext(it, v)) {
      if (!(v.hdr.flags & model::kVfPostItems) || (v.hdr.flags & (model::kVfCanceled | model::kVfNoPost))) continue;
      for (int l = 0; l < v.hdr.cISplit; ++l) {
        const model::ISplit& s = v.items[size_t(l)];
        if (s.item < 0 || s.qty == 0) continue;
        ++m.lines;
        m.vouchersOf[s.item].insert(it.lastId);
        (s.qty > 0 ? m.in : m.out)[s.item] += std::fabs(s.qty);
      }
    }
    return m;
  }
  // The voucher ids of the table's rows (blank rows and the opening row, -1, left out).
  static std::vector<int32_t> Ids(const BrRun& run) {
    std::vector<int32_t> ids;
    for (int32_t r = 0; r < run.table.RowCount(); ++r)
      if (!Blank(run, r, 0) && GetCellInt(run, r, 0) >= 0) ids.push_back(GetCellInt(run, r, 0));
    return ids;
  }
};

TEST_F(BrowseLedgersTest, ItemLedgerRunsFromTheOpeningToTheClosingQuantity) {
  // A canceled sale moves no stock and stays out of the ledger.
  model::CVoucher canceled = Trade(model::kVtSales, Day(3, 5), b.customers[0], b.items[0], -7, 10);
  canceled.hdr.flags |= model::kVfCanceled;
  const int32_t canceledId = Add(canceled);
  ASSERT_GE(canceledId, 0);
  const ItemMoves moves = ReadItemMoves();
  for (size_t i = 0; i < 12 && i < b.items.size(); ++i) {
    const int item = b.items[i];
    SCOPED_TRACE(model::AccList().GetAccName(item));
    SetPeriod(item);
    const double closing = model::AccList().GetPeriodBal(item, to, from);
    const double in0 = moves.in.count(item) ? moves.in.at(item) : 0, out0 = moves.out.count(item) ? moves.out.at(item) : 0;
    const double opening = closing - in0 + out0;  // the books' closing less the moves counted here
    Open("itemLed", [&](const BrRun& run) {
      ASSERT_GE(run.table.RowCount(), 1);
      EXPECT_NEAR(GetCellAmt(run, 0, 9), opening, 1e-6) << "the opening row";
      double in = 0, out = 0, last = opening;
      for (int32_t r = 1; r < run.table.RowCount(); ++r) {
        in += GetCellAmt(run, r, 6);
        out += GetCellAmt(run, r, 7);
        EXPECT_NEAR(GetCellAmt(run, r, 9), last + GetCellAmt(run, r, 6) - GetCellAmt(run, r, 7), 1e-6) << "row " << r;
        last = GetCellAmt(run, r, 9);
      }
      const std::vector<int32_t> ids = Ids(run);
      EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), moves.vouchersOf.at(item));
      EXPECT_EQ(ids.size(), moves.vouchersOf.at(item).size()) << "one row a voucher";
      EXPECT_NEAR(in, in0, 1e-6);
      EXPECT_NEAR(out, out0, 1e-6);
      EXPECT_NEAR(last, closing, 1e-6) << "the last balance is the closing quantity";
    });
  }
}

TEST_F(BrowseLedgersTest, ItemRegisterListsEveryPostedLineOfTheItems) {
  const ItemMoves moves = ReadItemMoves();
  Open("regItem", [&](const BrRun& run) {
    EXPECT_EQ(run.table.RowCount(), moves.lines);
    std::map<int, double> in, out;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      const int item = GetCellInt(run, r, 5);
      in[item] += GetCellAmt(run, r, 6);
      out[item] += GetCellAmt(run, r, 7);
      EXPECT_NEAR(GetCellAmt(run, r, 9), (GetCellAmt(run, r, 6) + GetCellAmt(run, r, 7)) * GetCellAmt(run, r, 8), 1e-6);
    }
    for (int item : b.items) {
      EXPECT_NEAR(in[item], moves.in.count(item) ? moves.in.at(item) : 0, 1e-6) << item;
      EXPECT_NEAR(out[item], moves.out.count(item) ? moves.out.at(item) : 0, 1e-6) << item;
    }
  });
  EXPECT_EQ(view.title, "Item Register");
}

// The text a cell shows in the window, print and exports.
std::string Shown(const BrRun& run, int32_t row, int col) {
  uint32_t flags = 0;
  std::vector<uint8_t> value;
  if (!GetCell(run, row, col, flags, value)) return {};
  value.resize(std::max<size_t>(value.size(), 8));
  CellTexts t;
  CellText(run.cols[size_t(col)], flags, value.data(), PctMode{}, t);
  return t.text[0];
}

// Decimals of a shown number: the digits after its '.' (0 without one).
int DecimalsShown(const std::string& text) {
  const size_t dot = text.find('.');
  return dot == std::string::npos ? 0 : int(text.size() - dot - 1);
}

// An item kept in whole units showed "12.00" in the item ledger and the
// item register (the company's quantity decimals), and the ledger's Amount
// total added sales values to purchase costs.
TEST_F(BrowseLedgersTest, QuantitiesShowTheirItemsDecimalsAndAmountsOfBothWaysAreNotTotalled) {
  const ItemMoves moves = ReadItemMoves();
  const struct {
    int item;
    int digits;
  } kept[] = {{b.items[0], 0}, {b.items[1], 3}};
  for (const auto& k : kept) {
    ASSERT_TRUE(moves.vouchersOf.count(k.item)) << "the item moves";
    model::AccRec r;
    ASSERT_TRUE(model::AccList().GetAcc(k.item, r));
    model::ItemInfo info = r.Item();
    info.unit[0].digits = k.digits;
    r.SetItem(info);
    ASSERT_TRUE(model::AccList().ModifyAcc(k.item, r));
    ASSERT_EQ(model::ItemUnitDigits(k.item), k.digits);
  }
  constexpr int kInward = 6, kOutward = 7, kAmount = 8, kBalance = 9;
  for (const auto& k : kept) {
    SCOPED_TRACE(model::AccList().GetAccName(k.item));
    SetPeriod(k.item);
    Open("itemLed", [&](const BrRun& run) {
      ASSERT_GE(run.table.RowCount(), 2);
      EXPECT_FALSE(run.cols[kAmount].flags & kColTotal) << "sale values and purchase costs are not one sum";
      EXPECT_TRUE(run.cols[kInward].flags & kColTotal);
      int shown = 0;
      for (int32_t row = 0; row < run.table.RowCount(); ++row)
        for (int col : {kInward, kOutward, kBalance}) {
          if (Blank(run, row, col) || GetCellAmt(run, row, col) == 0) continue;  // zeros show no decimals
          const std::string text = Shown(run, row, col);
          EXPECT_EQ(DecimalsShown(text), k.digits) << text << " row " << row;
          ++shown;
        }
      EXPECT_GT(shown, 2);
      EXPECT_EQ(TotalDecimals(run.cols[kInward]), k.digits) << "the totals with the item's decimals too";
    });
  }
  Open("regItem", [&](const BrRun& run) {
    EXPECT_FALSE(run.cols[9].flags & kColTotal);
    std::map<int, int> rows;
    for (int32_t row = 0; row < run.table.RowCount(); ++row) {
      const int item = GetCellInt(run, row, 5);
      const int want = model::ItemUnitDigits(item);  // 0 and 3 for the two changed here
      for (int col : {kInward, kOutward}) {
        if (Blank(run, row, col) || GetCellAmt(run, row, col) == 0) continue;
        const std::string text = Shown(run, row, col);
        EXPECT_EQ(DecimalsShown(text), want) << text << " row " << row;
      }
      ++rows[item];
    }
    EXPECT_GT(rows[kept[0].item], 0);
    EXPECT_GT(rows[kept[1].item], 0);
    // Items of one unit (all unnamed here) and several decimals: the most of them.
    EXPECT_EQ(TotalDecimals(run.cols[kInward]), 3) << "items of several decimals";
  });
  // The decimals are the item's as the pass finds it: changed after one
  // window, the next shows the new ones.
  model::AccRec r;
  ASSERT_TRUE(model::AccList().GetAcc(kept[1].item, r));
  model::ItemInfo info = r.Item();
  info.unit[0].digits = 1;
  r.SetItem(info);
  ASSERT_TRUE(model::AccList().ModifyAcc(kept[1].item, r));
  Open("regItem", [&](const BrRun& run) {
    int shown = 0;
    for (int32_t row = 0; row < run.table.RowCount(); ++row) {
      if (GetCellInt(run, row, 5) != kept[1].item) continue;
      for (int col : {kInward, kOutward}) {
        if (Blank(run, row, col) || GetCellAmt(run, row, col) == 0) continue;
        const std::string text = Shown(run, row, col);
        EXPECT_EQ(DecimalsShown(text), 1) << text << " row " << row;
        ++shown;
      }
    }
    EXPECT_GT(shown, 0);
  });
}

TEST_F(BrowseLedgersTest, GroupLedgerSumsTheLinesBelowTheGroup) {
  std::set<int32_t> expected;
  for (int a : b.customers) expected.insert(post.vouchersOf[a].begin(), post.vouchersOf[a].end());
  double dr = 0, cr = 0;
  for (int a : b.customers) {
    dr += post.dr[a];
    cr += post.cr[a];
  }
  const double closing = model::GrpList().SumPeriodBal(model::kGrpDebtors, to, from, 0);
  const double opening = closing - (dr - cr);
  SetPeriod(model::kGrpDebtors);
  Open("grpLed", [&](const BrRun& run) {
    ASSERT_GE(run.table.RowCount(), 1);
    EXPECT_NEAR(GetCellAmt(run, 0, 7), opening, 1e-6);
    double d = 0, c = 0, last = opening;
    for (int32_t r = 1; r < run.table.RowCount(); ++r) {
      const double amt = GetCellAmt(run, r, 6);
      (amt > 0 ? d : c) += std::fabs(amt);
      EXPECT_NEAR(GetCellAmt(run, r, 7), last + amt, 1e-6);
      last = GetCellAmt(run, r, 7);
    }
    const std::vector<int32_t> ids = Ids(run);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), expected);
    // A voucher never posts to two customers here, so each side adds up.
    EXPECT_NEAR(d - c, dr - cr, 1e-6);
    EXPECT_NEAR(last, closing, 1e-6);
  });
}

TEST_F(BrowseLedgersTest, CostCentreLedgerListsTheCentresSharesOnly) {
  const int centre = testing_support::AddAccount("Branch Office", model::kGrpCostCenter);
  const int other = testing_support::AddAccount("Head Office", model::kGrpCostCenter);
  ASSERT_GE(centre, 0);
  ASSERT_GE(other, 0);
  // Shares: (month, amount to the centre, amount to the other centre).
  const struct {
    int month;
    double mine, theirs;
  } shares[] = {{0, 40, 60}, {2, 100, 0}, {5, 0, 75}, {7, 12.5, 12.5}, {11, 30, 0}};
  std::vector<int32_t> withCentre;
  double total = 0;
  for (const auto& s : shares) {
    model::CVoucher v = Pair(model::kVtJournal, Day(s.month, 9), b.expenses[0], b.capital, s.mine + s.theirs);
    if (s.mine) v.costSplits[0].push_back(model::CSplit{s.mine, centre});
    if (s.theirs) v.costSplits[0].push_back(model::CSplit{s.theirs, other});
    const int32_t id = Add(v);
    ASSERT_GE(id, 0);
    if (s.mine) withCentre.push_back(id);
    total += s.mine;
  }
  SetPeriod(centre);
  Open("CCAccLed", [&](const BrRun& run) {
    const std::vector<int32_t> ids = Ids(run);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()), std::set<int32_t>(withCentre.begin(), withCentre.end()));
    double sum = 0;
    for (int32_t r = 1; r < run.table.RowCount(); ++r) {
      sum += GetCellAmt(run, r, 6);
      EXPECT_EQ(GetCellInt(run, r, 5), b.expenses[0]);
    }
    EXPECT_NEAR(sum, total, 1e-6);
    EXPECT_NEAR(GetCellAmt(run, run.table.RowCount() - 1, 7), model::AccList().GetPeriodBal(centre, to, from), 1e-6);
  });
}

TEST_F(BrowseLedgersTest, LetterBrowsersShowTheirListsUnderTheDefaultLetterTexts) {
  const struct {
    const char* letter;
    const char* list;
    const char* subject;
  } cases[] = {{"OsBillsPartyMult", "PartyBills", "Sub: Outstanding bills reminder"},
               {"LedConfirmation", "AccountLedger", "Sub: Ledger Confirmation"}};
  SetPeriod(b.customers[0]);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    std::vector<int32_t> listIds, letterIds;
    view.inspect = [&](const BrRun& run) { listIds = Ids(run); };
    Runner().RunBrowser(*browse, BrowserIndex(c.list), 0);
    view.inspect = [&](const BrRun& run) {
      letterIds = Ids(run);
      EXPECT_NE(run.def.headerText.find(c.subject), std::string::npos) << run.def.headerText;
      EXPECT_NE(run.def.headerText.find("{pName}"), std::string::npos);
      EXPECT_FALSE(run.def.footerText.empty());
      EXPECT_TRUE(run.def.flags & kBrLtrHead) << "printed on the letterhead";
    };
    ASSERT_GE(BrowserIndex(c.letter), 0);
    Runner().RunBrowser(*browse, BrowserIndex(c.letter), 0);
    view.inspect = nullptr;
    EXPECT_FALSE(letterIds.empty());
    EXPECT_EQ(letterIds, listIds);
    EXPECT_TRUE(host.seen().empty());
  }
}

TEST_F(BrowseLedgersTest, DayBookAndRegistersShowTheVoucherStatus) {
  // Canceled and not-posted vouchers are listed only on the user's choice;
  // an audited one always is.
  model::CVoucher audited = Pair(model::kVtJournal, Day(4, 2), b.expenses[0], b.capital, 5);
  audited.hdr.flags |= model::kVfAudited;
  const int32_t id = Add(audited);
  ASSERT_GE(id, 0);
  const int32_t status = model::GetStatus(audited.hdr);
  ASSERT_EQ(status, 1);
  for (const char* name : {"daybook", "regJrnl", "recent"}) {
    SCOPED_TRACE(name);
    Open(name, [&](const BrRun& run) {
      int found = 0, others = 0;
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        if (GetCellInt(run, r, 0) == id) {
          ++found;
          EXPECT_EQ(GetCellInt(run, r, 1), status);
        } else if (GetCellInt(run, r, 1) != 0) {
          ++others;
        }
      }
      EXPECT_EQ(found, 1);
      EXPECT_EQ(others, 0) << "the generated vouchers are plain";
    });
  }
}

// The Item Register's Inward and Outward totals added bags to kilograms and
// showed 2 decimals. Rows of one unit total in the most decimals their
// items show; rows of two units have no total.
TEST_F(BrowseLedgersTest, ItemRegisterTotalsQuantitiesOnlyOfOneUnitInTheirDecimals) {
  constexpr int kItem = 5, kInward = 6, kOutward = 7;
  auto setUnit = [](int item, const std::string& unit, int digits) {
    model::AccRec r;
    ASSERT_TRUE(model::AccList().GetAcc(item, r));
    model::ItemInfo info = r.Item();
    info.unit[0].name = unit;
    info.unit[0].digits = digits;
    r.SetItem(info);
    ASSERT_TRUE(model::AccList().ModifyAcc(item, r));
  };
  const struct {
    const char* name;
    const char* firstUnit;  // the first item's unit; every other item's is "Kg"
    bool total;
  } cases[] = {{"one unit", "kg", true}, {"two units", "Bag", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < b.items.size(); ++i)
      setUnit(b.items[i], i == 0 ? c.firstUnit : "Kg", i == 0 ? 0 : i == 1 ? 3 : 2);
    Open("regItem", [&](const BrRun& run) {
      std::set<int> items;
      for (int col : {kInward, kOutward}) {
        const BrCol& bc = run.cols[size_t(col)];
        double sum = 0;
        for (int32_t row = 0; row < run.table.RowCount(); ++row) {
          if (Blank(run, row, col)) continue;
          sum += GetCellAmt(run, row, col);
          items.insert(GetCellInt(run, row, kItem));
        }
        EXPECT_EQ(TotalShown(bc), c.total) << bc.title;
        if (!c.total) continue;
        EXPECT_EQ(TotalDecimals(bc), 3) << bc.title;
        std::string out[3];
        FormatAmtCell(bc.totalDr, bc.totalCr, bc.flags, TotalDecimals(bc), bc.type, PctMode{}, out, 0);
        EXPECT_EQ(out[0], core::Trim(core::AmtText(sum, 3))) << bc.title;
      }
      EXPECT_TRUE(items.count(b.items[0]) && items.count(b.items[1])) << "both items move";
    });
  }
}

// An item's unit is read once a pass, not once a row: a pass after the unit
// was changed (the window regenerated) totals by the unit as it now is. The
// Item Register of items all in "Kg" totals its quantities; after the first
// item is changed to "Bag" the next pass of the same window has no total.
TEST_F(BrowseLedgersTest, RegeneratedItemRegisterTotalsByTheUnitAsChanged) {
  constexpr int kInward = 6, kOutward = 7;
  auto setUnit = [](int item, const std::string& unit) {
    model::AccRec r;
    ASSERT_TRUE(model::AccList().GetAcc(item, r));
    model::ItemInfo info = r.Item();
    info.unit[0].name = unit;
    info.unit[0].digits = 2;
    r.SetItem(info);
    ASSERT_TRUE(model::AccList().ModifyAcc(item, r));
  };
  for (int item : b.items) setUnit(item, "Kg");
  std::vector<bool> shown;  // per pass: both quantity totals shown
  view.shows = 0;
  view.inspect = [&](const BrRun& run) {
    shown.push_back(TotalShown(run.cols[size_t(kInward)]) && TotalShown(run.cols[size_t(kOutward)]));
  };
  view.answer = [&] {
    if (view.shows > 1) return kEndClose;
    setUnit(b.items[0], "Bag");
    return kEndRegenerate;
  };
  Runner().OpenBrowser(*browse, "regItem", 0);
  view.inspect = nullptr;
  view.answer = nullptr;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0]) << "every item in Kg";
  EXPECT_FALSE(shown[1]) << "the first item now in bags";
  EXPECT_TRUE(host.seen().empty());
}

// The formatted spreadsheet export showed every quantity with 2 decimals
// (#,##0.00) where the window shows each item's: the Item Register of a
// whole-unit item and a 3-decimal one, written and read back, has each
// quantity cell in its item's decimals.
TEST_F(BrowseLedgersTest, FormattedExportShowsQuantitiesInTheirItemsDecimals) {
  constexpr int kItem = 5, kInward = 6, kOutward = 7;
  const int digitsOf[2] = {0, 3};
  for (int i = 0; i < 2; ++i) {
    model::AccRec r;
    ASSERT_TRUE(model::AccList().GetAcc(b.items[size_t(i)], r));
    model::ItemInfo info = r.Item();
    info.unit[0].digits = digitsOf[i];
    r.SetItem(info);
    ASSERT_TRUE(model::AccList().ModifyAcc(b.items[size_t(i)], r));
  }
  testing_support::TempDir dir;
  Open("regItem", [&](const BrRun& run) {
    XlExport in;
    in.run = &run;
    for (int c = 0; c < run.ColCount(); ++c) in.order.push_back(c);
    in.formatted = 1;
    in.companyName = "Sample Traders";
    xl::Workbook book = xl::Workbook::New();
    ASSERT_GT(BuildBrowserWorkbook(in, book), 0);
    const std::string path = dir.path() + "/register.xlsx";
    ASSERT_TRUE(xl::SaveXlsx(book, path));
    xl::Workbook back;
    ASSERT_TRUE(xl::LoadXlsx(path, back));
    ASSERT_GT(back.SheetCount(), 0);
    const xl::Sheet& sheet = back.SheetAt(0);
    // Sheet columns: the visible ones in order, one part each here.
    auto sheetCol = [&](int col) {
      int at = 0;
      for (int c = 0; c < col; ++c)
        if (!(run.cols[size_t(c)].flags & (kColHidden | kColInternal))) ++at;
      return at;
    };
    const int firstRow = 7;  // row 8: data under the titles
    int checked[2] = {0, 0};
    for (int32_t row = 0; row < run.table.RowCount(); ++row) {
      const int item = GetCellInt(run, row, kItem);
      const int k = item == b.items[0] ? 0 : item == b.items[1] ? 1 : -1;
      if (k < 0) continue;
      for (int col : {kInward, kOutward}) {
        if (Blank(run, row, col) || GetCellAmt(run, row, col) == 0) continue;
        const xl::Cell* cell = sheet.Find(sheetCol(col), firstRow + int(row));
        ASSERT_NE(cell, nullptr) << "row " << row;
        const BrCol& bc = run.cols[size_t(col)];
        EXPECT_EQ(cell->format.numberFormat, XlNumberFormat(XlFormatKind(bc.type, bc.flags, 0), digitsOf[k]))
            << "row " << row;
        EXPECT_EQ(cell->number, GetCellAmt(run, row, col)) << "row " << row;
        ++checked[k];
      }
    }
    EXPECT_GT(checked[0], 0);
    EXPECT_GT(checked[1], 0);
  });
}

// Bills Ageing showed a slab's total without its sign: rows 3,719.62 and
// (-)8,355.15 totalled 4,635.53. A column holding both sides now shows the
// sign of its net; a column of one side stays without one.
TEST_F(BrowseLedgersTest, AgeingTotalsOfColumnsHoldingBothSidesShowTheirSign) {
  br_test::SetSlabs({30, 60, 90});
  // A supplier's bill of the first days, large enough that the oldest slab
  // owes more than is owed to it.
  model::CVoucher v(0);
  model::CVouList::InitVoucher(v);
  v.hdr.type = model::kVtPurchase;
  v.hdr.date = Day(0, 2);
  v.hdr.vNum = "P-AGE";
  v.hdr.party = b.suppliers[0];
  v.hdr.flags = model::kVfCreateOsb | model::kVfPostItems;
  model::ISplit& l = v.items[0];
  model::CVouList::InitISplit(l);
  l.item = b.items[2];
  l.qty = l.secQty = 1;
  l.rate = l.amt = 5000000;
  l.acc = b.purchase;
  v.hdr.cISplit = 1;
  bookgen::VouGen::Line(v, b.suppliers[0], -5000000);
  bookgen::VouGen::Line(v, b.purchase, 5000000);
  v.hdr.amtParty = -5000000;
  ASSERT_GE(Add(v), 0);
  int bothSides = 0, negative = 0;
  Open("Ageing", [&](const BrRun& run) {
    for (size_t col = 1; col < run.cols.size(); ++col) {
      const BrCol& bc = run.cols[col];
      if (!(bc.flags & kColTotal)) continue;
      double sum = 0;
      bool dr = false, cr = false;
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        if (Blank(run, r, int(col))) continue;
        const double x = GetCellAmt(run, r, int(col));
        sum += x;
        dr = dr || core::AmtGt(x, 0, 2);
        cr = cr || core::AmtLt(x, 0, 2);
      }
      std::string out[3];
      FormatAmtCell(bc.totalDr, bc.totalCr, bc.flags, TotalDecimals(bc), bc.type, PctMode{}, out, 0);
      const int dec = TotalDecimals(bc);
      const std::string want = core::Trim(dr && cr ? core::AmtTextSigned(sum, dec) : core::AmtText(sum, dec));
      EXPECT_EQ(out[0], want) << bc.title;
      if (dr && cr) ++bothSides;
      if (dr && cr && core::AmtLt(sum, 0, 2)) ++negative;
    }
  });
  EXPECT_GT(bothSides, 0) << "the fixture has slabs of both sides";
  EXPECT_GT(negative, 0) << "and one whose net is owed";
}

TEST_F(BrowseLedgersTest, AgeingColumnsFollowTheCompanysSlabs) {
  const struct {
    std::vector<int32_t> slabs;
    std::vector<std::string> titles;
  } cases[] = {
      {{30, 60, 90}, {"Party", "0 - 30 Days", "31 - 60 Days", "61 - 90 Days", "Above 90 Days", "Total"}},
      {{15, 45}, {"Party", "0 - 15 Days", "16 - 45 Days", "Above 45 Days", "Total"}},
      {{}, {"Party", "Pending", "Total"}},
  };
  for (const auto& c : cases) {
    br_test::SetSlabs(c.slabs);
    Open("Ageing", [&](const BrRun& run) {
      std::vector<std::string> titles;
      for (const BrCol& col : run.cols) titles.push_back(col.title);
      EXPECT_EQ(titles, c.titles);
      // The total is the sum of the slabs, row by row, so no slab fell
      // outside the columns.
      ASSERT_GT(run.table.RowCount(), 0);
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        double s = 0;
        for (size_t k = 1; k + 1 < c.titles.size(); ++k) s += GetCellAmt(run, r, int(k));
        EXPECT_NEAR(s, GetCellAmt(run, r, int(c.titles.size() - 1)), 1e-6) << "row " << r;
      }
    });
  }
}

// Canceled and not-posted vouchers move no balance, no stock and no register
// total: every report reads as before they were added (they are listed only
// on the user's choice, which the reports here do not make).
TEST_F(BrowseLedgersTest, CanceledAndNotPostedVouchersLeaveEveryReportAsItWas) {
  struct Report {
    const char* name;
    int32_t param;
  };
  const Report reports[] = {
      {"tb", -1},          {"pl", -1},          {"bs", -1},           {"accLed", b.expenses[0]},
      {"accLed", b.cash},  {"AccBal", b.capital}, {"daybook", -1},    {"balDaybook", -1},
      {"regJrnl", -1},     {"regBalJrnl", -1},  {"regSale", -1},      {"regBalSale", -1},
      {"regRcpt", -1},     {"grpdet", model::kGrpDebtors}, {"GrpBal", model::kGrpDebtors},
      {"grpLed", model::kGrpDebtors}, {"itemLed", b.items[0]}, {"regItem", -1}, {"CashBook", b.cash},
      {"RecPay", -1},      {"CashFlow", -1},    {"DrCrFlow", -1},     {"OsBills", b.customers[0]},
      {"Ageing", -1},      {"StockProj", -1},   {"BillsStmt", b.customers[0]},
  };
  // Rows and the sum of every amount cell of a report.
  auto take = [&](const Report& rep) {
    std::pair<int32_t, double> s{0, 0};
    SetPeriod(rep.param);
    Open(rep.name, [&](const BrRun& run) {
      s.first = run.table.RowCount();
      for (int32_t r = 0; r < run.table.RowCount(); ++r)
        for (size_t c = 0; c < run.cols.size(); ++c)
          if (run.cols[c].type == 1 || run.cols[c].type == 5) s.second += std::fabs(GetCellAmt(run, r, int(c)));
    });
    return s;
  };
  std::vector<std::pair<int32_t, double>> before;
  for (const Report& rep : reports) before.push_back(take(rep));
  for (uint32_t flag : {model::kVfCanceled, model::kVfNoPost}) {
    model::CVoucher j = Pair(model::kVtJournal, Day(4, 2), b.expenses[0], b.capital, 777777);
    model::CVoucher s = Trade(model::kVtSales, Day(3, 5), b.customers[0], b.items[0], -7, 10);
    model::CVoucher r = Pair(model::kVtReceipt, Day(4, 3), b.cash, b.customers[0], 55555);
    for (model::CVoucher* v : {&j, &s, &r}) {
      v->hdr.flags |= flag;
      ASSERT_GE(Add(*v), 0);
    }
  }
  for (size_t i = 0; i < std::size(reports); ++i) {
    SCOPED_TRACE(reports[i].name);
    const std::pair<int32_t, double> after = take(reports[i]);
    EXPECT_EQ(after.first, before[i].first);
    EXPECT_NEAR(after.second, before[i].second, 1e-6);
  }
}

// The bills statement lists under each marked party the party's open bills,
// the ones the bill list gives for that party alone, in date order (the
// earlier id first on one date); unmarked parties are left out.
TEST_F(BrowseLedgersTest, BillsStatementListsEachMarkedPartysOpenBillsInDateOrder) {
  model::CAccList& acc = model::AccList();
  for (int a = 0; a < acc.GetRecCount(); ++a) acc.SetWork(a, 0);
  const std::vector<int32_t> marked = {b.customers[0], b.customers[2], b.suppliers[0]};
  for (int32_t a : marked) acc.SetWork(a, 1);
  // What the bill list holds for one party, read through the per-party
  // listing, by (date, id).
  auto listed = [](int32_t party) {
    std::vector<std::pair<int32_t, int32_t>> byDate;
    plat::File f = plat::OpenTempFile();
    const int32_t n = model::Osb().ListBills(f, party, {}, -1);
    std::vector<uint8_t> bytes(size_t(n) * 4);
    if (n > 0 && f.ReadAt(bytes.data(), bytes.size(), 0) == bytes.size())
      for (int32_t i = 0; i < n; ++i) {
        const int32_t id = plat::GetI32(bytes.data(), size_t(i) * 4);
        model::VouHdr h;
        EXPECT_TRUE(model::VouList().GetHdr(id, h));
        byDate.emplace_back(h.date, id);
      }
    std::sort(byDate.begin(), byDate.end());
    std::vector<int32_t> ids;
    for (const auto& [date, id] : byDate) ids.push_back(id);
    return ids;
  };
  std::map<int32_t, std::vector<int32_t>> shown;
  SetPeriod(-1);
  Open("BillsStmt", [&](const BrRun& run) {
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      uint32_t flags = 0;
      const int32_t id = browsers::GetCellInt(run, r, 1, &flags);
      if (!(flags & browsers::kCellBold) || (flags & browsers::kCellTotalRow)) continue;  // adjustments, headings
      shown[browsers::GetCellInt(run, r, 0)].push_back(id);
    }
  });
  size_t bills = 0;
  for (int32_t a : marked) {
    SCOPED_TRACE(acc.GetAccName(a));
    EXPECT_EQ(shown[a], listed(a));
    bills += listed(a).size();
  }
  EXPECT_GT(bills, 0u) << "the fixture's parties have open bills";
  EXPECT_EQ(shown.size(), size_t(std::count_if(marked.begin(), marked.end(), [&](int32_t a) {
              return !listed(a).empty();
            })));
}

// A company of only the vouchers made here: lines of quantities near and
// below the scripts' 4-decimal tolerance, negative zero, and vouchers
// canceled, not posted and with items not posted.
class ItemRegisterEdgesTest : public BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 0; }
};

TEST_F(ItemRegisterEdgesTest, ItemRegisterRowsOfQuantitiesNearZeroAndOfVouchersNotPosted) {
  const int a = b.items[0], c = b.items[1];
  struct Made {
    double qty;
    uint32_t setFlags, clearFlags;
    const char* why;
  };
  const Made made[] = {
      {5, 0, 0, "plain purchase"},
      {-3, 0, 0, "plain sale"},
      {1e-6, 0, 0, "below the tolerance"},
      {-1e-6, 0, 0, "below the tolerance, outward"},
      {0.00004, 0, 0, "shown as 0.0000 but above the tolerance"},
      {0.0001, 0, 0, "at the 4th decimal"},
      {-0.0001, 0, 0, "at the 4th decimal, outward"},
      {-0.0, 0, 0, "negative zero"},
      {-4, model::kVfCanceled, 0, "canceled"},
      {6, model::kVfNoPost, 0, "not posted"},
      {7, 0, model::kVfPostItems, "items not posted"},
  };
  // What the register shows, worked out here: voucher, item, inward,
  // outward. A quantity counts when it is 0.00001 or more from zero (the
  // scripts compare amounts to 4 decimals).
  struct Want {
    int made;
    int item;
    double in, out;
  };
  const std::vector<Want> want = {{0, a, 5, 0},      {1, a, 0, 3},      {4, a, 0.00004, 0},
                                  {5, a, 0.0001, 0}, {6, a, 0, 0.0001}, {11, c, 0, 2}};
  std::vector<int32_t> ids;
  for (size_t i = 0; i < std::size(made); ++i) {
    SCOPED_TRACE(made[i].why);
    const double q = made[i].qty;
    model::CVoucher v = Trade(std::signbit(q) ? model::kVtSales : model::kVtPurchase, Day(2, int(i) + 1),
                              std::signbit(q) ? b.customers[0] : b.suppliers[0], a, std::signbit(q) ? -1 : 1, 2);
    v.items[0].qty = q;  // the voucher's amounts stay those of one unit
    v.hdr.flags = (v.hdr.flags | made[i].setFlags) & ~made[i].clearFlags;
    ids.push_back(Add(v));
    ASSERT_GE(ids.back(), 0) << made[i].why;
  }
  // Two lines: a first without quantity, then one that moves stock; the
  // row group starts at the second.
  model::CVoucher two = Trade(model::kVtSales, Day(2, 20), b.customers[0], c, -2, 3);
  two.items[1] = two.items[0];
  two.items[0].qty = 0.000009;
  two.hdr.cISplit = 2;
  ids.push_back(Add(two));
  ASSERT_GE(ids.back(), 0);
  auto show = [](double x) {
    if (std::isnan(x)) return std::string("nan");
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", x);
    return std::string(text);
  };
  std::vector<std::string> expected;
  for (const Want& w : want)
    expected.push_back(std::to_string(ids[size_t(w.made)]) + " " + std::to_string(w.item) + " " + show(w.in) + " " +
                       show(w.out));
  Open("regItem", [&](const BrRun& run) {
    std::vector<std::string> got;
    for (int32_t r = 0; r < run.table.RowCount(); ++r)
      got.push_back(std::to_string(GetCellInt(run, r, 0)) + " " + std::to_string(GetCellInt(run, r, 5)) + " " +
                    show(GetCellAmt(run, r, 6)) + " " + show(GetCellAmt(run, r, 7)));
    EXPECT_EQ(got, expected);
  });
}

// A line bought in the item's second unit (Box = 50 Pcs) showed its quantity
// in Pcs beside its rate per Box: "Inward 200", "Rate 225.00", "Amount
// 900.00". The rate shows per the first unit, as the quantity: quantity
// times rate is the line's amount.
TEST_F(ItemRegisterEdgesTest, ItemRegisterRateIsPerTheUnitOfItsQuantity) {
  const int item = b.items[0];
  model::AccRec r;
  ASSERT_TRUE(model::AccList().GetAcc(item, r));
  model::ItemInfo info = r.Item();
  info.unit[0] = {"Pcs", 1, 0};
  info.unit[1] = {"Box", 50, 0};
  info.unit[2] = {"Dozen", 12, 0};
  info.secUnitCount = 2;
  r.SetItem(info);
  ASSERT_TRUE(model::AccList().ModifyAcc(item, r));
  const struct {
    const char* why;
    int unit;             // the line's unit choice
    double ownQty, rate;  // in the line's unit (ownQty negative: a sale)
    double qty;           // in Pcs, as stored
    double wantIn, wantOut, wantRate, wantAmount;
  } cases[] = {
      {"4 Box bought at 225.00 a Box", 1, 4, 225, 200, 200, 0, 4.5, 900},
      {"3 Box sold at 300.00 a Box", 1, -3, 300, -150, 0, 150, 6, 900},
      {"2 Dozen sold at 60.00 a Dozen", 2, -2, 60, -24, 0, 24, 5, 120},
      {"10 Pcs bought at 4.00 each", 0, 10, 4, 10, 10, 0, 4, 40},
      {"no quantity in its own unit: in Pcs", 0, 0, 7, 5, 5, 0, 7, 35},
  };
  std::vector<int32_t> ids;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.why);
    const bool sale = c.qty < 0;
    const double amount = c.wantAmount;
    model::CVoucher v = Trade(sale ? model::kVtSales : model::kVtPurchase, Day(3, int(i) + 1),
                              sale ? b.customers[0] : b.suppliers[0], item, sale ? -1 : 1, amount);
    model::ISplit& l = v.items[0];
    l.secUnit = uint8_t(c.unit);
    l.secQty = c.ownQty;
    l.qty = c.qty;
    l.rate = c.rate;
    l.amt = sale ? -amount : amount;
    ids.push_back(Add(v));
    ASSERT_GE(ids.back(), 0);
  }
  constexpr int kInward = 6, kOutward = 7, kRate = 8, kAmount = 9;
  Open("regItem", [&](const BrRun& run) {
    ASSERT_EQ(run.table.RowCount(), int32_t(std::size(cases)));
    for (int32_t row = 0; row < run.table.RowCount(); ++row) {
      const auto& c = cases[row];
      SCOPED_TRACE(c.why);
      EXPECT_EQ(GetCellInt(run, row, 0), ids[size_t(row)]);
      EXPECT_NEAR(GetCellAmt(run, row, kInward), c.wantIn, 1e-9);
      EXPECT_NEAR(GetCellAmt(run, row, kOutward), c.wantOut, 1e-9);
      EXPECT_NEAR(GetCellAmt(run, row, kRate), c.wantRate, 1e-9);
      EXPECT_NEAR(GetCellAmt(run, row, kAmount), c.wantAmount, 1e-9);
      const double moved = GetCellAmt(run, row, kInward) + GetCellAmt(run, row, kOutward);
      EXPECT_NEAR(moved * GetCellAmt(run, row, kRate), GetCellAmt(run, row, kAmount), 1e-6)
          << "quantity times rate is the amount";
    }
    EXPECT_EQ(Shown(run, 0, kInward), "200") << "in the item's first unit, its decimals";
  });
}

}  // namespace

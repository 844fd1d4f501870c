// The formula sundry computation: the left-to-right formula language, the
// bases of entries, rounding entries and the journal balancing entry,
// checked against sums worked out by hand.
#include "tests/vouentry/money_ties.h"
#include "tests/vouentry/vou_fixture.h"
#include "tests/support/large_sum_cases.h"
#include "tests/support/step_round_cases.h"

#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/sundcalc.h"

namespace vouentry_test {
namespace {

using Entries = std::array<model::CusVouEntry, model::kCusVouMaxEntries>;

class SundCalcTest : public VouEntryTest {
 protected:
  // A voucher whose item lines add up to `total`.
  model::CVoucher WithItems(int type, double total) {
    model::CVoucher v;
    v.hdr.type = type;
    v.hdr.cISplit = 2;
    v.items[0].item = b.items[0];
    v.items[0].amt = total - 300;
    v.items[0].qty = 3;
    v.items[1].item = b.items[1];
    v.items[1].amt = 300;
    v.items[1].qty = 2;
    return v;
  }
  static model::CusVouEntry Entry(int amtType, int signType, double amt = 0) {
    model::CusVouEntry e;
    model::CCusVou::InitEntry(e);
    e.amtType = amtType;
    e.signType = signType;
    e.amt = amt;
    e.selAmt = amt;
    return e;
  }
};

TEST_F(SundCalcTest, FormulasRunLeftToRightWithoutPrecedence) {
  const model::CVoucher v = WithItems(model::kVtSales, 1000);
  Entries e{};
  e[0] = Entry(1, 0, 40);
  e[1] = Entry(1, 0, 0);
  vouentry::SundCalc calc(e, 2, v, false);
  ASSERT_DOUBLE_EQ(calc.spTotal, 1000);
  struct Case {
    const char* formula;
    double expected;
  } cases[] = {
      {"spTotal * 12.5 / 100", 125},
      {"12.5 / 100 * spTotal", 125},
      {"spTotal + a1 * 2", (1000 + 40) * 2},  // (spTotal + a1) x 2, not spTotal + 80
      {"SPTOTAL - qty", 995},
      {"- a1", -40},
      {"a3", 0},  // no third entry before the second
      {"spTotal / 0", 0},
      {"nItems * 7", 14},
      {"unknown + 5", 5},
      {"(spTotal)", 0},  // ")" is an operand of 0 and the later operand wins
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(calc.EvalFormula(c.formula, 1), c.expected) << c.formula;
}

// Entries on half a paisa were a paisa low: 12.5 % of 12.36 (1.545) stored
// 1.54 and the formula spTotal/8 on 5.00 stored 0.62. A percentage entry
// and a formula entry now store the amount rounded half away from zero.
TEST_F(SundCalcTest, PercentAndFormulaEntriesOnHalfAPaisaRoundUp) {
  for (const money_ties::PctTie& t : money_ties::kPctTies) {
    SCOPED_TRACE(std::string(t.pct) + " % of " + money_ties::PaiseText(t.basePaise));
    const model::CVoucher v = WithItems(model::kVtSales, double(t.basePaise) / 100);
    Entries e{};
    e[0] = Entry(2, 0);
    e[0].amtBasedOn = 0;  // the items' total
    e[0].selPerc = std::stod(t.pct) / 100;
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    EXPECT_EQ(money_ties::PaiseText(money_ties::PctPaise(t)), t.shown);
    EXPECT_DOUBLE_EQ(e[0].selAmt, double(money_ties::PctPaise(t)) / 100);
  }
  for (const money_ties::FormulaTie& t : money_ties::kFormulaTies) {
    SCOPED_TRACE(std::string(t.formula) + " on " + money_ties::PaiseText(t.basePaise));
    const model::CVoucher v = WithItems(model::kVtSales, double(t.basePaise) / 100);
    Entries e{};
    e[0] = Entry(2, 0);
    e[0].amtBasedOn = 22;
    e[0].formula = t.formula;
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    EXPECT_EQ(money_ties::PaiseText(money_ties::FormulaPaise(t)), t.shown);
    EXPECT_DOUBLE_EQ(e[0].selAmt, double(money_ties::FormulaPaise(t)) / 100);
  }
}

TEST_F(SundCalcTest, RoundingEntryOfAPurchaseStoresTheDifferenceAsAddOrLess) {
  struct Case {
    double total;
    double stored;
    const char* text;
  } cases[] = {{1234.40, -0.40, "Less"}, {1234.60, 0.40, "Add"}};
  for (const Case& c : cases) {
    const model::CVoucher v = WithItems(model::kVtPurchase, c.total);
    Entries e{};
    e[0] = Entry(3, 2);
    e[0].roundType = 0;
    e[0].roundTo = 1;
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    EXPECT_NEAR(e[0].selAmt, c.stored, 1e-9) << c.total;
    EXPECT_EQ(calc.SignText(0), c.text) << c.total;
    EXPECT_NEAR(e[0].runTotal, std::round(c.total), 1e-9);
  }
}

TEST_F(SundCalcTest, JournalBalancingEntryTakesWhatBalancesTheOthers) {
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  Entries e{};
  e[0] = Entry(1, 1, 1000);  // Sales, fixed, Cr
  e[1] = Entry(2, 1);        // Tax, 10 % of the previous entry, Cr
  e[1].amtBasedOn = 4;
  e[1].selPerc = 0.1;
  e[2] = Entry(0, 0);  // Party, balancing, Dr
  vouentry::SundCalc calc(e, 3, v, true);
  calc.Recalc(0);
  EXPECT_DOUBLE_EQ(e[0].selAmt, -1000);
  EXPECT_DOUBLE_EQ(e[1].selAmt, -100);
  EXPECT_DOUBLE_EQ(e[2].selAmt, 1100);
  EXPECT_EQ(calc.SignText(2), "Dr");
  // Starting below the balancing entry still balances against it alone.
  e[0].selAmt = -2000;
  calc.Recalc(1);
  EXPECT_DOUBLE_EQ(e[1].selAmt, -200);
  EXPECT_DOUBLE_EQ(e[2].selAmt, 2200);
  EXPECT_DOUBLE_EQ(e[0].selAmt + e[1].selAmt + e[2].selAmt, 0);
  calc.Recalc(2);
  EXPECT_DOUBLE_EQ(e[2].selAmt, 2200) << "its own amount is taken out, not counted twice";
}

TEST_F(SundCalcTest, JournalWithoutBalancingEntryAssignsNothing) {
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  Entries e{};
  e[0] = Entry(1, 0, 300);
  e[1] = Entry(1, 1, 200);
  vouentry::SundCalc calc(e, 2, v, true);
  calc.Recalc(0);
  EXPECT_DOUBLE_EQ(e[0].selAmt, 300);
  EXPECT_DOUBLE_EQ(e[1].selAmt, -200) << "no entry takes the difference";
}

TEST_F(SundCalcTest, BasesOfPreviousEntriesAndSundryEntries) {
  const model::CVoucher v = WithItems(model::kVtSales, 1000);
  Entries e{};
  e[0] = Entry(1, 0, 10);
  e[1] = Entry(1, 0, 20);
  e[2] = Entry(2, 0);
  e[2].amtBasedOn = 5;  // total of the previous 2 entries
  e[2].selPerc = 2;
  e[3] = Entry(2, 0);
  e[3].amtBasedOn = 13 + 1;  // the 2nd sundry entry
  e[3].selPerc = 0.5;
  e[4] = Entry(2, 0);
  e[4].amtBasedOn = 8;  // total of the previous 5 entries: only 4 before it
  e[4].selPerc = 1;
  e[5] = Entry(2, 0);
  e[5].amtBasedOn = 1;  // quantity
  e[5].selPerc = 3;
  vouentry::SundCalc calc(e, 6, v, false);
  calc.Recalc(0);
  EXPECT_DOUBLE_EQ(e[2].selAmt, 60);
  EXPECT_DOUBLE_EQ(e[3].selAmt, 10);
  EXPECT_DOUBLE_EQ(e[4].selAmt, 0);
  EXPECT_DOUBLE_EQ(e[5].selAmt, 15);
  EXPECT_DOUBLE_EQ(e[5].runTotal, 1000 + 10 + 20 + 60 + 10 + 0 + 15);
}

// A sundry's round-to went through the step rounding that first rounded to
// 5 decimals: 1.99 % of 156.03 (3.104997) rounded to 0.01 stored 3.11 and
// spTotal*0.0499999 on 50.00 rounded to 1 stored 3.00. The whole table of
// step roundings goes through an entry of the items' total (1.00) times a
// multiplier, rounded by the entry: each as counted in whole numbers.
TEST_F(SundCalcTest, RoundToOfAnEntryRoundedNearTiesTheWrongWay) {
  const model::CVoucher one = WithItems(model::kVtPurchase, 1.00);
  int differences = 0;
  for (const step_round::Case& c : step_round::Cases()) {
    Entries e{};
    e[0] = Entry(2, c.valueUnits < 0 ? 1 : 0);
    e[0].amtBasedOn = 0;
    e[0].selPerc = std::stod(c.value);
    e[0].roundType = c.mode;
    e[0].roundTo = std::stod(c.step);
    vouentry::SundCalc calc(e, 1, one, false);
    calc.Recalc(0);
    if (e[0].selAmt != std::stod(c.want)) {
      ++differences;
      ADD_FAILURE() << "mode " << c.mode << " " << c.value << " to " << c.step << ": " << e[0].selAmt;
    }
  }
  EXPECT_EQ(differences, 0);
  const struct {
    double total;
    const char* formula;
    double pct, step, want;
  } reported[] = {{156.03, "", 1.99, 0.01, 3.10}, {50.00, "spTotal*0.0499999", 0, 1, 2.00}};
  for (const auto& r : reported) {
    const model::CVoucher v = WithItems(model::kVtSales, r.total);
    Entries e{};
    e[0] = Entry(2, 0);
    e[0].amtBasedOn = r.formula[0] ? 22 : 0;
    e[0].formula = r.formula;
    e[0].selPerc = r.pct / 100;
    e[0].roundTo = r.step;
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    EXPECT_EQ(e[0].selAmt, r.want) << r.total;
  }
}

// A formula's difference of two large figures was a binary one: the entry
// 1000000000.11 - 1000000000 rounded up to 0.01 stored 0.12. Every pair of
// the table of large sums and differences, as a formula entry rounded by
// the entry, stores the figure counted in whole numbers.
TEST_F(SundCalcTest, RoundUpOfAFormulasDifferenceOfLargeFiguresStoredItsBinaryTail) {
  const model::CVoucher v = WithItems(model::kVtSales, 1000);
  int differences = 0;
  for (const large_sum::Case& c : large_sum::Cases()) {
    Entries e{};
    e[0] = Entry(2, 0);
    e[0].amtBasedOn = 22;
    e[0].formula = c.a + c.op + c.b;
    e[0].roundType = c.mode;
    e[0].roundTo = std::stod(c.step);
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    if (e[0].selAmt != std::fabs(std::stod(c.want))) {
      ++differences;
      ADD_FAILURE() << e[0].formula << ", mode " << c.mode << " to " << c.step << ": " << e[0].selAmt << ", want "
                    << c.want;
    }
  }
  EXPECT_EQ(differences, 0);
}

// A formula's quotient less a figure carried the quotient's binary tail into
// the difference, read as its shortest decimal: 227672364.96 / 3 -
// 75890788.32 is 0, and rounded up to 0.01 stored 0.01. Every row of the
// table of products and quotients less a figure, as a formula entry rounded
// by the entry, stores the figure counted in whole numbers.
TEST_F(SundCalcTest, RoundUpOfAFormulasQuotientLessAFigureStoredItsBinaryTail) {
  const model::CVoucher v = WithItems(model::kVtSales, 1000);
  int differences = 0;
  for (const large_sum::ScaledCase& c : large_sum::ScaledCases()) {
    Entries e{};
    e[0] = Entry(2, 0);
    e[0].amtBasedOn = 22;
    e[0].formula = c.a + c.op + c.k + "-" + c.b;
    e[0].roundType = c.mode;
    e[0].roundTo = std::stod(c.step);
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    if (e[0].selAmt != std::fabs(std::stod(c.want))) {
      ++differences;
      ADD_FAILURE() << e[0].formula << ", mode " << c.mode << " to " << c.step << ": " << e[0].selAmt << ", want "
                    << c.want;
    }
  }
  EXPECT_EQ(differences, 0);
}

// The items' total a sundry works from was a binary sum of the lines: 60
// lines shown to add to 2,691.80 summed to 2,691.7999..., and spTotal/40
// stored 67.29 where 67.295 rounds to 67.30. Invoices of 60 and 200 random
// lines, each made to fall on half a paisa, give every entry the figure
// counted in whole paise: formulas, a percentage and a running total.
TEST_F(SundCalcTest, FormulaOnALongInvoiceRoundedAHalfPaisaDown) {
  auto half = [](int64_t num, int64_t den) {
    const int64_t a = num < 0 ? -num : num;
    const int64_t r = (2 * a + den) / (2 * den);
    return num < 0 ? -r : r;
  };
  const struct {
    const char* formula;
    int64_t num, den;  // the entry is total x num / den
  } entries[] = {{"spTotal/40", 1, 40}, {"spTotal*0.025", 25, 1000}, {"spTotal*0.125", 1, 8},
                 {"spTotal*2.5/100", 25, 1000}, {"", 1, 40}};  // the last: 2.5 % of the total
  uint64_t seed = 6085;
  auto next = [&seed](int64_t below) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t((seed >> 20) % uint64_t(below));
  };
  model::CVoucher v;
  v.hdr.type = model::kVtSales;
  int differences = 0, invoices = 0;
  for (int lines : {60, 200}) {
    for (int n = 0; n < 1500; ++n, ++invoices) {
      v.hdr.cISplit = lines;
      int64_t total = 0;
      for (int i = 0; i < lines; ++i) {
        int64_t paise = 1 + next(999999);
        if (i + 1 == lines) paise += (40 - (total + paise) % 40 + 20) % 40;  // a tie for /40
        if (n == 0 && lines == 60) paise = i + 1 < lines ? 4486 : 269180 - total;  // 2,691.80 in all
        v.items[size_t(i)].amt = double(paise) / 100;
        total += paise;
      }
      Entries e{};
      for (size_t k = 0; k < std::size(entries); ++k) {
        e[k] = Entry(2, 0);
        e[k].amtBasedOn = entries[k].formula[0] ? 22 : 0;
        e[k].formula = entries[k].formula;
        e[k].selPerc = 0.025;
      }
      vouentry::SundCalc calc(e, int(std::size(entries)), v, false);
      calc.Recalc(0);
      if (n == 0 && lines == 60) { EXPECT_EQ(e[0].selAmt, 67.30); }
      int64_t running = total;
      for (size_t k = 0; k < std::size(entries); ++k) {
        const int64_t want = half(total * entries[k].num, entries[k].den);
        running += want;
        if (e[k].selAmt != double(want) / 100 || e[k].runTotal != double(running) / 100) {
          if (++differences < 10)
            ADD_FAILURE() << lines << " lines, total " << total << " paise, " << entries[k].formula << ": "
                          << e[k].selAmt;
        }
      }
    }
  }
  EXPECT_EQ(differences, 0) << "of " << invoices << " invoices";
}

// The sundry that takes its amount from the items' taxes on an account
// summed binary products of each line and its percent: on invoices of 200
// lines a tie of a half paisa was stored a paisa low. Lines of an item
// taxed at 12.5 % (another item's 2.5 % on the account stays out of these
// invoices); each invoice's tax counted exactly in ten-thousandths of a
// paisa and rounded once, half away from zero.
TEST_F(SundCalcTest, ItemTaxSumOnALongInvoiceRoundedATieDown) {
  const int64_t hundredths[] = {1250, 250};  // of a percent, items 0 and 1
  for (int i = 0; i < 2; ++i) {
    model::AccRec r;
    ASSERT_TRUE(model::AccList().GetAcc(b.items[size_t(i)], r));
    model::ItemInfo info = r.Item();
    info.taxSaleCount = 1;
    info.taxSale[0].acc = b.tax;
    info.taxSale[0].percent = double(hundredths[i]) / 100;
    r.SetItem(info);
    ASSERT_TRUE(model::AccList().PutAcc(b.items[size_t(i)], r));
  }
  uint64_t seed = 99;
  auto next = [&seed](int64_t below) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t((seed >> 20) % uint64_t(below));
  };
  model::CVoucher v;
  v.hdr.type = model::kVtSales;
  v.hdr.cISplit = 200;
  int differences = 0, ties = 0;
  for (int n = 0; n < 3000; ++n) {
    int64_t exact = 0;  // ten-thousandths of a paisa
    for (int i = 0; i < v.hdr.cISplit; ++i) {
      const int which = 0;  // the 12.5 % item
      const int64_t paise = 1 + next(5000000);
      v.items[size_t(i)].item = b.items[size_t(which)];
      v.items[size_t(i)].amt = double(paise) / 100;
      v.items[size_t(i)].qty = 1;
      exact += paise * hundredths[which];
    }
    const int64_t want = money_ties::HalfUp(exact, 10000);
    if (exact % 10000 == 5000) ++ties;
    Entries e{};
    e[0] = Entry(4, 0);
    e[0].selAcc = b.tax;
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    if (e[0].selAmt != double(want) / 100 && ++differences < 10) {
      ADD_FAILURE() << "exact " << exact << " / 10000 paise: stored " << e[0].selAmt;
    }
  }
  EXPECT_EQ(differences, 0) << ties << " ties";
  EXPECT_GT(ties, 0) << "the invoices hold ties";
}

// A percentage or multiplier of a total above ten crore was a binary
// product whose 15 digits read as a tie: 93.2645 % of 4,447,485,329.30 is
// 4,147,924,954.944998... and was stored ...954.95. Each base (the items'
// total, the running total, the previous entry, the previous entries'
// total, an earlier entry and a formula's product) against the product
// worked in whole numbers.
TEST_F(SundCalcTest, PercentOfALargeTotalRoundedAPaisaHigh) {
  const struct {
    int64_t totalPaise;
    int64_t kMillionths;  // the multiplier in millionths (percent / 100)
    int base;
    int64_t firstPaise = 0;  // two fixed entries before the one worked out
    int64_t secondPaise = 0;
  } cases[] = {{444748532930, 932645, 0},
               {462314176368, 360380, 0},
               {444748532930, 932645, 2},
               {462314176368, 360380, 2},
               {100001, 125000, 0},
               {100000, 932645, 4, 700, 444748532930},       // the previous entry
               {100000, 932645, 5, 444748500000, 32930},     // the previous two entries
               {100000, 243117, 5, 57090344100, 45},
               {100000, 932645, 13, 444748532930, 500},      // the first entry
               {100000, 360380, 14, 900, 462314176368},      // the second entry
               {444748532930, 932645, 22},                   // spTotal*k
               {57090344145, 243117, 22}};
  for (const auto& c : cases) {
    model::CVoucher v;
    v.hdr.type = model::kVtSales;
    v.hdr.cISplit = 1;
    v.items[0].item = b.items[0];
    v.items[0].amt = double(c.totalPaise) / 100;
    v.items[0].qty = 1;
    Entries e{};
    e[0] = Entry(1, 0, double(c.firstPaise) / 100);
    e[1] = Entry(1, 0, double(c.secondPaise) / 100);
    e[2] = Entry(2, 0);
    e[2].amtBasedOn = c.base;
    e[2].selPerc = double(c.kMillionths) / 1000000;
    if (c.base == 22) e[2].formula = "spTotal*" + std::to_string(double(c.kMillionths) / 1000000);
    vouentry::SundCalc calc(e, 3, v, false);
    calc.Recalc(0);
    int64_t basePaise = c.totalPaise;
    if (c.base == 2) basePaise = c.totalPaise + c.firstPaise + c.secondPaise;
    if (c.base == 4 || c.base == 14) basePaise = c.secondPaise;
    if (c.base == 5) basePaise = c.firstPaise + c.secondPaise;
    if (c.base == 13) basePaise = c.firstPaise;
    const int64_t want = money_ties::HalfUp(basePaise * c.kMillionths, 1000000);
    EXPECT_EQ(e[2].selAmt, double(want) / 100)
        << basePaise << " paise x " << c.kMillionths << " millionths, base " << c.base << " " << e[2].formula;
  }
}

// The "Based on Qty." sundry worked from a binary sum of the lines'
// quantities: on 200 lines of three-decimal quantities a tie of a half
// paisa landed on either side. Each invoice's quantity counted in
// thousandths and the sundry in whole numbers.
TEST_F(SundCalcTest, QtyBasedSundryOnALongInvoiceRoundedATieWrong) {
  uint64_t seed = 7;
  auto next = [&seed](int64_t below) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t((seed >> 20) % uint64_t(below));
  };
  const int64_t perUnitPaise[] = {50, 150, 250, 5, 25, 1250, 15};  // a multiplier in paise a unit
  model::CVoucher v;
  v.hdr.type = model::kVtSales;
  v.hdr.cISplit = 200;
  int differences = 0, ties = 0;
  for (int n = 0; n < 20000; ++n) {
    int64_t milli = 0;
    for (int i = 0; i < v.hdr.cISplit; ++i) {
      const int64_t m = 1 + next(999999);
      v.items[size_t(i)].item = b.items[0];
      v.items[size_t(i)].qty = double(m) / 1000;
      v.items[size_t(i)].amt = 1;
      milli += m;
    }
    const int64_t k = perUnitPaise[n % 7];
    const int64_t want = money_ties::HalfUp(milli * k, 1000);
    if (milli * k % 1000 == 500) ++ties;
    Entries e{};
    e[0] = Entry(2, 0);
    e[0].amtBasedOn = 1;
    e[0].selPerc = double(k) / 100;
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    if (e[0].selAmt != double(want) / 100 && ++differences < 10) {
      ADD_FAILURE() << "quantity " << milli << " thousandths x " << k << " paise: stored " << e[0].selAmt;
    }
  }
  EXPECT_EQ(differences, 0) << ties << " ties";
}

// The item taxes of an entry are a sum of every line's amount times its tax
// percent. Invoices of 60 and 200 random lines whose tax of 12.5 % falls on
// half a paisa: the entry is the tax counted in whole numbers.
TEST_F(SundCalcTest, ItemTaxesOfLongInvoicesOnHalfAPaisaRoundAsWholeNumbers) {
  model::AccRec r;
  ASSERT_TRUE(model::AccList().GetAcc(b.items[0], r));
  model::ItemInfo info = r.Item();
  info.taxSaleCount = 1;
  info.taxSale[0].acc = b.tax;
  info.taxSale[0].percent = 12.5;
  r.SetItem(info);
  ASSERT_EQ(model::AccList().ModifyAcc(b.items[0], r), 1);
  uint64_t seed = 1285;
  auto next = [&seed](int64_t below) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return int64_t((seed >> 20) % uint64_t(below));
  };
  model::CVoucher v;
  v.hdr.type = model::kVtSales;
  int differences = 0;
  for (int n = 0; n < 3000; ++n) {
    const int lines = n % 2 ? 200 : 60;
    v.hdr.cISplit = lines;
    int64_t total = 0;
    for (int i = 0; i < lines; ++i) {
      int64_t paise = 1 + next(999999);
      if (i + 1 == lines) paise += (8 - (total + paise) % 8 + 4) % 8;  // 12.5 % on half a paisa
      v.items[size_t(i)].item = b.items[0];
      v.items[size_t(i)].amt = double(paise) / 100;
      v.items[size_t(i)].qty = 1;
      total += paise;
    }
    const int64_t tax = (total * 125 + 500) / 1000;  // in paise, half up
    Entries e{};
    e[0] = Entry(4, 0);
    e[0].selAcc = b.tax;
    vouentry::SundCalc calc(e, 1, v, false);
    calc.Recalc(0);
    if (e[0].selAmt != double(tax) / 100 && ++differences <= 5)
      ADD_FAILURE() << lines << " lines of " << total << " paise: " << e[0].selAmt << " for " << tax;
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace vouentry_test

// Voucher numbering with its files: numbers taken and previewed per series
// and period, the counters file growing only when a number is taken, and the
// series table saved and loaded whole.
#include "model/vouchers/numbering/vnum.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"
#include "tests/core/company_dir.h"

namespace model {
namespace {

using testing_support::CompanyDirTest;

// Runs the voucher numbering against files in a test directory. The fixture creates and opens the
// counters file and the series table; the tests store a series, take numbers with Assign or look
// ahead with PeekNumber, and compare text, counters and file size. Dates are packed as month index
// from January 2024 and day less one, so D(4, 5) is (4 << 8) | 4 = 1028, 5 May 2024.
int32_t D(int32_t month, int32_t day) { return (month << 8) | (day - 1); }

// A slot number, not a voucher type: the series stored here has type kVtSales.
constexpr int kSlot = 30;  // a further series of the tests

class Numbering : public CompanyDirTest {
 protected:
  // The company values go in before Fresh, so the numbering is opened with April as first month of
  // both the books and the numbering year.
  void SetUp() override {
    CompanyDirTest::SetUp();
    core::CompanyCtx().bookStart = 2024;
    core::CompanyCtx().firstMonth = 3;  // books from April 2024
    core::CompanyCtx().curDate = D(3, 1);
    core::Company().hdr.vnumYearMonth = 3;  // numbering years from April
    Fresh();
  }
  void TearDown() override {
    vnum->Close();
    CompanyDirTest::TearDown();
  }
  // Starts over with new files, so the block count begins at 0. An open object is closed first
  // because its successor uses the same files. A failed ASSERT leaves only this helper, not the
  // test that called it.
  void Fresh() {
    if (vnum) vnum->Close();
    vnum = std::make_unique<CVNum>();
    ASSERT_EQ(vnum->Create(), 1);
    ASSERT_EQ(vnum->Open(), 1);
  }
  int64_t CounterBytes() { return plat::FileSize(Path("vnum")); }

  std::unique_ptr<CVNum> vnum;
};

// One call and what must hold after it. The steps of a case share their files, so each result
// depends on the numbers taken before it.
struct Step {
  enum Op { kAssign, kPeek } op;
  int32_t date;
  const char* want;      // nullptr: no number
  int32_t blocksAfter;   // -1: not checked
};

struct Case {
  const char* what;
  int32_t reset, start, manual;
  const char* format;
  std::vector<Step> steps;
};

// Taking a number extends the file to the larger of the date's month and the counter's block, plus
// one. A series that is never reset counts in block 0, yet a number in month 4 leaves 5 blocks. A
// yearly number for March 2024, month 2, counts in block 11 and leaves 12; month 3 then uses block
// 0 and the count stays 12.
TEST_F(Numbering, SeriesPeriodsAndFormats) {
  const Case cases[] = {
      {"fixed text, $Y and #5", kResetNever, 1, 0, "INV/$Y/#5",
       {{Step::kPeek, D(4, 5), "INV/2024/00001", 0},
        {Step::kAssign, D(4, 5), "INV/2024/00001", 5},
        {Step::kAssign, D(20, 1), "INV/2025/00002", 21}}},
      {"yearly from April: 1 April restarts, March keeps the old block", kResetYearly, 1, 0, "Y#4",
       {{Step::kAssign, D(3, 1), "Y0001", 4},
        {Step::kAssign, D(14, 31), "Y0002", 15},
        {Step::kAssign, D(15, 1), "Y0001", 16},
        {Step::kAssign, D(14, 20), "Y0003", 16},
        {Step::kPeek, D(15, 2), "Y0002", 16}}},
      {"yearly from April: January to March of the base year count apart from April on",
       kResetYearly, 1, 0, "$F-$H/#4",
       {{Step::kAssign, D(2, 15), "2023-2024/0001", 12},
        {Step::kAssign, D(3, 10), "2024-2025/0001", 12},
        {Step::kAssign, D(0, 2), "2023-2024/0002", 12},
        {Step::kPeek, D(14, 31), "2024-2025/0002", 12},
        {Step::kAssign, D(15, 1), "2025-2026/0001", 16}}},
      {"daily: every day of every month its own counter", kResetDaily, 1, 0, "$D-#0",
       {{Step::kAssign, D(5, 1), "01-1", 6},
        {Step::kAssign, D(5, 1), "01-2", 6},
        {Step::kAssign, D(5, 2), "02-1", 6},
        {Step::kAssign, D(6, 1), "01-1", 7},
        {Step::kAssign, D(5, 1), "01-3", 7},
        {Step::kPeek, D(5, 2), "02-2", 7}}},
      {"monthly, preview beyond the file shows the start", kResetMonthly, 7, 0, "M#0",
       {{Step::kAssign, D(3, 1), "M7", 4},
        {Step::kPeek, D(3, 9), "M8", 4},
        {Step::kPeek, D(10, 1), "M7", 4},
        {Step::kAssign, D(4, 1), "M7", 5}}},
      {"manual: no number, no preview", kResetYearly, 1, 1, "X#4",
       {{Step::kAssign, D(3, 1), nullptr, 0},
        {Step::kPeek, D(3, 1), nullptr, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    VNumSer s;
    s.type = kVtJournal;
    s.inUse = 1;
    s.name = "Test series";
    s.reset = c.reset;
    s.start = c.start;
    s.isManual = c.manual;
    s.format = c.format;
    // Replaces the standard journal series in its slot, so the journal vouchers below are numbered
    // by the series of the case.
    ASSERT_EQ(vnum->StoreSeries(kVtJournal, s), 1);
    for (const Step& st : c.steps) {
      SCOPED_TRACE(testing::Message() << (st.op == Step::kAssign ? "assign " : "peek ") << st.date);
      if (st.op == Step::kAssign) {
        CVoucher v(st.date);
        v.hdr.type = kVtJournal;
        EXPECT_EQ(vnum->Assign(v, 0), st.want ? 1 : 0);
        EXPECT_EQ(v.hdr.vNum, st.want ? st.want : "");
      } else {
        const char* text = vnum->PeekNumber(kVtJournal, st.date);
        if (st.want)
          EXPECT_STREQ(text, st.want);
        else
          EXPECT_EQ(text, nullptr);
      }
      if (st.blocksAfter >= 0) {
        EXPECT_EQ(vnum->BlockCount(), st.blocksAfter);
        // A block holds a 256-byte slot for each of the 104 series: 104 * 256 = 26624 bytes.
        EXPECT_EQ(CounterBytes(), int64_t(st.blocksAfter) * 26624);
      }
    }
  }
}

TEST_F(Numbering, StandardSeriesAreSavedAndLoadedWhole) {
  // The table has its full length from creation on, whether slots are used or not: 104 records of
  // 112 bytes, 11648 in all.
  EXPECT_EQ(plat::FileSize(Path("vnumsch")), 104 * 112);
  VNumSer extra;
  extra.type = kVtSales;
  extra.inUse = 1;
  extra.name = "Counter Sales";
  extra.reset = kResetMonthly;
  extra.start = 100;
  extra.format = "CS#0";
  ASSERT_EQ(vnum->StoreSeries(kSlot, extra), 1);
  vnum->Close();

  CVNum again;
  ASSERT_EQ(again.Open(), 1);
  EXPECT_EQ(again.Series(kSlot), extra);
  EXPECT_EQ(again.Series(5).name, "Sales (Standard)");
  EXPECT_EQ(again.Series(5).format, "Sale#4");
  EXPECT_EQ(again.Series(50).inUse, 0);
  // Find ignores case and returns the slot, or -1 when no name matches.
  EXPECT_EQ(again.Find("counter sales"), kSlot);
  EXPECT_EQ(again.Find("SALES (STANDARD)"), 5);
  EXPECT_EQ(again.Find("nothing"), -1);
  again.Close();
}

TEST_F(Numbering, OpenFailsWithoutEitherFile) {
  vnum->Close();
  ASSERT_TRUE(plat::RemoveFile(Path("vnum")));
  CVNum a;
  EXPECT_EQ(a.Open(), 0);
  // Brings both files back, so the second failure comes from the missing vnumsch alone.
  Fresh();
  vnum->Close();
  ASSERT_TRUE(plat::RemoveFile(Path("vnumsch")));
  CVNum b;
  EXPECT_EQ(b.Open(), 0);
}

TEST_F(Numbering, RenumberingSkipsSeriesThatDoNotTakePart) {
  CVoucher sale(D(3, 1));
  sale.hdr.type = kVtSales;
  // The second argument 1 asks for a number as renumbering does. The sales series has isRenumber
  // 0, so the call returns 0 and uses up nothing: the plain call after it still gets 0001.
  EXPECT_EQ(vnum->Assign(sale, 1), 0);
  EXPECT_EQ(vnum->Assign(sale, 0), 1);
  EXPECT_EQ(sale.hdr.vNum, "Sale0001");
  CVoucher pay(D(3, 1));
  pay.hdr.type = kVtPayment;
  EXPECT_EQ(vnum->Assign(pay, 1), 1);
  EXPECT_EQ(pay.hdr.vNum, "Pymt0001");

  // Resetting clears the renumbered series only.
  vnum->ResetCounters();
  EXPECT_EQ(vnum->GetCounter(kVtPayment, D(3, 1)), 1);
  EXPECT_EQ(vnum->GetCounter(kVtSales, D(3, 1)), 2);
}

TEST_F(Numbering, CountersAndTheSeriesOfAVoucher) {
  // A counter holds the next number to give, not the last one given, so 41 previews as Rcpt0041.
  // The series is yearly, which lets 1 and 3 September share it.
  EXPECT_EQ(vnum->SetCounter(kVtReceipt, D(8, 1), 41), 1);
  EXPECT_EQ(vnum->BlockCount(), 9);
  EXPECT_EQ(vnum->GetCounter(kVtReceipt, D(8, 3)), 41);
  EXPECT_STREQ(vnum->PeekNumber(kVtReceipt, D(8, 3)), "Rcpt0041");

  VNumSer manual = vnum->Series(kVtContra);
  manual.isManual = 1;
  manual.isBlank = 1;
  ASSERT_EQ(vnum->StoreSeries(kVtContra, manual), 1);
  // A manual series has no counter: reading gives -1 and setting returns 0.
  EXPECT_EQ(vnum->GetCounter(kVtContra, D(3, 1)), -1);
  EXPECT_EQ(vnum->SetCounter(kVtContra, D(3, 1), 5), 0);

  // Custom voucher types and cash-counter configurations name their own series.
  vnum->users.cusVouSeries = [](int32_t id) { return id == 2 ? kVtContra : -1; };
  vnum->users.ccSeries = [](int32_t id) { return id == 4 ? kVtReceipt : -1; };
  CVoucher v(D(8, 2));
  v.hdr.type = kVtPayment;
  EXPECT_EQ(vnum->SeriesOf(v), kVtPayment);
  EXPECT_EQ(vnum->CanEdit(v, 0), 0);
  EXPECT_EQ(vnum->AllowBlank(v), 1);
  v.hdr.flags = kVfCusVou;
  v.hdr.cusVouId = 2;
  EXPECT_EQ(vnum->SeriesOf(v), kVtContra);
  EXPECT_EQ(vnum->CanEdit(v, 1), 1);
  EXPECT_EQ(vnum->AllowBlank(v), 1);
  EXPECT_EQ(vnum->PreviewNumber(v), 0);
  // The flags are replaced, not added to, so the custom type no longer counts; cusVouId now
  // carries the cash-counter id.
  v.hdr.flags = kVfCcVou;
  v.hdr.cusVouId = 4;
  EXPECT_EQ(vnum->SeriesOf(v), kVtReceipt);
  ASSERT_EQ(vnum->PreviewNumber(v), 1);
  EXPECT_EQ(v.hdr.vNum, "Rcpt0041");
  EXPECT_EQ(vnum->GetCounter(kVtReceipt, D(8, 3)), 41);  // a preview takes nothing

  std::string out;
  // The second and third arguments are the custom type and cash-counter ids, -1 for none. Id 2
  // leads to the manual contra series and no number, id 4 to receipts; with neither, the voucher
  // type decides.
  EXPECT_EQ(vnum->PeekNumberFor(kVtPayment, 2, -1, D(8, 2), out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(vnum->PeekNumberFor(kVtPayment, -1, 4, D(8, 2), out), 1);
  EXPECT_EQ(out, "Rcpt0041");
  EXPECT_EQ(vnum->PeekNumberFor(kVtPayment, -1, -1, D(8, 2), out), 1);
  EXPECT_EQ(out, "Pymt0001");
}

}  // namespace
}  // namespace model

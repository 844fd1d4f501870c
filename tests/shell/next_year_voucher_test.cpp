// korvo as its main builds it: a voucher dated in the year after the books
// (June 2026 in a company whose books end in March 2026), typed by keys at
// the cash counter and in a receipt. Yes to "Do you want to create account
// books for the year ?" used to end in "Invalid voucher. Cannot add." with
// nothing stored; now the books grow, the voucher is stored and the next
// year's reports show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/add_account.h"

namespace next_year_voucher_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kMsgOutsideYear = 57742, kMsgCreateBooks = 57741, kMsgAccept = 57700, kMsgCloseCounter = 32773;

class NextYearVoucherTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    // Created in March 2026, as Create New does: its books run from April
    // 2025 to March 2026.
    core::CompHdr h;
    core::InitCompHdr(h, 2026, 3);
    h.name = "Year End Traders";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    ASSERT_EQ(core::Company().Create(h), 1);
    ASSERT_EQ(core::Company().Open(h.folder), 1);
    core::CCompany& co = core::Company();
    // April 2025 to March 2026: month index 15 (April 2026) has no books.
    ASSERT_EQ(core::CalendarYear(co.hdr.firstMonth), 2025);
    ASSERT_EQ(co.hdr.booksCount, co.hdr.firstMonth + 12);
    june2026 = core::MakeDate(co.hdr.firstMonth + 14, 1);
    ASSERT_STREQ(core::DateText(june2026), "01/06/2026");
    cash = AddAccount("Till Cash", model::kGrpCash);
    sales = AddAccount("Counter Sales", model::kGrpSales);
    party = AddAccount("Rao Traders", model::kGrpDebtors);
    ASSERT_GE(cash, 0);
    ASSERT_GE(sales, 0);
    ASSERT_GE(party, 0);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  // The next dialog is message box `id`; Alt+`letter` answers it.
  void ExpectMessage(int id, char letter) {
    script.Expect(188, [id, letter](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008).substr(0, 40), core::FormatMsgId(id, "2026-27").substr(0, 40));
      AltKey(d, letter);
    });
  }
  // The question of a date outside the year, then the offer of its books.
  void ExpectBooksOffered() {
    ExpectMessage(kMsgOutsideYear, 'Y');
    ExpectMessage(kMsgCreateBooks, 'Y');
  }
  // The stored vouchers dated `date`, with their account lines.
  std::vector<model::CVoucher> VouchersOn(int32_t date) {
    std::vector<model::CVoucher> out;
    model::VouIter it;
    model::VouList().IterStart(it, core::DateRange{date, date}, -1, -1, model::kVpAll, 0);
    model::CVoucher v(0);
    while (model::VouList().IterNext(it, v)) out.push_back(v);
    return out;
  }
  static double LineOf(const model::CVoucher& v, int acc) {
    double sum = 0;
    for (int n = 0; n < v.hdr.cASplit; ++n)
      if (v.lines[size_t(n)].acc == acc) sum += v.lines[size_t(n)].amt;
    return sum;
  }
  // The books reach the last month of the year of June 2026 (March 2027).
  void ExpectBooksOfTheNextYear() {
    const core::CCompany& co = core::Company();
    EXPECT_EQ(co.hdr.booksCount, co.hdr.firstMonth + 24);
    EXPECT_EQ(core::CompanyCtx().booksCount, co.hdr.booksCount);
  }

  ModalScript script;
  int32_t june2026 = -1;
  int cash = -1, sales = -1, party = -1;
};

TEST_F(NextYearVoucherTest, CounterSaleInTheYearWithoutBooksIsStoredAfterTheBooksAreCreated) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Pen";
  r.parent = model::kGrpItems;
  r.code = "P1";
  model::ItemInfo info = r.Item();
  info.unit[0].name = "Nos";
  info.unit[0].ratio = 1;
  r.SetItem(info);
  const int pen = model::AccList().AddAcc(r);
  ASSERT_GE(pen, 0);
  model::PrList().SetPrice({.item = pen, .side = model::kSalePrice}, 12.5);
  model::CcConfigRec cfg = model::CcConfigRec::Fresh();
  cfg.name = "Front";
  cfg.accSale = sales;
  cfg.drAcc = cash;
  cfg.accDiscount = -1;
  cfg.vNum = model::kVtSales;
  cfg.flags = model::kCcUseGun | model::kCcEditDate | model::kCcDefault;
  ASSERT_EQ(model::CcConfig().Put(0, cfg), 1);
  core::Company().CurUser().confirmAccept = 0;

  int rowsLeft = -1;
  script.Expect(226, [&](DialogDriver& d) {
    AltKey(d, 'A');  // the date
    d.Type("01/06/2026");
    AltKey(d, 'I');  // the item code
    d.Type("P1");
    Enter(d);
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    ExpectBooksOffered();
    Ok(d);  // Ctrl+Enter: Add Voucher
    rowsLeft = d.dialog().GetRowCount(1004);
    ExpectMessage(kMsgCloseCounter, 'Y');
    Esc(d);
  });
  const int counterSale = MenuCommand({"Data", "Cash Counter Sale"});
  ASSERT_NE(counterSale, 0);
  ASSERT_TRUE(App().Commands().Run(counterSale));
  EXPECT_EQ(rowsLeft, 0) << "the sale was stored and the screen cleared";
  ExpectBooksOfTheNextYear();
  const std::vector<model::CVoucher> stored = VouchersOn(june2026);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].hdr.type, model::kVtSales);
  EXPECT_DOUBLE_EQ(LineOf(stored[0], cash), 12.5);
  EXPECT_DOUBLE_EQ(LineOf(stored[0], sales), -12.5);

  // Company > Next Year asks nothing more (the books are there); the
  // year's Trial Balance holds the sale.
  const int nextYear = MenuCommand({"Company", "Next Year"});
  ASSERT_NE(nextYear, 0);
  ASSERT_TRUE(App().Commands().Run(nextYear));
  EXPECT_EQ(core::CalendarYear(core::Company().hdr.firstMonth), 2026);
  script.Expect(134, [&](DialogDriver& d) {
    constexpr int kName = 0, kDebit = 3, kCredit = 4;
    bool seenCash = false, seenSales = false;
    for (int32_t row = 0; row < browsers::BrowseDlg().RowCount(); ++row) {
      if (Cell(row, kName) == "Till Cash") {
        seenCash = true;
        EXPECT_EQ(Cell(row, kDebit), "12.50");
      }
      if (Cell(row, kName) == "Counter Sales") {
        seenSales = true;
        EXPECT_EQ(Cell(row, kCredit), "12.50");
      }
    }
    EXPECT_TRUE(seenCash);
    EXPECT_TRUE(seenSales);
    Esc(d);
  });
  const int tb = MenuCommand({"Browsers", "Trial Balance"});
  ASSERT_NE(tb, 0);
  ASSERT_TRUE(App().Commands().Run(tb));
}

TEST_F(NextYearVoucherTest, ReceiptInTheYearWithoutBooksIsStoredAfterTheBooksAreCreated) {
  script.Expect(183, [](DialogDriver& d) {
    AltKey(d, 'R');  // Receipt
    Esc(d);
  });
  script.Expect(141, [](DialogDriver& d) {
    AltKey(d, 'E');  // the date
    d.Type("01/06/2026");
    // On to the reference; Enter there starts the line entry.
    for (int i = 0; i < 4 && d.FocusId() != 1095; ++i) Enter(d);
    ASSERT_EQ(d.FocusId(), 1095);
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    Ok(d);       // the date is checked as the voucher is saved
  });
  script.Expect(143, [](DialogDriver& d) {
    d.Type("Till");
    Enter(d);
    EXPECT_EQ(d.Text(1044), "Till Cash");
    AltKey(d, 'M');
    d.Type("345.60");
    Ok(d);
  });
  script.Expect(143, [](DialogDriver& d) {
    d.Type("Rao");
    Enter(d);
    EXPECT_EQ(d.Text(1044), "Rao Traders");
    Ok(d);
  });
  ExpectBooksOffered();
  ExpectMessage(kMsgAccept, 'Y');
  const int vouchers = MenuCommand({"Data", "Vouchers ..."});
  ASSERT_NE(vouchers, 0);
  ASSERT_TRUE(App().Commands().Run(vouchers));
  ExpectBooksOfTheNextYear();
  const std::vector<model::CVoucher> stored = VouchersOn(june2026);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].hdr.type, model::kVtReceipt);
  EXPECT_DOUBLE_EQ(LineOf(stored[0], cash), 345.6);
  EXPECT_DOUBLE_EQ(LineOf(stored[0], party), -345.6);
  EXPECT_DOUBLE_EQ(model::AccList().GetPeriodBal(cash, core::MakeDate(core::MonthOf(june2026), 30),
                                                 core::MakeDate(core::Company().hdr.firstMonth + 12, 1)),
                   345.6);
}

// A receipt dated inside the locked period and outside the current year was
// first asked about the year (57742) and refused only after a Yes: the lock
// is told first, and the voucher stays open for another date.
TEST_F(NextYearVoucherTest, LockedDateOutsideTheYearWasAskedAboutTheYearBeforeItWasRefused) {
  const int32_t lockedTo = core::MakeDate(core::MonthOf(june2026) - 1, 30);  // 30/04/2026
  core::Company().hdr.lockDate = lockedTo + 1;
  core::Company().UpdateContext();
  script.Expect(183, [](DialogDriver& d) {
    AltKey(d, 'R');  // Receipt
    Esc(d);
  });
  script.Expect(141, [&](DialogDriver& d) {
    AltKey(d, 'E');  // the date: locked, and in a year without books
    d.Type("15/04/2026");
    for (int i = 0; i < 4 && d.FocusId() != 1095; ++i) Enter(d);
    ASSERT_EQ(d.FocusId(), 1095);
    Enter(d);
    d.Pump(50);
    script.Expect(188, [&](DialogDriver& m) {
      EXPECT_EQ(m.Text(1008), core::FormatMsgId(1355, core::DateText(lockedTo), "add voucher"));
      Enter(m);
    });
    Ok(d);
    ASSERT_FALSE(d.Ended()) << "the voucher stays open for another date";
    // A date after the lock: the year's question follows as before.
    AltKey(d, 'E');
    d.Type("01/06/2026");
    ExpectBooksOffered();
    ExpectMessage(kMsgAccept, 'Y');
    Ok(d);
  });
  script.Expect(143, [](DialogDriver& d) {
    d.Type("Till");
    Enter(d);
    AltKey(d, 'M');
    d.Type("99");
    Ok(d);
  });
  script.Expect(143, [](DialogDriver& d) {
    d.Type("Rao");
    Enter(d);
    Ok(d);
  });
  ASSERT_TRUE(App().Commands().Run(MenuCommand({"Data", "Vouchers ..."})));
  const std::vector<model::CVoucher> stored = VouchersOn(june2026);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_DOUBLE_EQ(LineOf(stored[0], cash), 99);
}

}  // namespace next_year_voucher_test

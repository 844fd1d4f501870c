// The counter history and the counter-sale viewer: which sales of the day
// are listed, their total, canceled sales, the configuration filter, the
// viewer's steps and reprinting through the voucher formats.
#include <cstdio>
#include <fstream>

#include "core/values/company_context.h"
#include "model/counter/ccconfig.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/counter/cchist.h"
#include "vouentry/counter/countersale.h"
#include "vouprint/vouout.h"
#include "vouprint/vouprn.h"

namespace vouentry_test {
namespace {

using model::CcConfig;

// The history (312) and the viewer (313) use the same ids for their lists and Print buttons. What
// kList or kPrint refers to depends on the driver it is used with.
constexpr int kAllRadio = 1255, kOneRadio = 1254, kCfgCombo = 1487, kList = 1004, kTotal = 1882, kOpen = 1883,
              kPrint = 1100;
constexpr int kNumber = 1403, kPosition = 1017, kName = 1887, kAddress = 1886, kDiscount = 2009, kSaleTotal = 1044,
              kPrev = 1336, kNext = 1335, kTenOn = 1337, kTenBack = 1338, kFirst = 1339, kLast = 1340;

// Gives each test two counter configurations, Front in slot 0 and Back in slot 1, alike except for
// their names. Tests store sales through Sale, which returns the amount the dialogs should show.
class HistoryTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    for (int n : {0, 1}) {
      model::CcConfigRec r = model::CcConfigRec::Fresh();
      r.name = n ? "Back" : "Front";
      r.accSale = b.sales;
      r.drAcc = b.cash;
      r.accDiscount = b.expenses[0];
      r.vNum = model::kVtSales;
      ASSERT_EQ(CcConfig().Put(n, r), 1);
    }
    today = core::CompanyCtx().curDate;
  }
  // The voucher printer is shared by all tests. Its formats and outputs are cleared here because a
  // test may have set a callback that refers to its own local variables.
  void TearDown() override {
    vouprint::VouPrn().FreeAll();
    vouprint::VouPrn().Out() = vouprint::CVouPrn::Outputs{};
    EntryTest::TearDown();
  }
  // Stores a counter sale of `qty` of the first item at `rate` under
  // configuration `cfg`; returns its amount.
  double Sale(int cfg, double qty, double rate, int32_t date, uint32_t extra = 0, const std::string& info = "",
              double discount = 0) {
    // Every sale also gets one piece of the second item at a rate of 1, which explains the "+ 1"
    // in the result: 5 pieces at 10 with a discount of 2 give 49.
    vouentry::CounterSale s;
    s.Add(b.items[0], qty, rate);
    s.Add(b.items[1], 1, 1);
    model::CVoucher v;
    s.Build(v, CcConfig().Slot(cfg), cfg, date, discount);
    // The extra flags and the party text are set after Build, so that they are added to the
    // voucher it has made.
    v.hdr.flags |= extra;
    v.addInfo = info;
    // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    return qty * rate + 1 - discount;
  }
  std::string ItemName(int n) { return model::AccList().GetAccName(b.items[size_t(n)]); }

  // The working date before any sale is stored. Storing a voucher can move that date, so tests set
  // it back from here before they open the history.
  int32_t today = -1;
};

TEST_F(HistoryTest, TheDaysCounterSalesWithCanceledOnesAndTheirTotal) {
  double all = 0, back = 0;
  // The sales come to 11, 21, 31, 41, 51 and 61, or 216 together. The canceled one of 31 is listed
  // and also counted in the total; the Back sale of 22 brings it to 238.
  for (int i = 0; i < 6; ++i) all += Sale(0, i + 1, 10, today, i == 2 ? uint32_t(model::kVfCanceled) : 0u);
  back = Sale(1, 3, 7, today);
  all += back;
  Sale(0, 1, 99, core::MakeDate(b.firstMonth, 2));  // another day
  // An ordinary sale of the day is no counter sale.
  model::CVoucher plain(today);
  plain.hdr.type = model::kVtSales;
  plain.hdr.party = b.customers[0];
  plain.hdr.cISplit = 0;
  bookgen::VouGen::Line(plain, b.customers[0], 5);
  bookgen::VouGen::Line(plain, b.sales, -5);
  plain.hdr.amtParty = 5;
  ASSERT_EQ(model::VouList().Add(plain, {.skipAfterHook = true}), 1);
  // The date is held both in the company header and in the context, and both are set back after
  // the sale of another day.
  core::Company().hdr.curDate = core::CompanyCtx().curDate = today;

  script.Expect(312, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(kList), 7);
    EXPECT_EQ(d.dialog().GetSelRow(kList), 6);  // the last row
    EXPECT_EQ(d.dialog().GetCell(kList, 2, 0), "Cancelled");
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 0), "");
    // Each item name is followed by a comma and a space, the last one too.
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 2), ItemName(0) + ", " + ItemName(1) + ", ");
    EXPECT_EQ(d.dialog().GetCell(kList, 3, 3), "41.00");
    char total[64];
    std::snprintf(total, sizeof total, "Total: Rs. %.2f", all);
    EXPECT_EQ(d.Text(kTotal), total);
    EXPECT_FALSE(d.dialog().IsEnabled(kCfgCombo));
    // The selected configuration (the one given: "Back") only.
    d.Click(kOneRadio);
    EXPECT_TRUE(d.dialog().IsEnabled(kCfgCombo));
    EXPECT_EQ(ComboText(d, kCfgCombo), "Back");
    ASSERT_EQ(d.dialog().GetRowCount(kList), 1);
    std::snprintf(total, sizeof total, "Total: Rs. %.2f", back);
    EXPECT_EQ(d.Text(kTotal), total);
    // Choosing another configuration fills the list again at once, without a further click.
    SelectText(d, kCfgCombo, "Front");
    EXPECT_EQ(d.dialog().GetRowCount(kList), 6);
    d.Click(kAllRadio);
    EXPECT_EQ(d.dialog().GetRowCount(kList), 7);
    d.Click(ui::kIdOk);
  });
  std::unique_ptr<core::ListboxServer> list = CcConfig().GetUserList();
  vouentry::CCcHist dlg(*list, 1);
  dlg.DoModal();
}

// Open on an empty list must do nothing. No script for the viewer is queued, since none should
// appear.
TEST_F(HistoryTest, AnEmptyDayListsNothingWithATotalOfZero) {
  Sale(0, 1, 10, core::MakeDate(b.firstMonth, 4));
  // Storing made that day the working date; the history shows the first.
  core::Company().hdr.curDate = core::CompanyCtx().curDate = today;
  script.Expect(312, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(kList), 0);
    EXPECT_EQ(d.Text(kTotal), "Total: Rs. 0.00");
    d.Click(kOpen);  // nothing to open: no viewer
    d.Click(ui::kIdOk);
  });
  std::unique_ptr<core::ListboxServer> list = CcConfig().GetUserList();
  vouentry::CCcHist dlg(*list, 0);
  dlg.DoModal();
}

// The viewer's lines come from its own voucher even while the history's
// rows are drawn behind it.
TEST_F(HistoryTest, TheViewerStepsOneAndTenAtATimeAndShowsTheParty) {
  // Sale 4 has a name, an address and a discount, while sale 5 has only a name. Stepping from one
  // to the other shows whether fields of the earlier sale are left standing.
  for (int i = 0; i < 8; ++i)
    Sale(0, i + 1, 10, today, 0, i == 4 ? "Ravi Kumar\tMG Road\tBangalore" : (i == 5 ? "Only Name" : ""), i == 4 ? 2 : 0);
  script.Expect(312, [this](DialogDriver& d) {
    // The viewer's script is queued from inside the history's script and runs when Open is clicked
    // further down. The row at index 4 then shows as position 5.
    script.Expect(313, [this](DialogDriver& v) {
      EXPECT_EQ(v.Text(kPosition), "5 / 8");
      EXPECT_EQ(v.Text(kName), "Ravi Kumar");
      EXPECT_EQ(v.Text(kAddress), "MG Road");
      EXPECT_EQ(v.Text(kDiscount), "2.00");
      EXPECT_EQ(v.Text(kSaleTotal), "49.00");  // 5 x 10 + 1 - 2
      ASSERT_EQ(v.dialog().GetRowCount(kList), 2);
      EXPECT_EQ(v.dialog().GetCell(kList, 0, 0), ItemName(0));
      EXPECT_EQ(v.dialog().GetCell(kList, 0, 1), "5");  // a sale shows positive
      EXPECT_EQ(v.dialog().GetCell(kList, 0, 4), "50.00");
      // Ten on from position 5 of 8 stops at 8, and ten back from 3 stops at 1. Steps past either
      // end leave the position as it is.
      v.Click(kTenOn);
      EXPECT_EQ(v.Text(kPosition), "8 / 8");
      v.Click(kNext);
      EXPECT_EQ(v.Text(kPosition), "8 / 8");
      v.Click(kPrev);
      v.Click(kPrev);
      v.Click(kPrev);
      v.Click(kPrev);
      v.Click(kPrev);
      EXPECT_EQ(v.Text(kPosition), "3 / 8");
      v.Click(kTenBack);
      EXPECT_EQ(v.Text(kPosition), "1 / 8");
      v.Click(kPrev);
      EXPECT_EQ(v.Text(kPosition), "1 / 8");
      v.Click(kLast);
      EXPECT_EQ(v.Text(kPosition), "8 / 8");
      v.Click(kFirst);
      v.Click(kNext);
      v.Click(kNext);
      v.Click(kNext);
      v.Click(kNext);
      v.Click(kNext);
      EXPECT_EQ(v.Text(kPosition), "6 / 8");
      EXPECT_EQ(v.Text(kName), "Only Name");
      EXPECT_EQ(v.Text(kAddress), "");
      EXPECT_EQ(v.Text(kDiscount), "0.00");
      v.Click(ui::kIdOk);
    });
    d.Select(kList, 4);
    d.Click(kOpen);
    d.Click(ui::kIdOk);
  });
  std::unique_ptr<core::ListboxServer> list = CcConfig().GetUserList();
  vouentry::CCcHist dlg(*list, 0);
  dlg.DoModal();
}

TEST_F(HistoryTest, PrintOffersTheFormatsOfTheSalesConfiguration) {
  Sale(0, 2, 10, today);
  vouprint::CVouPrn& prn = vouprint::VouPrn();
  std::vector<std::string> pages;
  prn.Out().programFolder = program.path();
  // Takes the place of showing the page: it keeps the first line of the written file for the check
  // below and then removes the file.
  prn.Out().showHtml = [&pages](const std::string& path) {
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    pages.push_back(first);
    std::remove(path.c_str());
  };
  const char* names[] = {"Front Slip", "Back Slip", "Sales Bill"};
  // Each pair is the kind of link and its id. Kind 2 ties a format to a counter configuration,
  // here 0 or 1, and kind 0 to a voucher type. The plain Sales format must therefore not be
  // offered for a counter sale.
  const int applies[][2] = {{2, 0}, {2, 1}, {0, int(model::kVtSales)}};
  for (int s = 0; s < 3; ++s) {
    vouprint::VPrnFmt& f = prn.Slot(s);
    f = vouprint::VPrnFmt{};
    f.inUse = 1;
    f.name = names[s];
    f.format = vouprint::kFmtHtml;
    f.appliesType = applies[s][0];
    f.applId = applies[s][1];
    f.html = {std::string(names[s]) + " {copyName}", "", "-", "-", ""};
    f.copyName[0] = "Copy";
  }
  host.ExpectPick({0});
  script.Expect(312, [](DialogDriver& d) {
    d.Click(kPrint);
    d.Click(ui::kIdOk);
  });
  std::unique_ptr<core::ListboxServer> list = CcConfig().GetUserList();
  vouentry::CCcHist dlg(*list, 0);
  dlg.DoModal();
  ASSERT_EQ(host.picks.size(), 1u);
  // Only the format of configuration 0 applies to the sale.
  EXPECT_EQ(host.picks[0].rows, (std::vector<std::pair<std::string, int32_t>>{{"Front Slip", 0}}));
  // The placeholder in the first html part is replaced by the copy name, so "Front Slip
  // {copyName}" prints as "Front Slip Copy".
  EXPECT_EQ(pages, (std::vector<std::string>{"Front Slip Copy"}));
}


// Sales deleted by another user after the list was made do not read: the
// viewer showed the deleted header's line count and amount over the lines
// left from the sale shown before.
TEST_F(HistoryTest, ADeletedSaleInTheViewerShowedTheLinesOfTheSaleBefore) {
  for (int i = 0; i < 4; ++i) Sale(0, i + 1, 10, today, 0, "Name" + std::to_string(i) + "\tRoad " + std::to_string(i));
  script.Expect(312, [this](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(kList), 4);
    // The sales are deleted straight in the store while the history is open, so its list still has
    // four rows. Indexes 1 and 2 are the viewer's positions 2 and 3.
    ASSERT_EQ(model::VouList().Delete(1), 1);
    ASSERT_EQ(model::VouList().Delete(2), 1);
    script.Expect(313, [this](DialogDriver& v) {
      EXPECT_EQ(v.Text(kName), "Name0");
      EXPECT_EQ(v.dialog().GetRowCount(kList), 2);
      // Both deleted sales are visited in a row. The position still counts them out of 4, but
      // every field must be empty or zero and the list without lines.
      for (int pos = 2; pos <= 3; ++pos) {
        v.Click(kNext);
        EXPECT_EQ(v.Text(kPosition), std::to_string(pos) + " / 4");
        for (int id : {kNumber, kName, kAddress}) EXPECT_EQ(v.Text(id), "") << "position " << pos << ", control " << id;
        EXPECT_EQ(v.dialog().GetRowCount(kList), 0) << "position " << pos;
        EXPECT_EQ(v.Text(kSaleTotal), "0.00") << "position " << pos;
        EXPECT_EQ(v.Text(kDiscount), "0.00") << "position " << pos;
        v.Click(kPrint);  // nothing to print: no formats offered
      }
      // The next sale still exists, and its lines and party must appear in full after the two
      // empty positions.
      v.Click(kNext);
      EXPECT_EQ(v.Text(kName), "Name3");
      EXPECT_EQ(v.Text(kAddress), "Road 3");
      ASSERT_EQ(v.dialog().GetRowCount(kList), 2);
      EXPECT_EQ(v.dialog().GetCell(kList, 0, 1), "4");
      EXPECT_EQ(v.Text(kSaleTotal), "41.00");  // 4 x 10 + 1
      v.Click(ui::kIdOk);
    });
    d.Select(kList, 0);
    d.Click(kOpen);
    d.Click(ui::kIdOk);
  });
  std::unique_ptr<core::ListboxServer> list = CcConfig().GetUserList();
  vouentry::CCcHist dlg(*list, 0);
  dlg.DoModal();
  // Print was clicked at both deleted sales, and neither click may have offered a choice of
  // formats.
  EXPECT_TRUE(host.picks.empty());
}

}  // namespace
}  // namespace vouentry_test

// The party voucher dialog (entry mode 7) and the account voucher dialog
// over stored vouchers: unbalanced lines refused and the balancing line
// proposed; an audited voucher read-only for a user without the right.
#include "tests/vouentry/vou_fixture.h"

#include "core/values/date.h"
#include "ids/dialogs/vouentry.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/vouparty.h"

namespace vouentry_test {
namespace {

class VouPartyTest : public VouEntryTest {};

TEST_F(VouPartyTest, UnbalancedLinesAreRefusedAndTheBalanceIsProposed) {
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.expenses[0];
  v.lines[0].amt = 500;
  v.lines[1].acc = b.capital;
  v.lines[1].amt = -400;
  host.ExpectMessage(57736);
  script.Expect(321, [](DialogDriver& d) {
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Focus(1004);
    d.Pump(100);
    d.Click(ui::kIdCancel);
  });
  script.Expect(143, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1029), "100.00");
    EXPECT_EQ(d.dialog().GetCurSel(1048), 1) << "100 Cr";
    d.Click(ui::kIdCancel);
  });
  vouentry::EntryArgs args;
  args.vou = &v;
  vouentry::CVouPartyEdit dlg(args);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(v.hdr.cASplit, 2);
}

TEST_F(VouPartyTest, LineWithoutAccountIsRefused) {
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.capital;
  v.lines[0].amt = 70;
  v.lines[1].acc = -1;
  v.lines[1].amt = -70;
  host.ExpectMessage(1395);
  script.Expect(321, [](DialogDriver& d) {
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.Click(ui::kIdCancel);
  });
  vouentry::EntryArgs args;
  args.vou = &v;
  vouentry::CVouPartyEdit dlg(args);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
}

TEST_F(VouPartyTest, SameAccountTwiceIsAcceptedHere) {
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.capital;
  v.lines[0].amt = 70;
  v.lines[1].acc = b.capital;
  v.lines[1].amt = -70;
  script.Expect(321, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  vouentry::EntryArgs args;
  args.vou = &v;
  vouentry::CVouPartyEdit dlg(args);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.changed, 1);
}

// A mistyped year grew the books by years at once without a word; the
// dialog now asks, naming the date and how far the books would grow, and
// creates them only after a Yes.
TEST_F(VouPartyTest, MistypedYearExtendedTheBooksByYearsWithoutAsking) {
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  v.hdr.date = Date(5);
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.capital;
  v.lines[0].amt = 70;
  v.lines[1].acc = b.expenses[0];
  v.lines[1].amt = -70;
  const int32_t far = core::MakeDate(b.firstMonth + 40, 10);
  const std::string typed = core::DateText(far);
  const int32_t growth = core::YearStartMonthOf(far) + 12 - core::CompanyCtx().booksCount;
  ASSERT_GT(growth, 12);
  const int32_t books = core::CompanyCtx().booksCount;
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    host.ExpectMessage(57742, core::kIdYes);
    host.ExpectMessage(61259, yes ? core::kIdYes : core::kIdNo);
    script.Expect(321, [&](DialogDriver& d) {
      d.SetText(dlgid::vou::Date, "");
      d.Focus(dlgid::vou::Date);
      d.Type(typed);
      d.Key(ui::kVkReturn);
      if (yes) return;
      EXPECT_FALSE(d.Ended()) << "No keeps the dialog open on the date";
      const std::string asked = host.seen().back().text;
      EXPECT_NE(asked.find(core::DateText(far, 1)), std::string::npos) << asked;
      EXPECT_NE(asked.find("by " + std::to_string(growth) + " months"), std::string::npos) << asked;
      d.Key(ui::kVkEscape);
    });
    vouentry::EntryArgs args;
    args.vou = &v;
    vouentry::CVouPartyEdit dlg(args);
    EXPECT_EQ(dlg.DoModal(), yes ? ui::kIdOk : ui::kIdCancel);
    // A No creates nothing; a Yes creates the books to the end of the
    // date's year, so that the store takes the voucher.
    EXPECT_EQ(core::CompanyCtx().booksCount, yes ? core::YearStartMonthOf(far) + 12 : books);
    if (yes) {
      EXPECT_EQ(v.hdr.date, far);
    }
  }
}

TEST_F(VouPartyTest, AuditedVoucherInTheAccountDialogStepsWithoutWriting) {
  const int32_t id = Store(model::kVtPayment, b.expenses[0], b.cash, 25, Date(8));
  ASSERT_GE(id, 0);
  model::VouList().SetAudited(id, 1);
  core::UserRec& u = core::Company().CurUser();
  u.maskA = ~uint32_t(core::kRightAdmin | core::kRightUnlockVouchers | core::kRightReadOnly);
  for (auto& r : u.types) {
    r.flags = 0xFFFF;
    r.addDays = r.editDays = r.viewDays = r.deleteDays = 9999;
  }
  const auto files = Files();
  int more = 0, gone = 0;
  script.Expect(141, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(ui::kIdOk));
    EXPECT_FALSE(d.dialog().IsEnabled(1013)) << "no Add on a read-only voucher";
    d.Click(dlgid::vou::Next);
  });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 0);
  EXPECT_EQ(more, 1335);
  EXPECT_EQ(Files(), files);
}

}  // namespace
}  // namespace vouentry_test

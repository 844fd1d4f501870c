// The account voucher dialog with its line dialog: the self-balancing first
// line, the proposed balancing line and the focus on the remark, the checks
// of OK (an unbalanced voucher is refused), Cancel of a line leaving it as
// it was, the line limit, and fixed custom entries computed by formulas.
#include "tests/vouentry/vou_fixture.h"

#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "ids/dialogs/vouentry.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/edvousund.h"
#include "vouentry/vouedit.h"

namespace vouentry_test {
namespace {

// Controls of the voucher dialog, 141. In its list, column 0 is the account, 1 the debit and 2 the
// credit.
constexpr int kList = 1004, kDrTotal = 1098, kCrTotal = 1099;
// Controls of the line dialog, 143. On kSide, selection 0 is debit and 1 is credit.
constexpr int kSide = 1048, kAcc = 1044, kAmount = 1029, kDescr = 1653;

// The tests queue the answers to the line dialog (143) before the voucher dialog (141) runs,
// because line dialogs open from inside the voucher dialog's own callback while it pumps or
// clicks. Answers for the same dialog are used in the order they were queued. In the stored lines
// a debit is positive and a credit negative.
class VouEditTest : public VouEntryTest {
 protected:
  // Answers one account line dialog: account by name, amount typed (empty: as proposed).
  void Line(const std::string& account, const std::string& amount, int side = -1) {
    // The strings are captured by value: the callback runs after Line has returned, when
    // temporaries such as the result of Name() no longer exist.
    script.Expect(143, [this, account, amount, side](DialogDriver& d) {
      if (side >= 0) d.Select(kSide, side);
      SelectAccount(d, account);
      if (!amount.empty()) d.SetText(kAmount, amount);
      d.Click(ui::kIdOk);
    });
  }
  // Picks the account by the text shown in the list, so the tests don't depend on the list's
  // order.
  static void SelectAccount(DialogDriver& d, const std::string& name) {
    ui::Dialog& g = d.dialog();
    for (int i = 0; i < g.GetCount(kAcc); ++i)
      if (g.GetItemText(kAcc, i) == name) {
        d.Select(kAcc, i);
        return;
      }
    // This failure does not stop the callback, so the caller still clicks its button and the
    // dialog can end.
    ADD_FAILURE() << "no account '" << name << "' offered";
  }
  std::string Name(int acc) const { return model::AccList().GetAccName(acc); }
  // Reads the voucher at the highest index, which is where a newly added one lands. The check is
  // an EXPECT because ASSERT cannot be used in a function that returns a value.
  model::CVoucher Last() {
    model::CVoucher v(0);
    EXPECT_EQ(model::VouList().Read(model::VouList().VouCount() - 1, v, model::kVpAll), 1);
    return v;
  }
};

TEST_F(VouEditTest, PaymentWithASelfBalancingCashLine) {
  const int32_t before = model::VouList().VouCount();
  script.Expect(141, [this](DialogDriver& d) {
    d.Focus(kList);  // the list's focus starts line entry
    // The four line dialogs queued below are answered during this pump, so the cells checked next
    // already hold their lines.
    d.Pump(100);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 0), Name(b.cash));
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "");
    // The angle brackets mark the amount the line works out for itself: 100 + 50 debit on the
    // other lines gives 150 in the credit column.
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 2), "<150.00>");
    EXPECT_EQ(d.dialog().GetCell(kList, 1, 1), "100.00");
    EXPECT_EQ(d.dialog().GetCell(kList, 2, 1), "50.00");
    EXPECT_EQ(d.Text(kDrTotal), "150.00");
    EXPECT_EQ(d.Text(kCrTotal), "0.00") << "the first line is left out of the totals while it balances";
    d.Click(ui::kIdOk);
  });
  script.Expect(143, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCurSel(kSide), 1) << "a payment's first line is a credit";
    EXPECT_FALSE(d.dialog().IsEnabled(kSide));
    SelectAccount(d, Name(b.cash));
    // A zero amount on the first line is what makes it balance itself; it follows the later lines
    // until the voucher is stored with -150.
    d.SetText(kAmount, "0");
    d.Click(ui::kIdOk);
  });
  Line(Name(b.expenses[0]), "100");
  Line(Name(b.expenses[1]), "50", 0);
  // Cancelling the fourth line dialog ends line entry without adding a line, so three lines are
  // stored.
  script.Expect(143, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 1);
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  const model::CVoucher v = Last();
  ASSERT_EQ(v.hdr.cASplit, 3);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, -150);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, 100);
  EXPECT_DOUBLE_EQ(v.lines[2].amt, 50);
  // The header's party and its amount come from the first line, with the balanced amount and its
  // sign, not the 0 that was typed.
  EXPECT_EQ(v.hdr.party, b.cash);
  EXPECT_DOUBLE_EQ(v.hdr.amtParty, -150);
}

TEST_F(VouEditTest, JournalProposesTheBalancingLineThenFocusesTheRemark) {
  script.Expect(141, [](DialogDriver& d) {
    d.Focus(kList);
    d.Pump(100);
    d.Key(ui::kVkShift);  // back in the dialog as the user is
    EXPECT_EQ(d.FocusId(), dlgid::vou::Remark);
    d.Click(ui::kIdOk);
  });
  // The side is left as proposed; the stored +500 below shows that it was debit.
  Line(Name(b.expenses[0]), "500");
  // Only the account is chosen here. Amount and side stay as proposed, which is the 500 credit
  // still missing after the first line. The voucher then balances, and no third line dialog is
  // scripted because entry should stop there.
  script.Expect(143, [this](DialogDriver& d) {
    EXPECT_EQ(d.Text(kAmount), "500.00");
    EXPECT_EQ(d.dialog().GetCurSel(kSide), 1) << "500 Cr proposed";
    SelectAccount(d, Name(b.capital));
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtJournal, {.postItems = 1, .askCustom = true}), 1);
  const model::CVoucher v = Last();
  ASSERT_EQ(v.hdr.cASplit, 2);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 500);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, -500);
}

TEST_F(VouEditTest, UnbalancedJournalIsRefused) {
  // 100 Dr / 90 Cr: the store would take it; the dialog must not.
  const int32_t before = model::VouList().VouCount();
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  v.hdr.cASplit = 2;
  v.lines[0] = model::ASplit{};
  v.lines[0].acc = b.expenses[0];
  v.lines[0].amt = 100;
  v.lines[1].acc = b.capital;
  v.lines[1].amt = -90;
  host.ExpectMessage(57736);
  script.Expect(141, [](DialogDriver& d) {
    d.Click(ui::kIdOk);
    // A refused OK leaves the dialog open, so the script has to cancel it for DoModal to return.
    EXPECT_FALSE(d.Ended());
    d.Click(ui::kIdCancel);
  });
  // The dialog is built directly, without EnterNewVou, so the lines can be set to values of the
  // test's choosing. It works on the caller's voucher through this pointer, so v must outlive dlg.
  vouentry::EntryArgs args;
  args.vou = &v;
  vouentry::CVouEdit dlg(args);
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(model::VouList().VouCount(), before);
}

TEST_F(VouEditTest, RefusalsOfOkTable) {
  struct Case {
    const char* what;
    int type;
    int lines;
    int acc0, acc1;
    double amt0, amt1;
    int message;
  };
  // The two amounts of every row add up to 0, so the refusal comes from the fault named in the row
  // and not from an unbalanced total. An account of -1 means none is set.
  const Case cases[] = {
      {"one line", model::kVtJournal, 1, b.expenses[0], -1, 0, 0, 57699},
      {"line without account", model::kVtJournal, 2, b.expenses[0], -1, 10, -10, 1395},
      {"first line without amount", model::kVtJournal, 2, b.expenses[0], b.capital, 0, 0, 1405},
      {"same account twice", model::kVtJournal, 2, b.capital, b.capital, 10, -10, 1406},
      {"payment without cash or bank", model::kVtPayment, 2, b.expenses[0], b.expenses[1], -10, 10, 1407},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh voucher and dialog for each row keep one refusal from affecting the next.
    model::CVoucher v;
    v.hdr.type = c.type;
    // The second line is filled in for every row; in the one-line case this count is what leaves
    // it out.
    v.hdr.cASplit = c.lines;
    v.lines[0].acc = c.acc0;
    v.lines[0].amt = c.amt0;
    v.lines[1].acc = c.acc1;
    v.lines[1].amt = c.amt1;
    host.ExpectMessage(c.message);
    script.Expect(141, [](DialogDriver& d) {
      d.Click(ui::kIdOk);
      EXPECT_FALSE(d.Ended());
      d.Click(ui::kIdCancel);
    });
    vouentry::EntryArgs args;
    args.vou = &v;
    vouentry::CVouEdit dlg(args);
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  }
}

TEST_F(VouEditTest, CancelledLineDialogLeavesTheLineAsItWas) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(5));
  model::VouList().hooks.beforeEdit = nullptr;
  int more = 0, gone = 0;
  // Taken after Store, so the comparison covers only what the edit itself writes.
  const auto files = Files();
  script.Expect(141, [](DialogDriver& d) {
    d.Select(kList, 0);
    // The line dialog opens and is cancelled inside this click, so the cell checked next shows the
    // line after the Cancel.
    d.Click(1005);
    EXPECT_EQ(d.dialog().GetCell(kList, 0, 1), "40.00");
    d.Click(ui::kIdOk);
  });
  script.Expect(143, [this](DialogDriver& d) {
    // Account, amount and description are all changed before Cancel, so a value that leaked into
    // the line would show in the cell or in the files.
    SelectAccount(d, Name(b.expenses[1]));
    d.SetText(kAmount, "77");
    d.SetText(kDescr, "changed");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(model::VouList().Edit(id, {}, more, gone), 0) << "nothing changed, nothing written";
  EXPECT_EQ(Files(), files);
}

// An edited voucher's date inside the locked period was refused with the
// words of an entry ("Cannot add voucher."): typed by keys into the date of
// a voucher opened for editing, the refusal says edit.
TEST_F(VouEditTest, ALockedDateTypedInAnEditWasRefusedAsAnAdd) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(5));
  ASSERT_GE(id, 0);
  const int32_t lockWas = core::Company().hdr.lockDate;
  core::Company().hdr.lockDate = Date(2) + 1;  // locked up to Date(2)
  // The header was changed directly, so the context is refreshed by hand, here and again after the
  // restore.
  core::Company().UpdateContext();
  host.AllowMessage(1355);
  int more = 0, gone = 0;
  const auto files = Files();
  size_t told = 0;
  script.Expect(141, [&](DialogDriver& d) {
    d.Key('E', {false, false, true});  // the date
    ASSERT_EQ(d.FocusId(), int(dlgid::vou::Date));
    // Selects the whole text so that the typed date replaces the old one. Date(1) lies in the
    // locked period, while the voucher's own Date(5) does not.
    d.dialog().SetEditSel(dlgid::vou::Date, 0, -1);
    d.Type(core::DateText(Date(1)));
    // Counted just before OK, so that told holds only the messages raised by the refusal.
    const size_t before = host.seen().size();
    d.Key(ui::kVkReturn, {true, false, false});  // OK
    d.Pump(50);
    told = host.seen().size() - before;
    EXPECT_FALSE(d.Ended()) << "the voucher stays open for another date";
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(model::VouList().Edit(id, {}, more, gone), 0);
  // Restored before the next ASSERT, which would leave the test at once and skip the restore.
  core::Company().hdr.lockDate = lockWas;
  core::Company().UpdateContext();
  ASSERT_GE(told, 1u);
  bool saidEdit = false;
  for (const auto& m : host.seen()) {
    if (m.text.find("Cannot add voucher.") != std::string::npos) ADD_FAILURE() << m.text;
    // The message names the last locked day, Date(2), which is one day before the value held in
    // lockDate.
    if (m.text == core::FormatMsgId(1355, core::DateText(Date(2)), "edit voucher")) saidEdit = true;
  }
  EXPECT_TRUE(saidEdit);
  EXPECT_EQ(Files(), files);
}

// OK of an edited voucher asked the right to add vouchers: a user who may
// edit Journals but not add them could not save an edit.
TEST_F(VouEditTest, AnEditWasRefusedToAUserWhoMayEditButNotAdd) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(5));
  ASSERT_GE(id, 0);
  core::UserRec& u = core::Company().CurUser();
  // A full copy, because both the general rights and the Journal flags are changed below.
  const core::UserRec saved = u;
  u.maskA = core::kRightChangeDate;
  // Journals may be edited and viewed but not added, so an OK that asked for the add right would
  // be refused.
  u.types[model::kVtJournal].flags = core::kVouEdit | core::kVouView;
  int more = 0, gone = 0;
  script.Expect(141, [](DialogDriver& d) {
    d.Key('F', {false, false, true});  // the reference
    d.Type("edited");
    d.Key(ui::kVkReturn, {true, false, false});  // OK
    EXPECT_TRUE(d.Ended()) << "the edit was refused";
    // Closes the dialog if OK was refused, so the test fails on the check above instead of leaving
    // the dialog open.
    if (!d.Ended()) d.Click(ui::kIdCancel);
  });
  const int stored = model::VouList().Edit(id, {}, more, gone);
  // The rights are put back before the checks, as a failing ASSERT would return early.
  u = saved;
  EXPECT_EQ(stored, 1);
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
  EXPECT_EQ(h.ref, "edited");
}

TEST_F(VouEditTest, AddStopsAtTheStoresLineLimit) {
  model::CVoucher v;
  v.hdr.type = model::kVtJournal;
  // One line below kMaxASplit is already full for this dialog: Add is refused with the message and
  // the count stays as it is. No line dialog is scripted, since none should open.
  v.hdr.cASplit = model::kMaxASplit - 1;
  for (int n = 0; n < v.hdr.cASplit; ++n) {
    v.lines[size_t(n)].acc = n % 2 ? b.capital : b.expenses[0];
    v.lines[size_t(n)].amt = n % 2 ? -1 : 1;
  }
  host.ExpectMessage(57687);
  script.Expect(141, [](DialogDriver& d) {
    d.Click(1013);
    d.Click(ui::kIdCancel);
  });
  vouentry::EntryArgs args;
  args.vou = &v;
  vouentry::CVouEdit dlg(args);
  dlg.DoModal();
  EXPECT_EQ(v.hdr.cASplit, model::kMaxASplit - 1);
}

TEST_F(VouEditTest, FixedCustomEntriesBalanceTheJournalAndLeaveTheDefinitionAlone) {
  model::CusVouRec def;
  def.name = "Sale Journal";
  def.inUse = 1;
  def.vouType = model::kVtJournal;
  def.vNumSer = model::kVtJournal;  // the series the definition dialog gives a new type
  def.isFixed = 1;
  def.entryCount = 3;
  // Gives each entry its initial values first, so the fields not set below are defined.
  for (int i = 0; i < 3; ++i) model::CCusVou::InitEntry(def.entries[size_t(i)]);
  // A given amount of 1000 on the credit side, stored as -1000.
  def.entries[0].prompt = "Sales";
  def.entries[0].amtType = 1;
  def.entries[0].amt = 1000;
  def.entries[0].signType = 1;
  def.entries[0].acc = b.sales;
  // A computed amount: the factor 0.1 applied to the 1000 of sales gives 100, also credit.
  def.entries[1].prompt = "Tax";
  def.entries[1].amtType = 2;
  def.entries[1].amtBasedOn = 4;
  def.entries[1].mulFactor = 0.1;
  def.entries[1].signType = 1;
  def.entries[1].acc = b.tax;
  // No amount is given for the party. It takes what balances the others, 1000 + 100 = 1100, on the
  // debit side.
  def.entries[2].prompt = "Party";
  def.entries[2].amtType = 0;
  def.entries[2].signType = 0;
  def.entries[2].acc = b.customers[0];
  ASSERT_EQ(model::CusVou().PutDef(3, def), 1);
  std::vector<uint8_t> before(model::CusVouRec::kSize), after(model::CusVouRec::kSize);
  // Read back from the store rather than from def, so both snapshots are the stored definition in
  // its serialized form and can be compared byte by byte.
  model::CusVou().GetDef(3)->Store(before.data());

  script.Expect(141, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Sale Journal (Journal)");
    EXPECT_FALSE(d.dialog().IsVisible(1013)) << "fixed entries: no Add";
    // With fixed entries, focusing the list opens dialog 220 with all entries at once instead of
    // one line dialog after another.
    d.Focus(kList);
    d.Pump(50);
    d.Click(ui::kIdOk);
  });
  script.Expect(220, [](DialogDriver& d) {
    using vouentry::CEdVouSund;
    EXPECT_EQ(d.Text(CEdVouSund::AmtId(0)), "1000.00");
    EXPECT_EQ(d.Text(CEdVouSund::AmtId(1)), "100.00");
    EXPECT_EQ(d.Text(CEdVouSund::AmtId(2)), "1100.00");
    EXPECT_EQ(d.Text(CEdVouSund::SignTextId(2)), "Dr");
    EXPECT_EQ(d.Text(CEdVouSund::SignTextId(0)), "Cr");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtJournal, {.postItems = 1, .customId = 3}), 1);
  const model::CVoucher v = Last();
  ASSERT_EQ(v.hdr.cASplit, 3);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, -1000);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, -100);
  EXPECT_DOUBLE_EQ(v.lines[2].amt, 1100);
  EXPECT_EQ(v.lines[2].acc, b.customers[0]);
  EXPECT_TRUE(v.hdr.flags & model::kVfCusVou);
  model::CusVou().GetDef(3)->Store(after.data());
  EXPECT_EQ(before, after) << "the working values stay out of the definition";
}

}  // namespace
}  // namespace vouentry_test

namespace vouentry_test {
namespace {

TEST_F(VouEditTest, TypeChangeFromPaymentToReceiptSwapsSidesAndDropsSplits) {
  model::CVoucher v;
  v.hdr.type = model::kVtPayment;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.cash;
  v.lines[0].amt = -100;
  v.lines[1].acc = b.expenses[0];
  v.lines[1].amt = 100;
  // One split of each kind, on different lines, so the test shows that both are dropped when the
  // type changes.
  v.costSplits[1].push_back(model::CSplit{100, 0});
  v.osbSplits[0].push_back(model::OsbSplit{});
  script.Expect(141, [](DialogDriver& d) {
    // The type dialog (135) is answered inside this click, so the title checked next is already
    // that of the new type.
    d.Click(1337);
    EXPECT_EQ(d.dialog().GetWindowText(), "Receipt");
    // Cancel does not take the type change back: the dialog has already changed the caller's
    // voucher, which is why v is checked after DoModal.
    d.Click(ui::kIdCancel);
  });
  script.Expect(135, [](DialogDriver& d) {
    ui::Dialog& g = d.dialog();
    bool found = false;
    // Here 1004 is the type list of dialog 135, not the voucher's line list. The loop runs on
    // after finding Receipt so that every item is checked against Payment.
    for (int i = 0; i < g.GetCount(1004); ++i) {
      EXPECT_NE(g.GetItemText(1004, i), "Payment") << "the current type is not offered";
      if (g.GetItemText(1004, i) == "Receipt") {
        d.Select(1004, i);
        found = true;
      }
    }
    EXPECT_TRUE(found);
    d.Click(ui::kIdOk);
  });
  vouentry::EntryArgs args;
  args.vou = &v;
  vouentry::CVouEdit dlg(args);
  dlg.DoModal();
  EXPECT_EQ(v.hdr.type, model::kVtReceipt);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 100);
  EXPECT_DOUBLE_EQ(v.lines[1].amt, -100);
  EXPECT_EQ(v.CostCount(1), 0);
  EXPECT_EQ(v.OsbCount(0), 0);
}

}  // namespace
}  // namespace vouentry_test

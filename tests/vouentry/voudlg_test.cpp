// The entry-dialog base and the entry seams: EnterNewVou's dispatch by entry
// mode, a refused voucher reopening as typed, the store's edit seam writing
// only real changes, the lock and audit states, the custom-field page and
// the party closing line. A small dialog over the account voucher's layout
// stands for a family.
#include "tests/vouentry/vou_fixture.h"

#include <algorithm>
#include <cstdio>

#include "core/values/amount.h"
#include "core/values/date.h"
#include "ids/dialogs/vouentry.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/buffer/voutype.h"

namespace vouentry_test {
namespace {

using vouentry::CVouDlg;
using vouentry::EntryArgs;

// The smallest family: the base's header and the OK/Cancel protocol; the
// lines are whatever the factory put into the buffer.
class StandInDlg : public CVouDlg {
 public:
  explicit StandInDlg(const EntryArgs& a) : CVouDlg(141, "DLG_VOUEDIT.HTM", a) {}
  int okRuns = 0;

 protected:
  bool OnInitDialog() override {
    CVouDlg::OnInitDialog();
    UpdateAll();
    return false;
  }
  void EnableControls() override {}
  void OnOK() override {
    BeginOk();
    if (!SaveCustomFields()) return;
    if (lockedOld) {
      CloseLockedOk();
      return;
    }
    GetHeaderFields();
    ReadStatusBoxes();
    AcceptOk();
  }
  void OnCancel() override { CancelVoucher(); }
};

class VouDlgTest : public VouEntryTest {
 protected:
  void SetUp() override {
    VouEntryTest::SetUp();
    // Mode 0 opens the stand-in; a new voucher gets a balanced payment.
    vouentry::RegisterEntryDialog(model::kUiJournal, [this](const EntryArgs& a) {
      seen.push_back(a);
      if (a.isNew && a.vou->hdr.cASplit == 0) {
        a.vou->hdr.cASplit = 2;
        a.vou->lines[0].acc = b.cash;
        a.vou->lines[0].amt = -100;
        a.vou->lines[1].acc = b.expenses[0];
        a.vou->lines[1].amt = 100;
        a.vou->hdr.party = b.cash;
        a.vou->hdr.amtParty = -100;
      }
      return std::make_unique<StandInDlg>(a);
    });
  }
  std::vector<EntryArgs> seen;
};

TEST_F(VouDlgTest, NewPaymentOpensTheDialogOfItsModeAndIsStored) {
  const int32_t before = model::VouList().VouCount();
  std::string shownNumber;
  script.Expect(141, [&](DialogDriver& d) {
    shownNumber = d.Text(dlgid::vou::Num);
    EXPECT_EQ(d.Text(dlgid::vou::Date), core::DateText(core::CompanyCtx().curDate));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::vou::Prev));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::vou::Next));
    d.SetText(dlgid::vou::Ref, "R-1");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].isNew, 1);
  EXPECT_EQ(seen[0].orig, nullptr);
  EXPECT_EQ(seen[0].cusVou, nullptr);
  EXPECT_FALSE(shownNumber.empty()) << "the number of the series is previewed";
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(before, v, model::kVpAll), 1);
  EXPECT_EQ(v.hdr.type, model::kVtPayment);
  EXPECT_EQ(v.hdr.ref, "R-1");
  EXPECT_EQ(v.hdr.vNum, shownNumber);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, -100);
}

// The store's pane seam was never filled, so the status bar kept "V:0"
// after a voucher was saved.
TEST_F(VouDlgTest, StatusBarCountRefreshedAfterASavedVoucher) {
  struct PaneHost : testing_support::ScriptedHost {
    std::vector<int32_t> shown;
    void UpdateStatusPanes() override { shown.push_back(model::VouList().curYearCount); }
  } panes;
  model::VouList().CountYear();
  const int32_t before = model::VouList().curYearCount;
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 1);
  ASSERT_FALSE(panes.shown.empty()) << "the panes were not refreshed";
  EXPECT_EQ(panes.shown.back(), before + 1);
  EXPECT_EQ(model::VouList().Delete(model::VouList().VouCount() - 1), 1);
  EXPECT_EQ(panes.shown.back(), before);
}

TEST_F(VouDlgTest, LongWindows1252RemarkIsStoredUpToItsLimit) {
  std::string remark(520, 'x');
  remark.replace(0, 8, "Caf\xE9 \x80 ");
  remark.replace(497, 3, "\xFC\xDF\xE9");
  script.Expect(141, [&](DialogDriver& d) {
    d.SetText(dlgid::vou::Remark, remark);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 1);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(model::VouList().VouCount() - 1, v, model::kVpAll), 1);
  EXPECT_EQ(v.remark, remark.substr(0, 500));
}

// A full disk for the company's files: a write that would make one longer
// is refused; one within its length is made.
std::string fullFolder;
bool RefuseGrowth(const plat::File& f, int64_t offset, size_t n) {
  return f.Path().compare(0, fullFolder.size(), fullFolder) == 0 && offset + int64_t(n) > f.Size();
}

// The entry dialog offers a voucher the store refused again: on a full disk
// each further OK stored another part-written copy, all of which the next
// open's rebuild kept. Each OK on the full disk is now refused and told,
// and the OK after room is back stores the voucher once.
TEST_F(VouDlgTest, EachOkOnAFullDiskStoredAnotherCopy) {
  const int32_t before = model::VouList().VouCount();
  host.AllowMessage(61601);
  fullFolder = core::Company().FolderPath() + "/";
  plat::SetWriteFault(&RefuseGrowth);
  for (int ok = 0; ok < 3; ++ok)
    script.Expect(141, [ok](DialogDriver& d) {
      if (ok == 2) plat::SetWriteFault(nullptr);  // room again before the third OK
      d.Click(ui::kIdOk);
    });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 1);
  plat::SetWriteFault(nullptr);
  const auto ids = host.MessageIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 61601), 2);
  EXPECT_EQ(seen.size(), 3u) << "the dialog is offered again after each refusal";
  EXPECT_EQ(model::VouList().VouCount(), before + 1);
  EXPECT_FALSE(core::Global().RebuildPending()) << "nothing was left for a rebuild";
}

TEST_F(VouDlgTest, CancelledEntryStoresNothing) {
  const auto files = Files();
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 0);
  EXPECT_EQ(Files(), files);
}

TEST_F(VouDlgTest, AVoucherRefusedByTheBeforeAddHookReopensWithEverythingTyped) {
  int asked = 0;
  model::VouList().hooks.beforeAdd = [&](model::CVoucher&) { return ++asked > 1 ? 1 : 0; };
  const int32_t before = model::VouList().VouCount();
  script.Expect(141, [](DialogDriver& d) {
    d.SetText(dlgid::vou::Ref, "R-2");
    d.SetText(dlgid::vou::Remark, "typed remark");
    d.Click(dlgid::vou::Canceled);
    d.Click(ui::kIdOk);
  });
  script.Expect(141, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(dlgid::vou::Ref), "R-2");
    EXPECT_EQ(d.Text(dlgid::vou::Remark), "typed remark");
    EXPECT_EQ(d.dialog().GetCheck(dlgid::vou::Canceled), 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 1);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(model::VouList().VouCount(), before + 1);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(before, v, model::kVpAll), 1);
  EXPECT_EQ(v.hdr.ref, "R-2");
  EXPECT_EQ(v.remark, "typed remark");
  EXPECT_DOUBLE_EQ(v.lines[1].amt, 100) << "the lines survived the refusal";

  // Refused, then cancelled: nothing stored and the result is 0.
  asked = -5;
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 0);
  EXPECT_EQ(model::VouList().VouCount(), before + 1);
}

TEST_F(VouDlgTest, EditWritesOnlyRealChanges) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(5));
  ASSERT_GE(id, 0);
  const auto files = Files();
  int more = 0, gone = 0;
  script.Expect(141, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 0) << "OK without a change writes nothing";
  EXPECT_EQ(more, 1);
  EXPECT_EQ(Files(), files);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().isNew, 0);
  EXPECT_NE(seen.back().orig, nullptr);

  script.Expect(141, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::vou::Next));
    d.Click(dlgid::vou::Next);
  });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 0);
  EXPECT_EQ(more, 1335);
  EXPECT_EQ(Files(), files);

  script.Expect(141, [](DialogDriver& d) {
    d.SetText(dlgid::vou::Ref, "changed");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 1);
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
  EXPECT_EQ(h.ref, "changed");
}

// Another computer deleted the voucher while it was open here: OK wrote
// nothing and said nothing, so the browser took the edit for saved.
TEST_F(VouDlgTest, EditOfAVoucherDeletedMeanwhileReportsItGone) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(5));
  ASSERT_GE(id, 0);
  int more = 0, gone = 0;
  script.Expect(141, [id](DialogDriver& d) {
    ASSERT_EQ(model::VouList().Delete(id), 1);
    d.SetText(dlgid::vou::Ref, "changed");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 0);
  EXPECT_EQ(gone, 1) << "the caller must tell the user and refresh its list";
  model::CVoucher v(0);
  EXPECT_EQ(model::VouList().Read(id, v, model::kVpAll), 0) << "not brought back";
}

// An edit the store refused on OK (a record check, a locked period) lost
// everything typed once the message was shown: the dialog closed and the
// edit was dropped. It reopens as typed until stored or cancelled.
TEST_F(VouDlgTest, EditRefusedByTheStoreLostWhatWasTyped) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(5));
  ASSERT_GE(id, 0);
  int more = 0, gone = 0;
  // The record check refuses a line naming no account (61251, line 2).
  host.ExpectMessage(61251);
  script.Expect(141, [&](DialogDriver& d) {
    d.SetText(dlgid::vou::Ref, "typed ref");
    d.Click(dlgid::vou::Posted);
    seen.back().vou->lines[1].acc = 1 << 20;
    d.Click(ui::kIdOk);
  });
  script.Expect(141, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(dlgid::vou::Ref), "typed ref");
    EXPECT_EQ(d.dialog().GetCheck(dlgid::vou::Posted), 0);
    EXPECT_EQ(seen.back().vou->lines[1].acc, 1 << 20) << "the same buffer reopens";
    seen.back().vou->lines[1].acc = b.capital;
    d.Click(ui::kIdOk);
  });
  const size_t opened = seen.size();
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 1);
  EXPECT_EQ(seen.size() - opened, 2u);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(more, 1);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(id, v, model::kVpAll), 1);
  EXPECT_EQ(v.hdr.ref, "typed ref");
  EXPECT_TRUE(v.hdr.flags & model::kVfNoPost);
  EXPECT_DOUBLE_EQ(v.lines[0].amt, 40) << "the lines survived the refusal";

  // Refused for a period locked meanwhile, then cancelled: nothing written
  // and no change reported.
  const int32_t lockWas = core::Company().hdr.lockDate;
  const auto files = Files();
  host.ExpectMessage(1355);
  script.Expect(141, [&](DialogDriver& d) {
    d.SetText(dlgid::vou::Ref, "second try");
    core::Company().hdr.lockDate = Date(6);
    d.Click(ui::kIdOk);
  });
  script.Expect(141, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(dlgid::vou::Ref), "second try");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 0);
  core::Company().hdr.lockDate = lockWas;
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(Files(), files);
}

TEST_F(VouDlgTest, AuditedVoucherWithoutUnlockRightIsReadOnlyAndStepsWithoutWriting) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(6));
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
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::vou::Audited));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::vou::Ref));
    EXPECT_TRUE(d.dialog().IsVisible(dlgid::vou::LockPic));
    EXPECT_EQ(d.Text(dlgid::vou::Status), "Voucher is audited");
    EXPECT_EQ(d.FocusId(), ui::kIdCancel);
    d.Click(dlgid::vou::Next);
  });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 0);
  EXPECT_EQ(more, 1335);
  EXPECT_EQ(Files(), files);

  // With the right, the same voucher may be unticked: OK and Audited enabled.
  u.maskA |= core::kRightUnlockVouchers;
  script.Expect(141, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsEnabled(ui::kIdOk));
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::vou::Audited));
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(model::VouList().Edit(id, {.hasNext = true}, more, gone), 0);
}

TEST_F(VouDlgTest, ScriptLockedVoucherShowsTheReason) {
  const int32_t id = Store(model::kVtJournal, b.expenses[0], b.capital, 40, Date(6));
  model::VouList().hooks.beforeEdit = [](model::CVoucher&, int32_t) { return 0; };
  int more = 0, gone = 0;
  script.Expect(141, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(dlgid::vou::Status), "This voucher is locked by script");
    EXPECT_FALSE(d.dialog().IsEnabled(ui::kIdOk));
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(model::VouList().Edit(id, {}, more, gone), 0);
}

TEST_F(VouDlgTest, CustomFieldPageShowsEightAPageInOrder) {
  const int place = model::kCusPlaceVou + model::kVtPayment;
  model::CCusData& cus = model::CusData();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(cus.AddField(place, "F" + std::to_string(i), model::kCftString), 1);
  model::CusPlace defs = *cus.GetPlace(place);
  // F1 and F2 tie and keep their order; F0 and F9 go to the second page.
  defs.defs[9].order = 5000;
  defs.defs[0].order = 100;
  defs.defs[1].order = 0;
  defs.defs[2].order = 0;
  ASSERT_EQ(cus.PutPlace(place, defs), 1);
  defs = *cus.GetPlace(place);
  ASSERT_EQ(defs.defs[9].order, 4999) << "the store keeps orders below 5000, so F9 is shown last";
  const int32_t before = model::VouList().VouCount();
  script.Expect(141, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(vouentry::CfLabelId(0)), "F1");
    EXPECT_EQ(d.Text(vouentry::CfLabelId(1)), "F2");
    EXPECT_TRUE(d.dialog().IsEnabled(dlgid::vou::CfNext));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::vou::CfPrev));
    d.SetText(vouentry::CfComboId(0), "first value");
    d.Click(dlgid::vou::CfNext);
    EXPECT_EQ(d.Text(vouentry::CfLabelId(0)), "F0");
    EXPECT_TRUE(d.dialog().IsVisible(vouentry::CfLabelId(1)));
    EXPECT_FALSE(d.dialog().IsVisible(vouentry::CfLabelId(2)));
    EXPECT_FALSE(d.dialog().IsEnabled(dlgid::vou::CfNext));
    d.SetText(vouentry::CfComboId(0), "zero");
    d.Click(dlgid::vou::CfPrev);
    EXPECT_EQ(d.Text(vouentry::CfComboId(0)), "first value");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(vouentry::EnterNewVou(model::kVtPayment, {.postItems = 1, .askCustom = true}), 1);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(before, v, model::kVpAll), 1);
  EXPECT_EQ(model::CCusData::ValueOf(v.cusData, 0), "zero");
  EXPECT_EQ(model::CCusData::ValueOf(v.cusData, 1), "first value");
}

TEST_F(VouDlgTest, PartyClosingTextCountsTheVoucherBeingEntered) {
  model::CVoucher v(Date(10));
  v.hdr.type = model::kVtPayment;
  v.hdr.cASplit = 2;
  v.lines[0].acc = b.cash;
  v.lines[0].amt = -250;
  v.lines[1].acc = b.expenses[1];
  v.lines[1].amt = 250;
  ASSERT_EQ(core::CompanyCtx().decimals, 2);
  double end = 1, at = 1;
  EXPECT_EQ(std::string(model::CVouList::PartyClosingText(b.expenses[2], v, nullptr)),
            "Closing: 0.00 Dr");
  model::CVouList::PartyClosingText(b.expenses[1], v, nullptr, &end, &at);
  EXPECT_DOUBLE_EQ(end, 250);
  // A later voucher moves the year end but not the balance at the date.
  ASSERT_GE(Store(model::kVtJournal, b.expenses[1], b.capital, 30, Date(20)), 0);
  const std::string text = model::CVouList::PartyClosingText(b.expenses[1], v, nullptr, &end, &at);
  EXPECT_DOUBLE_EQ(end, 280);
  EXPECT_DOUBLE_EQ(at, 250);
  EXPECT_EQ(text, "Closing: 250.00 Dr (Year End: 280.00 Dr)");
  EXPECT_EQ(std::string(model::CVouList::PartyClosingText(-1, v, nullptr)), "");
}

// Editing a voucher whose stored version was canceled or not posted took
// that version out of the balance although it never counted, and a stored
// version dated after the edited date was not taken out of the year end.
// Figures: the books hold a posted 30 Dr at day 5 (and the stored version
// where it posted); the closing line is what the books show once the edit
// is stored, checked by storing it.
TEST_F(VouDlgTest, PartyClosingTextTookOutAStoredVersionThatNeverPosted) {
  const int acc = b.expenses[1];
  ASSERT_GE(Store(model::kVtJournal, acc, b.capital, 30, Date(5)), 0);
  struct Case {
    const char* name;
    uint32_t storedFlags, workFlags;
    int storedDay, workDay;
    double at, end;  // 30 from day 5, plus 60 where the edit posts
  } const kCases[] = {
      {"canceled stored, posted edit", model::kVfCanceled, 0, 8, 8, 90, 90},
      {"not-posted stored, posted edit", model::kVfNoPost, 0, 8, 8, 90, 90},
      {"posted stored, posted edit", 0, 0, 8, 8, 90, 90},
      {"posted stored, canceled edit", 0, model::kVfCanceled, 8, 8, 30, 30},
      {"canceled stored, canceled edit", model::kVfCanceled, model::kVfCanceled, 8, 8, 30, 30},
      {"posted stored moved earlier", 0, 0, 20, 10, 90, 90},
      {"posted stored moved later", 0, 0, 3, 10, 90, 90},
      {"posted stored moved before day 5", 0, 0, 20, 4, 60, 90},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    model::CVoucher v(Date(c.storedDay));
    v.hdr.type = model::kVtJournal;
    v.hdr.flags = c.storedFlags;
    v.hdr.cASplit = 2;
    v.lines[0].acc = acc;
    v.lines[0].amt = 100;
    v.lines[1].acc = b.capital;
    v.lines[1].amt = -100;
    v.hdr.party = acc;
    v.hdr.amtParty = 100;
    ASSERT_EQ(model::VouList().Add(v), 1);
    const int32_t id = model::VouList().VouCount() - 1;
    model::CVoucher stored(0), work(0);
    ASSERT_EQ(model::VouList().Read(id, stored, model::kVpAll), 1);
    ASSERT_EQ(model::VouList().Read(id, work, model::kVpAll), 1);
    work.hdr.flags = (work.hdr.flags & ~uint32_t(model::kVfCanceled | model::kVfNoPost)) | c.workFlags;
    work.hdr.date = Date(c.workDay);
    work.lines[0].amt = 60;
    work.lines[1].amt = -60;
    work.hdr.amtParty = 60;
    double end = 0, at = 0;
    const std::string text = model::CVouList::PartyClosingText(acc, work, &stored, &end, &at);
    EXPECT_DOUBLE_EQ(at, c.at);
    EXPECT_DOUBLE_EQ(end, c.end);
    char want[92];
    if (c.at == c.end) std::snprintf(want, sizeof want, "Closing: %.2f Dr", c.end);
    else std::snprintf(want, sizeof want, "Closing: %.2f Dr (Year End: %.2f Dr)", c.at, c.end);
    EXPECT_EQ(text, want);
    // The books once the edit is stored agree with the figures.
    ASSERT_EQ(model::VouList().Modify(id, work), 1);
    const int32_t start = core::YearStartOf(work.hdr.date);
    EXPECT_DOUBLE_EQ(model::AccList().GetPeriodBal(acc, work.hdr.date, start), c.at);
    EXPECT_DOUBLE_EQ(model::AccList().GetPeriodBal(acc, core::YearEndOf(work.hdr.date), start), c.end);
    ASSERT_EQ(model::VouList().Delete(id), 1);
  }
}

}  // namespace
}  // namespace vouentry_test

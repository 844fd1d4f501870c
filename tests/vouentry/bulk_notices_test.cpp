// The notices of a bulk save: every listener of the voucher store's
// print-on-save and after-add events hears each saved voucher once, after
// the save's change section, including a listener that joined while the
// save ran; the store's own add keeps the notices until they are run.
#include <vector>

#include "core/host/event.h"
#include "core/store/sync.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/bulk_fixture.h"
#include "vouentry/bulk/bulksave.h"
#include "vouentry/bulk/mulvou.h"

namespace vouentry_test {
namespace {

constexpr int kNoticeRows = 4;

// What one listener heard: the amounts of the vouchers, and whether any
// notice came inside a change section.
struct NoticesHeard {
  std::vector<double> printed, added;
  bool inSection = false;
};

core::Listening HearNotices(NoticesHeard& heard, bool print) {
  model::CVouList::Hooks& h = model::VouList().hooks;
  auto note = [&heard, print](model::CVoucher& v, int32_t) {
    heard.inSection |= core::Sync().WriteDepth() != 0;
    (print ? heard.printed : heard.added).push_back(v.lines[1].amt);
  };
  return print ? h.printOnSave.Listen(note) : h.afterAdd.Listen(note);
}

class BulkNoticesTest : public BulkTest {
 protected:
  void SetUp() override {
    BulkTest::SetUp();
    model::VouList().hooks.printOnSave = nullptr;
    model::VouList().hooks.afterAdd = nullptr;
  }
  void TearDown() override {
    model::VouList().hooks.printOnSave = nullptr;
    model::VouList().hooks.afterAdd = nullptr;
    BulkTest::TearDown();
  }
  void BuildPayment(int row, model::CVoucher& v) const {
    v.hdr.type = model::kVtPayment;
    v.hdr.date = core::MakeDate(b.firstMonth, 1 + row);
    vouentry::SetMulVouLines(model::kVtPayment, b.expenses[0], b.banks[0], 100.0 + row, v);
  }
};

// Bulk save put the store's hooks aside while it ran and put back the ones
// it had taken: a listener joined meanwhile (a script loaded by a company
// open in a row's build, a window opened) was dropped and heard nothing.
TEST_F(BulkNoticesTest, ListenerJoinedDuringABulkSaveWasDropped) {
  NoticesHeard early, late;
  core::Listening earlyPrint = HearNotices(early, true), earlyAdd = HearNotices(early, false);
  core::Listening latePrint, lateAdd;
  bool joined = false, saving = false;
  vouentry::BulkSaver saver(kNoticeRows, [&](int row, model::CVoucher& v) {
    // Joins once, in the saving pass (the trial pass builds every row first).
    if (!joined && saving) {
      latePrint = HearNotices(late, true);
      lateAdd = HearNotices(late, false);
      joined = true;
    }
    BuildPayment(row, v);
  });
  ASSERT_EQ(saver.Trial(), 0);
  saving = true;
  std::vector<char> saved;
  ASSERT_EQ(saver.Save(core::SectionId::kBulkVouchers, saved), kNoticeRows);
  ASSERT_TRUE(joined);
  const std::vector<double> all = {100, 101, 102, 103};
  for (const NoticesHeard* h : {&early, &late}) {
    EXPECT_EQ(h->printed, all);
    EXPECT_EQ(h->added, all);
    EXPECT_FALSE(h->inSection);
  }
}

// The store's add with deferred notices: nothing is heard until RunDeferred,
// which makes the notices the add would have made, in order, with each
// voucher read back, and empties the list.
TEST_F(BulkNoticesTest, AddKeepsItsNoticesUntilTheyAreRun) {
  struct Case {
    model::VouAddAsk ask;
    std::vector<double> printed, added;
  };
  const std::vector<Case> cases = {
      {{}, {100, 101}, {100, 101}},
      {{.skipAfterHook = true}, {100, 101}, {}},
      {{.importing = true}, {}, {100, 101}},
      {{.skipAfterHook = true, .importing = true}, {}, {}},
  };
  for (const Case& c : cases) {
    NoticesHeard heard;
    core::Listening print = HearNotices(heard, true), add = HearNotices(heard, false);
    model::CVouList::DeferredNotices notices;
    for (int row = 0; row < 2; ++row) {
      model::CVoucher v(0);
      BuildPayment(row, v);
      ASSERT_EQ(model::VouList().Add(v, c.ask, &notices), 1);
    }
    EXPECT_TRUE(heard.printed.empty() && heard.added.empty()) << "heard before the notices were run";
    model::VouList().RunDeferred(notices);
    EXPECT_EQ(heard.printed, c.printed) << c.ask.skipAfterHook << c.ask.importing;
    EXPECT_EQ(heard.added, c.added) << c.ask.skipAfterHook << c.ask.importing;
    EXPECT_TRUE(notices.calls.empty());
    model::VouList().RunDeferred(notices);
    EXPECT_EQ(heard.printed.size() + heard.added.size(), c.printed.size() + c.added.size()) << "run twice";
  }
}

}  // namespace
}  // namespace vouentry_test

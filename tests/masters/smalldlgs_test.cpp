// Outstanding Slabs, Batch Details, Replace Account and Service Heads.
#include "core/values/date.h"
#include "masters/servicedlg.h"
#include "masters/smalldlgs.h"
#include "model/groups/grprec.h"
#include "tests/masters/masters_fixture.h"

namespace masters_test {
namespace {

// Four small master dialogs are run through scripts, and each test then checks what the dialog
// left in the company header, the batch record, the returned ids or the account list. A script is
// queued under the dialog's id and played while DoModal runs, so scripts and expected messages
// must be set up before that call. In these scripts control 1 is OK and 2 is Cancel.
constexpr int kFirstSlab = 1553;

TEST_F(MastersTest, SlabsStopAtZeroAndMustGrow) {
  const struct {
    std::vector<std::string> typed;
    bool refused;
    std::vector<int> stored;
  } cases[] = {{{"30", "60", "90", "0", "120"}, false, {30, 60, 90}},
               {{"30", "30"}, true, {}},
               {{"0", "45"}, false, {}},
               {{"", "45"}, false, {}}};
  for (const auto& c : cases) {
    // Cleared for each case, so the count checked after DoModal comes from this dialog and not
    // from the case before.
    core::Company().hdr.osbSlabCount = 0;
    masters::COsbSlabs dlg;
    if (c.refused) host.ExpectMessage(32790);
    script.Expect(253, [&](DialogDriver& d) {
      // All twelve boxes are written, the unused ones with empty text, so nothing the dialog
      // loaded stays in them. In the first case the 0 in the fourth box ends the list and the 120
      // after it is dropped.
      for (int i = 0; i < 12; ++i) d.SetText(kFirstSlab + i, i < int(c.typed.size()) ? c.typed[size_t(i)] : "");
      d.Click(1);
      if (c.refused) {
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(d.FocusId(), kFirstSlab + 1);
        d.Click(2);
      }
    });
    dlg.DoModal();
    const core::CompHdr& h = core::Company().hdr;
    ASSERT_EQ(h.osbSlabCount, int(c.stored.size()));
    for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(h.osbSlab[i], c.stored[i]);
  }
  // The header was saved: the slabs survive reopening.
  core::Company().hdr.osbSlabCount = 0;
  masters::COsbSlabs again;
  script.Expect(253, [](DialogDriver& d) {
    d.SetText(kFirstSlab, "15");
    d.SetText(kFirstSlab + 1, "45");
    d.Click(1);
  });
  again.DoModal();
  Reopen();
  EXPECT_EQ(core::Company().hdr.osbSlabCount, 2);
  EXPECT_EQ(core::Company().hdr.osbSlab[1], 45);
}

TEST_F(MastersTest, BatchExpiryAndDaysFollowEachOther) {
  int32_t april = b.firstMonth;
  ASSERT_EQ(core::DaysInMonth(april), 30);  // the generated year starts in April
  model::BatchRec batch;
  batch.mfgDate = core::MakeDate(april, 1);
  batch.nDays = 30;
  masters::CBatchDetails dlg(batch);
  script.Expect(159, [&](DialogDriver& d) {
    // The day of manufacture counts as day one: from 1 April, 30 days end on the 30th, an expiry
    // on the 10th gives 10 days, and 5 days end on the 5th.
    EXPECT_EQ(d.Text(1002), core::DateText(core::MakeDate(april, 30)));
    d.SetText(1002, core::DateText(core::MakeDate(april, 10)));
    d.Focus(1003);  // leaving the expiry date
    EXPECT_EQ(d.Text(1003), "10");
    d.SetText(1003, "5");
    d.Focus(1000);
    EXPECT_EQ(d.Text(1002), core::DateText(core::MakeDate(april, 5)));
    d.Click(1);  // no name yet
    EXPECT_FALSE(d.Ended());
    d.SetText(1000, "B-0412");
    d.Click(1);
  });
  host.ExpectMessage(57684);
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(batch.name, "B-0412");
  EXPECT_EQ(batch.nDays, 5);
  // Counted the same way, zero days would end the day before manufacture; the date itself must
  // come back instead.
  EXPECT_EQ(masters::BatchExpiry(batch.mfgDate, 0), batch.mfgDate);
}

TEST_F(MastersTest, ReplaceAccountStartsOnCashAndReturnsBothIds) {
  masters::CReplAccDlg dlg;
  std::string target = model::AccList().GetAccName(b.expenses[0]);
  script.Expect(186, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetItemText(1186, d.dialog().GetCurSel(1186)), "Cash");
    SelectText(d, 1187, target);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // The script leaves 1186 alone, so this 0 is the id of the Cash entry it started on.
  EXPECT_EQ(dlg.Source(), 0);
  EXPECT_EQ(dlg.Target(), b.expenses[0]);
}

TEST_F(MastersTest, ServiceHeadsAddRenameAndRefuseADuplicate) {
  masters::CServiceDlg dlg;
  script.Expect(227, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetRowCount(1004), 0);
    d.Click(1013);
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    d.Click(1013);  // the same name again
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    d.Click(1);
  });
  // One name prompt for each click on 1013. Both type the same name, so the second meets 61207 and
  // the list keeps one row.
  for (int i = 0; i < 2; ++i)
    script.Expect(132, [](DialogDriver& d) {
      d.SetText(1005, "Freight Charges");
      d.Click(1);
    });
  host.ExpectMessage(61207);
  dlg.DoModal();
  int head = model::AccList().FindByName("Freight Charges", 4);
  ASSERT_GE(head, 0);
  EXPECT_EQ(model::AccList().GetGroup(head), model::kGrpService);
}

}  // namespace
}  // namespace masters_test

// The numbering dialogs: the sample's length limit, the manual series, the
// two exclusive check boxes and the numbering year's question.
#include <gtest/gtest.h>

#include "core/company/company.h"
#include "dialogs/basedlg.h"
#include "masters/numbering/vnumdlgs.h"
#include "model/vouchers/numbering/vnum.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/store_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Exercises the series editor and the list of series through their controls. The editor works on a
// series the test holds: OK writes the controls back into it, Cancel leaves it as it was, so the
// tests compare that object after DoModal. The list dialog instead changes the numbering year in
// the company header. Scripts and expected messages are queued before DoModal, and script failures
// are reported in TearDown.
constexpr int kFormat = 1133, kSample = 1428, kManual = 1125, kAuto = 1124, kRenumber = 1126, kEditable = 1149;

class VNumDlgTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ui::EnsureApplication();
    dialogs::SetReturnForNextField(false);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    StoreTest::TearDown();
  }
  ModalScript script;
};

TEST_F(VNumDlgTest, SampleOfTwentyCharactersDisablesOk) {
  model::VNumSer s = model::VNum().Series(model::kVtSales);
  masters::CEdVNum dlg(s);
  script.Expect(166, [](DialogDriver& d) {
    // "#8" gives 8 characters: "00000318".
    struct Case {
      const char* format;
      // With the number 318, "INV/#8/$Y/AB" gives 4 + 8 + 1 + 4 + 1 + 2 = 20 characters, where $Y
      // takes four. One letter less gives 19, the longest sample that leaves OK enabled.
      size_t length;
    } cases[] = {{"#8", 8}, {"INV/#8/$Y/AB", 20}, {"INV/#8/$Y/A", 19}, {"#0", 3}};
    for (const Case& c : cases) {
      d.SetText(kFormat, c.format);
      EXPECT_EQ(d.Text(kSample).size(), c.length) << c.format;
      EXPECT_EQ(d.dialog().IsEnabled(1), c.length < 20) << c.format;
    }
    // The sample still shows the last case: "#0" pads nothing, so the bare number remains. OK is
    // enabled again and this format is the one stored.
    EXPECT_EQ(d.Text(kSample), "318");
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(s.format, "#0");
}

TEST_F(VNumDlgTest, ManualSeriesDisablesEveryFormatControl) {
  model::VNumSer s = model::VNum().Series(model::kVtSales);
  s.format = "S-#4";
  masters::CEdVNum dlg(s);
  script.Expect(166, [](DialogDriver& d) {
    const int formatControls[] = {kFormat, 1132, 1128, 1131, 1134, 1139, 1143, 1148, 1151, 2041, 2044, kSample};
    // The same controls are checked in both directions, so one that stays disabled after the
    // return to automatic numbering is caught too. The format text has to survive the round trip.
    d.Click(kManual);
    for (int id : formatControls) EXPECT_FALSE(d.dialog().IsEnabled(id)) << id;
    EXPECT_TRUE(d.dialog().IsEnabled(1127));
    EXPECT_FALSE(d.dialog().IsEnabled(kRenumber));
    d.Click(kAuto);
    for (int id : formatControls) EXPECT_TRUE(d.dialog().IsEnabled(id)) << id;
    EXPECT_EQ(d.Text(kFormat), "S-#4");
    // The two check boxes exclude each other.
    d.Click(kEditable);
    d.Click(kRenumber);
    EXPECT_EQ(d.dialog().GetCheck(kEditable), 0);
    d.Click(kEditable);
    EXPECT_EQ(d.dialog().GetCheck(kRenumber), 0);
    // The last click on the pair left Editable ticked and Renumber clear. Going to manual keeps
    // that, which gives the 1, 1, 0 expected after DoModal.
    d.Click(kManual);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(s.isManual, 1);
  EXPECT_EQ(s.isEditable, 1);
  EXPECT_EQ(s.isRenumber, 0);
}

TEST_F(VNumDlgTest, NegativeStartAndBlankNameAreRefused) {
  model::VNumSer s = model::VNum().Series(model::kVtSales);
  // A copy to compare with after Cancel, as the dialog was given the series itself.
  const model::VNumSer before = s;
  masters::CEdVNum dlg(s);
  host.ExpectMessage(1379);
  host.ExpectMessage(57684);
  script.Expect(166, [](DialogDriver& d) {
    d.SetText(1132, "-5");
    d.Click(1);
    EXPECT_EQ(d.FocusId(), 1132);
    // The start number is put right first, so that the second OK gets as far as the name. Three
    // spaces count as a blank name.
    d.SetText(1132, "1");
    d.SetText(1000, "   ");
    d.Click(1);
    EXPECT_EQ(d.FocusId(), 1000);
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(s, before);
}

TEST_F(VNumDlgTest, AnsweringNoToTheYearChangeKeepsTheList) {
  // Months count from 0 here, so 3 is the year from April to March and 0, chosen below, the one
  // from January.
  core::Company().hdr.vnumYearMonth = 3;
  masters::CLstVNum dlg;
  host.ExpectMessage(1368, core::kIdNo);
  host.ExpectMessage(1368, core::kIdYes);
  script.Expect(241, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetItemText(1888, 3), "April to March");
    EXPECT_EQ(d.dialog().GetCurSel(1888), 3);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "");  // a standard series is used
    d.Select(1888, 0);
    // The first OK is answered No: the dialog stays open and keeps the new choice. The second OK
    // asks again, gets Yes, and the header takes month 0.
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.dialog().GetCurSel(1888), 0);
    d.Click(1);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(core::Company().hdr.vnumYearMonth, 0);
}

}  // namespace

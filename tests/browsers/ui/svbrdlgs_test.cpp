// Save Browser and Saved Browsers: an empty name keeps the dialog open, the
// parameter box shows only with a parameter text, the list shows what the
// user may see, and Delete asks 1414 before removing the user's own.
#include <gtest/gtest.h>

#include "browsers/ui/svbrdlgs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/support/modal_fixture.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace browsers;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class SvBrDlgsTest : public testing_support::ModalDialogTest {
 protected:
  // Saves a browser named `name` for `user` straight to a file.
  void Saved(int n, const std::string& name, int32_t user, int forAll) {
    SvBrFile f;
    f.SetText(kSvName, kSvNameSize, name);
    f.SetInt(kSvUser, user);
    f.SetInt(kSvForAll, forAll);
    ASSERT_EQ(SvBrWrite(SvBrPath(dir.path(), n), f), 1);
  }
  testing_support::TempDir dir;
};

TEST_F(SvBrDlgsTest, SaveDialogNeedsANameAndShowsTheParameterBox) {
  SvBrFile rec;
  rec.SetText(kSvName, kSvNameSize, "Trial Balance");
  rec.SetText(kSvParamText, kSvParamTextSize, "Date Range");
  script.Expect(277, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(1000), "Trial Balance");
    EXPECT_TRUE(d.dialog().IsVisible(2065));
    EXPECT_EQ(d.Text(2065), "Ask Date Range while opening the browser");
    d.SetText(1000, "   ");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    d.SetText(1000, "  Quarter TB  ");
    d.Click(1911);
    d.Click(2065);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(CBrSaveDlg(rec).DoModal(), ui::kIdOk);
  EXPECT_EQ(rec.Name(), "Quarter TB");
  EXPECT_EQ(rec.Int(kSvForAll), 1);
  EXPECT_EQ(rec.Int(kSvAskParams), 1);

  SvBrFile plain;
  script.Expect(277, [&](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsVisible(2065));
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CBrSaveDlg(plain).DoModal(), ui::kIdCancel);
}

TEST_F(SvBrDlgsTest, ListShowsWhatTheUserMaySeeAndDeleteAsks) {
  Saved(0, "Zeta", 1, 0);
  Saved(1, "Alpha", 2, 0);  // another user's, private
  Saved(2, "Beta", 2, 1);   // another user's, for all
  CSvBr svbr(dir.path());
  std::vector<int> viewed;
  host.ExpectMessage(kMsgDeleteSaved, core::kIdYes);
  script.Expect(305, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), 2);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Beta");
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 0), "Zeta");
    d.DoubleClick(1004, 1);
    d.Click(1015);  // Zeta is the user's own
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    d.Click(ui::kIdCancel);
  });
  CLstSvBr(svbr, 1, [&](int n) { viewed.push_back(n); }).DoModal();
  EXPECT_EQ(viewed, std::vector<int>{0});
  std::string name;
  EXPECT_FALSE(svbr.GetName(0, name));
}

}  // namespace

// The member list of a consolidated company: the 50-member limit, a member
// added twice, the short name's length and the names read from the members.
#include <gtest/gtest.h>

#include "dialogs/basedlg.h"
#include "masters/consol/membersdlg.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/store_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// Tests the member list dialog on a list owned by the test and passed in, with a callback standing
// in for the choice of a folder. Messages and scripts are queued first, DoModal plays them, and
// the list is checked afterwards. Script failures are collected while the dialogs run and reported
// in TearDown, before the base fixture closes down.
class MembersDlgTest : public store_test::StoreTest {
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

TEST_F(MembersDlgTest, FiftyFirstMemberIsRefused) {
  core::MemberCoList list;
  for (int i = 0; i < 50; ++i) list.members[size_t(i)] = {"M" + std::to_string(i), "CO" + std::to_string(i)};
  list.count = 50;
  int asked = 0;
  // The callback counts its calls and gives no folder. A count still at 0 afterwards shows that
  // the limit is checked before a folder is asked for.
  masters::CLstMembers dlg(list, [&asked](std::string&) { return ++asked, false; });
  host.ExpectMessage(61221);
  script.Expect(199, [](DialogDriver& d) {
    d.Click(1013);
    d.Click(1);
  });
  dlg.DoModal();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(list.count, 50);
}

TEST_F(MembersDlgTest, MemberAddedTwiceIsRefusedAndShortNamesAreCut) {
  core::MemberCoList list;
  const std::string folder = core::Company().hdr.folder;
  // Hands out the same folder on each call, so the second click on Add offers a duplicate.
  masters::CLstMembers dlg(list, [folder](std::string& out) {
    out = folder;
    return true;
  });
  host.ExpectMessage(57673);
  script.Expect(199, [this, folder](DialogDriver& d) {
    // Queued from inside the running script, before the click that opens dialog 132, and only
    // once: the refused second add has no name to ask for.
    script.Expect(132, [](DialogDriver& a) {
      EXPECT_EQ(a.dialog().GetWindowText(), "Enter short name for the company");
      a.SetText(1005, "NORTHERN");
      a.Click(1);
    });
    d.Click(1013);
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), core::Company().hdr.name);  // read from its header
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 2), folder);
    d.Click(1013);  // the same folder again
    EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.members[0].shortName.size(), 5u);
  // "NORTHERN" has 8 characters and is cut to the first five, "NORTH".
  EXPECT_EQ(list.members[0].shortName, std::string("NORTHERN").substr(0, 5));
}

}  // namespace

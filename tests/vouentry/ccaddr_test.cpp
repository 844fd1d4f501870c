// The party information dialog: the values asked by the mask, the text of
// twelve tab-joined values, Cancel and read-only.
#include <string>

#include "tests/vouentry/vouentry_fixture.h"
#include "vouentry/ccaddr.h"

namespace vouentry_test {
namespace {

// Splitting gives twelve values, with missing ones empty. Joining keeps the tabs between values,
// since they fix each position, and drops those after the last value in use: index 5 needs five
// tabs before it, index 11 needs eleven.
TEST(PartyInfoTextTest, SplitAndJoinDropTrailingEmptyValues) {
  auto v = vouentry::SplitPartyInfo("Ravi\t12 Main Rd\t\t\t\t98450");
  EXPECT_EQ(v[0], "Ravi");
  EXPECT_EQ(v[1], "12 Main Rd");
  EXPECT_EQ(v[5], "98450");
  EXPECT_EQ(v[11], "");
  EXPECT_EQ(vouentry::JoinPartyInfo(v), "Ravi\t12 Main Rd\t\t\t\t98450");
  v.fill("");
  EXPECT_EQ(vouentry::JoinPartyInfo(v), "");
  v[11] = "Asha";
  EXPECT_EQ(vouentry::JoinPartyInfo(v), std::string(11, '\t') + "Asha");
}

TEST_F(EntryTest, PartyInfoAsksTheMaskedValuesInOrder) {
  // The bank name is value 7, after seven tabs. The mask has one bit for each value: 0x1, 0x20 and
  // 0x80 ask for values 0, 5 and 7.
  std::string text = "Ravi\tOld Address\t\t\t\t\t\tState Bank";
  // Name, Phone Number and Bank Name.
  vouentry::CCAddr dlg(0x1 | 0x20 | 0x80, text, 0);
  script.Expect(289, [&](DialogDriver& d) {
    // The asked values fill the dialog's lines from the top without gaps, so value 7 appears in
    // the third line and the lines after it are hidden.
    EXPECT_EQ(d.Text(1497), "Name");
    EXPECT_EQ(d.Text(1498), "Phone Number");
    EXPECT_EQ(d.Text(1499), "Bank Name");
    EXPECT_EQ(d.Text(1065), "Ravi");
    EXPECT_EQ(d.Text(1069), "State Bank");
    EXPECT_FALSE(d.dialog().IsVisible(1071));
    EXPECT_FALSE(d.dialog().IsVisible(1500));
    d.SetText(1067, "98450 12345");
    d.SetText(1065, std::string(60, 'x'));
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  // The address not asked keeps its value; the name is cut to 49.
  EXPECT_EQ(text, std::string(49, 'x') + "\tOld Address\t\t\t\t98450 12345\t\tState Bank");
}

TEST_F(EntryTest, PartyInfoCancelAndReadOnlyKeepTheText) {
  std::string text = "Ravi";
  {
    // A mask of -1 has every bit set and so asks for all values.
    vouentry::CCAddr dlg(-1, text, 0);
    script.Expect(289, [&](DialogDriver& d) {
      d.SetText(1065, "Someone Else");
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
    EXPECT_EQ(text, "Ravi");
  }
  // The last argument of 1 makes the dialog read-only. OK is disabled, so the script leaves
  // through Cancel.
  vouentry::CCAddr dlg(-1, text, 1);
  script.Expect(289, [&](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsEnabled(ui::kIdOk));
    EXPECT_FALSE(d.dialog().IsEnabled(1065));
    EXPECT_TRUE(d.dialog().IsVisible(1365));
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(text, "Ravi");
}

}  // namespace
}  // namespace vouentry_test

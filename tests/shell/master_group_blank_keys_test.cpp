// korvo as its main builds it: an account or item whose group box was left
// blank (a letter no group starts with blanks it) was not created and
// nothing was said; the dialog came back empty, all that was typed lost,
// and the next entry of the list blanked the same way silently took the
// previous entry's group. OK now says the group cannot be blank and stays
// with what was typed, the focus on the group box.
#include <gtest/gtest.h>

#include <string>

#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace master_group_blank_keys_test {

using ui::testing::DialogDriver;
using namespace testing_support;

constexpr int kList = 133, kEdit = 138, kMessage = 188, kMessageText = 1008;
constexpr int kName = 1000, kGroup = 1029, kOpening = 1003, kDrCr = 1032;
constexpr int kParty = 202, kItemInfo = 200;

struct Kind {
  const char* what;
  int command;           // the Data menu's list
  const char* caption;   // of the Create dialog
  int kind;              // 0 account, 1 item
  const char* name;      // the first entry, created at the end
  const char* second;    // the next entry of the list, blanked and cancelled
  const char* typed;     // the group typed, by its first letters
  int group;             // the group it names
  char openingKey;       // the opening's access key
  const char* opening;
  double openingValue;
  const char* blankWord;  // 57684's argument
  int subDialog;          // what OK opens before the entry is kept
};

class MasterGroupBlankKeysTest : public KeysFixture {
 protected:
  void SetUp() override {
    KeysFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  }
  // The group box blanked by a letter no group starts with (Enter closes
  // its list), then OK: the words come, and the dialog stays as typed.
  void BlankTheGroupAndOk(DialogDriver& d, const Kind& k, const std::string& name) {
    AltKey(d, 'G');
    d.Type("Q");
    Enter(d);
    EXPECT_EQ(ComboText(d, kGroup), "") << "no group starts with Q";
    // With no group the opening is greyed and shows zero, its side too.
    EXPECT_FALSE(d.dialog().IsEnabled(kOpening)) << "the group rules did not run for a blank group";
    EXPECT_EQ(d.Text(kOpening), "0.00");
    if (k.kind == 0) {
      EXPECT_FALSE(d.dialog().IsEnabled(kDrCr));
    }
    const std::string words = core::FormatMsgId(57684, k.blankWord);
    script.Expect(kMessage, [words](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), words);
      Enter(m);
    });
    Ok(d);
    EXPECT_EQ(script.Pending(), 0u) << "nothing was said";
    EXPECT_FALSE(d.Ended()) << "the dialog closed";
    EXPECT_EQ(d.Text(kName), name);
  }
  // The group chosen again by the keys that come next, with no key to reach
  // it first: they land in the group box, which has the focus.
  void ChooseTheGroupByTheNextKeys(DialogDriver& d, const Kind& k, const std::string& name) {
    d.Type(k.typed);
    Enter(d);
    EXPECT_EQ(ComboText(d, kGroup), model::GrpList().GetName(k.group)) << "the focus was not on the group";
    EXPECT_EQ(d.Text(kName), name);
  }
};

TEST_F(MasterGroupBlankKeysTest, AGroupBoxLeftBlankIsRefusedWithWordsAndWhatWasTypedStays) {
  const Kind kinds[] = {
      {"account", 32774, "Create Account", 0, "Ramesh Traders", "Suresh Stores", "Sundry D", model::kGrpDebtors, 'B',
       "1500.50", 1500.50, "Group", kParty},
      {"item", 32786, "Create Item", 1, "Steel Glass", "Brass Lota", "Item G", model::kGrpItems, 'Q', "25", 25,
       "Item group", kItemInfo},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    script.Expect(kList, [&](DialogDriver& list) {
      script.Expect(kEdit, [&](DialogDriver& d) {
        EXPECT_EQ(d.dialog().GetWindowText(), k.caption);
        AltKey(d, 'N');
        d.Type(k.name);
        AltKey(d, 'G');
        d.Type(k.typed);
        Enter(d);
        AltKey(d, k.openingKey);
        d.Type(k.opening);
        BlankTheGroupAndOk(d, k, k.name);
        // The group chosen again: the opening typed comes back with it.
        ChooseTheGroupByTheNextKeys(d, k, k.name);
        EXPECT_DOUBLE_EQ(std::stod(d.Text(kOpening)), k.openingValue);
        script.Expect(k.subDialog, [](DialogDriver& sub) { Ok(sub); });
        // The next entry proposes this group; blanked, it is refused too
        // rather than taking it silently. Cancel ends the adding.
        script.Expect(kEdit, [&](DialogDriver& next) {
          EXPECT_EQ(ComboText(next, kGroup), model::GrpList().GetName(k.group));
          AltKey(next, 'N');
          next.Type(k.second);
          BlankTheGroupAndOk(next, k, k.second);
          ChooseTheGroupByTheNextKeys(next, k, k.second);
          Esc(next);
        });
        Ok(d);
      });
      AltKey(list, 'A');
      Esc(list);
    });
    ASSERT_TRUE(App().Commands().Run(k.command));
    const int made = model::AccList().FindByName(k.name, k.kind);
    ASSERT_GE(made, 0) << "not created";
    model::AccRec r;
    ASSERT_EQ(model::AccList().GetAcc(made, r), 1);
    EXPECT_EQ(r.parent, k.group);
    EXPECT_DOUBLE_EQ(r.opBal, k.openingValue);
    EXPECT_EQ(model::AccList().FindByName(k.second, k.kind), -1) << "the blanked next entry was kept";
  }
}

}  // namespace master_group_blank_keys_test

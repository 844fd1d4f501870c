// korvo as its main builds it, the Create Account dialog of Data > Accounts
// driven by keys, and an entry the books refuse when its OK is taken: under
// a file size limit the accounts file could not grow, nothing was said and
// the dialog came back as typed, every time, with no end; the dialog now
// says once that the change was undone and the adding ends. A refusal that
// editing the entry mends (its name taken on another computer meanwhile)
// still brings the dialog back as typed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/file_size_limit.h"

namespace master_add_refused_keys_test {

using ui::testing::DialogDriver;
using namespace testing_support;

constexpr int kAccounts = 32774, kList = 133, kEdit = 138, kParty = 202, kMessage = 188, kMessageText = 1008;
constexpr int kName = 1000, kGroup = 1029, kOpening = 1003;

class MasterAddRefusedKeysTest : public KeysFixture {
 protected:
  void SetUp() override {
    KeysFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
  }
  // Name, group Sundry Debtors and an opening typed as a person types them.
  static void TypeParty(DialogDriver& d, const std::string& name, const std::string& opening) {
    AltKey(d, 'N');
    d.Type(name);
    AltKey(d, 'G');
    d.Type("Sundry D");
    Enter(d);
    AltKey(d, 'B');
    d.Type(opening);
  }
  // The message box that comes next says `words`, and is closed by Enter.
  void ExpectWords(const std::string& words) {
    script.Expect(kMessage, [words](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageText), words);
      Enter(m);
    });
  }
  std::string AccountsPath() const { return plat::JoinPath(core::Company().FolderPath(), "accounts"); }
};

TEST_F(MasterAddRefusedKeysTest, TheCreateAccountDialogCameBackForEverWhenTheDiskRefusedTheAccount) {
  std::optional<FileSizeLimit> full;
  const int rows = model::AccList().GetRecCount();
  script.Expect(kList, [&](DialogDriver& list) {
    script.Expect(kEdit, [&](DialogDriver& d) {
      TypeParty(d, "Full Disk Co", "75");
      script.Expect(kParty, [](DialogDriver& party) { Ok(party); });
      // Told once, after the dialog has closed; no dialog comes back.
      script.Expect(kMessage, [&](DialogDriver& m) {
        EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(65129));
        full.reset();
        Enter(m);
      });
      // The accounts file may not grow by the new row.
      full.emplace(plat::FileSize(AccountsPath()));
      Ok(d);
    });
    AltKey(list, 'A');
    EXPECT_EQ(script.Pending(), 0u) << "the refusal was not told";
    Esc(list);
  });
  ASSERT_TRUE(App().Commands().Run(kAccounts));
  full.reset();
  EXPECT_EQ(model::AccList().FindByName("Full Disk Co", model::kKindAccount), -1);
  EXPECT_EQ(model::AccList().GetRecCount(), rows);
  EXPECT_FALSE(core::Global().RebuildPending());

  // Room again: the same entry, typed again, is added.
  script.Expect(kList, [&](DialogDriver& list) {
    script.Expect(kEdit, [&](DialogDriver& d) {
      TypeParty(d, "Full Disk Co", "75");
      script.Expect(kParty, [](DialogDriver& party) { Ok(party); });
      script.Expect(kEdit, [](DialogDriver& next) { Esc(next); });  // the next entry, not wanted
      Ok(d);
    });
    AltKey(list, 'A');
    Esc(list);
  });
  ASSERT_TRUE(App().Commands().Run(kAccounts));
  const int added = model::AccList().FindByName("Full Disk Co", model::kKindAccount);
  ASSERT_GE(added, 0);
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(added, r), 1);
  EXPECT_EQ(r.parent, model::kGrpDebtors);
  EXPECT_DOUBLE_EQ(r.opBal, 75);
}

// The name typed is taken on another computer while the dialog is open:
// the books refuse it with 61207 once the add's section has read the list
// again, and the dialog comes back with all that was typed, for the person
// to change the name.
TEST_F(MasterAddRefusedKeysTest, ANameTakenOnAnotherComputerMeanwhileBringsTheDialogBackAsTyped) {
  core::Sync().GoNetwork();  // shared use, as on a network
  const auto addOnAnotherComputer = [] {
    return InAnotherComputer([] {
      model::AccRec r;
      model::CAccList::InitAccRec(r);
      r.name = "Ramesh Traders";
      r.parent = model::kGrpCreditors;
      return model::AccList().AddAcc(r) >= 0 ? 0 : 12;
    });
  };
  script.Expect(kList, [&](DialogDriver& list) {
    script.Expect(kEdit, [&](DialogDriver& d) {
      TypeParty(d, "Ramesh Traders", "1500.50");
      EXPECT_EQ(addOnAnotherComputer(), 0);
      script.Expect(kParty, [](DialogDriver& party) { Ok(party); });
      ExpectWords(core::FormatMsgId(61207, "Account", "Ramesh Traders"));
      // The dialog again, as typed; another name is kept.
      script.Expect(kEdit, [&](DialogDriver& again) {
        EXPECT_EQ(again.Text(kName), "Ramesh Traders");
        EXPECT_EQ(ComboText(again, kGroup), model::GrpList().GetName(model::kGrpDebtors));
        EXPECT_DOUBLE_EQ(std::stod(again.Text(kOpening)), 1500.50);
        AltKey(again, 'N');
        again.Type("Ramesh & Sons");
        script.Expect(kParty, [](DialogDriver& party) { Ok(party); });
        script.Expect(kEdit, [](DialogDriver& next) { Esc(next); });  // the next entry, not wanted
        Ok(again);
      });
      Ok(d);
    });
    AltKey(list, 'A');
    Esc(list);
  });
  ASSERT_TRUE(App().Commands().Run(kAccounts));
  const int theirs = model::AccList().FindByName("Ramesh Traders", model::kKindAccount);
  const int ours = model::AccList().FindByName("Ramesh & Sons", model::kKindAccount);
  ASSERT_GE(theirs, 0);
  ASSERT_GE(ours, 0);
  EXPECT_EQ(model::AccList().GetGroup(theirs), model::kGrpCreditors) << "the other computer's kept as it made it";
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(ours, r), 1);
  EXPECT_EQ(r.parent, model::kGrpDebtors);
  EXPECT_DOUBLE_EQ(r.opBal, 1500.50);
}

}  // namespace master_add_refused_keys_test

// korvo as its main builds it: data locked up to 30 June; a user with the
// right to lock data but not to unlock it ran Lock Data with 1 April and
// April to June were open again. Typed by keys, the earlier date is
// refused with its message and the lock stays, on disk too; a later date
// is taken.
#include <gtest/gtest.h>

#include <string>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "core/values/date.h"
#include "platform/sys/codec.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"
#include "tests/support/temp_dir.h"

namespace lock_earlier_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kPromptField = 1005, kPromptGroup = 1193;
constexpr int kLockData = 32917, kPrompt = 132, kMessageBox = 188, kMessageText = 1008;

class LockEarlierKeysTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    ASSERT_EQ(OpenNewCompany("Lock Traders"), 1);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  // Lock Data typed `date` into its prompt and OK.
  void TypeLockDate(const std::string& date) {
    script.Expect(kPrompt, [date](DialogDriver& d) {
      d.Focus(kPromptField);
      d.Key('A', kCtrl);
      d.Type(date);
      EXPECT_EQ(d.Text(kPromptField), date);
      Ok(d);
      EXPECT_TRUE(d.Ended());
    });
  }
  ModalScript script;
};

TEST_F(LockEarlierKeysTest, LockDataRightAloneMovedTheLockEarlier) {
  core::CCompany& co = core::Company();
  core::UserRec& u = co.hdr.users[1];
  u.inUse = 1;
  u.name = "Locker";
  core::InitUserDefaults(u);
  u.maskA = core::kRightLockDate;
  const int32_t june30 = core::MakeDate(5, 30) + 1;  // locked up to 30 June
  co.hdr.lockDate = june30;
  ASSERT_EQ(co.SaveHdr(), 1);
  co.curUser = 1;

  TypeLockDate(core::DateText(core::MakeDate(3, 1)));
  script.Expect(kMessageBox, [&](DialogDriver& m) {
    EXPECT_EQ(m.Text(kMessageText), core::FormatMsgId(61780, core::DateText(june30 - 1)));
    Enter(m);
  });
  ASSERT_TRUE(App().Commands().Run(kLockData));
  EXPECT_EQ(co.hdr.lockDate, june30);
  const std::string disk = ReadFileBytes(core::Global().DataPath() + "/" + co.hdr.folder + "/company");
  ASSERT_GE(disk.size(), 83404u);
  EXPECT_EQ(plat::GetI32(reinterpret_cast<const uint8_t*>(disk.data()), 83400), june30) << "nothing saved";

  // A later date is this user's to set.
  TypeLockDate(core::DateText(core::MakeDate(6, 31)));
  ASSERT_TRUE(App().Commands().Run(kLockData));
  EXPECT_EQ(co.hdr.lockDate, core::MakeDate(6, 31) + 1);
  co.curUser = 0;
}

// The Lock Data prompt was titled "Lock data upto", said nothing over its
// field and opened with the focus on OK: a date typed went nowhere. It is
// titled by its command, says what the date is, shows the date locked now
// and takes the date typed at once over it.
TEST_F(LockEarlierKeysTest, TheLockDataPromptOpenedWithTheFocusOffItsDate) {
  core::CCompany& co = core::Company();
  const int32_t june30 = core::MakeDate(5, 30);
  co.hdr.lockDate = june30 + 1;  // locked up to 30 June
  ASSERT_EQ(co.SaveHdr(), 1);
  const std::string july31 = core::DateText(core::MakeDate(6, 31));
  script.Expect(kPrompt, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Lock Data");
    EXPECT_EQ(d.Text(kPromptGroup), "Lock entries dated up to and including:");
    EXPECT_EQ(d.Text(kPromptField), core::DateText(june30));
    EXPECT_EQ(d.FocusId(), kPromptField);
    d.Type(july31);  // over the date shown, selected
    EXPECT_EQ(d.Text(kPromptField), july31);
    Ok(d);
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(App().Commands().Run(kLockData));
  EXPECT_EQ(co.hdr.lockDate, core::MakeDate(6, 31) + 1);
  // Nothing locked: the day before the books begin, not a day of January.
  co.hdr.lockDate = 0;
  ASSERT_EQ(co.SaveHdr(), 1);
  script.Expect(kPrompt, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kPromptField), core::DateText(core::AddDays(core::MakeDate(co.hdr.firstMonth % 12, 1), -1)));
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(kLockData));
  EXPECT_EQ(co.hdr.lockDate, 0);
}

// A date typed into the Lock Data prompt and Enter only moved the focus
// to OK (Enter moves to the next field, the users' default): the one
// field has no next, and Enter locks.
TEST_F(LockEarlierKeysTest, LockDataDateAndEnterOnlyMovedToOk) {
  core::CCompany& co = core::Company();
  const std::string july31 = core::DateText(core::MakeDate(6, 31));
  script.Expect(kPrompt, [&](DialogDriver& d) {
    EXPECT_EQ(d.FocusId(), kPromptField);
    d.Type(july31);
    Enter(d);
    EXPECT_TRUE(d.Ended()) << "Enter pressed OK";
    if (!d.Ended()) Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(kLockData));
  EXPECT_EQ(co.hdr.lockDate, core::MakeDate(6, 31) + 1);
}

}  // namespace lock_earlier_keys_test

// korvo as its main builds it: Browsers > Registers > Day Book over a day
// whose vouchers are linked in a loop (a voucher naming itself as the next)
// froze the program. The Day Book opens with the vouchers before the break,
// the program's message box says which day is linked wrongly, Enter closes
// it, and the next open rebuilds the books.
#include <gtest/gtest.h>

#include <string>

#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace daybook_chain_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kMessageBox = 188, kMessageText = 1008, kDayBookWindow = 134, kBrokenChain = 61600;

class DayBookChainTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  ModalScript script;
};

TEST_F(DayBookChainTest, ALoopingDayChainFroze) {
  ASSERT_EQ(OpenNewCompany("Loop Traders"), 1);
  core::WriteSection section(core::SectionId::kAccount);
  ASSERT_TRUE(section.held());
  const int rent = bookgen::AddLedgerAccount("Rent", model::kGrpExpIndirect);
  const int capital = bookgen::AddLedgerAccount("Capital", model::kGrpCapital);
  section.End();
  const int32_t day = core::MakeDate(core::Company().hdr.firstMonth, 4);
  int32_t ids[3] = {};
  for (int i = 0; i < 3; ++i) {
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = day;
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, rent, 10.0 + i);
    bookgen::VouGen::Line(v, capital, -(10.0 + i));
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    ids[i] = model::VouList().VouCount() - 1;
  }
  // The second voucher of the day names itself as the next.
  core::WriteSection damage(core::SectionId::kModifyVoucher);
  ASSERT_TRUE(damage.held());
  ASSERT_EQ(model::VouList().SetNext(ids[1], ids[1]), 1);
  damage.End();

  const int dayBook = MenuCommand({"Browsers", "Registers", "Day Book"});
  ASSERT_NE(dayBook, 0);
  bool told = false;
  script.Expect(kMessageBox, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kMessageText), core::FormatMsgId(kBrokenChain, core::DateText(day)));
    told = true;
    Enter(d);
  });
  int rows = -1;
  script.Expect(kDayBookWindow, [&](DialogDriver& d) {
    rows = browsers::BrowseDlg().RowCount();
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(dayBook));
  EXPECT_TRUE(told) << "the break is said";
  EXPECT_EQ(rows, 2) << "the two vouchers before the loop closes, once each";
  EXPECT_TRUE(core::Global().RebuildPending()) << "the next open rebuilds";
}

}  // namespace daybook_chain_test

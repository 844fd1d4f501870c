// korvo as its main builds it: a stored sale opened from the Sales Register
// showed its item lines with the cursor on the first and nothing selected;
// Enter and Modify did nothing until Space selected a line. The line under
// the cursor is now the one edited, as in a new sale, and it stays under
// the cursor after its edit. The same holds for its sundry lines.
#include <gtest/gtest.h>

#include <string>

#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/store/section.h"
#include "core/values/date.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace stored_sale_lines_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kRegister = 134, kSalesDlg = 151, kItemDlg = 152, kItems = 1004, kQty = 1088;

class StoredSaleLinesKeysTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();
    ASSERT_EQ(OpenNewCompany("Line Traders"), 1);
    core::Company().CurUser().confirmAccept = 0;
    core::Company().CurUser().confirmDiscard = 0;
    core::WriteSection section(core::SectionId::kAccount);
    ASSERT_TRUE(section.held());
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    const int sales = bookgen::AddLedgerAccount("Trade Sales", model::kGrpSales);
    const int freight = bookgen::AddLedgerAccount("Freight", model::kGrpIncIndirect);
    const int packing = bookgen::AddLedgerAccount("Packing", model::kGrpIncIndirect);
    section.End();
    int items[2];
    for (int i = 0; i < 2; ++i) {
      model::AccRec r;
      model::CAccList::InitAccRec(r);
      r.name = i ? "Copper" : "Brass";
      r.parent = model::kGrpItems;
      model::ItemInfo info = r.Item();
      info.unit[0].name = "Nos";
      info.unit[0].ratio = 1;
      r.SetItem(info);
      items[i] = model::AccList().AddAcc(r);
      ASSERT_GE(items[i], 0);
    }
    // A sale of 10 Brass and 5 Copper at 100, not touching stock, with the
    // sundries Freight 50 and Packing 20.
    model::CVoucher v(core::MakeDate(core::Company().hdr.firstMonth, 2));
    v.hdr.type = model::kVtSales;
    v.hdr.party = party;
    const double qty[2] = {-10, -5};
    for (int i = 0; i < 2; ++i) {
      model::ISplit& l = v.items[size_t(i)];
      l.item = items[i];
      l.qty = l.secQty = qty[i];
      l.rate = 100;
      l.amt = qty[i] * 100;
      l.acc = sales;
    }
    v.hdr.cISplit = 2;
    bookgen::VouGen::Line(v, party, 1570);
    bookgen::VouGen::Line(v, sales, -1500);
    v.lines[1].isCoocked = 1;
    bookgen::VouGen::Line(v, freight, -50);
    bookgen::VouGen::Line(v, packing, -20);
    v.hdr.amtParty = 1570;
    ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }

  ModalScript script;
};

TEST_F(StoredSaleLinesKeysTest, EnterAndModifyDidNothingUntilSpaceSelectedALine) {
  const int register_ = MenuCommand({"Browsers", "Registers", "Sales Register"});
  ASSERT_NE(register_, 0);
  script.Expect(kRegister, [&](DialogDriver& d) {
    Enter(d);  // the sale in its dialog
    Esc(d);
  });
  script.Expect(kSalesDlg, [&](DialogDriver& d) {
    for (int i = 0; i < 20 && d.FocusId() != kItems; ++i) d.Key(ui::kVkTab);
    ASSERT_EQ(d.FocusId(), kItems);
    // Each key, then the quantity the line's window shows: the line under
    // the cursor.
    struct Step {
      const char* what;
      int vk;
      bool alt;
      const char* qty;
    };
    const Step steps[] = {
        {"Enter on the first line", ui::kVkReturn, false, "10"},
        {"Enter again, the line kept", ui::kVkReturn, false, "10"},
    };
    auto run = [&](const Step& s) {
      SCOPED_TRACE(s.what);
      std::string shown;
      script.Expect(kItemDlg, [&](DialogDriver& e) {
        shown = e.Text(kQty);
        Esc(e);
      });
      if (s.alt) AltKey(d, char(s.vk));
      else d.Key(s.vk);
      EXPECT_EQ(script.Pending(), 0u) << "the line was not opened";
      EXPECT_EQ(shown, s.qty);
    };
    for (const Step& s : steps) run(s);
    d.Key(ui::kVkDown);
    EXPECT_EQ(d.FocusId(), kItems);
    EXPECT_EQ(d.dialog().GetSelRow(kItems), 1);
    run({"Enter on the second line", ui::kVkReturn, false, "5"});
    run({"Enter on the second line again", ui::kVkReturn, false, "5"});
    run({"Modify on the second line", 'M', true, "5"});

    // The sundry lines: Enter, and a click on the sundries' own Modify
    // button (it has no access key; Alt+M is the item lines' Modify), open
    // the line under the list's cursor. Tab from the item list to the
    // sundries; back from the Modify button with Shift+Tab.
    auto focus = [&](int id, bool back = false) {
      for (int i = 0; i < 40 && d.FocusId() != id; ++i) d.Key(ui::kVkTab, ui::KeyMods{false, back, false});
      ASSERT_EQ(d.FocusId(), id);
    };
    struct SundryStep {
      const char* what;
      int key;  // on the list; 0: a click on Modify
      const char* acc;
    };
    auto sundry = [&](const SundryStep& s) {
      SCOPED_TRACE(s.what);
      std::string shown;
      script.Expect(dlgid::vou_sp_snd::kDialog, [&](DialogDriver& e) {
        shown = ComboText(e, dlgid::vou_sp_snd::Acc);
        Esc(e);
      });
      if (s.key) {
        focus(dlgid::vou_sp::Sundries, d.FocusId() == dlgid::vou_sp::SundMod);
        d.Key(s.key);
      } else {
        d.Click(dlgid::vou_sp::SundMod);
      }
      EXPECT_EQ(script.Pending(), 0u) << "the line was not opened";
      EXPECT_EQ(shown, s.acc);
    };
    sundry({"Enter on the first sundry", ui::kVkReturn, "Freight"});
    sundry({"Enter again, the sundry kept", ui::kVkReturn, "Freight"});
    sundry({"Modify on the first sundry", 0, "Freight"});
    focus(dlgid::vou_sp::Sundries, true);
    d.Key(ui::kVkDown);
    EXPECT_EQ(d.dialog().GetSelRow(dlgid::vou_sp::Sundries), 1);
    sundry({"Enter on the second sundry", ui::kVkReturn, "Packing"});
    sundry({"Enter on the second sundry again", ui::kVkReturn, "Packing"});
    sundry({"Modify on the second sundry", 0, "Packing"});
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(register_));
}

}  // namespace stored_sale_lines_keys_test

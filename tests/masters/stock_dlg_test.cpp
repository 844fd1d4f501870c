// The packaging and production dialogs: one definition per loose item, the
// stored sign of produced and consumed lines, the line limit, and the
// proportional change of a procedure's quantities for a jobwork production.
#include <gtest/gtest.h>

#include "dialogs/basedlg.h"
#include "masters/stock/pkgdlgs.h"
#include "masters/stock/proddlgs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "tests/model/stock_fixture.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

// The packaging and production dialogs are driven by scripts over the stock fixture's items, and
// the tests check the messages, the focus and the records that come out. The shared script object
// holds the queued scripts, which must be there before DoModal or the click that opens their
// dialog. Items are found in a combo by their shown name, because a row number says nothing about
// which item it holds.
class StockDlgTest : public stock_test::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    ui::EnsureApplication();
    // Set before each test, so no script depends on a value that another test left.
    dialogs::SetReturnForNextField(false);
  }
  void TearDown() override {
    // The script keeps failures in a list of its own; without this loop they would not reach the
    // test's result.
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    StockTest::TearDown();
  }
  // Selects `item` in the item combo `id` of a running dialog.
  static void PickItem(DialogDriver& d, int id, int item) {
    ui::Dialog& w = d.dialog();
    for (int i = 0; i < w.GetCount(id); ++i)
      if (w.GetItemText(id, i) == masters::ItemName(item)) {
        d.Select(id, i);
        return;
      }
    // Reached when no row matched. ADD_FAILURE does not stop the test, so the script goes on with
    // the old selection.
    ADD_FAILURE() << "item " << item << " not offered";
  }
  static bool Offered(ui::Dialog& w, int id, int item) {
    for (int i = 0; i < w.GetCount(id); ++i)
      if (w.GetItemText(id, i) == masters::ItemName(item)) return true;
    return false;
  }
  ModalScript script;
};

TEST_F(StockDlgTest, SecondDefinitionForALooseItemNamesTheItem) {
  model::PkgDef first = model::CPack::InitDef();
  first.name = "Rice";
  first.looseItem = b.items[0];
  ASSERT_EQ(model::Pack().Add(first, {{b.items[1], 25}}), 1);
  model::PkgDef def = model::CPack::InitDef();
  std::vector<model::PkgItem> items;
  masters::CEdPkgGrp dlg(def, items);
  host.ExpectMessage(57695);
  const int loose = b.items[0];
  script.Expect(162, [loose](DialogDriver& d) {
    PickItem(d, 1119, loose);
    EXPECT_EQ(d.Text(1000), masters::ItemName(loose));  // the empty name takes the item's
    // The stored definition is called Rice, so the names differ and the refusal can only come from
    // the loose item.
    d.SetText(1000, "Rice Bags");
    d.Click(1);
    EXPECT_FALSE(d.Ended());
    // The refusal puts the focus on the loose item combo and keeps the dialog open, so the script
    // has to cancel it.
    EXPECT_EQ(d.FocusId(), 1119);
    d.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().text, "Package with loose item " + masters::ItemName(loose) + " already exists.");
}

TEST_F(StockDlgTest, PackNeedsItsPackedItemAndARatio) {
  model::PkgItem p = model::CPack::InitItem();
  masters::CEdPkg dlg(b.items[0], p);
  // One message for each refused OK, listed in the order the script provokes them; the fourth OK
  // goes through.
  host.ExpectMessage(57684);
  host.ExpectMessage(57692);
  host.ExpectMessage(57682);
  const int loose = b.items[0], packed = b.items[2];
  script.Expect(163, [loose, packed](DialogDriver& d) {
    d.dialog().SetCurSel(1085, -1);
    d.Click(1);  // no packed item
    PickItem(d, 1085, loose);
    d.Click(1);  // the loose item itself
    PickItem(d, 1085, packed);
    d.SetText(1118, "0");
    d.Click(1);  // a zero ratio
    EXPECT_EQ(d.FocusId(), 1118);
    d.SetText(1118, "12.5");
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(p.item, packed);
  EXPECT_DOUBLE_EQ(p.ratio, 12.5);
}

TEST_F(StockDlgTest, ProduceAndConsumeAreStoredWithTheirSigns) {
  struct Case {
    int kind;  // 0 Produce, 1 Consume
    double stored;
  } cases[] = {{0, 2.5}, {1, -2.5}};
  model::AccRec r;
  ASSERT_EQ(model::AccList().GetAcc(b.items[3], r), 1);
  // This is a copy: it must go back through SetItem, and the record through ModifyAcc, before the
  // dialog can see the new unit. Three digits let the item hold 2.5.
  model::ItemInfo info = r.Item();
  info.unit[0].name = "kg";
  info.unit[0].digits = 3;
  r.SetItem(info);
  ASSERT_EQ(model::AccList().ModifyAcc(b.items[3], r), 1);
  for (const Case& c : cases) {
    model::ProdItem line;
    // The sign alone tells the two kinds apart. A negative quantity opens the dialog on Consume;
    // 2.5 is then typed without a sign and stored as 2.5 for Produce or -2.5 for Consume.
    line.qty = -1.0;
    std::vector<model::ProdItem> proc;
    masters::CEdProdItem dlg(line, proc);
    const int item = b.items[3];
    script.Expect(169, [&c, item](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetCurSel(1048), 1);  // a new line consumes
      PickItem(d, 1044, item);
      EXPECT_EQ(d.Text(1103), "kg");
      d.Select(1048, c.kind);
      d.SetText(1029, "2.5");
      d.Click(1);
    });
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(line.item, item);
    EXPECT_DOUBLE_EQ(line.qty, c.stored);
  }
}

TEST_F(StockDlgTest, ItemOfAnotherLineIsNotOffered) {
  std::vector<model::ProdItem> proc = {{b.items[0], 1}, {b.items[1], -2}};
  // The line is a copy of proc[1], so its own item is in the procedure as well. That item must
  // stay on offer, or opening the line would lose it, while the item of proc[0] is left out.
  model::ProdItem line = proc[1];
  masters::CEdProdItem dlg(line, proc);
  const int other = b.items[0], own = b.items[1], free = b.items[2];
  script.Expect(169, [other, own, free](DialogDriver& d) {
    EXPECT_FALSE(Offered(d.dialog(), 1044, other));
    EXPECT_TRUE(Offered(d.dialog(), 1044, own));
    EXPECT_TRUE(Offered(d.dialog(), 1044, free));
    d.Click(2);
  });
  dlg.DoModal();
}

TEST_F(StockDlgTest, FiveHundredFirstLineIsRefused) {
  model::ProdDef def;
  def.name = "Big";
  // Pushed straight into the definition, since the line dialog leaves out an item that another
  // line uses and would not let one item repeat.
  for (int i = 0; i < model::CProd::kMaxLines; ++i) def.items.push_back({b.items[0], -1});
  def.itemCount = int32_t(def.items.size());
  masters::CEdProd dlg(def, -1);
  host.ExpectMessage(57688);
  script.Expect(168, [](DialogDriver& d) {
    // The limit is checked before the line dialog opens, so no script is queued for 169 and the
    // rows stay at 500.
    d.Click(1013);  // no line dialog opens
    EXPECT_EQ(d.dialog().GetRowCount(1004), 500);
    d.Click(2);
  });
  dlg.DoModal();
}

TEST_F(StockDlgTest, ChangingOneLineHalvesTheOthers) {
  model::ProdDef p;
  p.name = "Bread";
  // The first line is produced and the other two consumed. Changing 10 to 5 gives a factor of 5 /
  // 10 = 0.5, which takes -20 to -10 and -4 to -2.
  p.items = {{b.items[0], 10}, {b.items[1], -20}, {b.items[2], -4}};
  p.itemCount = 3;
  ASSERT_EQ(model::Prod().Add(p), 1);
  std::vector<masters::AutoLine> lines;
  model::CVoucher v(Day(1, 1));
  v.hdr.type = model::kVtJobberProd;
  masters::CLstAuto dlg(0, b.customers[0], 0, v, lines);
  host.ExpectMessage(1357, core::kIdYes);
  host.AllowMessage(1380, core::kIdYes);  // nothing is pending: the consumed lines are short
  script.Expect(297, [this](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 0), "Short");
    const std::string caption = "Edit quantity for '" + masters::ItemName(b.items[0]) + "'";
    // Queued from inside the running script because the click on 1005 below opens this prompt.
    // Control ids belong to their dialog: 1005 is the edit box here and a button in 297.
    script.Expect(132, [caption](DialogDriver& a) {
      EXPECT_EQ(a.dialog().GetWindowText(), caption);
      a.SetText(1005, "5");
      a.Click(1);
    });
    d.Select(1004, 0);
    d.Click(1005);
    // The cell shows the consumed quantity without its sign; the line handed back holds -10.
    EXPECT_EQ(d.dialog().GetCell(1004, 1, 3), "10");  // the item keeps whole units
    d.Click(1);
  });
  ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_DOUBLE_EQ(lines[0].qty, 5);
  EXPECT_DOUBLE_EQ(lines[1].qty, -10);
  EXPECT_DOUBLE_EQ(lines[2].qty, -2);
}

}  // namespace

// The Vouchers dialog as the way in: each of the 19 item-voucher types is
// opened from its button, its entry dialog is filled as a user fills it and
// the voucher is stored with its type, lines and party.
#include <string>

#include "model/stock/pack.h"
#include "model/stock/prod.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vou_fixture.h"
#include "vouentry/lstvou.h"

namespace vouentry_test {
namespace {

// Drives the Vouchers dialog from end to end: a test queues a handler for each dialog id it
// expects, runs the dialog, and the handlers select, type, click and check as the dialogs open. A
// handler for a nested dialog has to be queued before the click that opens it, so handlers often
// queue further ones. The fixture class supplies the handlers that fill the entry dialogs. Once
// the run returns, the tests look for handlers left pending and then at the stored voucher, the
// layout or the captions.
class VouchersDialogTest : public VouEntryTest {
 protected:
  // Matches the exact text, so the order of the list does not matter; with duplicates the first
  // wins. A missing name records a failure but does not stop the caller, which goes on with the
  // selection unchanged.
  static void SelectName(DialogDriver& d, int id, const std::string& text) {
    ui::Dialog& g = d.dialog();
    for (int i = 0; i < g.GetCount(id); ++i)
      if (g.GetItemText(id, i) == text) {
        d.Select(id, i);
        return;
      }
    ADD_FAILURE() << "no '" << text << "' in control " << id;
  }
  // The item-line dialog of the sales family: the first account the type
  // offers (when it has one), item 0, 2 at 5.
  void ScriptItemLine() {
    script.Expect(152, [this](DialogDriver& d) {
      // An account already selected is kept; the first is taken only when the list is visible and
      // has no selection.
      if (d.dialog().IsVisible(1044) && d.dialog().GetCurSel(1044) < 0) d.Select(1044, 0);
      SelectName(d, 1085, model::AccList().GetAccName(b.items[0]));
      d.SetText(1088, "2");
      d.Focus(1089);
      d.SetText(1089, "5");
      d.Focus(1029);
      d.Click(ui::kIdOk);
      EXPECT_TRUE(d.Ended());
    });
  }
  // Scripts the dialogs `type` opens from its button, up to its OK.
  void ScriptEntry(int type) {
    const model::VouType& vt = model::kVouType[type];
    const std::string customer = model::AccList().GetAccName(b.customers[0]);
    const std::string supplier = model::AccList().GetAccName(b.suppliers[0]);
    // There is no default: a uiMode without a case queues nothing, so a new mode needs its own
    // case here.
    switch (vt.uiMode) {
      case model::kUiSalesPurc:
        // The handler runs after ScriptEntry has returned, so the locals are captured by copy;
        // references to them would dangle.
        script.Expect(151, [=, this](DialogDriver& d) {
          SelectName(d, 1055, vt.side == 1 ? customer : supplier);
          ScriptItemLine();
          // Control ids hold only within one dialog: 1085 is a button here but the item list in
          // dialogs 152 and 165.
          d.Click(1085);
          EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
          d.Click(ui::kIdOk);
          EXPECT_TRUE(d.Ended());
        });
        break;
      case model::kUiPackage:
        script.Expect(135, [](DialogDriver& d) {
          d.Select(1004, 0);
          d.Click(ui::kIdOk);
        });
        script.Expect(164, [](DialogDriver& d) {
          d.Click(1013);
          EXPECT_EQ(d.dialog().GetRowCount(1004), 1);
          d.Click(ui::kIdOk);
          EXPECT_TRUE(d.Ended());
        });
        // Dialog 165 opens from the click on 1013 while the handler of 164 is still running, hence
        // its place after 164.
        script.Expect(165, [this](DialogDriver& p) {
          SelectName(p, 1085, model::AccList().GetAccName(b.items[1]));
          p.SetText(1088, "3");
          p.Click(ui::kIdOk);
        });
        // The list 135 is expected a second time after the entry; cancelling it there ends the
        // round.
        script.Expect(135, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
        break;
      case model::kUiProduction:
        script.Expect(135, [](DialogDriver& d) {
          d.Select(1004, 0);
          d.Click(ui::kIdOk);
        });
        script.Expect(171, [](DialogDriver& d) {
          // Two rows, one for each item of the "Blend" process the test defines.
          EXPECT_EQ(d.dialog().GetRowCount(1004), 2);
          d.Click(ui::kIdOk);
          EXPECT_TRUE(d.Ended());
        });
        script.Expect(135, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
        break;
      case model::kUiService:
        script.Expect(228, [=](DialogDriver& d) {
          SelectName(d, 1056, "Training");
          SelectName(d, 1055, customer);
          d.SetText(1029, "300");
          d.Click(ui::kIdOk);
          EXPECT_TRUE(d.Ended());
        });
        break;
      case model::kUiJobWork:
        script.Expect(293, [=, this](DialogDriver& d) {
          SelectName(d, 1055, type == model::kVtJobberProd ? supplier : customer);
          // Queued inside the handler of 293, ahead of the click on 1285 that opens 172.
          script.Expect(172, [this](DialogDriver& p) {
            SelectName(p, 1044, model::AccList().GetAccName(b.items[0]));
            p.SetText(1029, "4");
            p.Click(ui::kIdOk);
          });
          d.Click(1285);
          d.Click(ui::kIdOk);
          EXPECT_TRUE(d.Ended());
        });
        break;
    }
  }
};

TEST_F(VouchersDialogTest, EachItemTypeOpensFromItsButtonAndIsStored) {
  core::CompHdr& h = core::Company().hdr;
  h.isInv = 1;
  h.useOrders = 1;
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  // ScriptEntry selects this account by the same text, so the two must stay equal.
  r.name = "Training";
  r.parent = model::kGrpService;
  const int training = model::AccList().AddAcc(r);
  ASSERT_GE(training, 0);
  model::PkgDef pkg;
  pkg.name = "Cans";
  pkg.looseItem = b.items[0];
  ASSERT_EQ(model::Pack().Add(pkg, {{b.items[1], 1}}), 1);
  model::ProdDef proc;
  model::CProd::InitDef(proc);
  proc.name = "Blend";
  proc.items = {{b.items[2], 1}, {b.items[3], -2}};
  ASSERT_EQ(model::Prod().Add(proc), 1);
  // Outward lines may warn of the stock; the warnings are answered OK.
  host.AllowMessage(61191);
  host.AllowMessage(61192);
  const int types[] = {3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (int type : types) {
    SCOPED_TRACE(model::kVouType[type].name);
    // The count also serves as the index of the next voucher: with 7 stored, the new one is read
    // at 7.
    const int32_t before = model::VouList().VouCount();
    int button = -1;
    for (const vouentry::TypeButton& tb : vouentry::TypeButtons())
      if (tb.type == type) button = tb.id;
    ASSERT_GE(button, 0);
    // Capturing by reference is fine here, since the dialog runs and returns within this pass of
    // the loop.
    script.Expect(183, [&](DialogDriver& d) {
      // A failed ASSERT inside the lambda leaves only the handler, not the test.
      ASSERT_TRUE(d.dialog().IsEnabled(button));
      ScriptEntry(type);
      d.Click(button);
      d.Click(ui::kIdOk);  // "Close"
    });
    vouentry::RunVouchersDialog();
    // Stops at the first type that leaves a handler unused, so it cannot be taken for the next
    // type's dialogs.
    ASSERT_EQ(script.Pending(), 0u);
    ASSERT_EQ(model::VouList().VouCount(), before + 1);
    model::CVoucher back(0);
    ASSERT_EQ(model::VouList().Read(before, back, model::kVpAll), 1);
    EXPECT_EQ(back.hdr.type, type);
    if (type == model::kVtService) {
      EXPECT_EQ(back.lines[0].acc, training);
      EXPECT_DOUBLE_EQ(back.lines[0].amt, 300);
    } else {
      EXPECT_GE(back.hdr.cISplit, 1);
    }
    // The scripts for these three types select no party, so none is required of them.
    if (type != model::kVtPackage && type != model::kVtUnPackage && type != model::kVtProduction) {
      EXPECT_GE(back.hdr.party, 0);
    }
  }
}

// With inventory off the inventory buttons hide; their three group boxes
// stayed, empty, between the type buttons and the hint.
TEST_F(VouchersDialogTest, NoGroupBoxIsLeftEmptyAndTheHintShowsWhole) {
  for (int inventory : {1, 0}) {
    SCOPED_TRACE(inventory);
    core::Company().hdr.isInv = inventory;
    script.Expect(183, [&](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      const ui::DlgTemplate& t = g.Template();
      for (const ui::CtrlTemplate& box : t.controls) {
        // A box with id -1 cannot be looked up by id, so it is always checked; one with an id is
        // skipped while hidden.
        if (box.kind != ui::CtrlKind::kGroup || (box.id != -1 && !g.IsVisible(box.id))) continue;
        bool filled = false;
        // A control counts only when it lies wholly inside, edges included: in a box at x 10 and
        // 100 wide, a control at x 20 may be 90 wide, not 91.
        for (const ui::CtrlTemplate& c : t.controls)
          filled |= c.kind != ui::CtrlKind::kGroup && c.id != -1 && g.IsVisible(c.id) && c.x >= box.x &&
                    c.y >= box.y && c.x + c.cx <= box.x + box.cx && c.y + c.cy <= box.y + box.cy;
        EXPECT_TRUE(filled) << "group box '" << box.label << "' is empty";
      }
      const ui::Rect hint = g.CtrlRect(1038), client = g.ClientRect();
      EXPECT_TRUE(g.IsVisible(1038));
      EXPECT_LE(hint.bottom, client.bottom);
      // Nothing but background under the hint: the rows above end before it.
      for (const ui::CtrlTemplate& c : t.controls)
        if (c.id != -1 && c.id != 1038 && g.IsVisible(c.id) && c.kind != ui::CtrlKind::kGroup) {
          const ui::Rect r = g.CtrlRect(c.id);
          // Strict comparisons let edges touch: a row ending at 200 passes above a hint starting
          // at 200, but one ending at 201 overlaps if they also share some width.
          EXPECT_FALSE(r.left < hint.right && hint.left < r.right && r.top < hint.bottom && hint.top < r.bottom)
              << "control " << c.id << " under the hint";
        }
      d.Click(ui::kIdOk);
    });
    vouentry::RunVouchersDialog();
    ASSERT_EQ(script.Pending(), 0u);
  }
}

// "&Receipt" and "Pu&rchase" once shared Alt+R: Purchase could not be reached
// by its key. Each key opens its own type's entry.
TEST_F(VouchersDialogTest, ReceiptAndPurchaseEachOpenByTheirOwnAltKey) {
  core::Company().hdr.isInv = 1;
  struct Case {
    char key;
    int entryTemplate;
    const char* caption;
  } cases[] = {{'R', 141, "Receipt"}, {'U', 151, "Purchase"}};
  std::vector<std::string> opened;
  script.Expect(183, [&](DialogDriver& d) {
    for (const Case& c : cases) {
      script.Expect(c.entryTemplate, [&](DialogDriver& e) {
        opened.push_back(e.dialog().GetWindowText());
        e.Click(ui::kIdCancel);
      });
      // Each key starts from the same control, whatever the previous entry left focused.
      d.Focus(ui::kIdOk);
      d.Key(c.key, {false, false, true});
    }
    d.Click(ui::kIdOk);
  });
  vouentry::RunVouchersDialog();
  // The streamed Failures()[0] is evaluated only when the check fails, so an empty list is never
  // indexed.
  EXPECT_TRUE(script.Failures().empty()) << script.Failures()[0];
  // Equal sizes are required before the loop pairs opened[n] with cases[n].
  ASSERT_EQ(opened.size(), std::size(cases));
  for (size_t n = 0; n < opened.size(); ++n)
    EXPECT_NE(opened[n].find(cases[n].caption), std::string::npos) << opened[n];
}

}  // namespace
}  // namespace vouentry_test

// The sales and purchase voucher dialog: the party line and the generated
// lines built at OK, cost-centre splits reopened only for changed lines,
// the sundry and item limits, and a voucher stored through EnterNewVou.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/vouentry/vou_fixture.h"
#include "vouentry/enternew.h"
#include "vouentry/sales/vousp.h"

namespace vouentry_test {
namespace {

// Drives the sales voucher dialog over a buffer built by hand and checks the account lines it
// leaves there. A test fills the buffer with item lines, appends sundries if it needs them, and
// runs the dialog with a script queued beforehand. At OK the item amounts are summed by account
// into generated lines placed between the party line and the sundries, and the party line takes
// the opposite of their total. The buffer lives in the fixture, so a second run starts from what
// the first one left unless the test prepares it again.
class SalesVoucherTest : public VouEntryTest {
 protected:
  int AddAccount(const std::string& name, int group) {
    return bookgen::AddLedgerAccount(name, group);
  }
  // A Sales buffer for customer 0 with item lines (account, amount) as given.
  void Prepare(std::initializer_list<std::pair<int, double>> lines) {
    model::CVouList::InitVoucher(vou);
    vou.hdr.type = model::kVtSales;
    vou.hdr.date = Date(5);
    vou.hdr.vNum = "S-1";
    vou.hdr.party = b.customers[0];
    int n = 0;
    for (const auto& [acc, amt] : lines) {
      model::ISplit& l = vou.items[size_t(n++)];
      l.item = b.items[size_t(n % int(b.items.size()))];
      // A sale moves goods outward, so quantity and amount are negative while the rate stays
      // positive: an amount of -1000 gives quantity -1 at rate 1000.
      l.qty = l.secQty = -1;
      l.rate = -amt;
      l.amt = amt;
      l.acc = acc;
    }
    vou.hdr.cISplit = n;
    vou.hdr.cASplit = 1;
    vou.lines[0].acc = b.customers[0];
  }
  // Appends after the lines already present and leaves isCoocked alone, the mark that tells a
  // generated line from one entered by hand.
  void AddSundry(int acc, double amt) {
    const int n = vou.hdr.cASplit++;
    vou.lines[size_t(n)].acc = acc;
    vou.lines[size_t(n)].amt = amt;
  }
  // The script must be queued before DoModal, which returns only once the dialog has closed.
  // Passing a stored voucher as `orig` makes this an edit, otherwise the voucher counts as new.
  int Run(std::function<void(DialogDriver&)> action, const model::CVoucher* orig = nullptr) {
    script.Expect(151, std::move(action));
    vouentry::EntryArgs a;
    a.vou = &vou;
    a.orig = orig;
    a.isNew = orig ? 0 : 1;
    vouentry::CVouSP dlg(a);
    return dlg.DoModal();
  }
  model::CVoucher vou;
};

TEST_F(SalesVoucherTest, SaleWithTaxStoresPartyDebitSalesAndTaxCredits) {
  Prepare({{b.sales, -1000}});
  AddSundry(b.tax, -100);  // "Add" 10 % on a sale
  ASSERT_EQ(Run([](DialogDriver& d) {
              EXPECT_EQ(d.Text(1102), "1,000.00");
              EXPECT_EQ(d.Text(1044), "1,100.00");
              EXPECT_EQ(d.dialog().GetCell(1005, 0, 0), "Add");
              d.Click(ui::kIdOk);
            }),
            ui::kIdOk);
  ASSERT_EQ(vou.hdr.cASplit, 3);
  EXPECT_EQ(vou.lines[0].acc, b.customers[0]);
  EXPECT_DOUBLE_EQ(vou.lines[0].amt, 1100);
  EXPECT_EQ(vou.lines[1].acc, b.sales);
  EXPECT_DOUBLE_EQ(vou.lines[1].amt, -1000);
  EXPECT_EQ(vou.lines[1].isCoocked, 1);
  EXPECT_EQ(vou.lines[2].acc, b.tax);
  EXPECT_DOUBLE_EQ(vou.lines[2].amt, -100);
  EXPECT_DOUBLE_EQ(vou.hdr.amtParty, 1100);
  // The store takes it as built.
  EXPECT_EQ(model::VouList().Add(vou, {.skipAfterHook = true}), 1);
}

TEST_F(SalesVoucherTest, GeneratedLinesFollowFirstAppearanceAndOnlyChangedOnesReopenTheirSplit) {
  core::Company().hdr.isCost = 1;
  AddAccount("Head Office", model::kGrpCostCenter);
  const int other = AddAccount("Export Sales", model::kGrpSales);
  // The two Export Sales items merge although another account stands between them: -300 and -100
  // give -400 in first place, then -200 for sales, and the party owes 600.
  Prepare({{other, -300}, {b.sales, -200}, {other, -100}});
  int splits = 0;
  auto split = [&](DialogDriver& d) {
    ++splits;
    d.Click(ui::kIdOk);
  };
  script.Expect(151, [&](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(145, split);
  script.Expect(145, split);
  {
    // The dialog is built here rather than through Run because GenCount is read after it closes,
    // while the object still exists.
    vouentry::EntryArgs a;
    a.vou = &vou;
    vouentry::CVouSP dlg(a);
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
    EXPECT_EQ(dlg.GenCount(), 2);
  }
  EXPECT_EQ(splits, 2);
  ASSERT_EQ(vou.hdr.cASplit, 3);
  EXPECT_EQ(vou.lines[1].acc, other);
  EXPECT_DOUBLE_EQ(vou.lines[1].amt, -400);
  EXPECT_EQ(vou.lines[2].acc, b.sales);
  EXPECT_DOUBLE_EQ(vou.lines[2].amt, -200);
  EXPECT_DOUBLE_EQ(vou.lines[0].amt, 600);
  // The second item's amount changes: only the line of its account is split again.
  vou.items[1].amt = -250;
  // The buffer still holds the generated lines of the first OK. Export Sales stays at -400 and
  // keeps its split, sales goes from -200 to -250, so one split dialog is queued and the party
  // rises to 650.
  splits = 0;
  script.Expect(151, [&](DialogDriver& d) { d.Click(ui::kIdOk); });
  script.Expect(145, split);
  {
    vouentry::EntryArgs a;
    a.vou = &vou;
    vouentry::CVouSP dlg(a);
    ASSERT_EQ(dlg.DoModal(), ui::kIdOk);
  }
  EXPECT_EQ(splits, 1);
  EXPECT_DOUBLE_EQ(vou.lines[2].amt, -250);
  EXPECT_DOUBLE_EQ(vou.lines[0].amt, 650);
}

TEST_F(SalesVoucherTest, OkRefusesNoItemsNoPartyAndASundryWithoutAccount) {
  Prepare({});
  host.ExpectMessage(57699);
  ASSERT_EQ(Run([](DialogDriver& d) {
              d.Click(ui::kIdOk);
              EXPECT_FALSE(d.Ended());
              d.Click(ui::kIdCancel);
            }),
            ui::kIdCancel);
  Prepare({{b.sales, -100}});
  // Account -1 is a sundry with no account chosen; the item line is valid, so the refusal can only
  // come from the sundry.
  AddSundry(-1, -5);
  host.ExpectMessage(1395);
  ASSERT_EQ(Run([](DialogDriver& d) {
              d.Click(ui::kIdOk);
              EXPECT_FALSE(d.Ended());
              d.Click(ui::kIdCancel);
            }),
            ui::kIdCancel);
}

TEST_F(SalesVoucherTest, AddStopsBeforeTheStoresItemLimit) {
  Prepare({});
  // Fills the buffer to one line short of the limit, where Add already refuses but OK still
  // accepts the voucher. With -1 on each line the party amount equals the number of lines.
  for (int i = 0; i < model::kMaxISplit - 1; ++i) {
    vou.items[size_t(i)].item = b.items[0];
    vou.items[size_t(i)].qty = vou.items[size_t(i)].secQty = -1;
    vou.items[size_t(i)].amt = -1;
    vou.items[size_t(i)].acc = b.sales;
  }
  vou.hdr.cISplit = model::kMaxISplit - 1;
  host.ExpectMessage(57686);
  ASSERT_EQ(Run([](DialogDriver& d) {
              d.Click(1085);  // no item dialog opens
              d.Click(ui::kIdOk);
            }),
            ui::kIdOk);
  EXPECT_EQ(vou.hdr.cISplit, model::kMaxISplit - 1);
  EXPECT_DOUBLE_EQ(vou.lines[0].amt, model::kMaxISplit - 1);
}

TEST_F(SalesVoucherTest, SundryAddStopsWith57687BeforeTheStoresLineLimit) {
  Prepare({{b.sales, -100}});
  // The party line, the generated line and sundries up to one short of the store's limit.
  vou.lines[1].acc = b.sales;
  vou.lines[1].amt = -100;
  vou.lines[1].isCoocked = 1;
  vou.hdr.cASplit = 2;
  while (vou.hdr.cASplit < model::kMaxASplit - 1) AddSundry(b.tax, -1);
  host.ExpectMessage(57687);
  ASSERT_EQ(Run([](DialogDriver& d) {
              d.Click(1088);  // no sundry dialog opens
              d.Click(ui::kIdCancel);
            }),
            ui::kIdCancel);
  EXPECT_EQ(vou.hdr.cASplit, model::kMaxASplit - 1);
}

TEST_F(SalesVoucherTest, GeneratedLinesBeyondTheLineLimitAreRefusedWith57687) {
  // 98 sales accounts and one sundry: the party line, 98 generated lines and
  // the sundry would make 100 account lines, one more than the store keeps.
  std::vector<std::pair<int, double>> lines;
  // Each line needs an account of its own, since lines sharing one would merge into a single
  // generated line and never reach the limit.
  for (int i = 0; i < model::kMaxASplit - 2; ++i)
    lines.push_back({AddAccount("Sales " + std::to_string(i), model::kGrpSales), -1});
  Prepare({});
  for (size_t i = 0; i < lines.size(); ++i) {
    model::ISplit& l = vou.items[i];
    l.item = b.items[0];
    l.qty = l.secQty = -1;
    l.rate = 1;
    l.amt = -1;
    l.acc = lines[i].first;
  }
  vou.hdr.cISplit = int(lines.size());
  AddSundry(b.tax, -1);
  host.ExpectMessage(57687);
  ASSERT_EQ(Run([](DialogDriver& d) {
              d.Click(ui::kIdOk);
              EXPECT_FALSE(d.Ended());
              d.Click(ui::kIdCancel);
            }),
            ui::kIdCancel);
  // The refused OK must not leave an oversized set of lines in the buffer.
  EXPECT_LT(vou.hdr.cASplit, model::kMaxASplit);
}

TEST_F(SalesVoucherTest, TheLineAccountIsRememberedOnlyByAnAcceptedOk) {
  const int other = AddAccount("Export Sales", model::kGrpSales);
  host.AllowMessage(61191);  // the generated items' stock runs short
  const std::string name = model::AccList().GetAccName(other);
  core::CompHdr& h = core::Company().hdr;
  auto addLine = [&](DialogDriver& d, bool chooseOther) {
    // The item line dialog's script is queued first because the click on Add opens that dialog and
    // returns only after it closes.
    script.Expect(152, [&, chooseOther](DialogDriver& e) {
      ui::Dialog& g = e.dialog();
      if (chooseOther) {
        for (int i = 0; i < g.GetCount(1044); ++i)
          if (g.GetItemText(1044, i) == name) e.Select(1044, i);
      } else {
        // A new line starts with the remembered account.
        EXPECT_EQ(g.GetItemText(1044, g.GetCurSel(1044)), name);
      }
      e.Select(1085, 0);
      e.SetText(1088, "1");
      e.Focus(1089);
      e.SetText(1089, "10");
      e.Focus(1029);
      e.Click(ui::kIdOk);
    });
    d.Click(1085);
  };
  for (int accept = 0; accept < 2; ++accept) {
    SCOPED_TRACE(accept);
    // Cleared in each round, so that the value checked at the end comes from this round's OK or
    // Cancel.
    h.itemAccSide1 = -1;
    Prepare({});
    Run([&](DialogDriver& d) {
      addLine(d, true);
      EXPECT_EQ(h.itemAccSide1, -1) << "not before the voucher's OK";
      // The second line already proposes the first one's account while the header still holds -1,
      // so the choice carries over between lines without being written to the company.
      addLine(d, false);
      d.Click(accept ? ui::kIdOk : ui::kIdCancel);
    });
    EXPECT_EQ(h.itemAccSide1, accept ? other : -1);
    if (accept) {
      ASSERT_EQ(vou.hdr.cISplit, 2);
      EXPECT_EQ(vou.items[1].acc, other);
    }
  }
  // The company file keeps it at 83404 once the header is saved.
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  std::ifstream in(core::Company().FolderPath() + "/company", std::ios::binary);
  std::vector<char> bytes(core::CompHdr::kSize);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  int32_t stored = 0;
  std::memcpy(&stored, bytes.data() + 83404, 4);
  EXPECT_EQ(stored, other);
}

// The item line dialog lists items through the shared name index; refilling
// the party list after Modify once took them as parties and the first item
// became the voucher's party.
TEST_F(SalesVoucherTest, EditingAStoredSaleModifyItemLineKeepsTheParty) {
  host.AllowMessage(61191);  // the items' stock runs short
  Prepare({{b.sales, -1000}});
  ASSERT_EQ(Run([](DialogDriver& d) { d.Click(ui::kIdOk); }), ui::kIdOk);
  ASSERT_EQ(model::VouList().Add(vou, {.skipAfterHook = true}), 1);
  const model::CVoucher stored = vou;
  const std::string partyName = model::AccList().GetAccName(b.customers[0]);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "line OK" : "line Esc");
    // Both rounds start from the same stored voucher, so the line OK of the first cannot influence
    // the Esc round.
    vou = stored;
    ASSERT_EQ(Run(
                  [&](DialogDriver& d) {
                    // Home puts the item list on its first row, which gives Modify a line to open.
                    d.Focus(1004);
                    d.Key(ui::kVkHome);
                    script.Expect(152, [ok](DialogDriver& e) {
                      if (ok) e.Click(ui::kIdOk);
                      else e.Key(ui::kVkEscape);
                    });
                    d.Click(1087);  // Modify
                    EXPECT_EQ(d.Text(1055), partyName);
                    d.Click(ui::kIdOk);
                  },
                  &stored),
              ui::kIdOk);
    EXPECT_EQ(vou.hdr.party, b.customers[0]);
    EXPECT_EQ(vou.lines[0].acc, b.customers[0]);
  }
}

TEST_F(SalesVoucherTest, TitleFollowsTheInventoryMode) {
  core::Company().hdr.isInv = 1;
  Prepare({});
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Sales");
    d.Click(ui::kIdCancel);
  });
  // The inventory mode is the same as before; one item line in the buffer is enough to change the
  // title from the plain "Sales" of an empty voucher.
  Prepare({{b.sales, -10}});
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Invoice cum Challan - Items Affect Inventory");
    d.Click(ui::kIdCancel);
  });
}

}  // namespace
}  // namespace vouentry_test

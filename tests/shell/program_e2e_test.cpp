// korvo as its main builds it, used as a new user uses it: a company, its
// accounts, an item, a sale with tax and a receipt typed through the dialogs
// with keys, then the reports opened from the menus and checked against the
// figures the test works out from what it typed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace program_e2e_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;  // the keys and the window's texts

// Amounts as the window shows them with 2 decimals ("1,053.15"; the test's
// amounts stay below a lakh).
std::string Paise(double amount) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.2f", amount);
  std::string whole(digits, std::strchr(digits, '.'));
  const std::string decimals = std::strchr(digits, '.');
  if (whole.size() > 3) whole.insert(whole.size() - 3, ",");
  return whole + decimals;
}

double Round2(double x) { return std::round(x * 100) / 100; }

// The row whose cell of column `declared` shows `text`; -1 when none.
int32_t RowOf(const std::string& text, int declared) {
  for (int32_t r = 0; r < browsers::BrowseDlg().RowCount(); ++r)
    if (Cell(r, declared) == text) return r;
  return -1;
}

class ProgramEndToEndTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
  }
  // The next dialog is message box `id`; Alt+`letter` answers it.
  void ExpectMessage(int id, char letter) {
    script.Expect(188, [id, letter](DialogDriver& d) {
      EXPECT_EQ(d.Text(1008), core::FormatMsgId(id));
      AltKey(d, letter);
    });
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    testing_support::ProgramFixture::TearDown();
  }
  // Each step types through the program as a person does.
  void CreateCompany();
  void AddAccounts();
  void AddItem();
  void TypeSales();    // queued for the Vouchers dialog the receipt's step opens
  void TypeReceipt();
  // Each report read against the sums worked out from what was typed.
  void ReadTrialBalance();
  void SortSalesRegister();
  void FilterDayBook();

  // What the books hold, worked out here from what was typed.
  const double items1 = Round2(4 * 250.75), tax1 = Round2(items1 * 5 / 100), sale1 = items1 + tax1;
  const double items2 = Round2(2 * 99.90), tax2 = Round2(items2 * 5 / 100), sale2 = items2 + tax2;
  const double receipt = 600.50;
  ModalScript script;
};

void ProgramEndToEndTest::CreateCompany() {
  // Company > Create New.
  script.Expect(130, [](DialogDriver& d) {
    EXPECT_EQ(d.FocusId(), 1000);
    d.Type("Sagar Traders");
    AltKey(d, 'P');
    d.Type("sagar1");
    AltKey(d, 'F');
    d.Type("sagar1");
    Ok(d);
    EXPECT_TRUE(d.Ended());
  });
  ASSERT_TRUE(App().Commands().Run(32773));
  ASSERT_TRUE(core::Company().isOpen);
  EXPECT_EQ(core::Company().hdr.name, "Sagar Traders");
  ASSERT_EQ(core::Company().hdr.digits, 2);
}

void ProgramEndToEndTest::AddAccounts() {
  // Data > Accounts: Add, then one account after the other; Esc ends.
  struct Account {
    const char* name;
    const char* group;  // typed into the group list (its first letters)
    const char* groupName;
    int followUp;       // the dialog an account of the group asks next (0: none)
  };
  const Account accounts[] = {
      {"Union Bank", "Bank", "Bank Accounts", 0},
      {"Anand Stores", "SundryD", "Sundry Debtors", 202},
      {"Bharat Mart", "SundryD", "Sundry Debtors", 202},
      {"Counter Sales", "Sales", "Sales Account", 0},
      {"Output Tax", "Duties", "Duties & Taxes", 251},
  };
  script.Expect(133, [](DialogDriver& d) {
    AltKey(d, 'A');  // one account after the other until Esc
    Esc(d);
  });
  for (const Account& a : accounts) {
    script.Expect(138, [&a](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Create Account");
      d.Type(a.name);
      AltKey(d, 'G');
      d.Type(a.group);
      Enter(d);  // closes the list the typing opened
      EXPECT_EQ(ComboText(d, 1029), a.groupName);
      Ok(d);
    });
    if (a.followUp == 202) script.Expect(202, [](DialogDriver& d) { Ok(d); });
    if (a.followUp == 251) script.Expect(251, [](DialogDriver& d) {
      d.Type("5");
      Ok(d);
    });
  }
  script.Expect(138, [](DialogDriver& d) { Esc(d); });
  ASSERT_TRUE(App().Commands().Run(32774));
  for (const Account& a : accounts) EXPECT_GE(model::AccList().FindByName(a.name, 0), 0) << a.name;
}

void ProgramEndToEndTest::AddItem() {
  // Data > Items: one item with its sale price.
  script.Expect(133, [](DialogDriver& d) {
    AltKey(d, 'A');  // one account after the other until Esc
    Esc(d);
  });
  script.Expect(138, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Create Item");
    d.Type("Brass Lamp");
    Ok(d);
  });
  script.Expect(200, [](DialogDriver& d) {
    AltKey(d, 'U');
    d.Type("Nos");
    AltKey(d, 'S');
    d.Type("250.75");
    Ok(d);
  });
  script.Expect(138, [](DialogDriver& d) { Esc(d); });
  ASSERT_TRUE(App().Commands().Run(32786));
  ASSERT_GE(model::AccList().FindByName("Brass Lamp", 1), 0);
}

void ProgramEndToEndTest::TypeSales() {
  // Vouchers > Sales, twice: the item at its price, then at a typed rate,
  // with 5% tax added as a sundry line.
  struct Sale {
    const char* party;
    const char* qty;
    const char* rate;  // "" keeps the item's price
  };
  // Static: the scripts run when the receipt's step opens the Vouchers dialog.
  static const Sale sales[] = {{"Anand", "4", ""}, {"Bharat", "2", "99.90"}};
  // The Vouchers dialog stays open for the next voucher.
  script.Expect(183, [](DialogDriver& d) {
    AltKey(d, 'S');
    AltKey(d, 'S');
    AltKey(d, 'R');
    Esc(d);
  });
  for (const Sale& sale : sales) {
    script.Expect(151, [&sale](DialogDriver& d) {
      AltKey(d, 'Y');
      d.Type(sale.party);
      Enter(d);
      AltKey(d, 'A');  // an item line
      // Tab to the sundry lines; Enter on the empty list adds lines until Esc.
      for (int i = 0; i < 12 && d.FocusId() != 1005; ++i) d.Key(ui::kVkTab);
      EXPECT_EQ(d.FocusId(), 1005);
      Enter(d);
      Ok(d);
    });
    script.Expect(152, [&sale](DialogDriver& d) {
      AltKey(d, 'N');
      d.Type("Brass");
      Enter(d);
      AltKey(d, 'Q');
      d.Type(sale.qty);
      Enter(d);
      if (*sale.rate) {
        AltKey(d, 'R');
        d.Type(sale.rate);
        Enter(d);
      }
      Ok(d);
    });
    // Nothing was bought: the second sale's quantity takes the stock further
    // below its minimum of 0, and the notice says so.
    if (&sale == &sales[1])
      script.Expect(255, [](DialogDriver& d) {
        EXPECT_NE(d.Text(1008).find("Stock Below Minimum Quantity"), std::string::npos) << d.Text(1008);
        Ok(d);
      });
    script.Expect(153, [&sale](DialogDriver& d) {
      AltKey(d, 'A');
      d.Type("Output");
      Enter(d);
      AltKey(d, 'P');
      d.Type("5");
      Enter(d);  // the amount follows the percent
      const double items = Round2(std::stod(sale.qty) * (*sale.rate ? std::stod(sale.rate) : 250.75));
      EXPECT_EQ(d.Text(1029), Paise(Round2(items * 5 / 100)));
      Ok(d);
    });
    script.Expect(153, [](DialogDriver& d) { Esc(d); });  // no more sundry lines
    ExpectMessage(57700, 'Y');  // "Accept the information?"
  }
}

void ProgramEndToEndTest::TypeReceipt() {
  // Receipt: Anand Stores pays 600.50 into the bank.
  script.Expect(141, [](DialogDriver& d) {
    Enter(d);
    d.Pump(50);  // line entry starts from the event loop
    Ok(d);
  });
  script.Expect(143, [](DialogDriver& d) {
    EXPECT_EQ(ComboText(d, 1048), "Debit");
    d.Type("Union");
    Enter(d);
    EXPECT_EQ(d.Text(1044), "Union Bank");
    AltKey(d, 'M');
    d.Type("600.50");
    Ok(d);
  });
  script.Expect(143, [](DialogDriver& d) {
    d.Type("Anand");
    Enter(d);
    EXPECT_EQ(d.Text(1044), "Anand Stores");
    Ok(d);
  });
  ExpectMessage(57700, 'Y');
  ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(model::VouList().VouCount(), 3);
}

void ProgramEndToEndTest::ReadTrialBalance() {
  // Browsers > Trial Balance: every account's debit and credit with paise.
  const int tb = MenuCommand({"Browsers", "Trial Balance"});
  ASSERT_NE(tb, 0);
  script.Expect(134, [&](DialogDriver& d) {
    constexpr int kName = 0, kDebit = 3, kCredit = 4;
    const struct {
      const char* account;
      double debit, credit;
    } rows[] = {
        {"Anand Stores", sale1, receipt}, {"Bharat Mart", sale2, 0},       {"Counter Sales", 0, items1 + items2},
        {"Output Tax", 0, tax1 + tax2},   {"Union Bank", receipt, 0},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(r.account);
      const int32_t row = RowOf(r.account, kName);
      ASSERT_GE(row, 0);
      EXPECT_EQ(Cell(row, kDebit), Paise(r.debit));
      EXPECT_EQ(Cell(row, kCredit), Paise(r.credit));
    }
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(tb));
}

void ProgramEndToEndTest::SortSalesRegister() {
  // Browsers > Registers > Sales Register: a click on the Amount header
  // sorts the two sales by amount.
  const int register_ = MenuCommand({"Browsers", "Registers", "Sales Register"});
  ASSERT_NE(register_, 0);
  script.Expect(134, [&](DialogDriver& d) {
    constexpr int kAmount = 5;
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    ASSERT_EQ(dlg.RowCount(), 2);
    EXPECT_EQ(Cell(0, kAmount), Paise(sale1)) << "entry order";
    EXPECT_EQ(Cell(1, kAmount), Paise(sale2));
    d.ClickAt(1004, dlg.ColumnLeft(dlg.DisplayIndex(kAmount)) + 10, dlg.RowHeight() / 2);
    EXPECT_EQ(Cell(0, kAmount), Paise(sale2)) << "sorted by amount";
    EXPECT_EQ(Cell(1, kAmount), Paise(sale1));
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(register_));
}

void ProgramEndToEndTest::FilterDayBook() {
  // Browsers > Registers > Day Book: Ctrl+A marks every voucher; a filter
  // "Amount >= 1000" keeps only the first sale.
  const int dayBook = MenuCommand({"Browsers", "Registers", "Day Book"});
  ASSERT_NE(dayBook, 0);
  constexpr int kDayAmount = 6;
  script.Expect(134, [&](DialogDriver& d) {
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    ASSERT_EQ(dlg.RowCount(), 3);
    EXPECT_NE(RowOf(Paise(receipt), kDayAmount), -1);
    d.Key('A', kCtrl);
    EXPECT_EQ(dlg.MarkedCount(), 3);
    AltKey(d, 'F');
  });
  script.Expect(204, [](DialogDriver& d) {
    AltKey(d, 'A');  // a condition
    Ok(d);
  });
  script.Expect(137, [](DialogDriver& d) {
    AltKey(d, 'L');
    d.Type("Amount");
    Enter(d);
    EXPECT_EQ(ComboText(d, 1281), "Amount");
    AltKey(d, 'C');
    d.Key(ui::kVkHome);
    for (int i = 0; i < 3; ++i) d.Key(ui::kVkDown);
    EXPECT_EQ(d.dialog().GetItemText(1004, d.dialog().GetCurSel(1004)), "Amounts Greater or Equal");
    AltKey(d, 'A');
    d.Type("1000");
    Ok(d);
  });
  script.Expect(134, [&](DialogDriver& d) {
    browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
    ASSERT_EQ(dlg.RowCount(), 1);
    EXPECT_EQ(Cell(0, kDayAmount), Paise(sale1));
    d.Key('A', kCtrl);
    EXPECT_EQ(dlg.MarkedCount(), 1);
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(dayBook));
}

TEST_F(ProgramEndToEndTest, BooksTypedThroughTheDialogsShowInTheReportsOpenedFromTheMenus) {
  ASSERT_NO_FATAL_FAILURE(CreateCompany());
  ASSERT_NO_FATAL_FAILURE(AddAccounts());
  ASSERT_NO_FATAL_FAILURE(AddItem());
  ASSERT_NO_FATAL_FAILURE(TypeSales());
  ASSERT_NO_FATAL_FAILURE(TypeReceipt());
  ASSERT_EQ(Paise(sale1), "1,053.15");
  ASSERT_NO_FATAL_FAILURE(ReadTrialBalance());
  ASSERT_NO_FATAL_FAILURE(SortSalesRegister());
  FilterDayBook();
}

// An item kept in whole units (0 decimal places): a purchase of 100 showed
// "100.0000" in the voucher's Qty column (cut off as "100.0..."), and the
// Items list showed its opening quantity 10 as "10.00 Dr". Quantities show
// with their item's decimals, as typed.
TEST_F(ProgramEndToEndTest, QuantityOfAWholeUnitItemShowedFourDecimalsOrASide) {
  ASSERT_TRUE(OpenNewCompany());
  model::AccRec supplier;
  model::CAccList::InitAccRec(supplier);
  supplier.name = "Krishna Mills";
  supplier.parent = model::kGrpCreditors;
  ASSERT_GE(model::AccList().AddAcc(supplier), 0);
  model::AccRec purchases;
  model::CAccList::InitAccRec(purchases);
  purchases.name = "Grain Purchases";
  purchases.parent = model::kGrpPurchase;
  ASSERT_GE(model::AccList().AddAcc(purchases), 0);

  // Data > Items: Rice, opening stock 10, kept in kg with 0 decimal places.
  std::string listed;
  script.Expect(133, [&](DialogDriver& d) {
    AltKey(d, 'A');  // one item after the other until Esc
    for (int row = 0; row < d.dialog().GetRowCount(1004); ++row)
      if (d.dialog().GetCell(1004, row, 0) == "Rice") listed = d.dialog().GetCell(1004, row, 3);
    Esc(d);
  });
  script.Expect(138, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Create Item");
    d.Type("Rice");
    // Tab from the name meets the fields in label order: code, description,
    // group, then the opening quantity (not the group's "+"); Alt+Q reaches
    // the quantity as its label shows.
    for (int i = 0; i < 4; ++i) d.Key(ui::kVkTab);
    EXPECT_EQ(d.FocusId(), 1003) << "four Tabs from the name";
    AltKey(d, 'N');
    AltKey(d, 'Q');
    EXPECT_EQ(d.FocusId(), 1003) << "Alt+Q";
    d.Type("10");
    Ok(d);
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(200, [](DialogDriver& d) {
    AltKey(d, 'U');
    d.Type("kg");
    AltKey(d, 'D');
    d.Type("0");
    AltKey(d, 'P');
    d.Type("32.50");
    Ok(d);
    EXPECT_TRUE(d.Ended());
  });
  script.Expect(138, [](DialogDriver& d) { Esc(d); });
  ASSERT_TRUE(App().Commands().Run(32786));
  const int rice = model::AccList().FindByName("Rice", 1);
  ASSERT_GE(rice, 0);
  EXPECT_EQ(model::ItemUnitDigits(rice), 0);
  EXPECT_EQ(listed, "10");

  // Vouchers > Purchase: 100 kg of Rice.
  std::string qtyShown;
  script.Expect(183, [](DialogDriver& d) {
    d.Focus(1109);  // "Purchase"
    Enter(d);
    Esc(d);
  });
  script.Expect(151, [&](DialogDriver& d) {
    AltKey(d, 'Y');
    d.Type("Krishna");
    Enter(d);
    AltKey(d, 'A');  // an item line
    qtyShown = d.dialog().GetCell(1004, 0, 3);
    Ok(d);
  });
  script.Expect(152, [](DialogDriver& d) {
    AltKey(d, 'N');
    d.Type("Rice");
    Enter(d);
    AltKey(d, 'Q');
    d.Type("100");
    Enter(d);
    Ok(d);
  });
  ExpectMessage(57700, 'Y');  // "Accept the information?"
  ASSERT_TRUE(App().Commands().Run(32776));
  EXPECT_EQ(qtyShown, "100");
  ASSERT_EQ(model::VouList().VouCount(), 1);
  model::VouIter it;
  model::VouList().IterStart(it, core::DateRange{0, 0x7fffffff}, -1, -1, model::kVpItems, 0);
  model::CVoucher v(0);
  ASSERT_TRUE(model::VouList().IterNext(it, v));
  ASSERT_EQ(v.hdr.cISplit, 1);
  EXPECT_EQ(v.items[0].item, rice);
  EXPECT_DOUBLE_EQ(v.items[0].qty, 100);
}

}  // namespace program_e2e_test

// korvo as its main builds it: Edit Account and Edit Item opened by keys on
// masters that have an opening, closed with OK touching nothing and after a
// rename. The dialog read its still-empty opening field back before it
// showed the record, so OK stored a zero opening (a bank's 25,000.50 Dr, a
// capital's credit, an item's 50.125 kg) and the books no longer balanced.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/shell/program_fixture.h"
#include "tests/shell/program_keys.h"

namespace master_openings_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kList = 133, kRows = 1004, kOpeningColumn = 3;
constexpr int kEdit = 138, kName = 1000, kOpening = 1003, kSide = 1032;
constexpr int kParty = 202, kItemInfo = 200;

// "12,500.75": the figure as the list and the trial balance show it (below a lakh).
std::string Shown(double x) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.2f", x);
  std::string whole(digits, std::strchr(digits, '.'));
  if (whole.size() > 3) whole.insert(whole.size() - 3, ",");
  return whole + std::strchr(digits, '.');
}

// The figure of a shown amount, without its side.
double Figure(const std::string& text) {
  std::string digits;
  for (char c : text)
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  return std::atof(digits.c_str());
}

class MasterOpeningsTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    host.reset();  // the program's own message boxes, answered by keys
    ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
    ASSERT_EQ(core::Company().hdr.qtyDigits, 2) << "fewer decimals than the item's";
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  int AddMaster(const char* name, int parent, double opening, int kind = 0) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = parent;
    r.opBal = opening;
    if (kind == 1) {
      model::ItemInfo info = r.Item();
      info.unit[0].name = "kg";
      info.unit[0].digits = 3;
      r.SetItem(info);
    }
    return model::AccList().AddAcc(r);
  }
  double Opening(const std::string& name, int kind) {
    model::AccRec r;
    const int id = model::AccList().FindByName(name, kind);
    if (id < 0 || model::AccList().GetAcc(id, r) != 1) return -1e9;
    return r.opBal;
  }
  static int RowOf(DialogDriver& d, const std::string& name, int nameColumn) {
    for (int row = 0; row < d.dialog().GetRowCount(kRows); ++row)
      if (d.dialog().GetCell(kRows, row, nameColumn) == name) return row;
    return -1;
  }

  ModalScript script;
};

struct Edit {
  const char* name;
  const char* rename;   // nullptr: OK with nothing touched
  const char* field;    // the opening as the dialog shows it
  const char* side;     // "Dr"/"Cr"; nullptr for an item
  int subDialog;        // the dialog OK opens next, 0 none
  const char* listed;   // the list's opening column
};

TEST_F(MasterOpeningsTest, EditAccountOkKeepsTheOpeningInTheListAndTheTrialBalance) {
  const double party = 12500.75, bank = 25000.50, capital = party + bank;  // the books balance
  ASSERT_GE(AddMaster("Anand Stores", model::kGrpDebtors, party), 0);
  ASSERT_GE(AddMaster("State Bank", model::kGrpBank, bank), 0);
  ASSERT_GE(AddMaster("Owner Capital", model::kGrpCapital, -capital), 0);
  const Edit edits[] = {
      {"Anand Stores", nullptr, "12500.75", "Dr", kParty, "12,500.75 Dr"},
      {"State Bank", nullptr, "25000.50", "Dr", 0, "25,000.50 Dr"},
      {"Owner Capital", nullptr, "37501.25", "Cr", 0, "37,501.25 Cr"},
      {"Owner Capital", "Proprietor Capital", "37501.25", "Cr", 0, "37,501.25 Cr"},
      {"State Bank", "State Bank of India", "25000.50", "Dr", 0, "25,000.50 Dr"},
  };
  script.Expect(kList, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Accounts");
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(e.name) + (e.rename ? " renamed" : ""));
      const int row = RowOf(d, e.name, 1);
      ASSERT_GE(row, 0);
      d.Select(kRows, row);
      script.Expect(kEdit, [&e](DialogDriver& ed) {
        EXPECT_EQ(ed.dialog().GetWindowText(), "Edit Account");
        EXPECT_EQ(ed.Text(kOpening), e.field);
        EXPECT_EQ(ed.Text(kSide), e.side);
        if (e.rename) {
          AltKey(ed, 'N');
          ed.Type(e.rename);
        }
        Ok(ed);
      });
      if (e.subDialog) script.Expect(e.subDialog, [](DialogDriver& sub) { Ok(sub); });
      AltKey(d, 'E');
      const std::string now = e.rename ? e.rename : e.name;
      const int after = RowOf(d, now, 1);
      ASSERT_GE(after, 0);
      EXPECT_EQ(d.dialog().GetCell(kRows, after, kOpeningColumn), e.listed);
    }
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(32774));
  EXPECT_DOUBLE_EQ(Opening("Anand Stores", 0), party);
  EXPECT_DOUBLE_EQ(Opening("State Bank of India", 0), bank);
  EXPECT_DOUBLE_EQ(Opening("Proprietor Capital", 0), -capital);

  // Browsers > Trial Balance: each opening, and the closing it makes, on
  // its side; the debit sides and the credit sides each add up to 37,501.25.
  const int tb = MenuCommand({"Browsers", "Trial Balance"});
  ASSERT_NE(tb, 0);
  script.Expect(134, [&](DialogDriver& d) {
    constexpr int kAccount = 0, kOpen = 2, kClose = 5;
    const struct {
      const char* account;
      double balance;  // debit positive
    } rows[] = {
        {"Anand Stores", party},
        {"State Bank of India", bank},
        {"Proprietor Capital", -capital},
    };
    for (int column : {kOpen, kClose}) {
      double debits = 0, credits = 0;
      for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.account) + (column == kOpen ? " opening" : " closing"));
        int32_t row = -1;
        for (int32_t i = 0; i < browsers::BrowseDlg().RowCount() && row < 0; ++i)
          if (Cell(i, kAccount) == r.account) row = i;
        ASSERT_GE(row, 0);
        const std::string shown = Cell(row, column);
        // A credit shows with "(-)" before it.
        const std::string want = r.balance < 0 ? "(-)" + Shown(-r.balance) : Shown(r.balance);
        EXPECT_EQ(shown.rfind(want, 0), 0u) << shown;
        const bool credit = shown.find("(-)") != std::string::npos;
        EXPECT_EQ(credit, r.balance < 0) << shown;
        (credit ? credits : debits) += Figure(shown);
      }
      EXPECT_NEAR(debits, 37501.25, 0.001);
      EXPECT_NEAR(credits, 37501.25, 0.001);
    }
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(tb));
}

TEST_F(MasterOpeningsTest, EditItemOkKeepsAThreeDecimalOpeningQuantity) {
  ASSERT_GE(AddMaster("Sugar", model::kGrpItems, 50.125, 1), 0);
  const Edit edits[] = {
      {"Sugar", nullptr, "50.125", nullptr, kItemInfo, "50.125"},
      {"Sugar", "Sugar M-30", "50.125", nullptr, kItemInfo, "50.125"},
  };
  script.Expect(kList, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().GetWindowText(), "Items");
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(e.name) + (e.rename ? " renamed" : ""));
      const int row = RowOf(d, e.name, 0);
      ASSERT_GE(row, 0);
      d.Select(kRows, row);
      script.Expect(kEdit, [&e](DialogDriver& ed) {
        EXPECT_EQ(ed.dialog().GetWindowText(), "Edit Item");
        EXPECT_EQ(ed.Text(kOpening), e.field);
        if (e.rename) {
          AltKey(ed, 'N');
          ed.Type(e.rename);
        }
        Ok(ed);
      });
      script.Expect(e.subDialog, [](DialogDriver& sub) { Ok(sub); });
      AltKey(d, 'E');
      const int after = RowOf(d, e.rename ? e.rename : e.name, 0);
      ASSERT_GE(after, 0);
      EXPECT_EQ(d.dialog().GetCell(kRows, after, kOpeningColumn), e.listed);
    }
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(32786));
  EXPECT_DOUBLE_EQ(Opening("Sugar M-30", 1), 50.125);
}

}  // namespace master_openings_test

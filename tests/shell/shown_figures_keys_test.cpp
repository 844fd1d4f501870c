// korvo as its main builds it, figures a person read wrong: a purchase of
// 4 Box (Box = 50 Pcs) at 225.00 a Box, entered by keys, showed in the Item
// Register as "Inward 200" (Pcs) beside "Rate 225.00" (a Box) and "Amount
// 900.00"; and the Trial Balance's HTML page wrote the credit closings of
// GST and Sales, "(-)225.00" in the window, without their sign.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "ids/commands.h"
#include "ids/dialogs/shell.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "testdata/books_gen.h"
#include "tests/shell/program_fixture.h"
#include "tests/browsers/html_rows.h"
#include "tests/shell/program_keys.h"

namespace shown_figures_keys_test {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;
using namespace testing_support;

constexpr int kBrowser = 134, kVouchers = 183, kPurchase = 151, kItemLine = 152, kHtmlParams = 291;
constexpr int kExportHtml = 1448, kHtmlFile = 1496;

class ShownFiguresKeysTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Sagar Traders"), 1);
    core::Company().CurUser().confirmAccept = 0;
    supplier = bookgen::AddLedgerAccount("Krishna Mills", model::kGrpCreditors);
    customer = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    purchases = bookgen::AddLedgerAccount("Trade Purchases", model::kGrpPurchase);
    sales = bookgen::AddLedgerAccount("Trade Sales", model::kGrpSales);
    gst = bookgen::AddLedgerAccount("GST 18", model::kGrpTaxes);
    for (int a : {supplier, customer, purchases, sales, gst}) ASSERT_GE(a, 0);
    // Steel Glass in Pcs, bought by the Box of 50.
    glass = AddItem("Steel Glass", {{"Pcs", 1, 0}, {"Box", 50, 0}});
    ASSERT_GE(glass, 0);
  }
  // An item in `units`, the first its own; its row.
  static int AddItem(const std::string& name, std::initializer_list<model::ItemUnit> units) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = model::kGrpItems;
    model::ItemInfo info = r.Item();
    int n = 0;
    for (const model::ItemUnit& u : units) info.unit[n++] = u;
    info.secUnitCount = n - 1;
    r.SetItem(info);
    return model::AccList().AddAcc(r);
  }
  void TearDown() override {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(script.Pending(), 0u);
    ProgramFixture::TearDown();
  }
  // Registers : Item Register, chosen in the main window's bar by its letter.
  void OpenItemRegister() {
    DialogDriver bar(App().Frame().Bar());
    bar.Focus(dlgid::bar::Registers);
    bar.Key('I');
    bar.Pump(50);
    EXPECT_EQ(script.Pending(), 0u) << "the Item Register did not open";
  }
  // The browser's HTML button, the page named in its parameters by keys.
  void ExportHtml(DialogDriver& browser, const std::string& path) {
    script.Expect(kHtmlParams, [path](DialogDriver& p) {
      AltKey(p, 'F');
      p.Type(path);
      Ok(p);
    });
    browser.PressTool(kExportHtml);
  }
  // The rows of the page's table (browse_test::HtmlTableRows).
  static std::vector<std::vector<std::string>> PageRows(const std::string& path) {
    std::ifstream f(path);
    const std::string page((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return browse_test::HtmlTableRows(page);
  }

  int32_t supplier = -1, customer = -1, purchases = -1, sales = -1, gst = -1, glass = -1;
  ModalScript script;
};

TEST_F(ShownFiguresKeysTest, ItemRegisterShowedAQuantityInPcsBesideARateForABox) {
  script.Expect(kVouchers, [](DialogDriver& d) {
    AltKey(d, 'U');  // Purchase
    Esc(d);
  });
  script.Expect(kPurchase, [&](DialogDriver& d) {
    AltKey(d, 'Y');
    d.Type("Krishna");
    Enter(d);
    script.Expect(kItemLine, [](DialogDriver& e) {
      AltKey(e, 'N');
      e.Type("Steel");
      Enter(e);
      AltKey(e, 'T');
      e.Key(ui::kVkDown);
      EXPECT_EQ(ComboText(e, 1278), "Box");
      AltKey(e, 'Q');
      e.Type("4");
      Enter(e);
      AltKey(e, 'R');
      e.Type("225");
      Enter(e);
      Ok(e);
    });
    AltKey(d, 'A');  // the item line
    Ok(d);
  });
  ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(model::VouList().VouCount(), 1);
  model::CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(0, v, model::kVpAll), 1);
  ASSERT_EQ(v.hdr.cISplit, 1);
  EXPECT_DOUBLE_EQ(v.items[0].qty, 200);
  EXPECT_DOUBLE_EQ(v.items[0].secQty, 4);
  EXPECT_DOUBLE_EQ(v.items[0].rate, 225);
  EXPECT_DOUBLE_EQ(v.items[0].amt, 900);

  script.Expect(kBrowser, [](DialogDriver& d) {
    constexpr int kItem = 5, kInward = 6, kRate = 8, kAmount = 9;
    ASSERT_EQ(browsers::BrowseDlg().RowCount(), 1);
    EXPECT_EQ(Cell(0, kItem), "Steel Glass");
    EXPECT_EQ(Cell(0, kInward), "200");
    EXPECT_EQ(Cell(0, kRate), "4.50");
    EXPECT_EQ(Cell(0, kAmount), "900.00");
    Esc(d);
  });
  OpenItemRegister();
}

TEST_F(ShownFiguresKeysTest, TrialBalanceHtmlPageWroteCreditClosingsAsDebits) {
  // A sale of 1,250.00 with GST 18 of 225.00: both close as credits.
  model::CVoucher v(core::MakeDate(core::Company().hdr.firstMonth, 2));
  v.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(v, customer, 1475);
  bookgen::VouGen::Line(v, sales, -1250);
  bookgen::VouGen::Line(v, gst, -225);
  ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);

  const std::string path = (std::filesystem::path(programDir.path()) / "trial.htm").string();
  const int tb = MenuCommand({"Browsers", "Trial Balance"});
  ASSERT_NE(tb, 0);
  std::vector<std::string> window;  // the GST 18 row as the window shows it
  script.Expect(kBrowser, [&](DialogDriver& d) {
    constexpr int kAccount = 0, kClosing = 5;
    for (int32_t r = 0; r < browsers::BrowseDlg().RowCount(); ++r)
      if (Cell(r, kAccount) == "GST 18" || Cell(r, kAccount) == "Trade Sales")
        window.push_back(Cell(r, kAccount) + " " + Cell(r, kClosing));
    ExportHtml(d, path);
    Esc(d);
  });
  ASSERT_TRUE(App().Commands().Run(tb));
  EXPECT_EQ(window, (std::vector<std::string>{"GST 18 (-)225.00", "Trade Sales (-)1,250.00"}));
  ASSERT_FALSE(host->seen().empty());
  EXPECT_EQ(host->seen().back().text, path) << "the page opened";

  std::vector<std::string> written, shown;
  for (const std::vector<std::string>& row : PageRows(path))
    if (!row.empty() && (row[0] == "GST18" || row[0] == "TradeSales")) written.push_back(row[0] + row.back());
  for (const std::string& w : window) shown.push_back(browse_test::NoBlanks(w));
  EXPECT_EQ(written, shown) << "the page as the window";
}

// With Hide Zeros on, the Item Register showed a sale of 0.0005 g of
// saffron (an item of four decimals) as "0.0005", and its HTML page left
// the cell blank: the page judged the zero in the company's two decimals.
TEST_F(ShownFiguresKeysTest, ItemRegisterHtmlPageBlankedAQuantityTheWindowShowed) {
  const int saffron = AddItem("Saffron", {{"g", 1, 4}});
  ASSERT_GE(saffron, 0);
  model::CVoucher v(core::MakeDate(core::Company().hdr.firstMonth, 2));
  v.hdr.type = model::kVtSales;
  v.hdr.party = customer;
  v.hdr.flags = model::kVfPostItems;
  model::ISplit& line = v.items[0];
  line.item = saffron;
  line.qty = -0.0005;
  line.rate = 3000;
  line.amt = -1.5;
  line.acc = sales;
  v.hdr.cISplit = 1;
  bookgen::VouGen::Line(v, customer, 1.5);
  bookgen::VouGen::Line(v, sales, -1.5);
  v.hdr.amtParty = 1.5;
  ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
  ASSERT_FALSE(core::Company().GetHideZeros());

  const std::string path = (std::filesystem::path(programDir.path()) / "register.htm").string();
  std::vector<std::string> window;  // Inward and Outward as the window shows them
  script.Expect(kBrowser, [&](DialogDriver& d) {
    constexpr int kItem = 5, kInward = 6, kOutward = 7;
    d.PressTool(cmdid::browser::ZeroAsBlank);
    EXPECT_TRUE(core::Company().GetHideZeros()) << "Zero as blank did not turn on";
    ASSERT_EQ(browsers::BrowseDlg().RowCount(), 1);
    EXPECT_EQ(Cell(0, kItem), "Saffron");
    window = {Cell(0, kInward), Cell(0, kOutward)};
    ExportHtml(d, path);
    Esc(d);
  });
  OpenItemRegister();
  EXPECT_EQ(window, (std::vector<std::string>{"", "0.0005"}));

  std::vector<std::string> written;  // Date, Type, No., Item, Inward, Outward, Rate, Amount
  for (const std::vector<std::string>& row : PageRows(path))
    if (row.size() == 8 && row[3] == "Saffron") written = {row[4], row[5]};
  EXPECT_EQ(written, window) << "the page as the window";
}

}  // namespace shown_figures_keys_test

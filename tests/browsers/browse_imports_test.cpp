// The workbook imports of the browse script, run headless through
// CScript::RunCommand over generated workbooks: what each adds is checked
// against the workbook's own rows, refused rows are named by their number,
// a voucher goes in whole or not at all, and a second run adds nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "model/stock/prlist.h"
#include "platform/excel/workbook.h"
#include "platform/excel/xlsx.h"
#include "tests/browsers/browse_fixture.h"

namespace {

using namespace browsers;
using browse_test::BrowseReportsTest;

// The browsers' seam, answering the file chooser with the next workbook.
class ChoosingSeam : public BrowserHostSeam {
 public:
  bool SelectFile(const std::string&, std::string& path) override {
    path = next;
    return !next.empty();
  }
  std::string next;
};

struct Line {
  std::string account;
  double debit = 0, credit = 0;
};
struct Vou {
  std::string key, type;
  int32_t date;
  std::vector<Line> lines;
  std::string debitText;  // replaces the first line's debit cell when set
};

// Every imported row ends a change section of its own, which syncs what it
// wrote; on a disk that is some 20 syncs a row. The company of these tests
// lies in memory (when /dev/shm is there) so that a thousand rows stay quick;
// the order of those syncs is the business of the durability tests.
class InMemoryFolders {
 public:
  InMemoryFolders() {
    if (const char* t = std::getenv("TMPDIR")) saved_ = t, had_ = true;
    if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  }
  void Restore() {
    if (had_) setenv("TMPDIR", saved_.c_str(), 1);
    else unsetenv("TMPDIR");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

class BrowseImportsTest : private InMemoryFolders, public BrowseReportsTest {
 protected:
  BrowseImportsTest() { Restore(); }
  int VoucherCount() const override { return 0; }
  void SetUp() override {
    BrowseReportsTest::SetUp();
    if (HasFatalFailure()) return;
    script::SetScriptHostSeam(nullptr);  // the fixture's plain host makes way
    script::SetScriptHostSeam(&seam);
    // A generated import runs for seconds on a busy machine: the question
    // after a long stretch of a script is not what these tests read.
    core::Global().scriptRunMs = 0;
    // The price lists, with the default list in slot 0.
    ASSERT_EQ(model::PrList().Create(), 1);
    ASSERT_EQ(model::PrList().Open(), 1);
  }
  void TearDown() override {
    model::PrList().Close();
    script::SetScriptHostSeam(nullptr);
    core::Global().scriptRunMs = core::CGlobal::kScriptRunMs;
    BrowseReportsTest::TearDown();
  }

  // Writes rows (the titles first) as a workbook and gives its path.
  std::string Book(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    xl::Workbook book = xl::Workbook::New();
    xl::Sheet& sheet = book.First();
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty()) sheet.SetText(int(c), int(r), rows[r][c]);
    const std::string path = program.path() + "/" + name + ".xlsx";
    EXPECT_TRUE(xl::SaveXlsx(book, path)) << path;
    return path;
  }
  // Runs command `name` on workbook `path` and gives the summary it showed.
  std::string Run(const std::string& name, const std::string& path) {
    seam.next = path;
    host.ExpectMessage(0);
    const size_t before = host.seen().size();
    browse->RunCommand(name);
    for (size_t i = before; i < host.seen().size(); ++i)
      if (host.seen()[i].kind == "message") return host.seen()[i].text;
    ADD_FAILURE() << name << " showed no summary";
    return {};
  }
  static std::string Num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
  }

  using Rows = std::vector<std::vector<std::string>>;
  // The masters' workbooks of the generated import, and the accounts'
  // openings they hold.
  struct GeneratedMasters {
    Rows groups, igroups, items, prices, accounts;
    std::map<std::string, double> opening;
  };
  static GeneratedMasters GenerateMasters() {
    GeneratedMasters m;
    const std::string debtors = model::GrpList().GetName(model::kGrpDebtors);
    // 50 groups under the debtors, then one under a group that does not exist.
    Rows& groups = m.groups;
    groups = {{"Name", "Parent Group"}};
    for (int g = 0; g < 50; ++g) groups.push_back({"Region " + std::to_string(g + 1), debtors});
    groups.push_back({"Lost Region", "No Such Group"});
    // 10 item groups, 300 items over them with opening quantities.
    Rows& igroups = m.igroups;
    igroups = {{"Name", "Parent Item Group"}};
    for (int g = 0; g < 10; ++g) igroups.push_back({"Range " + std::to_string(g + 1), ""});
    Rows& items = m.items;
    items = {{"Name", "Item Group", "Code", "Description", "Unit", "Opening Quantity"}};
    Rows& prices = m.prices;
    prices = {{"Item", "Price List", "Sales Price", "Purchase Price"}};
    for (int i = 0; i < 300; ++i) {
      const std::string n = "Part " + std::to_string(i + 1);
      items.push_back({n, "Range " + std::to_string(i % 10 + 1), "P" + std::to_string(1000 + i), "Spare part",
                       "Nos", std::to_string(i % 7)});
      prices.push_back({n, "", Num(10 + i * 0.25), Num(8 + i * 0.25)});
    }
    // 1,000 accounts whose openings net to zero in pairs; one row with a bad number.
    Rows& accounts = m.accounts;
    accounts = {{"Name", "Group", "Opening Balance"}};
    std::map<std::string, double>& opening = m.opening;
    for (int a = 0; a < 1000; ++a) {
      const std::string n = "Client " + std::to_string(a + 1);
      const double op = (a % 2 ? -1 : 1) * (100 + (a / 2) * 5);
      opening[n] = op;
      accounts.push_back({n, "Region " + std::to_string(a % 50 + 1), Num(op)});
    }
    accounts.push_back({"Client X", "Region 1", "12a"});
    return m;
  }
  // The journals' workbook rows; `movement` takes what each account moves,
  // the bad rows where BAD1 and BAD2 begin.
  Rows GenerateJournals(std::map<std::string, double>& movement, int& bad1Row, int& bad2Row) {
    // 200 journal vouchers of two or three lines among them; an unbalanced one
    // and one with a bad number follow and must leave nothing behind.
    std::vector<Vou> vous;
    for (int v = 0; v < 200; ++v) {
      Vou x{"J" + std::to_string(v + 1), "Journal", Day(v % 12, 1 + v % 28), {}, {}};
      const double amt = 50 + v;
      const std::string a = "Client " + std::to_string(v * 3 % 1000 + 1),
                        b2 = "Client " + std::to_string(v * 7 % 1000 + 2);
      if (v % 3 == 0) {
        const std::string c = "Client " + std::to_string(v * 11 % 1000 + 3);
        x.lines = {{a, amt, 0}, {b2, 0, amt - 20}, {c, 0, 20}};
        movement[c] -= 20;
      } else {
        x.lines = {{a, amt, 0}, {b2, 0, amt}};
      }
      movement[a] += amt;
      movement[b2] -= x.lines[1].credit;
      vous.push_back(x);
    }
    vous.push_back({"BAD1", "Journal", Day(2, 3), {{"Client 5", 100, 0}, {"Client 6", 0, 90}}, {}});
    vous.push_back({"BAD2", "Journal", Day(2, 4), {{"Client 5", 100, 0}, {"Client 6", 0, 100}}, "1o0"});
    Rows vrows = {{"Voucher", "Date", "Voucher Type", "Account", "Debit", "Credit", "Narration"}};
    for (const Vou& v : vous) {
      if (v.key == "BAD1") bad1Row = int(vrows.size()) + 1;
      if (v.key == "BAD2") bad2Row = int(vrows.size()) + 1;
      for (size_t l = 0; l < v.lines.size(); ++l) {
        const Line& ln = v.lines[l];
        std::string debit = ln.debit ? Num(ln.debit) : "";
        if (l == 0 && !v.debitText.empty()) debit = v.debitText;
        vrows.push_back({v.key, core::DateText(v.date), v.type, ln.account, debit, ln.credit ? Num(ln.credit) : "",
                         l == 0 ? "Imported " + v.key : ""});
      }
    }
    return vrows;
  }
  // Items, prices and accounts' balances as the workbooks and journals put them.
  void CheckGeneratedMastersHeld(const std::map<std::string, double>& opening,
                                 const std::map<std::string, double>& movement) {
    model::CAccList& acc = model::AccList();
    for (int i : {0, 149, 299}) {
      const int item = acc.FindByName("Part " + std::to_string(i + 1), 1);
      ASSERT_GE(item, 0);
      model::AccRec rec;
      ASSERT_TRUE(acc.GetAcc(item, rec));
      EXPECT_EQ(rec.code, "P" + std::to_string(1000 + i));
      EXPECT_NEAR(rec.opBal, i % 7, 1e-9);
      EXPECT_EQ(model::GrpList().GetName(rec.parent), "Range " + std::to_string(i % 10 + 1));
      EXPECT_NEAR(model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), 10 + i * 0.25, 1e-9);
      EXPECT_NEAR(model::PrList().GetPrice({.item = item, .side = model::kPurchasePrice}), 8 + i * 0.25, 1e-9);
    }
    EXPECT_LT(acc.FindByName("Client X", 0), 0);
    for (const auto& [name, op] : opening) {
      const int a = acc.FindByName(name, 0);
      ASSERT_GE(a, 0) << name;
      const double mv = movement.count(name) ? movement.at(name) : 0;
      ASSERT_NEAR(acc.GetPeriodBal(a, to, from), op + mv, 1e-6) << name;
    }
  }
  // The trial balance: debits equal credits and the closings net to zero.
  void CheckTrialBalanceBalances() {
    bool shown = false;
    view.inspect = [&](const BrRun& run) {
      shown = true;
      double dr = 0, cr = 0, closing = 0;
      for (int32_t r = 0; r < run.table.RowCount(); ++r) {
        dr += GetCellAmt(run, r, 3);
        cr += GetCellAmt(run, r, 4);
        closing += GetCellAmt(run, r, 5);
      }
      EXPECT_GT(dr, 0);
      EXPECT_NEAR(dr, cr, 1e-6);
      EXPECT_NEAR(closing, 0, 1e-6);
    };
    Runner().OpenBrowser(*browse, "tb", 0);
    view.inspect = nullptr;
    EXPECT_TRUE(shown);
  }

  ChoosingSeam seam;
};

// Vouchers dated after the books' last month were each refused with a
// message of their own ("Invalid voucher. Cannot add.") and summed up as
// "the books refused it": they are bad dates of the summary, which says
// once what opens their months.
TEST_F(BrowseImportsTest, VouchersAfterTheBooksWereRefusedOneMessageEach) {
  const std::string capital = model::AccList().GetAccName(b.capital),
                    expense = model::AccList().GetAccName(b.expenses[0]);
  const int32_t after = core::MakeDate(core::CompanyCtx().booksCount, 5);
  const std::string late = core::DateText(after), later = core::DateText(core::MakeDate(core::CompanyCtx().booksCount + 2, 1));
  const std::string vouchers =
      Book("late", {{"Voucher", "Date", "Voucher Type", "Account", "Debit", "Credit", "Narration"},
                    {"L1", late, "Journal", expense, "10", "", ""},
                    {"L1", late, "Journal", capital, "", "10", ""},
                    {"OK", core::DateText(Day(1, 2)), "Journal", expense, "20", "", ""},
                    {"OK", core::DateText(Day(1, 2)), "Journal", capital, "", "20", ""},
                    {"L2", later, "Journal", expense, "30", "", ""},
                    {"L2", later, "Journal", capital, "", "30", ""}});
  const int32_t before = model::VouList().VouCount();
  const size_t seen = host.seen().size();
  const std::string summary = Run("cmdImpVouchers", vouchers);
  EXPECT_EQ(host.seen().size(), seen + 1) << "one message: the summary";
  const std::string last = "is after the books' last month, ";
  EXPECT_EQ(summary.substr(0, summary.find('\n')), "Vouchers: 1 added, 0 already present, 2 refused");
  EXPECT_NE(summary.find("\nRow 2: voucher L1: date " + late + " " + last), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nRow 6: voucher L2: date " + later + " " + last), std::string::npos) << summary;
  EXPECT_NE(summary.find("(Company > Next Year)"), std::string::npos) << summary;
  EXPECT_EQ(model::VouList().VouCount(), before + 1) << "only voucher OK";
}

// A voucher dated before the books begin was refused as a "bad date", as if
// the date could not be read: it names the month the books begin.
TEST_F(BrowseImportsTest, VouchersBeforeTheBooksWereRefusedAsABadDate) {
  const std::string capital = model::AccList().GetAccName(b.capital),
                    expense = model::AccList().GetAccName(b.expenses[0]);
  const std::string jan = core::DateText(core::MakeDate(0, 1));  // month index 0: January of the first year
  const int firstYear = std::atoi(jan.substr(jan.size() - 4).c_str());
  std::vector<std::string> early = {"10/12/" + std::to_string(firstYear - 1)};
  if (b.firstMonth > 0) early.push_back(core::DateText(core::MakeDate(b.firstMonth - 1, 10)));
  std::vector<std::vector<std::string>> rows = {{"Voucher", "Date", "Voucher Type", "Account", "Debit", "Credit", "Narration"}};
  for (size_t e = 0; e < early.size(); ++e) {
    const std::string key = "E" + std::to_string(e + 1);
    rows.push_back({key, early[e], "Journal", expense, "10", "", ""});
    rows.push_back({key, early[e], "Journal", capital, "", "10", ""});
  }
  rows.push_back({"OK", core::DateText(Day(0, 2)), "Journal", expense, "20", "", ""});
  rows.push_back({"OK", core::DateText(Day(0, 2)), "Journal", capital, "", "20", ""});
  const int32_t before = model::VouList().VouCount();
  const std::string summary = Run("cmdImpVouchers", Book("early", rows));
  const std::string begin = std::string(" is before the books begin, in ") + core::MonthNameShort(b.firstMonth, 1);
  EXPECT_EQ(summary.substr(0, summary.find('\n')),
            "Vouchers: 1 added, 0 already present, " + std::to_string(early.size()) + " refused");
  for (size_t e = 0; e < early.size(); ++e)
    EXPECT_NE(summary.find("\nRow " + std::to_string(2 + 2 * e) + ": voucher E" + std::to_string(e + 1) + ": date " +
                           early[e] + begin),
              std::string::npos)
        << summary;
  EXPECT_EQ(summary.find("bad date"), std::string::npos) << summary;
  EXPECT_EQ(model::VouList().VouCount(), before + 1) << "only voucher OK";
}

TEST_F(BrowseImportsTest, GeneratedWorkbooksImportOnceAndTheBooksStillBalance) {
  const GeneratedMasters m = GenerateMasters();
  const Rows &groups = m.groups, &igroups = m.igroups, &items = m.items, &prices = m.prices, &accounts = m.accounts;
  const std::map<std::string, double>& opening = m.opening;
  std::map<std::string, double> movement;
  int bad1Row = 0, bad2Row = 0;
  const Rows vrows = GenerateJournals(movement, bad1Row, bad2Row);

  const std::string groupsBook = Book("groups", groups), igroupsBook = Book("igroups", igroups),
                    itemsBook = Book("items", items), pricesBook = Book("prices", prices),
                    accountsBook = Book("accounts", accounts), vouchersBook = Book("vouchers", vrows);
  const int32_t vouchersBefore = model::VouList().VouCount();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "second run" : "first run");
    const bool first = pass == 0;
    EXPECT_EQ(Run("cmdImpGroups", groupsBook), std::string("Groups: ") + (first ? "50 added, 0" : "0 added, 50") +
                                                    " already present, 1 refused\nRow 52: unknown group No Such Group");
    EXPECT_EQ(Run("cmdImpIGrp", igroupsBook),
              std::string("Item Groups: ") + (first ? "10 added, 0" : "0 added, 10") + " already present, 0 refused");
    EXPECT_EQ(Run("cmdImpItems", itemsBook),
              std::string("Items: ") + (first ? "300 added, 0" : "0 added, 300") + " already present, 0 refused");
    EXPECT_EQ(Run("cmdUpdPrlist", pricesBook),
              std::string("Item Prices: ") + (first ? "300 added, 0" : "0 added, 300") + " already present, 0 refused");
    EXPECT_EQ(Run("cmdImpAccounts", accountsBook), std::string("Accounts: ") + (first ? "1000 added, 0" : "0 added, 1000") +
                                                       " already present, 1 refused\nRow 1002: bad number 12a");
    EXPECT_EQ(Run("cmdImpVouchers", vouchersBook),
              std::string("Vouchers: ") + (first ? "200 added, 0" : "0 added, 200") + " already present, 2 refused" +
                  "\nRow " + std::to_string(bad1Row) + ": voucher BAD1: debits and credits differ by 10.00" +
                  "\nRow " + std::to_string(bad2Row) + ": voucher BAD2: bad number in row " + std::to_string(bad2Row));
    EXPECT_EQ(model::VouList().VouCount(), vouchersBefore + 200) << "the refused vouchers left no part";
  }
  // The progress display named the rows as they were reached.
  bool sawLastAccountRow = false;
  for (const std::string& p : host.progress) sawLastAccountRow |= p == "Importing Accounts: row 1002";
  EXPECT_TRUE(sawLastAccountRow);

  // What was added is what the workbooks hold.
  ASSERT_NO_FATAL_FAILURE(CheckGeneratedMastersHeld(opening, movement));
  // The trial balance still balances.
  CheckTrialBalanceBalances();
}

TEST_F(BrowseImportsTest, RowsNamingWhatTheBooksLackAreRefusedByTheirNumber) {
  const std::string items = Book("items", {{"Name", "Item Group", "Code", "Description", "Unit", "Opening Quantity"},
                                           {"Bolt", "No Such Range", "", "", "", "1"},
                                           {"Nut", "", "", "", "", "ten"},
                                           {"Washer", "", "", "", "", "4"}});
  EXPECT_EQ(Run("cmdImpItems", items), "Items: 1 added, 0 already present, 2 refused"
                                       "\nRow 2: unknown item group No Such Range\nRow 3: bad number ten");
  const std::string prices = Book("prices", {{"Item", "Price List", "Sales Price", "Purchase Price"},
                                             {"Washer", "No Such List", "1", "1"},
                                             {"Gasket", "", "1", "1"},
                                             {"Washer", "", "2.50", "x"}});
  EXPECT_EQ(Run("cmdUpdPrlist", prices), "Item Prices: 0 added, 0 already present, 3 refused"
                                         "\nRow 2: unknown price list No Such List\nRow 3: unknown item Gasket"
                                         "\nRow 4: bad number");
  const std::string vouchers =
      Book("vouchers", {{"Voucher", "Date", "Voucher Type", "Account", "Debit", "Credit", "Narration"},
                        {"A", core::DateText(Day(1, 1)), "Journal", "Nobody", "10", "", ""},
                        {"A", core::DateText(Day(1, 1)), "Journal", model::AccList().GetAccName(b.capital), "", "10", ""},
                        {"B", "31/31/2000", "Journal", model::AccList().GetAccName(b.capital), "10", "", ""},
                        {"C", core::DateText(Day(1, 2)), "Nonsense", model::AccList().GetAccName(b.capital), "10", "", ""},
                        {"D", core::DateText(Day(1, 2)), "Journal", model::AccList().GetAccName(b.capital), "10", "", ""},
                        {"D", core::DateText(Day(1, 2)), "Journal", model::AccList().GetAccName(b.expenses[0]), "", "10", ""}});
  const int32_t before = model::VouList().VouCount();
  EXPECT_EQ(Run("cmdImpVouchers", vouchers), "Vouchers: 1 added, 0 already present, 3 refused"
                                             "\nRow 2: voucher A: unknown account Nobody in row 2"
                                             "\nRow 4: voucher B: bad date 31/31/2000"
                                             "\nRow 5: voucher C: unknown voucher type Nonsense");
  EXPECT_EQ(model::VouList().VouCount(), before + 1) << "only voucher D";
  // Without a chosen workbook nothing is read and nothing is said.
  seam.next.clear();
  const size_t seen = host.seen().size();
  browse->RunCommand("cmdImpAccounts");
  EXPECT_EQ(host.seen().size(), seen);
}

// A number is read whole or the row is refused: a cell read only in part
// ("1,234.50" as 1, "1-2" as 1) or one too big for an amount (read as 0)
// once gave accounts a wrong opening balance without a word.
TEST_F(BrowseImportsTest, NumbersReadInPartOrTooBigAreRefusedNotTakenAsAnotherAmount) {
  const std::string debtors = model::GrpList().GetName(model::kGrpDebtors);
  struct Case {
    const char* text;  // null: the number cell of `cell`
    double cell;
    bool taken;
    double value;
  };
  const Case cases[] = {
      {"1,234.50", 0, false, 0}, {"1-2", 0, false, 0},     {"1.2.3", 0, false, 0},
      {"--5", 0, false, 0},      {"5 5", 0, false, 0},     {"99999999999999999999", 0, false, 0},
      {" 5 ", 0, true, 5},       {"-12.50", 0, true, -12.5}, {".5", 0, true, 0.5},
      {"0.001", 0, true, 0},     {nullptr, 1e20, false, 0}, {nullptr, -1234.5, true, -1234.5},
  };
  xl::Workbook book = xl::Workbook::New();
  xl::Sheet& sheet = book.First();
  sheet.SetText(0, 0, "Name");
  std::string refusals;
  int refused = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int row = int(i) + 1;
    sheet.SetText(0, row, "Number " + std::to_string(i));
    sheet.SetText(1, row, debtors);
    if (cases[i].text) sheet.SetText(2, row, cases[i].text);
    else sheet.SetNumber(2, row, cases[i].cell);
    if (!cases[i].taken) {
      ++refused;
      refusals += "\nRow " + std::to_string(row + 1) + ": bad number ";
      refusals += cases[i].text ? cases[i].text : "100000000000000000000.000000";
    }
  }
  const std::string path = program.path() + "/numbers.xlsx";
  ASSERT_TRUE(xl::SaveXlsx(book, path));
  EXPECT_EQ(Run("cmdImpAccounts", path), "Accounts: " + std::to_string(std::size(cases) - size_t(refused)) +
                                             " added, 0 already present, " + std::to_string(refused) + " refused" +
                                             refusals);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text ? cases[i].text : "number cell");
    const int a = model::AccList().FindByName("Number " + std::to_string(i), 0);
    EXPECT_EQ(a >= 0, cases[i].taken);
    model::AccRec rec;
    if (a >= 0 && model::AccList().GetAcc(a, rec)) {
      EXPECT_NEAR(rec.opBal, cases[i].value, 1e-9);
    }
  }
}

// The key is kept as the voucher's reference, which holds 24 characters; a
// longer key was cut, not found again, and the next run added the voucher twice.
TEST_F(BrowseImportsTest, VoucherKeyLongerThanTheReferenceIsRefusedNotAddedTwice) {
  const std::string capital = model::AccList().GetAccName(b.capital),
                    expense = model::AccList().GetAccName(b.expenses[0]);
  const std::string key = "INV-2026-000123/BRANCH-NORTH", fits = "INV-2026-000123/BRANCH-N";
  ASSERT_EQ(fits.size(), 24u);
  const std::string vouchers =
      Book("vouchers", {{"Voucher", "Date", "Voucher Type", "Account", "Debit", "Credit", "Narration"},
                        {key, core::DateText(Day(1, 1)), "Journal", expense, "10", "", ""},
                        {key, core::DateText(Day(1, 1)), "Journal", capital, "", "10", ""},
                        {fits, core::DateText(Day(1, 1)), "Journal", expense, "20", "", ""},
                        {fits, core::DateText(Day(1, 1)), "Journal", capital, "", "20", ""}});
  const int32_t before = model::VouList().VouCount();
  const std::string refusal = " refused\nRow 2: voucher " + key + ": the key is longer than a reference holds";
  EXPECT_EQ(Run("cmdImpVouchers", vouchers), "Vouchers: 1 added, 0 already present, 1" + refusal);
  EXPECT_EQ(Run("cmdImpVouchers", vouchers), "Vouchers: 0 added, 1 already present, 1" + refusal);
  EXPECT_EQ(model::VouList().VouCount(), before + 1);
}

// A date cell reaches the script as "dd/mm/yyyy" whatever the company's date
// format; it was read in the company's order, so a month-first company took
// 05/03/2026 as 3 May without a word. Cells and typed texts are day first.
TEST_F(BrowseImportsTest, DatesAreReadDayFirstInAMonthFirstCompany) {
  struct FormatGuard {
    int32_t saved = core::CompanyCtx().dateFormat;
    ~FormatGuard() { core::CompanyCtx().dateFormat = saved; }
  } guard;
  core::CompanyCtx().dateFormat = 1;
  const std::string capital = model::AccList().GetAccName(b.capital),
                    expense = model::AccList().GetAccName(b.expenses[0]);
  struct Case {
    const char* key;
    const char* text;  // null: a date cell of the day below
    int year, month, day;  // the date stored; 0 when the row is refused
  };
  const Case cases[] = {
      {"CELL", nullptr, 2026, 3, 5},      {"TEXT", "05/03/2026", 2026, 3, 5}, {"SHORT", "4/5/2025", 2025, 5, 4},
      {"FEB31", "31/02/2026", 0, 0, 0},   {"MONTH13", "03/13/2026", 0, 0, 0}, {"NOYEAR", "05/03", 0, 0, 0},
      {"DASHES", "2026-03-05", 0, 0, 0},  {"TAIL", "05/03/2026x", 0, 0, 0},   {"BEFORE", "05/03/2024", 0, 0, 0},
  };
  xl::Workbook book = xl::Workbook::New();
  xl::Sheet& sheet = book.First();
  const char* titles[] = {"Voucher", "Date", "Voucher Type", "Account", "Debit", "Credit", "Narration"};
  for (int c = 0; c < 7; ++c) sheet.SetText(c, 0, titles[c]);
  std::string refusals;
  int refused = 0, row = 1;
  for (const Case& c : cases) {
    for (int l = 0; l < 2; ++l, ++row) {
      sheet.SetText(0, row, c.key);
      if (c.text) sheet.SetText(1, row, c.text);
      else sheet.SetDate(1, row, 2026, 3, 5);
      sheet.SetText(2, row, "Journal");
      sheet.SetText(3, row, l == 0 ? expense : capital);
      sheet.SetText(l == 0 ? 4 : 5, row, "10");
    }
    if (!c.day) {
      ++refused;
      const std::string why = std::string(c.key) == "BEFORE"
                                  ? std::string("date ") + c.text + " is before the books begin, in " +
                                        core::MonthNameShort(b.firstMonth, 1)
                                  : std::string("bad date ") + c.text;
      refusals += "\nRow " + std::to_string(row - 1) + ": voucher " + c.key + ": " + why;
    }
  }
  const std::string path = program.path() + "/dates.xlsx";
  ASSERT_TRUE(xl::SaveXlsx(book, path));
  const int added = int(std::size(cases)) - refused;
  EXPECT_EQ(Run("cmdImpVouchers", path), "Vouchers: " + std::to_string(added) + " added, 0 already present, " +
                                             std::to_string(refused) + " refused" + refusals);
  // The dates stored, by reference, against the calendar date of each case.
  std::map<std::string, int32_t> stored;
  model::VouIter it;
  model::VouList().IterStart(it, core::DateRange{from, to}, -1, -1, model::kVpHeader, 0);
  model::CVoucher v(0);
  while (model::VouList().IterNext(it, v)) stored[v.hdr.ref] = v.hdr.date;
  const int32_t bookStart = core::Company().hdr.bookStart;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (!c.day) {
      EXPECT_EQ(stored.count(c.key), 0u);
      continue;
    }
    ASSERT_EQ(stored.count(c.key), 1u);
    EXPECT_EQ(stored[c.key], (((c.year - bookStart) * 12 + c.month - 1) << 8) | (c.day - 1));
  }
}

// The price setters report nothing; prices the books did not take (here a
// read-only company) were still counted as added.
TEST_F(BrowseImportsTest, PricesTheBooksDoNotTakeAreRefusedNotCountedAdded) {
  EXPECT_EQ(Run("cmdImpItems", Book("items", {{"Name", "Item Group", "Code", "Description", "Unit", "Opening Quantity"},
                                              {"Bolt", "", "", "", "", "1"}})),
            "Items: 1 added, 0 already present, 0 refused");
  const std::string prices = Book("prices", {{"Item", "Price List", "Sales Price", "Purchase Price"},
                                             {"Bolt", "", "10.10", "7.30"}});
  core::Company().readOnly = true;
  const std::string refusedRun = Run("cmdUpdPrlist", prices);
  core::Company().readOnly = false;
  // The summary says why, as it does for the books' other refusals.
  EXPECT_EQ(refusedRun,
            "Item Prices: 0 added, 0 already present, 1 refused\nRow 2: the prices of Bolt were not taken\n\n" +
                core::FormatMsgId(57726));
  const int item = model::AccList().FindByName("Bolt", 1);
  EXPECT_NEAR(model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), 0, 1e-9);
  EXPECT_EQ(Run("cmdUpdPrlist", prices), "Item Prices: 1 added, 0 already present, 0 refused");
  EXPECT_NEAR(model::PrList().GetPrice({.item = item, .side = model::kSalePrice}), 10.10, 1e-9);
  EXPECT_EQ(Run("cmdUpdPrlist", prices), "Item Prices: 0 added, 1 already present, 0 refused");
}

// Names are 50 characters in the books. A longer one was cut and added
// under a name the workbook does not hold, and the next run, not finding
// it, reported the row as refused instead of present.
TEST_F(BrowseImportsTest, NameLongerThanTheBooksHoldIsRefusedNotCut) {
  const std::string fits(50, 'F'), tooLong = std::string(50, 'L') + "X";
  const std::string debtors = model::GrpList().GetName(model::kGrpDebtors);
  struct Case {
    const char* command;
    const char* what;
    std::vector<std::string> titles;
    std::vector<std::string> rest;  // the columns after the name
    int kind;                       // 0 account, 1 item; -1 a group of accounts, -2 of items
  };
  const Case cases[] = {
      {"cmdImpGroups", "Groups", {"Name", "Parent Group"}, {debtors}, -1},
      {"cmdImpIGrp", "Item Groups", {"Name", "Parent Item Group"}, {""}, -2},
      {"cmdImpAccounts", "Accounts", {"Name", "Group", "Opening Balance"}, {debtors, "5"}, 0},
      {"cmdImpItems", "Items", {"Name", "Item Group", "Code", "Description", "Unit", "Opening Quantity"},
       {"", "", "", "", "1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Each case names its rows apart from the others'.
    const std::string tag = std::to_string(&c - cases);
    const std::string shortName = fits.substr(0, 49) + tag, longName = tooLong.substr(0, 50) + tag;
    std::vector<std::string> a = {shortName}, b2 = {longName};
    a.insert(a.end(), c.rest.begin(), c.rest.end());
    b2.insert(b2.end(), c.rest.begin(), c.rest.end());
    const std::string book = Book(std::string("names") + tag, {c.titles, a, b2});
    const std::string refusal = " refused\nRow 3: the name is longer than 50 characters";
    EXPECT_EQ(Run(c.command, book), std::string(c.what) + ": 1 added, 0 already present, 1" + refusal);
    EXPECT_EQ(Run(c.command, book), std::string(c.what) + ": 0 added, 1 already present, 1" + refusal);
    const std::string cut = longName.substr(0, 50);
    if (c.kind >= 0) {
      EXPECT_GE(model::AccList().FindByName(shortName, c.kind), 0);
      EXPECT_LT(model::AccList().FindByName(cut, c.kind), 0) << "nothing added under the cut name";
    } else {
      const int kind = c.kind == -1 ? 0 : 1;
      EXPECT_GE(model::GrpList().FindByName(shortName, kind), 0);
      EXPECT_LT(model::GrpList().FindByName(cut, kind), 0) << "nothing added under the cut name";
    }
  }
}

}  // namespace

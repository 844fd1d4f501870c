// Import From Excel of accounts and items while the data is locked: the
// account list refuses each row with an opening, and told it in a message
// box of its own, one box a row, before the import's summary, which then
// gave no reason beyond "cannot be added". A workbook of a thousand
// openings is a thousand boxes. The import says once, in its summary, which
// rows the lock refused and why, as it does for every other refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "model/stock/prlist.h"
#include "platform/excel/workbook.h"
#include "platform/excel/xlsx.h"
#include "tests/browsers/browse_fixture.h"

namespace locked_workbook_openings_test {

using namespace browsers;
using browse_test::BrowseReportsTest;

class ChoosingSeam : public BrowserHostSeam {
 public:
  bool SelectFile(const std::string&, std::string& path) override {
    path = next;
    return !next.empty();
  }
  std::string next;
};

using Rows = std::vector<std::vector<std::string>>;

struct ImportCase {
  const char* name;
  const char* command;
  Rows rows;          // the titles first
  const char* added;  // the name of the one row without an opening
  int words;          // the lock's: an account's opening is a balance, an item's its stock
};

class LockedWorkbookOpeningsTest : public BrowseReportsTest {
 protected:
  int VoucherCount() const override { return 0; }
  void SetUp() override {
    BrowseReportsTest::SetUp();
    if (HasFatalFailure()) return;
    script::SetScriptHostSeam(nullptr);
    script::SetScriptHostSeam(&seam);
    ASSERT_EQ(model::PrList().Create(), 1);
    ASSERT_EQ(model::PrList().Open(), 1);
  }
  void TearDown() override {
    model::PrList().Close();
    script::SetScriptHostSeam(nullptr);
    BrowseReportsTest::TearDown();
  }
  std::string Book(const std::string& name, const Rows& rows) {
    xl::Workbook book = xl::Workbook::New();
    xl::Sheet& sheet = book.First();
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        if (!rows[r][c].empty()) sheet.SetText(int(c), int(r), rows[r][c]);
    const std::string path = program.path() + "/" + name + ".xlsx";
    EXPECT_TRUE(xl::SaveXlsx(book, path)) << path;
    return path;
  }
  ChoosingSeam seam;
};

TEST_F(LockedWorkbookOpeningsTest, RowsTheLockRefusesAreNamedInTheSummaryNotOneBoxEach) {
  const std::string debtors = model::GrpList().GetName(model::kGrpDebtors);
  const ImportCase cases[] = {
      {"accounts", "cmdImpAccounts",
       {{"Name", "Group", "Opening Balance"},
        {"Locked A", debtors, "100"},
        {"Locked B", debtors, "-250"},
        {"Locked C", debtors, "75.50"},
        {"Zero D", debtors, "0"}},
       "Zero D", 61960},
      {"items", "cmdImpItems",
       {{"Name", "Item Group", "Code", "Description", "Unit", "Opening Quantity"},
        {"Locked Bolt", "", "", "", "Nos", "5"},
        {"Locked Nut", "", "", "", "Nos", "7"},
        {"Locked Washer", "", "", "", "Nos", "9"},
        {"Zero Pin", "", "", "", "Nos", "0"}},
       "Zero Pin", 65116},
  };
  core::Company().hdr.lockDate = Day(1, 10) + 1;
  ASSERT_EQ(core::Company().SaveHdr(), 1);
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lockWords = core::FormatMsgId(c.words);
    seam.next = Book(c.name, c.rows);
    const size_t before = host.seen().size();
    // Every message the import shows is taken (the summary is an Alert,
    // id 0), so that the count is seen.
    host.AllowMessage(c.words);
    host.AllowMessage(0);
    browse->RunCommand(c.command);
    std::vector<int> shown;
    std::string summary;
    for (size_t i = before; i < host.seen().size(); ++i)
      if (host.seen()[i].kind == "message") {
        shown.push_back(host.seen()[i].id);
        summary = host.seen()[i].text;
      }
    EXPECT_EQ(shown.size(), 1u) << "one message, the summary; the lock's words were shown "
                                << std::count(shown.begin(), shown.end(), c.words) << " times";
    EXPECT_NE(summary.find("1 added, 0 already present, 3 refused"), std::string::npos) << summary;
    EXPECT_NE(summary.find(lockWords), std::string::npos) << "the summary says why: " << summary;
    EXPECT_GE(model::AccList().FindByName(c.added, std::string(c.name) == "items" ? 1 : 0), 0);
  }
}

}  // namespace locked_workbook_openings_test

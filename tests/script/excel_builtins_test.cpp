// The Excel built-ins on the in-memory workbook: the cursor's cell names,
// typed input, a workbook saved and reopened, unlocked cells under
// protection, and the paths the file guard refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "core/host/named_file_words.h"
#include "platform/excel/xlsx.h"
#include "script/excel_builtins.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;

// Drives the Excel built-ins from compiled scripts, then loads the saved workbooks with
// xl::LoadXlsx to check cells, formats and protection without relying on the script's own reading.
// This shared script has a write and a read command that take their path from the variable p, and
// read finds its values only in a workbook that write has saved. Other tests load small scripts of
// their own for the desktop hand-over and the sheet's edges. The last test calls the cell-to-text
// conversion directly, with no script at all.
constexpr const char* kSource = R"(
var excel x;
var string p, a, b, c, d;
var boolean saved, opened, left;
command write {
  create x;
  left = xlLeft(x);
  xlSetCol(x, 26); xlSetRow(x, 4); xlWriteCell(x, "here");
  xlSetCol(x, 0); xlSetRow(x, 0);
  xlCellBkColor(x, 6); xlCellFont(x, "Liberation Serif"); xlCellColor(x, 3); xlCellSize(x, 14);
  xlWriteCell(x, "42");
  xlDown(x); xlWriteCell(x, "01/04/2005");
  xlDown(x); xlWriteCell(x, "'42");
  xlAllowCellEdit(x, true);
  xlDown(x); xlWriteCell(x, "open");
  xlProtect(x);
  saved = xlSaveAs(x, p);
}
command read {
  create x;
  opened = xlOpenFile(x, p);
  a = xlReadCell(x); xlDown(x); b = xlReadCell(x); xlDown(x); c = xlReadCell(x);
  xlNextRow(x); xlNextRow(x); d = xlReadCell(x);
}
)";

class ExcelBuiltinsTest : public ::testing::Test {
 protected:
  // The provider and the object factory are installed outside the fixture, so TearDown clears
  // both; otherwise they would stay set for whatever test runs next.
  void SetUp() override {
    SetBuiltinProvider(BuiltinFamily::kExcel, &ExcelProvider());
    SetObjectFactory(&BooksObjectFactory());
    s = fx.Load(kSource);
  }
  void TearDown() override {
    SetBuiltinProvider(BuiltinFamily::kExcel, nullptr);
    SetObjectFactory(nullptr);
  }
  void Run(const char* cmd, const std::string& path) {
    s->SetVarText(s->FindVar("p"), path);
    s->RunCommand(cmd);
  }
  int32_t W(const char* v) { return s->VarWord(s->FindVar(v)); }
  std::string T(const char* v) { return s->VarText(s->FindVar(v)).value_or("<none>"); }

  ScriptFixture fx;
  ScriptedHost host;
  // Declared last and so destroyed first, while the fixture that loaded it still exists.
  std::unique_ptr<CScript> s;
};

TEST_F(ExcelBuiltinsTest, AWorkbookWrittenAndReopened) {
  const std::string path = fx.dir / "book.xlsx";
  Run("write", path);
  EXPECT_EQ(W("left"), 0) << "xlLeft at column 0";
  ASSERT_EQ(W("saved"), 1);

  xl::Workbook book;
  ASSERT_TRUE(xl::LoadXlsx(path, book));
  const xl::Sheet& sheet = book.SheetAt(0);
  const xl::Cell* aa5 = sheet.Find(26, 4);
  ASSERT_NE(aa5, nullptr) << "column 26, row 4 is AA5";
  // Both indexes count from 0: columns 0 to 25 are A to Z, so 26 is AA, and row 4 is shown as 5.
  EXPECT_EQ(xl::CellName(26, 4), "AA5");
  EXPECT_EQ(aa5->text, "here");
  const xl::Cell* a1 = sheet.Find(0, 0);
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->kind, xl::Cell::kNumber) << "a text that reads as a number becomes one";
  EXPECT_EQ(a1->format.interior, 6);
  EXPECT_EQ(a1->format.fontName, "Liberation Serif");
  EXPECT_EQ(a1->format.fontColor, 3);
  EXPECT_EQ(a1->format.fontSize, 14);
  // A1 was written before xlAllowCellEdit(true), so it keeps the lock that A4 lacks; protection
  // applies to the sheet, the lock to each cell.
  EXPECT_TRUE(a1->format.locked);
  ASSERT_NE(sheet.Find(0, 3), nullptr);
  EXPECT_FALSE(sheet.Find(0, 3)->format.locked) << "written after xlAllowCellEdit(true)";
  EXPECT_TRUE(sheet.IsProtected());

  Run("read", path);
  EXPECT_EQ(W("opened"), 1);
  // A number reads back with six decimals, not as it was typed. The third cell, typed as '42,
  // stays a text and so comes back as plain 42.
  EXPECT_EQ(T("a"), "42.000000");
  EXPECT_EQ(T("b"), "01/04/2005");
  EXPECT_EQ(T("c"), "42") << "an apostrophe keeps a text";
  // The cursor is on A3 after the third read, so two xlNextRow calls pass A4, which holds "open",
  // and stop at the unwritten A5.
  EXPECT_EQ(T("d"), "") << "an empty cell";
}

TEST_F(ExcelBuiltinsTest, ShowHandsATemporaryWorkbookToTheDesktop) {
  auto x = fx.Load("var excel x; command main { create x; xlWriteCell(x, \"7\"); xlShow(x); }");
  x->RunCommand("main");
  ASSERT_FALSE(host.seen().empty());
  const auto& last = host.seen().back();
  EXPECT_EQ(last.kind, "open");
  ASSERT_EQ(last.text.rfind("file://", 0), 0u);
  const std::string path = last.text.substr(7);
  xl::Workbook book;
  ASSERT_TRUE(xl::LoadXlsx(path, book));
  ASSERT_NE(book.SheetAt(0).Find(0, 0), nullptr);
  EXPECT_DOUBLE_EQ(book.SheetAt(0).Find(0, 0)->number, 7);
  std::remove(path.c_str());
}

TEST_F(ExcelBuiltinsTest, TheCursorStaysOnTheSheet) {
  auto x = fx.Load(R"(
var excel x;
var boolean ok;
var string p;
command main { create x; xlSetCol(x, 999999); xlSetRow(x, -5); xlRight(x); xlWriteCell(x, "edge"); ok = xlSaveAs(x, p); }
)");
  x->SetVarText(x->FindVar("p"), fx.dir / "edge.xlsx");
  x->RunCommand("main");
  EXPECT_EQ(x->VarWord(x->FindVar("ok")), 1);
  xl::Workbook book;
  ASSERT_TRUE(xl::LoadXlsx(fx.dir / "edge.xlsx", book));
  // The cursor is held within the sheet rather than refused: column 999999 becomes 16383, row -5
  // becomes 0, and xlRight at the last column stays there.
  ASSERT_NE(book.SheetAt(0).Find(16383, 0), nullptr) << "column XFD, row 1";
}

TEST_F(ExcelBuiltinsTest, PathsOutsideTheRootsAreRefused) {
  Run("write", "/tmp/../etc/book.xlsx");
  EXPECT_EQ(W("saved"), 0);
  // Must be queued before the run that raises it. The refusal above has no message queued; this
  // one, for a company file, does.
  host.ExpectMessage(core::kMsgCompanyOwnFile);
  Run("write", fx.dir / "voulist");
  EXPECT_EQ(W("saved"), 0) << "a company file";
  Run("read", fx.dir / "missing.xlsx");
  EXPECT_EQ(W("opened"), 0);
  // The read command goes on after the failed open, and its reads give an empty text, not a
  // missing one.
  EXPECT_EQ(T("a"), "");
}

TEST(ExcelCellTextTest, ADateCellOfADamagedWorkbookReadsAsItsNumber) {
  struct {
    double serial;
    // Serials outside the date range fall back to the six-decimal number text: -3 lies below it
    // and 1e7 above, while kLastSerial itself still reads as a date.
    const char* text;
  } cases[] = {{38443, "01/04/2005"}, {-3, "-3.000000"}, {1e7, "10000000.000000"}, {xl::kLastSerial, "31/12/9999"}};
  for (const auto& c : cases) {
    xl::Cell cell;
    cell.kind = xl::Cell::kDate;
    cell.number = c.serial;
    EXPECT_EQ(ExcelCellText(&cell), c.text) << c.serial;
  }
  // NaN compares false with every bound, so a range check has to be written so that it ends up as
  // a number text and not as a date.
  xl::Cell nan;
  nan.kind = xl::Cell::kDate;
  nan.number = std::nan("");
  EXPECT_NE(ExcelCellText(&nan).find("nan"), std::string::npos);
}

}  // namespace

// Workbook templates run on a generated company whose year starts in April:
// balances for month ranges, rows repeated per account under a group with
// their formats, date words, results as values, and the written workbook
// read back through our reader and checked by unzip.
#include "exchange/exltmpl.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/host/named_file_words.h"
#include "platform/sys/fs.h"
#include "platform/excel/xlsx.h"
#include "tests/support/run_tool.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_package.h"

namespace {

using exchange::CExlTmpl;
using testing_support::ReadFileBytes;
using xl::Cell;

class ExlTmplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTmp_ = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", tmp.path().c_str(), 1);
    core::Global().SetProgramPath(program.path());
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 13, 0, b), 1);  // three debtors: Customer 1, 2 and 5
    first = core::CompanyCtx().firstMonth;
    ASSERT_EQ(core::CalendarMonth(first), 4) << "the company's year starts in April";
  }
  void TearDown() override {
    if (oldTmp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTmp_.c_str(), 1);
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
  }
  // A journal: `acc` debited by `amt` (credited when negative) against Capital.
  void Post(int acc, double amt, int monthOffset, int day) {
    model::CVoucher v(0);
    model::CVouList::InitVoucher(v);
    v.hdr.type = model::kVtJournal;
    v.hdr.date = core::MakeDate(first + monthOffset, day);
    v.hdr.next = -1;
    bookgen::VouGen::Line(v, acc, amt);
    bookgen::VouGen::Line(v, b.capital, -amt);
    ASSERT_TRUE(model::VouList().Add(v, {.skipAfterHook = true}));
  }
  // The three debtors' movements: 40 and -12.5 in the year's first two
  // months, 3.75 on day `lastDay` of month offset `lastMonth`.
  void PostDebtors(int lastMonth, int lastDay) {
    Post(b.customers[0], 40, 0, 2);
    Post(b.customers[1], -12.5, 1, 3);
    Post(b.customers[2], 3.75, lastMonth, lastDay);
  }
  // A template whose first row holds the column titles.
  static xl::Workbook Titled(std::initializer_list<const char*> titles) {
    xl::Workbook book = xl::Workbook::New();
    int col = 0;
    for (const char* t : titles) book.First().SetText(col++, 0, t);
    return book;
  }
  std::string Save(xl::Workbook& book, const std::string& name) {
    const std::string path = dir / name;
    EXPECT_TRUE(xl::SaveXlsx(book, path));
    return path;
  }
  // Runs the template; the result read back through our reader.
  xl::Workbook Run(const std::string& path) {
    CExlTmpl t;
    EXPECT_EQ(t.Run(path), 1);
    xl::Workbook back;
    std::string why;
    EXPECT_TRUE(xl::LoadXlsx(t.LastOutput(), back, &why)) << why;
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"unzip", "-t", t.LastOutput()}, out), 0) << out;
    EXPECT_EQ(host.seen().back().kind, "open");
    EXPECT_EQ(host.seen().back().text, t.LastOutput());
    EXPECT_EQ(t.LastOutput().rfind(tmp.path(), 0), 0u) << "written in the user's temporary folder";
    return back;
  }

  testing_support::ScriptedHost host;
  testing_support::TempDir data, program, dir, tmp;
  bookgen::Books b;
  int32_t first = 0;

 private:
  std::string oldTmp_;
};

TEST_F(ExlTmplTest, ClosingOfAMonthRangeIsTheBalanceAtItsEnd) {
  Post(b.cash, 100, 0, 10);    // April
  Post(b.cash, -30, 1, 5);     // May
  Post(b.cash, 7.25, 2, 30);   // 30 June
  Post(b.cash, 1000, 3, 1);    // 1 July: after the range
  xl::Workbook book = xl::Workbook::New();
  book.First().SetText(0, 0, "Cash at June");
  book.First().SetText(1, 0, "> closing date(apr:jun) acc(Cash)");
  book.First().SetText(2, 0, "> opening date(may) account(cash)");
  const std::string path = Save(book, "cash.xlsx");
  const std::string before = ReadFileBytes(path);

  xl::Workbook back = Run(path);
  const Cell* closing = back.First().Find(1, 0);
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->kind, Cell::kNumber);
  EXPECT_DOUBLE_EQ(closing->number, 100 - 30 + 7.25);
  EXPECT_DOUBLE_EQ(back.First().Find(2, 0)->number, 100);  // opening of May: April's movement
  EXPECT_EQ(back.First().Find(0, 0)->text, "Cash at June");
  EXPECT_EQ(ReadFileBytes(path), before) << "a run never writes its template";
}

TEST_F(ExlTmplTest, AccunderRepeatsTheRowPerAccountWithItsFormats) {
  PostDebtors(11, 31);  // March, the year's last month
  xl::Workbook book = Titled({"Party", "Name", "Closing"});
  xl::Sheet& s = book.First();
  s.SetText(0, 1, "> accunder(Sundry Debtors)");
  s.SetText(1, 1, "> name");
  s.At(1, 1).format.interior = 19;
  s.SetText(2, 1, "> closing");
  s.At(2, 1).format.numberFormat = "#,##0.00";
  s.Merge({3, 1, 4, 1});
  s.SetRowHeight(1, 22);
  s.SetColumnWidth(1, 30);
  s.SetText(0, 2, "End");
  const std::string path = Save(book, "debtors.xlsx");

  xl::Workbook back = Run(path);
  const xl::Sheet& r = back.First();
  const struct {
    const char* name;
    double closing;
  } want[] = {{"Customer 1", 40}, {"Customer 2", -12.5}, {"Customer 5", 3.75}};
  for (int k = 0; k < 3; ++k) {
    const int row = 1 + k;
    const Cell* a = r.Find(0, row);
    EXPECT_TRUE(!a || a->kind == Cell::kEmpty) << "column A ends empty, row " << row;
    ASSERT_NE(r.Find(1, row), nullptr);
    EXPECT_EQ(r.Find(1, row)->text, want[k].name);
    EXPECT_EQ(r.Find(1, row)->format.interior, 19);
    EXPECT_EQ(r.Find(2, row)->kind, Cell::kNumber);
    EXPECT_DOUBLE_EQ(r.Find(2, row)->number, want[k].closing);
    EXPECT_EQ(r.Find(2, row)->format.numberFormat, "#,##0.00");
    EXPECT_EQ(r.RowHeight(row), 22);
  }
  EXPECT_EQ(r.Find(0, 4)->text, "End");
  EXPECT_EQ(r.ColumnWidth(1), 30);
  EXPECT_EQ(r.Merges().size(), 3u);
}

// A total under a repeated row kept "=SUM(C2:C4)" when the row stood three
// times, and each copied row's formula still read the first row.
TEST_F(ExlTmplTest, TotalKeptItsRowsWhenTheAccountRowWasRepeated) {
  PostDebtors(2, 4);
  xl::Workbook book = Titled({"Party", "Name", "Closing", "Double"});
  xl::Sheet& s = book.First();
  s.SetText(0, 1, "Debtors");                     // row 2: a header
  s.SetText(0, 2, "> accunder(Sundry Debtors)");  // row 3: one row per account
  s.SetText(1, 2, "> name");
  s.SetText(2, 2, "> closing");
  s.At(3, 2).formula = "C3*2";
  s.SetText(1, 4, "Total");                       // row 4 blank (ends the run), row 5 the total
  s.At(2, 4).formula = "SUM(C2:C4)";
  s.At(3, 4).formula = "SUM(D2:D4)/$C$5";
  book.AddSheet("Summary").At(0, 0).formula = "Sheet1!C5+SUM(Sheet1!C2:C4)";
  const std::string path = Save(book, "total.xlsx");

  xl::Workbook back = Run(path);
  const xl::Sheet& r = back.First();
  const char* names[] = {"Customer 1", "Customer 2", "Customer 5"};
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(r.Find(1, 2 + k), nullptr);
    EXPECT_EQ(r.Find(1, 2 + k)->text, names[k]);
    ASSERT_NE(r.Find(3, 2 + k), nullptr);
    EXPECT_EQ(r.Find(3, 2 + k)->formula, "C" + std::to_string(3 + k) + "*2");
  }
  ASSERT_NE(r.Find(2, 6), nullptr);
  EXPECT_EQ(r.Find(1, 6)->text, "Total");
  EXPECT_EQ(r.Find(2, 6)->formula, "SUM(C2:C6)") << "the total covers the three account rows";
  EXPECT_EQ(r.Find(3, 6)->formula, "SUM(D2:D6)/$C$7");
  ASSERT_EQ(back.SheetCount(), 2);
  EXPECT_EQ(back.SheetAt(1).Find(0, 0)->formula, "Sheet1!C7+SUM(Sheet1!C2:C6)");
  std::string workbookXml;
  CExlTmpl t;
  ASSERT_EQ(t.Run(path), 1);
  ASSERT_EQ(testing_support::RunTool({"unzip", "-p", t.LastOutput(), "xl/workbook.xml"}, workbookXml), 0);
  EXPECT_NE(workbookXml.find("<calcPr fullCalcOnLoad=\"1\"/>"), std::string::npos)
      << "the spreadsheet program recalculates the moved formulas on open";
}

// A small evaluator of the formulas these templates hold (numbers, cells,
// "Sheet!" cells, SUM and COUNT over ranges, defined names, + - * / and
// brackets), over the cells of the filled workbook: the spreadsheet
// program's recalculation.
class Recalc {
 public:
  explicit Recalc(const xl::Workbook& book) : book_(book) {}
  double At(int sheet, int col, int row) {
    const Cell* c = book_.SheetAt(sheet).Find(col, row);
    if (!c) return 0;
    if (c->formula.empty()) return c->kind == Cell::kNumber ? c->number : 0;
    EXPECT_LT(++depth_, 50) << "a formula refers to itself";
    Recalc inner(book_);
    inner.depth_ = depth_;
    inner.f_ = WithNames(c->formula);
    inner.sheet_ = sheet;
    const double v = inner.Expr();
    EXPECT_EQ(inner.i_, inner.f_.size()) << "not read whole: " << c->formula;
    --depth_;
    return v;
  }

 private:
  double Expr() {
    double v = Term();
    while (i_ < f_.size() && (f_[i_] == '+' || f_[i_] == '-')) v = f_[i_++] == '+' ? v + Term() : v - Term();
    return v;
  }
  double Term() {
    double v = Factor();
    while (i_ < f_.size() && (f_[i_] == '*' || f_[i_] == '/')) v = f_[i_++] == '*' ? v * Factor() : v / Factor();
    return v;
  }
  double Factor() {
    if (f_[i_] == '(') {
      ++i_;
      const double v = Expr();
      ++i_;  // ')'
      return v;
    }
    if (std::isdigit(static_cast<unsigned char>(f_[i_]))) {
      size_t used = 0;
      const double v = std::stod(f_.substr(i_), &used);
      i_ += used;
      return v;
    }
    for (const char* fn : {"SUM(", "COUNT("}) {
      const size_t n = std::strlen(fn);
      if (f_.compare(i_, n, fn) != 0) continue;
      i_ += n;
      int sheet, col1, row1, col2, row2;
      Ref(sheet, col1, row1);
      EXPECT_EQ(f_[i_++], ':') << f_;
      int other;
      Ref(other, col2, row2);
      ++i_;  // ')'
      double sum = 0;
      int count = 0;
      for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
          sum += At(sheet, c, r);
          const Cell* cell = book_.SheetAt(sheet).Find(c, r);
          if (cell && (cell->kind == Cell::kNumber || !cell->formula.empty())) ++count;
        }
      return fn[0] == 'S' ? sum : count;
    }
    int sheet, col, row;
    Ref(sheet, col, row);
    return At(sheet, col, row);
  }
  // Each workbook name written out as the range it stands for.
  std::string WithNames(std::string f) const {
    for (const xl::DefinedName& n : book_.Names()) {
      for (size_t at = f.find(n.name); at != std::string::npos; at = f.find(n.name, at + 1)) {
        const size_t end = at + n.name.size();
        const bool whole = (at == 0 || !std::isalnum(static_cast<unsigned char>(f[at - 1]))) &&
                           (end == f.size() || !std::isalnum(static_cast<unsigned char>(f[end])));
        if (whole) f.replace(at, n.name.size(), n.formula);
      }
    }
    return f;
  }
  // "[Sheet!]$C$5", the sheet the formula lies on when none is named.
  void Ref(int& sheet, int& col, int& row) {
    sheet = sheet_;
    const size_t bang = f_.find('!', i_);
    const size_t stop = f_.find_first_of("+-*/():", i_);
    if (bang != std::string::npos && (stop == std::string::npos || bang < stop)) {
      const std::string name = f_.substr(i_, bang - i_);
      sheet = -1;
      for (int k = 0; k < book_.SheetCount(); ++k)
        if (book_.SheetAt(k).Name() == name) sheet = k;
      EXPECT_GE(sheet, 0) << name;
      i_ = bang + 1;
    }
    std::string cell;
    while (i_ < f_.size() && (std::isalnum(static_cast<unsigned char>(f_[i_])) || f_[i_] == '$'))
      if (f_[i_++] != '$') cell += f_[i_ - 1];
    EXPECT_TRUE(xl::ParseCellName(cell, col, row)) << cell << " in " << f_;
  }

  const xl::Workbook& book_;
  std::string f_;
  size_t i_ = 0;
  int sheet_ = 0;
  int depth_ = 0;
};

// A total of the template row itself ("=SUM(C2:C2)", COUNT, "$" rows, or
// from another sheet) kept its range when the row stood once per account:
// it showed the first account only, and every share of it was wrong. Each
// copy's own cells follow their row (a running total stays one).
TEST_F(ExlTmplTest, TotalOfTheRepeatedRowCoveredOnlyItsFirstAccount) {
  PostDebtors(5, 9);
  xl::Workbook book = Titled({"Party", "Name", "Closing", "Share", "Running"});
  xl::Sheet& s = book.First();
  s.SetText(0, 1, "> accunder(Sundry Debtors)");  // row 2, the template row
  s.SetText(1, 1, "> name");
  s.SetText(2, 1, "> closing date(apr:mar)");
  s.At(3, 1).formula = "C2/C$3";
  s.At(4, 1).formula = "SUM($C$2:C2)";
  s.SetText(1, 2, "Total");  // row 3: column A empty ends the run
  s.At(2, 2).formula = "SUM(C2:C2)";
  s.At(3, 2).formula = "COUNT(C$2:C$2)";
  s.At(4, 2).formula = "SUM(Sheet1!D2:D2)";
  book.AddSheet("Summary").At(0, 0).formula = "SUM(Sheet1!C2:C2)/Sheet1!D3";
  const std::string path = Save(book, "shares.xlsx");

  xl::Workbook back = Run(path);
  const xl::Sheet& r = back.First();
  // The accounts, as posted: an independent total and count.
  const struct {
    const char* name;
    double closing;
  } want[] = {{"Customer 1", 40}, {"Customer 2", -12.5}, {"Customer 5", 3.75}};
  double total = 0;
  for (const auto& w : want) total += w.closing;
  ASSERT_DOUBLE_EQ(total, 31.25);
  EXPECT_EQ(r.Find(2, 4)->formula, "SUM(C2:C4)");
  EXPECT_EQ(r.Find(3, 4)->formula, "COUNT(C$2:C$4)");
  EXPECT_EQ(back.SheetAt(1).Find(0, 0)->formula, "SUM(Sheet1!C2:C4)/Sheet1!D5");

  Recalc calc(back);
  double running = 0;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(want[k].name);
    const int row = 1 + k;
    ASSERT_NE(r.Find(1, row), nullptr);
    EXPECT_EQ(r.Find(1, row)->text, want[k].name);
    EXPECT_DOUBLE_EQ(calc.At(0, 2, row), want[k].closing);
    EXPECT_DOUBLE_EQ(calc.At(0, 3, row), want[k].closing / total) << r.Find(3, row)->formula;
    running += want[k].closing;
    EXPECT_DOUBLE_EQ(calc.At(0, 4, row), running) << r.Find(4, row)->formula;
  }
  EXPECT_EQ(r.Find(1, 4)->text, "Total");
  EXPECT_DOUBLE_EQ(calc.At(0, 2, 4), total);
  EXPECT_DOUBLE_EQ(calc.At(0, 3, 4), 3);
  EXPECT_DOUBLE_EQ(calc.At(0, 4, 4), 1) << "the shares add up to the whole";
  EXPECT_DOUBLE_EQ(calc.At(1, 0, 0), total / 3);
}

// A template saved by a spreadsheet program: the template row's formula and
// the totals row filled right are stored once ("shared"), some copies with a
// stored value and some without, and a defined name covers the template
// row. Each copy read as its stored value (the totals 0) and the name was
// dropped ("#NAME?"): every total must equal a sum of the posted vouchers.
TEST_F(ExlTmplTest, SharedFormulasAndANameOverTheTemplateRowTotalEveryAccount) {
  PostDebtors(5, 9);
  const std::string ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                         " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  auto text = [](const char* cell, const char* t) {
    return std::string("<c r=\"") + cell + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
  };
  const std::string path = dir / "shared.xlsx";
  testing_support::WritePackage(
      path,
      {{"[Content_Types].xml", "<Types/>"},
       {"_rels/.rels", "<Relationships/>"},
       {"xl/workbook.xml", "<workbook" + ns +
                               "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                               "<definedNames><definedName name=\"DebClose\">Sheet1!$B$2:$B$2</definedName>"
                               "</definedNames></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet" + ns + "><sheetData>" + "<row r=\"1\">" + text("A1", "Party") + text("B1", "Closing") +
            text("C1", "Twice") + text("D1", "Four times") + "</row><row r=\"2\">" +
            text("A2", "&gt; accunder(Sundry Debtors)") + text("B2", "&gt; closing date(apr:mar)") +
            "<c r=\"C2\"><f t=\"shared\" ref=\"C2:D2\" si=\"0\">B2*2</f><v>0</v></c>"
            "<c r=\"D2\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row><row r=\"3\">" +
            text("A3", "") +
            "<c r=\"B3\"><f t=\"shared\" ref=\"B3:D3\" si=\"1\">SUM(B2:B2)</f><v>0</v></c>"
            "<c r=\"C3\"><f t=\"shared\" si=\"1\"/><v>0</v></c><c r=\"D3\"><f t=\"shared\" si=\"1\"/></c>"
            "<c r=\"E3\"><f>SUM(DebClose)</f></c></row></sheetData></worksheet>"}});

  xl::Workbook back = Run(path);
  // Independently: the three debtors as posted.
  const double closings[] = {40, -12.5, 3.75};
  double total = 0;
  for (double c : closings) total += c;
  Recalc calc(back);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(calc.At(0, 1, 1 + k), closings[k]);
    EXPECT_DOUBLE_EQ(calc.At(0, 2, 1 + k), 2 * closings[k]);
    EXPECT_DOUBLE_EQ(calc.At(0, 3, 1 + k), 4 * closings[k]);
  }
  const xl::Sheet& r = back.First();
  ASSERT_NE(r.Find(3, 4), nullptr);
  EXPECT_EQ(r.Find(3, 4)->formula, "SUM(D2:D4)");
  EXPECT_DOUBLE_EQ(calc.At(0, 1, 4), total);
  EXPECT_DOUBLE_EQ(calc.At(0, 2, 4), 2 * total);
  EXPECT_DOUBLE_EQ(calc.At(0, 3, 4), 4 * total);
  ASSERT_EQ(back.Names().size(), 1u);
  EXPECT_EQ(back.Names()[0].formula, "Sheet1!$B$2:$B$4");
  EXPECT_DOUBLE_EQ(calc.At(0, 4, 4), total);
}

TEST_F(ExlTmplTest, NamesHoldingBracketsAreFoundWholeBesideOtherWords) {
  // "acc(Rao (Pune))" was read up to the first ')' and gave an empty row.
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Rao (Pune)";
  r.parent = model::kGrpDebtors;
  const int rao = model::AccList().AddAcc(r);
  ASSERT_GE(rao, 0);
  Post(rao, 70, 1, 5);
  xl::Workbook book = xl::Workbook::New();
  xl::Sheet& s = book.First();
  s.SetText(0, 0, "> acc(Rao (Pune)) name");
  s.SetText(1, 0, "> acc (Rao (Pune)) closing");
  s.SetText(0, 1, "> accunder(Sundry Debtors)");
  s.SetText(1, 1, "> name");
  xl::Workbook back = Run(Save(book, "brackets.xlsx"));
  const xl::Sheet& o = back.First();
  ASSERT_NE(o.Find(0, 0), nullptr);
  EXPECT_EQ(o.Find(0, 0)->text, "Rao (Pune)");
  ASSERT_NE(o.Find(1, 0), nullptr);
  EXPECT_DOUBLE_EQ(o.Find(1, 0)->number, 70);
  bool listed = false;
  for (int row = 1; row < 6; ++row)
    listed = listed || (o.Find(1, row) && o.Find(1, row)->text == "Rao (Pune)");
  EXPECT_TRUE(listed) << "the row repeated for the account names it";
}

TEST_F(ExlTmplTest, DateWords) {
  xl::Workbook s = xl::Workbook::New();
  CExlTmpl t;
  const struct {
    const char* text;
    int32_t from, to;  // month offsets from the year's first month; -1 = error
  } cases[] = {
      {"date(jun)", 2, 2},          {"date(apr:jun)", 0, 2},     {"date( Apr : June )", 0, 2},
      {"date(mar+1)", 23, 23},      {"date(jan-1:feb)", -3, 10}, {"date(MAY)", 1, 1},
      {"date(xyz)", -1, -1},        {"date(mar+x)", -1, -1},     {"date", -1, -1},
      {"date(apr-9999)", -1, -1},  // before January of the base year
  };
  for (const auto& c : cases) {
    t.ResetRow();
    t.EvalCell(c.text, s, 0);
    if (c.from < 0 && c.to < 0) {
      EXPECT_TRUE(t.RangeError()) << c.text;
      continue;
    }
    EXPECT_FALSE(t.RangeError()) << c.text;
    EXPECT_EQ(t.CurrentRange().from, core::MakeDate(first + c.from, 1)) << c.text;
    EXPECT_EQ(t.CurrentRange().to, core::MakeDate(first + c.to, core::DaysInMonth(first + c.to))) << c.text;
  }
  // A bad range empties a balance, not a name.
  t.ResetRow();
  EXPECT_EQ(t.EvalCell("closing date(xyz) acc(Cash)", s, 0), "");
  t.ResetRow();
  EXPECT_EQ(t.EvalCell("date(xyz) acc(Cash) name", s, 0), "Cash");
  t.ResetRow();
  EXPECT_EQ(t.EvalCell("closing acc(No Such Account)", s, 0), "");
  EXPECT_EQ(t.EvalCell("opening", s, 0), "");  // the row has no account
}

TEST_F(ExlTmplTest, ResultsAreValuesNeverFormulasAndEmptyA1RunsNothing) {
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "=1+2";
  r.parent = model::kGrpDebtors;
  ASSERT_GE(model::AccList().AddAcc(r), 0);
  xl::Workbook book = xl::Workbook::New();
  book.First().SetText(0, 0, "> name acc(=1+2)");
  book.First().SetText(1, 0, "> closing date(xyz) acc(Cash)");
  const std::string path = Save(book, "formula.xlsx");
  CExlTmpl t;
  ASSERT_EQ(t.Run(path), 1);
  xl::Workbook back;
  ASSERT_TRUE(xl::LoadXlsx(t.LastOutput(), back));
  const Cell* a1 = back.First().Find(0, 0);
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->kind, Cell::kText);
  EXPECT_EQ(a1->text, "=1+2");
  EXPECT_TRUE(a1->formula.empty());
  const Cell* b1 = back.First().Find(1, 0);
  EXPECT_TRUE(!b1 || b1->kind == Cell::kEmpty) << "date(xyz) leaves a balance cell empty";

  xl::Workbook named = xl::Workbook::New();
  named.First().SetText(0, 0, "> accunder(Sundry Debtors)");
  named.First().SetText(1, 0, "> name");
  ASSERT_EQ(t.Run(Save(named, "named.xlsx")), 1);
  ASSERT_TRUE(xl::LoadXlsx(t.LastOutput(), back));
  bool seen = false;
  for (const auto& [key, cell] : back.First().Cells())
    if (cell.text == "=1+2") {
      seen = true;
      EXPECT_EQ(cell.kind, Cell::kText);
      EXPECT_TRUE(cell.formula.empty());
    }
  EXPECT_TRUE(seen);
  EXPECT_EQ(ReadFileBytes(t.LastOutput()).find("<f>"), std::string::npos);

  xl::Workbook empty = xl::Workbook::New();
  empty.First().SetText(1, 0, "> name acc(Cash)");
  empty.First().SetText(0, 1, "> name acc(Cash)");
  ASSERT_EQ(t.Run(Save(empty, "empty.xlsx")), 1);
  ASSERT_TRUE(xl::LoadXlsx(t.LastOutput(), back));
  EXPECT_EQ(back.First().Find(1, 0)->text, "> name acc(Cash)");
  EXPECT_EQ(back.First().Find(0, 1)->text, "> name acc(Cash)");
}

TEST_F(ExlTmplTest, CreateAndEditOpenTheTemplateWithoutDeletingIt) {
  CExlTmpl t;
  const std::string path = dir / "new.xlsx";
  ASSERT_EQ(t.Create(path), 1);
  EXPECT_EQ(host.seen().back().kind, "open");
  xl::Workbook back;
  ASSERT_TRUE(xl::LoadXlsx(path, back));
  const std::string bytes = ReadFileBytes(path);
  ASSERT_EQ(t.Edit(path), 1);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  host.ExpectMessage(57757, core::kIdNo);
  EXPECT_EQ(t.Create(path), 0);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  host.ExpectMessage(57719);
  EXPECT_EQ(t.Edit(dir / "missing.xlsx"), 0);
  host.ExpectMessage(57756);
  EXPECT_EQ(t.Run(dir / "missing.xlsx"), 0);
}

// A template is a file the person names: one named over a file of the
// company (in its folder, or through a link to it) was asked about and
// replaced by an empty workbook, and "rebuild.pending" made. Each is
// refused before anything is asked, in words naming it.
TEST_F(ExlTmplTest, ATemplateNamedOverACompanysOwnFileReplacedIt) {
  const std::string folder = core::Company().FolderPath();
  const std::string sync = plat::JoinPath(folder, "sync"), pending = plat::JoinPath(folder, "rebuild.pending");
  std::filesystem::create_symlink(sync, dir / "sync.xlsx");
  const std::string before = ReadFileBytes(sync);
  CExlTmpl t;
  for (const std::string& path : {sync, dir / "sync.xlsx", pending}) {
    host.ExpectMessage(core::kMsgCompanyOwnFile);
    EXPECT_EQ(t.Create(path), 0) << path;
    ASSERT_FALSE(host.seen().empty());
    EXPECT_NE(host.seen().back().text.find(path), std::string::npos) << host.seen().back().text;
  }
  EXPECT_EQ(ReadFileBytes(sync), before);
  EXPECT_FALSE(plat::FileExists(pending));
}

}  // namespace

// .xlsx files: written, checked by unzip, read back cell for cell; files of
// other programs (shared strings, colours by value); damaged files refused.
#include "platform/excel/xlsx.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/pipe_watchdog.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_package.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunTool;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using testing_support::WritePackage;
using xl::Cell;
using xl::Sheet;
using xl::Workbook;

// The size of the process's address space, in bytes.
uint64_t VmSize() {
  const std::string status = ReadFileBytes("/proc/self/status");
  const size_t at = status.find("VmSize:");
  return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7)) << 10;
}

void ExpectSameSheet(const Sheet& a, const Sheet& b) {
  EXPECT_EQ(a.Name(), b.Name());
  ASSERT_EQ(a.Cells().size(), b.Cells().size());
  for (const auto& [key, ca] : a.Cells()) {
    const Cell* cb = b.Find(key.second, key.first);
    ASSERT_NE(cb, nullptr) << xl::CellName(key.second, key.first);
    const std::string at = xl::CellName(key.second, key.first);
    EXPECT_EQ(ca.kind, cb->kind) << at;
    EXPECT_DOUBLE_EQ(ca.number, cb->number) << at;
    EXPECT_EQ(ca.text, cb->text) << at;
    EXPECT_EQ(ca.formula, cb->formula) << at;
    EXPECT_TRUE(ca.format == cb->format) << at;
  }
  EXPECT_EQ(a.ColumnWidths(), b.ColumnWidths());
  EXPECT_EQ(a.RowHeights(), b.RowHeights());
  EXPECT_EQ(a.Merges(), b.Merges());
  EXPECT_EQ(a.IsProtected(), b.IsProtected());
}

TEST(XlsxTest, WrittenWorkbookPassesUnzipAndReadsBackTheSameCells) {
  TempDir dir;
  Workbook book = Workbook::New();
  Sheet& s = book.First();
  s.SetNumber(0, 0, 42);
  s.SetNumber(1, 0, -1234.5678);
  s.SetNumber(2, 0, 0.1 + 0.2);  // every digit survives
  s.SetText(0, 1, "A<B & \"C\" > D");
  s.SetText(1, 1, "caf\xe9 \x80 100");  // Windows-1252 letters and the euro sign
  s.SetText(2, 1, "line\x01one\ttab\nnext");
  s.SetText(3, 1, "  leading blanks ");
  s.SetText(4, 1, "=A1+1");  // a text that looks like a formula stays a text
  s.SetDate(0, 2, 2005, 4, 1);
  Cell& styled = s.At(3, 3);
  styled.format = {6, 3, 15, "Arial Black", true, "#,##0.00 \"Dr\";#,##0.00 \"Cr\"", xl::Align::kRight, false};
  s.SetNumber(3, 3, 12.5);
  s.At(4, 3).format.interior = 24;  // a formatted empty cell is kept
  s.At(5, 3).format.numberFormat = "0.00%";
  s.SetNumber(5, 3, 0.25);
  s.At(6, 3).format.align = xl::Align::kCenter;
  s.SetText(6, 3, "centred");
  s.SetColumnWidth(0, 30);
  s.SetColumnWidth(3, 8.5);
  s.SetRowHeight(3, 24);
  s.SetRowHeight(9, 40);  // a height without cells
  s.Merge({0, 5, 4, 5});
  s.SetText(0, 5, "merged title");
  s.Protect();
  Sheet& second = book.AddSheet("Second & <last>");
  second.SetTyped(26, 4, "7");

  const std::string path = dir / "book.xlsx";
  std::string error;
  ASSERT_TRUE(xl::SaveXlsx(book, path, &error)) << error;
  std::string out;
  EXPECT_EQ(RunTool({"unzip", "-t", path}, out), 0) << out;

  Workbook back;
  ASSERT_TRUE(xl::LoadXlsx(path, back, &error)) << error;
  ASSERT_EQ(back.SheetCount(), 2);
  ExpectSameSheet(book.SheetAt(0), back.SheetAt(0));
  ExpectSameSheet(book.SheetAt(1), back.SheetAt(1));
  EXPECT_EQ(back.SheetAt(0).Find(0, 2)->kind, Cell::kDate);
  EXPECT_EQ(back.SheetAt(1).Find(26, 4)->number, 7);
}

// The sheet's XML as written, piece for piece: formulas over every kind of
// value (written without one: readers recalculate), a date's style, escaped texts, row heights with and without cells.
TEST(XlsxTest, SheetXmlWrittenExactly) {
  TempDir dir;
  Workbook book = Workbook::New();
  Sheet& s = book.First();
  s.SetNumber(0, 0, 1.5);
  s.SetNumber(1, 0, 3);
  s.At(1, 0).formula = "A1*2";
  s.SetText(2, 0, "x<y");
  s.At(2, 0).formula = "\"x<y\"";
  s.At(3, 0).formula = "C1";
  s.SetDate(0, 1, 2005, 4, 1);
  s.SetText(27, 1, "a_x0041_b & \x01");
  s.SetRowHeight(1, 20);
  s.SetRowHeight(4, 12.5);
  s.SetColumnWidth(0, 12.5);
  s.Merge({0, 3, 2, 3});
  const std::string path = dir / "exact.xlsx";
  std::string error;
  ASSERT_TRUE(xl::SaveXlsx(book, path, &error)) << error;
  std::string xml;
  ASSERT_EQ(RunTool({"unzip", "-p", path, "xl/worksheets/sheet1.xml"}, xml), 0) << xml;
  const std::string serial = std::to_string(int(xl::DateSerial(2005, 4, 1)));
  EXPECT_EQ(xml,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<cols><col min=\"1\" max=\"1\" width=\"12.5\" customWidth=\"1\"/></cols><sheetData>"
            "<row r=\"1\"><c r=\"A1\"><v>1.5</v></c><c r=\"B1\"><f>A1*2</f></c>"
            "<c r=\"C1\"><f>&quot;x&lt;y&quot;</f></c><c r=\"D1\"><f>C1</f></c></row>"
            "<row r=\"2\" ht=\"20\" customHeight=\"1\"><c r=\"A2\" s=\"1\"><v>" + serial + "</v></c>"
            "<c r=\"AB2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">a_x005F_x0041_b &amp; _x0001_</t></is></c></row>"
            "<row r=\"5\" ht=\"12.5\" customHeight=\"1\"></row></sheetData>"
            "<mergeCells count=\"1\"><mergeCell ref=\"A4:C4\"/></mergeCells></worksheet>");
}

TEST(XlsxTest, ReadsSharedStringsColoursByValueAndBuiltinDates) {
  TempDir dir;
  const std::string path = dir / "other.xlsx";
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  WritePackage(path,
               {{"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
                {"xl/workbook.xml", "<x:workbook xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                    "xmlns:r=\"r\"><x:sheets><x:sheet name=\"Data\" sheetId=\"1\" r:id=\"rId7\"/>"
                                    "</x:sheets></x:workbook>"},
                {"xl/_rels/workbook.xml.rels",
                 "<Relationships><Relationship Id=\"rId7\" Type=\"x/worksheet\" Target=\"/xl/worksheets/data.xml\"/>"
                 "<Relationship Id=\"rId8\" Type=\"x/sharedStrings\" Target=\"strings.xml\"/>"
                 "<Relationship Id=\"rId9\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>"},
                {"xl/strings.xml", "<sst " + ns + "><si><t>plain</t></si><si><r><t>rich </t></r><r><t>text</t></r></si>"
                                   "<si><t>caf\xc3\xa9 &amp; co</t></si></sst>"},
                {"xl/styles.xml", "<styleSheet " + ns + "><fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
                                  "<font><b/><sz val=\"12\"/><color rgb=\"FFFF0000\"/><name val=\"Arial\"/></font></fonts>"
                                  "<fills><fill/><fill/><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/>"
                                  "</patternFill></fill></fills><cellXfs><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\"/>"
                                  "<xf numFmtId=\"14\" fontId=\"1\" fillId=\"2\"/></cellXfs></styleSheet>"},
                {"xl/worksheets/data.xml",
                 "<worksheet " + ns + "><cols><col min=\"2\" max=\"3\" width=\"20\" customWidth=\"1\"/></cols><sheetData>"
                 "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c></row>"
                 "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>38443</v></c><c r=\"B3\"><f>A3+1</f><v>38444</v></c>"
                 "<c r=\"C3\" t=\"str\"><f>\"x\"&amp;\"y\"</f><v>xy</v></c><c r=\"D3\" t=\"b\"><v>1</v></c>"
                 "<c r=\"E3\" t=\"s\"><v>99</v></c></row></sheetData>"
                 "<mergeCells count=\"1\"><mergeCell ref=\"A5:C6\"/></mergeCells></worksheet>"}});
  Workbook book;
  std::string error;
  ASSERT_TRUE(xl::LoadXlsx(path, book, &error)) << error;
  const Sheet& s = book.First();
  EXPECT_EQ(s.Name(), "Data");
  EXPECT_EQ(s.Find(0, 0)->text, "plain");
  EXPECT_EQ(s.Find(1, 0)->text, "rich text");
  EXPECT_EQ(s.Find(2, 0)->text, "caf\xe9 & co");  // a cell without a name follows the one before
  const Cell* date = s.Find(0, 2);
  EXPECT_EQ(date->kind, Cell::kDate);
  EXPECT_EQ(date->number, 38443);
  EXPECT_EQ(date->format.fontColor, 3);
  EXPECT_EQ(date->format.interior, 6);
  EXPECT_TRUE(date->format.bold);
  EXPECT_EQ(date->format.fontSize, 12);
  EXPECT_EQ(s.Find(1, 2)->formula, "A3+1");
  EXPECT_EQ(s.Find(1, 2)->number, 38444);
  EXPECT_EQ(s.Find(2, 2)->text, "xy");
  EXPECT_EQ(s.Find(3, 2)->kind, Cell::kEmpty);  // a boolean has no value of ours
  EXPECT_EQ(s.Find(4, 2)->kind, Cell::kEmpty);  // a string index past the table is never looked up
  EXPECT_EQ(s.ColumnWidth(0), -1);
  EXPECT_EQ(s.ColumnWidth(1), 20);
  EXPECT_EQ(s.ColumnWidth(2), 20);
  ASSERT_EQ(s.Merges().size(), 1u);
  EXPECT_EQ(s.Merges()[0], (xl::Range{0, 4, 2, 5}));
}

TEST(XlsxTest, DamagedFilesAreRefusedWithAnEmptyBook) {
  TempDir dir;
  Workbook good = Workbook::New();
  good.First().SetText(0, 0, "x");
  ASSERT_TRUE(xl::SaveXlsx(good, dir / "good.xlsx"));
  const std::string bytes = ReadFileBytes(dir / "good.xlsx");
  WriteFileBytes(dir / "short.xlsx", bytes.substr(0, bytes.size() / 2));
  WriteFileBytes(dir / "text.xlsx", "not a workbook");
  WriteFileBytes(dir / "empty.xlsx", "");
  WritePackage(dir / "badxml.xlsx", {{"xl/workbook.xml", "<workbook><sheets>"},
                                     {"xl/_rels/workbook.xml.rels", "<Relationships/>"}});
  WritePackage(dir / "nosheet.xlsx", {{"xl/workbook.xml", "<workbook><sheets/></workbook>"},
                                      {"xl/_rels/workbook.xml.rels", "<Relationships/>"}});
  WritePackage(dir / "badcell.xlsx",
               {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"a\" id=\"r1\"/></sheets></workbook>"},
                {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"r1\" Target=\"s.xml\"/></Relationships>"},
                {"xl/s.xml", "<worksheet><sheetData><row r=\"1\"><c r=\"1A\"><v>1</v></c></row></sheetData></worksheet>"}});
  for (const char* name : {"missing.xlsx", "short.xlsx", "text.xlsx", "empty.xlsx", "badxml.xlsx", "nosheet.xlsx",
                           "badcell.xlsx"}) {
    Workbook book = Workbook::New();
    book.First().SetText(0, 0, "old");
    std::string error;
    EXPECT_FALSE(xl::LoadXlsx(dir / name, book, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
    EXPECT_EQ(book.SheetCount(), 0) << name;
  }
}

TEST(XlsxTest, UnwritablePathFailsAndLeavesNoFile) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(xl::SaveXlsx(Workbook::New(), dir / "no/such/folder/book.xlsx", &error));
  EXPECT_FALSE(error.empty());
}

// A workbook's file is one a person names. A second name (a hard link) of
// another file was cut and written with the workbook, and a pipe named
// held the save until something read it: each is refused now, before a
// byte is written, and the file behind it stays as it was.
TEST(XlsxTest, ASecondNameOrAPipeIsNeverAWorkbooksFile) {
  TempDir dir;
  WriteFileBytes(dir / "books", "a company's books");
  ASSERT_EQ(link((dir / "books").c_str(), (dir / "book.xlsx").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "pipe.xlsx").c_str(), 0644), 0);
  testing_support::PipeWatchdog watchdog(dir / "pipe.xlsx");
  for (const char* name : {"book.xlsx", "pipe.xlsx"}) {
    SCOPED_TRACE(name);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(xl::SaveXlsx(Workbook::New(), dir / name, &error));
    EXPECT_NE(error.find(std::string(name) == "book.xlsx" ? "other names" : "not a plain file"), std::string::npos)
        << error;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "the save waited";
  }
  EXPECT_EQ(ReadFileBytes(dir / "books"), "a company's books");
  struct stat st {};
  ASSERT_EQ(lstat((dir / "pipe.xlsx").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A full disk while the workbook is written: no half workbook is left.
TEST(XlsxTest, WorkbookNotWrittenWholeIsRemoved) {
  TempDir dir;
  Workbook book = Workbook::New();
  for (int r = 0; r < 2000; ++r) book.First().SetText(0, r, "row " + std::to_string(r) + " of a long enough sheet");
  const std::string path = dir / "full.xlsx";
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4000;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  const bool saved = xl::SaveXlsx(book, path, &error);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  struct stat st {};
  EXPECT_NE(stat(path.c_str(), &st), 0) << "the half workbook is removed";
}

TEST(XlsxTest, DateFormatsAreRecognised) {
  struct {
    const char* format;
    bool date;
  } cases[] = {{"dd/mm/yyyy", true}, {"d-mmm-yy", true}, {"General", false}, {"#,##0.00", false},
               {"#,##0.00 \"Dr\";#,##0.00 \"Cr\"", false}, {"[Red]0.00", false}, {"0.00\\d", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(xl::IsDateFormat(c.format), c.date) << c.format;
}

}  // namespace

// Parts of a one-sheet package whose sheet part is `sheet`.
std::vector<std::pair<std::string, std::string>> OneSheet(const std::string& sheet) {
  return {{"xl/workbook.xml", "<workbook><sheets><sheet name=\"a\" r:id=\"r1\" xmlns:r=\"x\"/></sheets></workbook>"},
          {"xl/_rels/workbook.xml.rels",
           "<Relationships><Relationship Id=\"r1\" Target=\"worksheets/s.xml\"/></Relationships>"},
          {"xl/worksheets/s.xml", sheet}};
}

// Rows and columns past the sheet's last (row 1048576, column XFD), named or
// reached by counting cells without names, are refused, not stored.
TEST(XlsxTest, CellsOutsideTheSheetAreRefused) {
  TempDir dir;
  std::string manyCols = "<worksheet><sheetData><row r=\"1\">";
  for (int i = 0; i < 16385; ++i) manyCols += "<c><v>1</v></c>";
  manyCols += "</row></sheetData></worksheet>";
  const struct {
    const char* name;
    std::string sheet;
  } cases[] = {
      {"XFD1048577", "<worksheet><sheetData><row><c r=\"XFD1048577\"><v>1</v></c></row></sheetData></worksheet>"},
      {"XFE1", "<worksheet><sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"},
      {"row 1048577", "<worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c></row></sheetData></worksheet>"},
      {"row 4294967297", "<worksheet><sheetData><row r=\"4294967297\"><c><v>1</v></c></row></sheetData></worksheet>"},
      {"16385 unnamed cells", manyCols},
  };
  for (const auto& c : cases) {
    const std::string path = dir / "out.xlsx";
    std::remove(path.c_str());
    WritePackage(path, OneSheet(c.sheet));
    Workbook book;
    std::string error;
    EXPECT_FALSE(xl::LoadXlsx(path, book, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The last cell of the sheet itself reads.
  const std::string path = dir / "last.xlsx";
  WritePackage(path, OneSheet("<worksheet><sheetData><row><c r=\"XFD1048576\"><v>7</v></c></row></sheetData></worksheet>"));
  Workbook book;
  ASSERT_TRUE(xl::LoadXlsx(path, book));
  ASSERT_NE(book.SheetAt(0).Find(16383, 1048575), nullptr);
  EXPECT_EQ(book.SheetAt(0).Find(16383, 1048575)->number, 7);
}

// A small file that inflates to a part of millions of elements (a zip bomb
// of empty cells or shared strings) is refused before its element tree
// outgrows memory. Eight million empty cells: twice the reader's limit. The
// tree of the four million elements up to the limit would take about 0.7 GB
// (112 bytes an element, with the vector's growth); the refusal is made
// before any tree is built, with the 32 MB part and little more in memory.
TEST(XlsxTest, ZipBombOfElementsIsRefusedWithinMemory) {
  TempDir dir;
  std::string cells = "<worksheet><sheetData><row r=\"1\">";
  cells.reserve(33u << 20);
  while (cells.size() < (32u << 20)) cells += "<c/><c/><c/><c/><c/><c/><c/><c/>";
  cells += "</row></sheetData></worksheet>";
  const std::string path = dir / "bomb.xlsx";
  WritePackage(path, OneSheet(cells));
  cells = std::string();
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_LT(st.st_size, 1 << 20) << "the bomb is small on disk";
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  rlimit capped = old;
  // What the process has mapped now, and room for the part with its copies.
  capped.rlim_cur = VmSize() + (256ull << 20);
  // The address sanitizer reserves its shadow memory far past any such cap.
  if (!testing_support::UnderAddressSanitizer()) setrlimit(RLIMIT_AS, &capped);
  Workbook book;
  std::string error;
  bool loaded = true;
  try {
    loaded = xl::LoadXlsx(path, book, &error);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  setrlimit(RLIMIT_AS, &old);
  EXPECT_FALSE(loaded);
  EXPECT_NE(error.find("too many"), std::string::npos) << error;
}

// A text that itself looks like an escaped character ("_x0041_") is written
// so that it reads back as typed, not as the character it names.
TEST(XlsxTest, TextLookingLikeAnEscapeReadsBackAsTyped) {
  TempDir dir;
  Workbook book = Workbook::New();
  const char* texts[] = {"_x0041_", "a_x005F_b", "_x00e9_ cafe", "_x12_", "__x0041__"};
  for (int i = 0; i < 5; ++i) book.First().SetText(0, i, texts[i]);
  ASSERT_TRUE(xl::SaveXlsx(book, dir / "esc.xlsx"));
  Workbook back;
  ASSERT_TRUE(xl::LoadXlsx(dir / "esc.xlsx", back));
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(back.SheetAt(0).Find(0, i), nullptr) << texts[i];
    EXPECT_EQ(back.SheetAt(0).Find(0, i)->text, texts[i]);
  }
}

// A workbook as an office suite saves it: namespaces with prefixes, inline and
// shared strings with runs and preserved blanks, a style table with cell style
// records, booleans and a formula text.
TEST(XlsxTest, ReadsAnOfficeSuitesWorkbook) {
  TempDir dir;
  const std::string ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                         " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  WritePackage(
      dir / "lo.xlsx",
      {{"[Content_Types].xml", "<Types/>"},
       {"_rels/.rels", "<Relationships/>"},
       {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook" + ns +
                               "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" state=\"visible\" r:id=\"rId2\"/>"
                               "</sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId3\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>"},
       {"xl/styles.xml", "<styleSheet" + ns +
                             "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
                             "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
                             "<font><b val=\"true\"/><sz val=\"12\"/><name val=\"Liberation Sans\"/></font></fonts>"
                             "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
                             "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"1\"/></cellStyleXfs>"
                             "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" xfId=\"0\"/>"
                             "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"0\" xfId=\"0\" applyFont=\"true\">"
                             "<alignment horizontal=\"right\"/></xf></cellXfs></styleSheet>"},
       {"xl/sharedStrings.xml", "<sst" + ns +
                                    " count=\"2\" uniqueCount=\"2\">\n  <si><t xml:space=\"preserve\">  two blanks</t></si>\n"
                                    "  <si><r><rPr><b/></rPr><t>Bold</t></r><r><t xml:space=\"preserve\"> and plain</t>"
                                    "</r><rPh><t>x</t></rPh></si>\n</sst>"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet" + ns +
            "><sheetData>\n"
            "<row r=\"1\" spans=\"1:4\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
            "<c r=\"C1\" t=\"inlineStr\"><is><t>caf\xc3\xa9 \xe2\x82\xac</t></is></c>"
            "<c r=\"D1\" s=\"1\" t=\"n\"><v>1234.5</v></c></row>\n"
            "<row r=\"3\"><c r=\"A3\" t=\"b\"><v>1</v></c><c r=\"B3\" t=\"str\"><f>A1&amp;\"x\"</f><v>  two blanksx</v></c>"
            "</row>\n</sheetData></worksheet>"}});
  Workbook book;
  std::string error;
  ASSERT_TRUE(xl::LoadXlsx(dir / "lo.xlsx", book, &error)) << error;
  const Sheet& s = book.SheetAt(0);
  EXPECT_EQ(s.Name(), "Sheet1");
  EXPECT_EQ(s.Find(0, 0)->text, "  two blanks");
  EXPECT_EQ(s.Find(1, 0)->text, "Bold and plain");
  EXPECT_EQ(s.Find(2, 0)->text, "caf\xe9 \x80");
  const Cell* d1 = s.Find(3, 0);
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(d1->kind, Cell::kNumber);
  EXPECT_EQ(d1->number, 1234.5);
  EXPECT_EQ(d1->format.numberFormat, "#,##0.00");
  EXPECT_TRUE(d1->format.bold);
  EXPECT_EQ(d1->format.fontSize, 12);
  EXPECT_EQ(d1->format.fontName, "Liberation Sans");
  EXPECT_EQ(d1->format.align, xl::Align::kRight);
  EXPECT_EQ(s.Find(1, 2)->text, "  two blanksx");
  EXPECT_EQ(s.Find(1, 2)->formula, "A1&\"x\"");
}

// A spreadsheet program stores a formula filled right or down once, in its
// first cell, and the other cells name it by index ("shared"): each read as
// only its stored value (0 where no value was stored), so a template's
// totals row filled right lost every formula but the first. Each cell now
// holds the master copied to its place. Defined names are kept both ways.
TEST(XlsxTest, SharedFormulasAreExpandedIntoEachCellAndNamesAreKept) {
  TempDir dir;
  const std::string ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                         " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  WritePackage(
      dir / "shared.xlsx",
      {{"[Content_Types].xml", "<Types/>"},
       {"_rels/.rels", "<Relationships/>"},
       {"xl/workbook.xml", "<workbook" + ns +
                               "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                               "<definedNames><definedName name=\"DebClose\">Sheet1!$B$2:$B$2</definedName>"
                               "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Sheet1!$A$1:$D$5"
                               "</definedName><definedName name=\"Stray\" localSheetId=\"7\">Sheet1!$A$1"
                               "</definedName></definedNames></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet" + ns +
            "><sheetData>"
            // Row 5: a total filled right from B5 (children with cached values
            // in C5, without in D5); column E: a product filled down from E2,
            // one child (E4) stored before nothing else names its master.
            "<row r=\"2\"><c r=\"B2\"><v>1</v></c><c r=\"C2\"><v>2</v></c><c r=\"D2\"><v>3</v></c>"
            "<c r=\"E2\"><f t=\"shared\" ref=\"E2:E4\" si=\"1\">B2*$C$2</f><v>2</v></c></row>"
            "<row r=\"3\"><c r=\"E3\"><f t=\"shared\" si=\"1\"/><v>0</v></c></row>"
            "<row r=\"4\"><c r=\"E4\"><f t=\"shared\" si=\"1\"/></c></row>"
            "<row r=\"5\"><c r=\"B5\"><f t=\"shared\" ref=\"B5:D5\" si=\"0\">SUM(B2:B4)</f><v>1</v></c>"
            "<c r=\"C5\"><f t=\"shared\" si=\"0\"/><v>2</v></c><c r=\"D5\"><f t=\"shared\" si=\"0\"/></c>"
            "<c r=\"F5\"><f t=\"shared\" si=\"9\"/><v>4</v></c><c r=\"G5\"><f>SUM(DebClose)</f></c></row>"
            "</sheetData></worksheet>"}});
  Workbook book;
  std::string error;
  ASSERT_TRUE(xl::LoadXlsx(dir / "shared.xlsx", book, &error)) << error;
  const Sheet& s = book.SheetAt(0);
  const struct {
    const char* cell;
    const char* formula;
  } want[] = {{"B5", "SUM(B2:B4)"}, {"C5", "SUM(C2:C4)"}, {"D5", "SUM(D2:D4)"}, {"E2", "B2*$C$2"},
              {"E3", "B3*$C$2"},    {"E4", "B4*$C$2"},    {"F5", ""},           {"G5", "SUM(DebClose)"}};
  for (const auto& w : want) {
    int col, row;
    ASSERT_TRUE(xl::ParseCellName(w.cell, col, row));
    ASSERT_NE(s.Find(col, row), nullptr) << w.cell;
    EXPECT_EQ(s.Find(col, row)->formula, w.formula) << w.cell;
  }
  EXPECT_EQ(s.Find(5, 4)->number, 4) << "a cell whose master is missing keeps its value";
  const std::vector<xl::DefinedName> names = {{"DebClose", "Sheet1!$B$2:$B$2", -1},
                                              {"_xlnm.Print_Area", "Sheet1!$A$1:$D$5", 0}};
  EXPECT_EQ(book.Names(), names) << "a name of a sheet that is not there is dropped";

  ASSERT_TRUE(xl::SaveXlsx(book, dir / "again.xlsx"));
  Workbook again;
  ASSERT_TRUE(xl::LoadXlsx(dir / "again.xlsx", again, &error)) << error;
  EXPECT_EQ(again.Names(), names);
  EXPECT_EQ(again.SheetAt(0).Find(3, 4)->formula, "SUM(D2:D4)");
}

// A template's formula cells kept the value its spreadsheet program last
// cached (<v>0</v> over an empty sheet) when the filled workbook was
// written: a reader of cached values saw 0 under every total. Formula
// cells are written without a value and the workbook asks for a
// recalculation when it is opened.
TEST(XlsxTest, FilledTemplateKeptItsFormulasStaleCachedZero) {
  TempDir dir;
  const std::string ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                         " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  WritePackage(
      dir / "template.xlsx",
      {{"[Content_Types].xml", "<Types/>"},
       {"_rels/.rels", "<Relationships/>"},
       {"xl/workbook.xml", "<workbook" + ns + "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
       {"xl/worksheets/sheet1.xml",
        "<worksheet" + ns +
            "><sheetData><row r=\"3\"><c r=\"A3\"><f>SUM(A1:A2)</f><v>0</v></c>"
            "<c r=\"B3\" t=\"str\"><f>IF(A3&gt;0,\"Dr\",\"\")</f><v></v></c></row></sheetData></worksheet>"}});
  Workbook book;
  std::string error;
  ASSERT_TRUE(xl::LoadXlsx(dir / "template.xlsx", book, &error)) << error;
  Sheet& s = book.First();
  s.SetNumber(0, 0, 1250.5);
  s.SetNumber(0, 1, 480.25);
  const std::string path = dir / "filled.xlsx";
  ASSERT_TRUE(xl::SaveXlsx(book, path, &error)) << error;
  std::string xml, workbook;
  ASSERT_EQ(RunTool({"unzip", "-p", path, "xl/worksheets/sheet1.xml"}, xml), 0) << xml;
  ASSERT_EQ(RunTool({"unzip", "-p", path, "xl/workbook.xml"}, workbook), 0) << workbook;
  EXPECT_NE(xml.find("<c r=\"A3\"><f>SUM(A1:A2)</f></c>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<c r=\"B3\"><f>IF(A3&gt;0,&quot;Dr&quot;,&quot;&quot;)</f></c>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<v>0</v>"), std::string::npos) << xml;
  EXPECT_NE(workbook.find("fullCalcOnLoad=\"1\""), std::string::npos) << workbook;
  Workbook back;
  ASSERT_TRUE(xl::LoadXlsx(path, back, &error)) << error;
  EXPECT_EQ(back.SheetAt(0).Find(0, 2)->formula, "SUM(A1:A2)");
  EXPECT_EQ(back.SheetAt(0).Find(1, 2)->formula, "IF(A3>0,\"Dr\",\"\")");
}

// Column width records past the sheet's last column are not kept, and
// overlapping records (a small file repeating a wide range many times) cost no
// more than one pass over the sheet's columns instead of running for minutes.
TEST(XlsxTest, ColumnWidthRecordsStayInsideTheSheet) {
  TempDir dir;
  std::string sheet = "<worksheet><cols><col min=\"16380\" max=\"20000\" width=\"9\" customWidth=\"1\"/>"
                      "<col min=\"2000000000\" max=\"2000000001\" width=\"9\" customWidth=\"1\"/>";
  for (int i = 0; i < 200000; ++i) sheet += "<col min=\"1\" max=\"16000\" width=\"5\" customWidth=\"1\"/>";
  sheet += "</cols><sheetData/></worksheet>";
  WritePackage(dir / "cols.xlsx", OneSheet(sheet));
  Workbook book;
  std::string error;
  ASSERT_TRUE(xl::LoadXlsx(dir / "cols.xlsx", book, &error)) << error;
  const Sheet& s = book.SheetAt(0);
  ASSERT_FALSE(s.ColumnWidths().empty());
  EXPECT_LT(s.ColumnWidths().rbegin()->first, xl::kMaxCols);
  EXPECT_EQ(s.ColumnWidth(16383), 9);
}

// Every merged range is checked against the ones before it, so their
// number is bounded: a small file of a million ranges took hours to read.
// Four times the bound (65,536 ranges) shows the refusal as the million
// did, without the million's tree to build first.
TEST(XlsxTest, MillionMergedRangesAreRefused) {
  TempDir dir;
  std::string sheet = "<worksheet><sheetData/><mergeCells>";
  sheet.reserve(65536 * 40);
  for (int i = 1; i <= 65536; ++i) {
    const std::string row = std::to_string(i);
    sheet.append("<mergeCell ref=\"A").append(row).append(":B").append(row).append("\"/>");
  }
  sheet += "</mergeCells></worksheet>";
  WritePackage(dir / "merges.xlsx", OneSheet(sheet));
  Workbook book;
  std::string error;
  EXPECT_FALSE(xl::LoadXlsx(dir / "merges.xlsx", book, &error));
  EXPECT_NE(error.find("merged"), std::string::npos) << error;
}

// The .xlsx writer: the package parts of a workbook written with minizip.
// Styles are shared: every distinct cell format becomes one cell style, its
// font, fill and number format each stored once. Texts are inline strings.
#include <minizip/zip.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>
#include <vector>

#include "platform/excel/xlsx.h"
#include "platform/excel/xlsx_xml.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"

namespace xl {

using detail::XmlText;

namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// Palette colours are written by index: the file's indexed colours 8-63 are
// the palette's 1-56.
std::string ColorTag(int index) { return "<color indexed=\"" + std::to_string(index + 7) + "\"/>"; }

// The style table of a workbook: a cell format's style number, and the XML.
class Styles {
 public:
  Styles() { StyleOf(CellFormat{}); }  // style 0 is the default format

  int StyleOf(const CellFormat& f) {
    // Neighbouring cells mostly share their format.
    if (last_ < formats_.size() && formats_[last_] == f) return int(last_);
    for (size_t i = 0; i < formats_.size(); ++i)
      if (formats_[i] == f) return int(last_ = i);
    formats_.push_back(f);
    return int(last_ = formats_.size() - 1);
  }

  std::string Xml() {
    std::vector<std::string> fonts, fills = {"<fill><patternFill patternType=\"none\"/></fill>",
                                             "<fill><patternFill patternType=\"gray125\"/></fill>"};
    std::map<std::string, int> customFormats;
    std::string xfs;
    for (const CellFormat& f : formats_) {
      std::string font = "<font>" + std::string(f.bold ? "<b/>" : "") + "<sz val=\"" + std::to_string(f.fontSize) +
                         "\"/>" + (f.fontColor > 0 ? ColorTag(f.fontColor) : "") + "<name val=\"" +
                         XmlText(f.fontName) + "\"/></font>";
      const int fontId = IndexIn(fonts, font);
      int fillId = 0;
      if (f.interior > 0)
        fillId = IndexIn(fills, "<fill><patternFill patternType=\"solid\"><fgColor indexed=\"" +
                                    std::to_string(f.interior + 7) + "\"/><bgColor indexed=\"64\"/></patternFill></fill>");
      int numId = detail::BuiltinNumberFormatId(f.numberFormat);
      if (numId < 0) numId = customFormats.emplace(f.numberFormat, 164 + int(customFormats.size())).first->second;
      xfs += "<xf numFmtId=\"" + std::to_string(numId) + "\" fontId=\"" + std::to_string(fontId) + "\" fillId=\"" +
             std::to_string(fillId) + "\" borderId=\"0\" xfId=\"0\"";
      if (numId) xfs += " applyNumberFormat=\"1\"";
      xfs += " applyFont=\"1\"";
      if (fillId) xfs += " applyFill=\"1\"";
      if (f.align != Align::kGeneral) xfs += " applyAlignment=\"1\"";
      if (!f.locked) xfs += " applyProtection=\"1\"";
      xfs += ">";
      static const char* kAlign[] = {"general", "center", "right", "left"};
      if (f.align != Align::kGeneral) xfs += "<alignment horizontal=\"" + std::string(kAlign[int(f.align)]) + "\"/>";
      if (!f.locked) xfs += "<protection locked=\"0\"/>";
      xfs += "</xf>";
    }
    std::string x = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\"") +
                    kMainNs + "\">";
    if (!customFormats.empty()) {
      x += "<numFmts count=\"" + std::to_string(customFormats.size()) + "\">";
      for (const auto& [text, id] : customFormats)
        x += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + XmlText(text) + "\"/>";
      x += "</numFmts>";
    }
    x += List("fonts", fonts) + List("fills", fills);
    x += "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>";
    x += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    x += "<cellXfs count=\"" + std::to_string(formats_.size()) + "\">" + xfs + "</cellXfs>";
    x += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    x += "</styleSheet>";
    return x;
  }

 private:
  static int IndexIn(std::vector<std::string>& list, const std::string& item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item) return int(i);
    list.push_back(item);
    return int(list.size() - 1);
  }
  static std::string List(const char* tag, const std::vector<std::string>& items) {
    std::string x = "<" + std::string(tag) + " count=\"" + std::to_string(items.size()) + "\">";
    for (const auto& i : items) x += i;
    return x + "</" + tag + ">";
  }

  std::vector<CellFormat> formats_;
  size_t last_ = 0;
};

std::string RangeRef(const Range& r) { return CellName(r.col1, r.row1) + ":" + CellName(r.col2, r.row2); }

// The sheet's XML is appended piece by piece: a sheet may hold a million
// cells, and pieces built apart would each be a string of their own.
void PutInt(std::string& x, int64_t v) {
  char buf[24];
  x.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void PutNum(std::string& x, double v) {
  char buf[40];
  const int n = std::snprintf(buf, sizeof buf, "%.17g", v);
  x.append(buf, size_t(std::clamp(n, 0, int(sizeof buf) - 1)));
}

void PutColumnWidths(std::string& x, const Sheet& sheet) {
  if (sheet.ColumnWidths().empty()) return;
  x += "<cols>";
  for (const auto& [col, width] : sheet.ColumnWidths()) {
    x += "<col min=\"";
    PutInt(x, int64_t(col) + 1);
    x += "\" max=\"";
    PutInt(x, int64_t(col) + 1);
    x += "\" width=\"";
    PutNum(x, width);
    x += "\" customWidth=\"1\"/>";
  }
  x += "</cols>";
}

// The <row> elements of the sheet data, opened in order; rows with a height
// but no cells still carry their height.
class RowWriter {
 public:
  RowWriter(std::string& x, const Sheet& sheet) : x_(x), sheet_(sheet), heights_(sheet.RowHeights().begin()) {}

  // Row `row` open for its cells (the rows with only a height before it written first).
  void OpenTo(int row) {
    FlushHeightsBefore(row);
    Open(row);
  }
  void Finish() {
    FlushHeightsBefore(1 << 30);
    if (open_ >= 0) x_ += "</row>";
  }

 private:
  void Open(int row) {
    if (row == open_) return;
    if (open_ >= 0) x_ += "</row>";
    open_ = row;
    x_ += "<row r=\"";
    PutInt(x_, int64_t(row) + 1);
    x_ += "\"";
    if (const double h = sheet_.RowHeight(row); h >= 0) {
      x_ += " ht=\"";
      PutNum(x_, h);
      x_ += "\" customHeight=\"1\"";
    }
    x_ += ">";
  }
  void FlushHeightsBefore(int row) {
    for (; heights_ != sheet_.RowHeights().end() && heights_->first < row; ++heights_)
      if (heights_->first > open_) Open(heights_->first);
  }

  std::string& x_;
  const Sheet& sheet_;
  std::map<int, double>::const_iterator heights_;
  int open_ = -1;
};

void PutFormula(std::string& x, const Cell& cell) {
  if (cell.formula.empty()) return;
  x += "<f>";
  detail::AppendXmlText(x, cell.formula);
  x += "</f>";
}

// One <c> element: its reference and style, then its formula and value as its kind has them.
void PutCell(std::string& x, int row, int col, const Cell& cell, Styles& styles) {
  const CellFormat* f = &cell.format;
  CellFormat dated;
  if (cell.kind == Cell::kDate && f->numberFormat.empty()) {
    dated = cell.format;
    dated.numberFormat = kDateFormat;
    f = &dated;
  }
  const int s = styles.StyleOf(*f);
  x += "<c r=\"";
  AppendCellName(x, col, row);
  x += "\"";
  if (s) {
    x += " s=\"";
    PutInt(x, s);
    x += "\"";
  }
  // A formula is written without a value: the value kept with it is what
  // the template last computed (often a 0 from an empty sheet), stale once
  // the cells it reads are filled; readers recalculate (fullCalcOnLoad).
  if (!cell.formula.empty()) {
    x += ">";
    PutFormula(x, cell);
    x += "</c>";
    return;
  }
  switch (cell.kind) {
    case Cell::kEmpty:
      x += "/>";
      break;
    case Cell::kNumber:
    case Cell::kDate:
      x += "><v>";
      PutNum(x, cell.number);
      x += "</v></c>";
      break;
    case Cell::kText:
      x += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
      detail::AppendXmlText(x, cell.text);
      x += "</t></is></c>";
      break;
  }
}

std::string SheetXml(const Sheet& sheet, Styles& styles) {
  std::string x = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"") +
                  kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
  // About what a cell of a browser's export takes.
  x.reserve(x.size() + sheet.Cells().size() * 48);
  PutColumnWidths(x, sheet);
  x += "<sheetData>";
  RowWriter rows(x, sheet);
  for (const auto& [key, cell] : sheet.Cells()) {
    const auto [row, col] = key;
    rows.OpenTo(row);
    PutCell(x, row, col, cell, styles);
  }
  rows.Finish();
  x += "</sheetData>";
  if (sheet.IsProtected()) x += "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>";
  if (!sheet.Merges().empty()) {
    x += "<mergeCells count=\"" + std::to_string(sheet.Merges().size()) + "\">";
    for (const Range& r : sheet.Merges()) x += "<mergeCell ref=\"" + RangeRef(r) + "\"/>";
    x += "</mergeCells>";
  }
  x += "</worksheet>";
  return x;
}

// The workbook's file as minizip opens it: through the judge of files a
// person names, which keeps its refusal here.
struct NamedArchive {
  std::string path;
  plat::SysError refused;
};

voidpf ZCALLBACK OpenNamedArchive(voidpf opaque, const void*, int) {
  auto* file = static_cast<NamedArchive*>(opaque);
  return plat::OpenNamedToWrite(file->path, "w+b", &file->refused);
}

bool AddEntry(zipFile zf, const std::string& name, const std::string& data, const std::tm& now) {
  zip_fileinfo info{};
  info.tmz_date.tm_sec = unsigned(now.tm_sec);
  info.tmz_date.tm_min = unsigned(now.tm_min);
  info.tmz_date.tm_hour = unsigned(now.tm_hour);
  info.tmz_date.tm_mday = unsigned(now.tm_mday);
  info.tmz_date.tm_mon = unsigned(now.tm_mon);
  info.tmz_date.tm_year = unsigned(now.tm_year + 1900);
  if (zipOpenNewFileInZip(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION) !=
      ZIP_OK)
    return false;
  const bool ok = data.empty() || zipWriteInFileInZip(zf, data.data(), unsigned(data.size())) == ZIP_OK;
  return zipCloseFileInZip(zf) == ZIP_OK && ok;
}

}  // namespace

bool SaveXlsx(const Workbook& book, const std::string& path, std::string* error) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  std::vector<std::pair<std::string, std::string>> parts;
  Styles styles;
  std::string types = head +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  std::string wb = head + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\"><sheets>";
  std::string wbRels = head + "<Relationships xmlns=\"" + kPkgRelNs + "\">";
  const int count = book.SheetCount() ? book.SheetCount() : 1;
  for (int i = 0; i < count; ++i) {
    const Sheet empty;
    const Sheet& sheet = book.SheetCount() ? book.SheetAt(i) : empty;
    const std::string n = std::to_string(i + 1);
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml", SheetXml(sheet, styles));
    types += "<Override PartName=\"/xl/worksheets/sheet" + n +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    wb += "<sheet name=\"" + XmlText(sheet.Name()) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    wbRels += "<Relationship Id=\"rId" + n +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet" + n + ".xml\"/>";
  }
  wbRels += "<Relationship Id=\"rId" + std::to_string(count + 1) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/></Relationships>";
  parts.emplace_back("xl/styles.xml", styles.Xml());
  // Stored values of formulas are the ones they had when read: the cells they
  // refer to may have changed since, and rows inserted moved the formulas.
  // The spreadsheet program recalculates them when it opens the file.
  wb += "</sheets>";
  if (!book.Names().empty()) {
    wb += "<definedNames>";
    for (const DefinedName& n : book.Names()) {
      wb += "<definedName name=\"" + XmlText(n.name) + "\"";
      if (n.localSheet >= 0) wb += " localSheetId=\"" + std::to_string(n.localSheet) + "\"";
      wb += ">" + XmlText(n.formula) + "</definedName>";
    }
    wb += "</definedNames>";
  }
  if (book.HasFormulas() || !book.Names().empty()) wb += "<calcPr fullCalcOnLoad=\"1\"/>";
  parts.emplace_back("xl/workbook.xml", wb + "</workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels", wbRels);
  parts.emplace_back("_rels/.rels", head + "<Relationships xmlns=\"" + kPkgRelNs +
                                        "\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                                        "officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                        "</Relationships>");
  parts.emplace_back("[Content_Types].xml", types + "</Types>");

  // A workbook's file is one a person names (or the program's temporary):
  // never a company's own file, nor one in a folder closed to writing. The
  // archive is written to the file that was judged when opened.
  NamedArchive file{path, {}};
  zlib_filefunc64_def funcs;
  fill_fopen64_filefunc(&funcs);
  funcs.zopen64_file = OpenNamedArchive;
  funcs.opaque = &file;
  zipFile zf = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &funcs);
  if (!zf) {
    if (error) *error = file.refused.code ? file.refused.message : "cannot create " + path;
    return false;
  }
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  bool ok = true;
  // The content types first, as readers that stream the package expect.
  for (auto it = parts.rbegin(); ok && it != parts.rend(); ++it) ok = AddEntry(zf, it->first, it->second, now);
  ok = zipClose(zf, nullptr) == ZIP_OK && ok;
  if (!ok) {
    plat::RemoveNamedFile(path);
    if (error) *error = "cannot write " + path;
  }
  return ok;
}

}  // namespace xl

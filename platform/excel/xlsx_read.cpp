// The .xlsx reader: the workbook's sheets found through its relationships,
// shared strings, cell styles (fonts, fills, number formats, alignment,
// protection), cells with their formulas (shared ones expanded into each
// cell), column widths, row heights, merges, protection and defined names.
#include <minizip/unzip.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/excel/formula_rows.h"
#include "platform/excel/xlsx.h"
#include "platform/excel/xlsx_xml.h"

namespace xl {

using detail::FromXmlText;
using detail::XmlNode;

namespace {

constexpr size_t kMaxMerges = 16384;

class Package {
 public:
  explicit Package(const std::string& path) : uf_(unzOpen(path.c_str())) {}
  ~Package() {
    if (uf_) unzClose(uf_);
  }
  bool IsOpen() const { return uf_ != nullptr; }

  // The entry's bytes; false when missing or damaged.
  bool Read(const std::string& name, std::string& out) {
    if (unzLocateFile(uf_, name.c_str(), 0) != UNZ_OK) return false;
    unz_file_info info;
    if (unzGetCurrentFileInfo(uf_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    if (info.uncompressed_size > (1u << 28)) return false;  // a part past 256 MB is refused, not allocated
    if (unzOpenCurrentFile(uf_) != UNZ_OK) return false;
    out.assign(info.uncompressed_size, '\0');
    int got = out.empty() ? 0 : unzReadCurrentFile(uf_, out.data(), unsigned(out.size()));
    const bool crcOk = unzCloseCurrentFile(uf_) == UNZ_OK;
    return got == int(out.size()) && crcOk;
  }

  bool ReadXml(const std::string& name, XmlNode& root, std::string& error) {
    std::string data;
    if (!Read(name, data)) {
      error = "missing or damaged part " + name;
      return false;
    }
    if (!detail::ParseXml(data, root, error)) {
      error = name + ": " + error;
      return false;
    }
    return true;
  }

 private:
  unzFile uf_;
};

int ColorIndex(const XmlNode* color) {
  if (!color) return 0;
  if (const std::string* idx = color->Attr("indexed")) {
    const int i = std::atoi(idx->c_str()) - 7;
    return i >= 1 && i <= 56 ? i : 0;
  }
  if (const std::string* rgb = color->Attr("rgb")) {
    const long v = std::strtol(rgb->c_str(), nullptr, 16);
    return PaletteIndex(int32_t(v & 0xFFFFFF));
  }
  return 0;
}

// The cell formats of the style numbers, and which of them show dates.
struct StyleTable {
  std::vector<CellFormat> formats;
  std::vector<bool> dates;
};

void ReadStyles(const XmlNode& root, StyleTable& t) {
  std::map<int, std::string> numFmts;
  if (const XmlNode* n = root.Child("numFmts"))
    for (const XmlNode& f : n->children)
      numFmts[std::atoi(f.AttrOr("numFmtId").c_str())] = FromXmlText(f.AttrOr("formatCode"));
  std::vector<CellFormat> fonts;
  if (const XmlNode* n = root.Child("fonts"))
    for (const XmlNode& f : n->children) {
      CellFormat c;
      if (const XmlNode* sz = f.Child("sz")) c.fontSize = int(std::atof(sz->AttrOr("val", "10").c_str()) + 0.5);
      if (const XmlNode* nm = f.Child("name")) c.fontName = FromXmlText(nm->AttrOr("val"));
      c.fontColor = ColorIndex(f.Child("color"));
      c.bold = f.Child("b") && f.Child("b")->AttrOr("val", "1") != "0";
      fonts.push_back(c);
    }
  std::vector<int> fills;
  if (const XmlNode* n = root.Child("fills"))
    for (const XmlNode& f : n->children) {
      const XmlNode* p = f.Child("patternFill");
      fills.push_back(p && p->AttrOr("patternType") == "solid" ? ColorIndex(p->Child("fgColor")) : 0);
    }
  if (const XmlNode* n = root.Child("cellXfs"))
    for (const XmlNode& x : n->children) {
      CellFormat c;
      const size_t font = size_t(std::atoi(x.AttrOr("fontId").c_str()));
      if (font < fonts.size()) {
        c.fontSize = fonts[font].fontSize;
        c.fontName = fonts[font].fontName;
        c.fontColor = fonts[font].fontColor;
        c.bold = fonts[font].bold;
      }
      const size_t fill = size_t(std::atoi(x.AttrOr("fillId").c_str()));
      if (fill < fills.size()) c.interior = fills[fill];
      const int num = std::atoi(x.AttrOr("numFmtId").c_str());
      if (auto it = numFmts.find(num); it != numFmts.end())
        c.numberFormat = it->second;
      else if (const char* b = detail::BuiltinNumberFormat(num))
        c.numberFormat = b;
      if (const XmlNode* a = x.Child("alignment")) {
        const std::string h = a->AttrOr("horizontal");
        c.align = h == "center" ? Align::kCenter : h == "right" ? Align::kRight : h == "left" ? Align::kLeft : Align::kGeneral;
      }
      if (const XmlNode* p = x.Child("protection")) c.locked = p->AttrOr("locked", "1") != "0";
      t.dates.push_back((num >= 14 && num <= 22) || IsDateFormat(c.numberFormat));
      t.formats.push_back(c);
    }
}

// The text of a shared string or an inline string: its <t> and the <t>s of its runs.
std::string StringItem(const XmlNode& si) {
  std::string s;
  for (const XmlNode& c : si.children) {
    if (c.name == "t")
      s += c.text;
    else if (c.name == "r")
      if (const XmlNode* t = c.Child("t")) s += t->text;
  }
  return FromXmlText(s);
}

// Widths of the columns the file sized by hand.
void ReadColumnWidths(const XmlNode& root, Sheet& sheet) {
  const XmlNode* cols = root.Child("cols");
  if (!cols) return;
  // Records do not overlap in a sound file: together they cover each column
  // at most once. Past that many columns the rest are ignored, so that
  // repeated records cannot make the read run for minutes.
  long budget = kMaxCols;
  for (const XmlNode& c : cols->children) {
    if (c.AttrOr("customWidth") != "1" && c.AttrOr("customWidth") != "true") continue;
    const long lo = std::strtol(c.AttrOr("min").c_str(), nullptr, 10);
    const long hi = std::min<long>(std::strtol(c.AttrOr("max").c_str(), nullptr, 10), kMaxCols);
    const double w = std::atof(c.AttrOr("width").c_str());
    if (lo < 1 || hi < lo || hi - lo + 1 > budget) continue;
    budget -= hi - lo + 1;
    for (long col = lo; col <= hi; ++col) sheet.SetColumnWidth(int(col - 1), w);
  }
}

// A formula filled across cells is stored once, in its first cell (the
// master, `<f t="shared" si="N" ref=...>text</f>`), and each other cell
// names only its index: each gets the master's text as a copy to its own
// place, as the spreadsheet program computes it.
class SharedFormulas {
 public:
  void Note(const XmlNode& f, const std::string& formula, int col, int row) {
    if (f.AttrOr("t") != "shared") return;
    const std::string si = f.AttrOr("si");
    if (!formula.empty()) masters_.try_emplace(si, At{formula, col, row});
    else uses_.push_back({si, col, row});
  }
  // A cell whose master is missing keeps its stored value.
  void Fill(Sheet& sheet) const {
    for (const At& u : uses_) {
      auto m = masters_.find(u.text);
      if (m == masters_.end()) continue;
      sheet.At(u.col, u.row).formula = CopyFormula(m->second.text, u.row - m->second.row, u.col - m->second.col);
    }
  }

 private:
  struct At {
    std::string text;  // a master's formula, a use's index
    int col, row;
  };
  std::map<std::string, At> masters_;
  std::vector<At> uses_;
};

// The value of cell element `c` of type `t` and style `s`.
void ReadCellValue(const XmlNode& c, const std::string& t, size_t s, const StyleTable& styles,
                   const std::vector<std::string>& strings, Cell& cell) {
  const XmlNode* v = c.Child("v");
  if (t == "s") {
    const size_t i = v ? size_t(std::atol(v->text.c_str())) : strings.size();
    if (i < strings.size()) {
      cell.kind = strings[i].empty() ? Cell::kEmpty : Cell::kText;
      cell.text = strings[i];
    }
  } else if (t == "inlineStr") {
    if (const XmlNode* is = c.Child("is")) cell.text = StringItem(*is);
    cell.kind = cell.text.empty() ? Cell::kEmpty : Cell::kText;
  } else if (t == "str") {
    cell.text = v ? FromXmlText(v->text) : "";
    cell.kind = cell.text.empty() ? Cell::kEmpty : Cell::kText;
  } else if (t == "n" && v && !v->text.empty()) {
    cell.number = std::atof(v->text.c_str());
    cell.kind = s < styles.dates.size() && styles.dates[s] ? Cell::kDate : Cell::kNumber;
  }
  // Booleans, errors and dates as ISO texts read as empty values.
}

// The cells of one row element (row index `row`); false with `error` set on
// a cell name that is bad or past the last column.
bool ReadRowCells(const XmlNode& r, int row, const StyleTable& styles, const std::vector<std::string>& strings,
                  Sheet& sheet, SharedFormulas& shared, std::string& error) {
  int nextCol = 0;
  for (const XmlNode& c : r.children) {
    if (c.name != "c") continue;
    int col = nextCol, crow = row;
    if (const std::string* ref = c.Attr("r"); ref && !ParseCellName(*ref, col, crow)) {
      error = "bad cell name " + *ref;
      return false;
    }
    if (col >= kMaxCols) {
      error = "a cell past the sheet's last column";
      return false;
    }
    nextCol = col + 1;
    const size_t s = size_t(std::atoi(c.AttrOr("s").c_str()));
    const XmlNode* f = c.Child("f");
    if (!c.Child("v") && !f && !c.Child("is") && s == 0) continue;
    Cell& cell = sheet.At(col, crow);
    if (s < styles.formats.size()) cell.format = styles.formats[s];
    if (f) {
      cell.formula = FromXmlText(f->text);
      shared.Note(*f, cell.formula, col, crow);
    }
    ReadCellValue(c, c.AttrOr("t", "n"), s, styles, strings, cell);
  }
  return true;
}

bool ReadRows(const XmlNode& root, const StyleTable& styles, const std::vector<std::string>& strings, Sheet& sheet,
              std::string& error) {
  SharedFormulas shared;
  if (const XmlNode* data = root.Child("sheetData")) {
    int nextRow = 0;
    for (const XmlNode& r : data->children) {
      if (r.name != "row") continue;
      long row = nextRow;
      if (const std::string* rn = r.Attr("r")) row = std::strtol(rn->c_str(), nullptr, 10) - 1;
      if (row < 0 || row >= kMaxRows) {
        error = "bad row number";
        return false;
      }
      nextRow = int(row) + 1;
      if (r.AttrOr("customHeight") == "1" || r.AttrOr("customHeight") == "true")
        sheet.SetRowHeight(int(row), std::atof(r.AttrOr("ht").c_str()));
      if (!ReadRowCells(r, int(row), styles, strings, sheet, shared, error)) return false;
    }
  }
  shared.Fill(sheet);
  return true;
}

bool ReadMerges(const XmlNode& root, Sheet& sheet, std::string& error) {
  const XmlNode* m = root.Child("mergeCells");
  if (!m) return true;
  // Each range is checked against the ones before it (an overlapping one
  // replaces them), so their number is bounded to keep the read quick.
  if (m->children.size() > kMaxMerges) {
    error = "too many merged ranges (more than " + std::to_string(kMaxMerges) + ")";
    return false;
  }
  for (const XmlNode& mc : m->children) {
    const std::string ref = mc.AttrOr("ref");
    const size_t colon = ref.find(':');
    Range r;
    if (colon == std::string::npos || !ParseCellName(ref.substr(0, colon), r.col1, r.row1) ||
        !ParseCellName(ref.substr(colon + 1), r.col2, r.row2))
      continue;
    sheet.Merge(r);
  }
  return true;
}

bool ReadSheet(const XmlNode& root, const StyleTable& styles, const std::vector<std::string>& strings, Sheet& sheet,
               std::string& error) {
  ReadColumnWidths(root, sheet);
  if (!ReadRows(root, styles, strings, sheet, error)) return false;
  if (const XmlNode* p = root.Child("sheetProtection"))
    sheet.Protect(p->AttrOr("sheet") == "1" || p->AttrOr("sheet") == "true");
  return ReadMerges(root, sheet, error);
}

// "worksheets/sheet1.xml" relative to "xl/", or "/xl/..." absolute.
std::string PartPath(const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

bool Load(Package& pkg, Workbook& book, std::string& error) {
  XmlNode wb, rels;
  if (!pkg.ReadXml("xl/workbook.xml", wb, error) || !pkg.ReadXml("xl/_rels/workbook.xml.rels", rels, error))
    return false;
  std::map<std::string, std::string> targets;
  std::string stylesPart, stringsPart;
  for (const XmlNode& r : rels.children) {
    const std::string type = r.AttrOr("Type"), target = PartPath(r.AttrOr("Target"));
    targets[r.AttrOr("Id")] = target;
    if (type.ends_with("/styles")) stylesPart = target;
    if (type.ends_with("/sharedStrings")) stringsPart = target;
  }
  StyleTable styles;
  if (!stylesPart.empty()) {
    XmlNode st;
    if (!pkg.ReadXml(stylesPart, st, error)) return false;
    ReadStyles(st, styles);
  }
  std::vector<std::string> strings;
  if (!stringsPart.empty()) {
    XmlNode ss;
    if (!pkg.ReadXml(stringsPart, ss, error)) return false;
    for (const XmlNode& si : ss.children)
      if (si.name == "si") strings.push_back(StringItem(si));
  }
  const XmlNode* sheets = wb.Child("sheets");
  if (!sheets || sheets->children.empty()) {
    error = "the workbook has no sheets";
    return false;
  }
  for (const XmlNode& s : sheets->children) {
    auto it = targets.find(s.AttrOr("id"));
    if (it == targets.end()) {
      error = "sheet without a part";
      return false;
    }
    XmlNode root;
    if (!pkg.ReadXml(it->second, root, error)) return false;
    Sheet& sheet = book.AddSheet(FromXmlText(s.AttrOr("name")));
    if (!ReadSheet(root, styles, strings, sheet, error)) return false;
  }
  if (const XmlNode* names = wb.Child("definedNames")) {
    for (const XmlNode& n : names->children) {
      if (n.name != "definedName" || n.AttrOr("name").empty()) continue;
      int local = -1;
      if (const std::string* id = n.Attr("localSheetId")) {
        local = std::atoi(id->c_str());
        if (local < 0 || local >= book.SheetCount()) continue;
      }
      std::string formula = FromXmlText(n.text);
      if (!formula.empty() && formula[0] == '=') formula.erase(0, 1);
      book.AddName({FromXmlText(n.AttrOr("name")), std::move(formula), local});
    }
  }
  return true;
}

}  // namespace

bool IsDateFormat(const std::string& format) {
  bool quoted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\\') {
      ++i;
    } else if (c == '[') {
      const size_t end = format.find(']', i);
      if (end == std::string::npos) return false;
      i = end;  // colours and conditions
    } else if (c == 'd' || c == 'D' || c == 'y' || c == 'Y' || c == 'm' || c == 'M') {
      return true;
    }
  }
  return false;
}

bool LoadXlsx(const std::string& path, Workbook& book, std::string* error) {
  book = Workbook();
  Package pkg(path);
  std::string why;
  bool ok = pkg.IsOpen();
  if (!ok)
    why = "cannot open " + path + " as a workbook";
  else
    ok = Load(pkg, book, why);
  if (!ok) {
    book = Workbook();
    if (error) *error = why;
  }
  return ok;
}

}  // namespace xl

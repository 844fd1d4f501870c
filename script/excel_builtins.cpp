// The Excel built-ins (rows 95 to 114). Paths of xlSaveAs and xlOpenFile go
// through the file built-ins' guard.
#include "script/excel_builtins.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/host.h"
#include "platform/excel/xlsx.h"
#include "script/script.h"
#include "script/sys_builtins.h"

namespace script {
namespace {

// A sheet's last column (XFD) and row: the cursor stays on the sheet.
constexpr int kMaxCol = 16383, kMaxRow = 1048575;

ExcelObject* ExcelOf(CScript& s, const CallArg& a) {
  if (auto* o = dynamic_cast<ExcelObject*>(a.object)) return o;
  return a.ref >= 0 ? dynamic_cast<ExcelObject*>(s.VarObject(a.ref)) : nullptr;
}

xl::Sheet& SheetOf(ExcelObject& x) {
  if (x.sheet < 0 || x.sheet >= x.book.SheetCount()) x.sheet = 0;
  return x.book.SheetCount() ? x.book.SheetAt(x.sheet) : x.book.First();
}

std::string PathArg(const CallArg& a) {
  std::string p = a.text.value_or("");
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

void WriteCell(ExcelObject& x, const std::string& text) {
  xl::Sheet& sheet = SheetOf(x);
  sheet.SetTyped(x.col, x.row, text);
  xl::CellFormat& f = sheet.At(x.col, x.row).format;
  f.interior = int(int16_t(x.background));
  f.fontName = x.face;
  f.fontColor = int(int16_t(x.fontColor));
  f.fontSize = int(int16_t(x.fontSize));
  f.locked = !x.allowEdit;
}

// Saves a temporary copy and hands it to the desktop's spreadsheet program.
void Show(ExcelObject& x) {
  std::error_code ec;
  std::string dir = std::filesystem::temp_directory_path(ec).string();
  if (ec || dir.empty()) dir = "/tmp";
  std::string name = dir + "/korvo-XXXXXX.xlsx";
  const int fd = mkstemps(name.data(), 5);
  if (fd < 0) return;
  close(fd);
  if (xl::SaveXlsx(x.book, name)) core::GetHost().OpenExternal("file://" + name);
}

}  // namespace

std::string ExcelCellText(const xl::Cell* cell) {
  if (!cell) return std::string();
  char buf[64];
  switch (cell->kind) {
    case xl::Cell::kNumber:
      std::snprintf(buf, sizeof buf, "%f", cell->number);
      return std::string(buf).substr(0, ExcelBuiltins::kMaxNumberText);
    case xl::Cell::kDate: {
      int y = 0, m = 0, d = 0;
      xl::SerialDate(cell->number, y, m, d);
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
      return std::string(buf).substr(0, 10);
    }
    case xl::Cell::kText:
      return cell->text;
    default:
      return std::string();
  }
}

bool ExcelBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  if (row < 95 || row > 114) return false;
  ExcelObject* x = ExcelOf(s, a.a[0]);
  r.word = 0;
  if (!x) return true;
  FileGuard& guard = SystemProvider().Guard();
  switch (row) {
    case 95: Show(*x); return true;
    case 96:
      if (x->usable) WriteCell(*x, a.a[1].text.value_or(""));
      r.word = 1;
      return true;
    case 97: r.text = x->usable ? ExcelCellText(SheetOf(*x).Find(x->col, x->row)) : std::string(); return true;
    case 98: {
      const std::string path = PathArg(a.a[1]);
      xl::Workbook book;
      if (!guard.Allowed(path, FileGuard::kRead) || !xl::LoadXlsx(path, book)) {
        x->usable = false;
        return true;
      }
      x->book = std::move(book);
      x->sheet = 0;
      x->usable = true;
      r.word = 1;
      return true;
    }
    case 99: {
      const std::string path = PathArg(a.a[1]);
      r.word = x->usable && guard.Allowed(path, FileGuard::kWrite) && xl::SaveXlsx(x->book, path) ? 1 : 0;
      return true;
    }
    case 100: if (x->col > 0) --x->col, r.word = 1; return true;
    case 101: if (x->col < kMaxCol) ++x->col; r.word = 1; return true;
    case 102: if (x->row > 0) --x->row, r.word = 1; return true;
    case 103: if (x->row < kMaxRow) ++x->row; r.word = 1; return true;
    case 104: if (x->row < kMaxRow) ++x->row; x->col = 0; r.word = 1; return true;
    case 105: x->col = std::clamp(a.a[1].word, 0, kMaxCol); r.word = 1; return true;
    case 106: x->row = std::clamp(a.a[1].word, 0, kMaxRow); r.word = 1; return true;
    case 107: x->allowEdit = a.a[1].word != 0; return true;
    case 108: if (x->usable) SheetOf(*x).Protect(true); return true;
    case 109: return true;  // nothing runs to quit
    case 110: x->background = a.a[1].word; return true;
    case 111: x->face = a.a[1].text.value_or("").substr(0, kMaxFace); return true;
    case 112: x->fontColor = a.a[1].word; return true;
    case 113: x->fontSize = a.a[1].word; return true;
    case 114: if (x->usable) SheetOf(*x).SetColumnWidth(x->col, double(int16_t(a.a[1].word))); return true;
    default: return false;
  }
}

BuiltinProvider& ExcelProvider() {
  static ExcelBuiltins provider;
  return provider;
}

}  // namespace script

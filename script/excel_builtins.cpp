// The Excel built-ins. Paths of xlSaveAs and xlOpenFile go through the file
// built-ins' guard.
#include "script/excel_builtins.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/host/host.h"
#include "platform/excel/xlsx.h"
#include "script/builtin_index.h"
#include "script/script.h"
#include "script/sys_builtins.h"

namespace script {
namespace {

// A sheet's last column (XFD) and row: the cursor stays on the sheet.
constexpr int kMaxCol = 16383, kMaxRow = 1048575;

// The object passed in the argument wins over the one held by the variable it refers to. The
// result is null when neither is an Excel object, which Run treats as a call that does nothing.
ExcelObject* ExcelOf(CScript& s, const CallArg& a) {
  if (auto* o = dynamic_cast<ExcelObject*>(a.object)) return o;
  return a.ref >= 0 ? dynamic_cast<ExcelObject*>(s.VarObject(a.ref)) : nullptr;
}

// An index outside the book falls back to sheet 0, and the correction is kept in the object for
// later calls. A book with no sheets is answered by First(), as SheetAt would have no valid index.
xl::Sheet& SheetOf(ExcelObject& x) {
  if (x.sheet < 0 || x.sheet >= x.book.SheetCount()) x.sheet = 0;
  return x.book.SheetCount() ? x.book.SheetAt(x.sheet) : x.book.First();
}

// The object's current colours, font and lock setting are stamped on the cell with each write. A
// format call therefore has to come before the write it is meant for and leaves cells already
// written as they are.
void WriteCell(ExcelObject& x, const std::string& text) {
  xl::Sheet& sheet = SheetOf(x);
  sheet.SetTyped(x.col, x.row, text);
  xl::CellFormat& f = sheet.At(x.col, x.row).format;
  // Only the low 16 bits count, read as signed: 65535 becomes -1.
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
  // The 5 is the length of ".xlsx", which must stay at the end of the name. The X's are replaced
  // inside the string itself, so name then holds the path of the file just created.
  const int fd = mkstemps(name.data(), 5);
  if (fd < 0) return;
  close(fd);
  if (xl::SaveXlsx(x.book, name)) core::GetHost().OpenExternal("file://" + name);
}

}  // namespace

std::string ExcelCellText(const xl::Cell* cell) {
  if (!cell) return std::string();
  char buf[64];
  int y = 0, m = 0, d = 0;
  switch (cell->kind) {
    case xl::Cell::kDate:
      // A date no calendar holds reads as the number it is.
      if (xl::SerialDate(cell->number, y, m, d)) {
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
        return std::string(buf).substr(0, 10);
      }
      [[fallthrough]];
    case xl::Cell::kNumber:
      // Six decimals are printed, so 2.5 reads 2.500000 before the cut to kMaxNumberText.
      std::snprintf(buf, sizeof buf, "%f", cell->number);
      return std::string(buf).substr(0, ExcelBuiltins::kMaxNumberText);
    case xl::Cell::kText:
      return cell->text;
    default:
      return std::string();
  }
}

namespace {

using B = Builtin;
using X = ExcelObject&;
using Args = CallArgs&;
using Out = CallResult&;

// An Excel row on the object of the first argument (nothing without one).
using ExcelFn = void (*)(X x, Args a, Out r);
struct ExcelHandler {
  Builtin row;
  ExcelFn run;
};

// Loads into a separate book, so a refused or failed open leaves the old one in place but marks
// the object unusable: reads then give empty text, and writes and saves are skipped. A successful
// open returns to sheet 0 and keeps the cursor's column and row.
void OpenFile(X x, Args a, Out r) {
  const std::string path = ArgPath(a.a[1]);
  xl::Workbook book;
  if (!SystemProvider().Guard().Allowed(path, FileGuard::kRead) || !xl::LoadXlsx(path, book)) {
    x.usable = false;
    return;
  }
  x.book = std::move(book);
  x.sheet = 0;
  x.usable = true;
  r.word = 1;
}

void SaveAs(X x, Args a, Out r) {
  const std::string path = ArgPath(a.a[1]);
  r.word = x.usable && SystemProvider().Guard().Allowed(path, FileGuard::kWrite) && xl::SaveXlsx(x.book, path) ? 1 : 0;
}

// clang-format off
constexpr ExcelHandler kExcelHandlers[] = {
    {B::xlShow, [](X x, Args, Out) { Show(x); }},
    {B::xlWriteCell, [](X x, Args a, Out r) {
       if (x.usable) WriteCell(x, a.a[1].text.value_or(""));
       r.word = 1;
     }},
    {B::xlReadCell, [](X x, Args, Out r) { r.text = x.usable ? ExcelCellText(SheetOf(x).Find(x.col, x.row)) : std::string(); }},
    {B::xlOpenFile, OpenFile},
    {B::xlSaveAs, SaveAs},
    {B::xlLeft, [](X x, Args, Out r) { if (x.col > 0) --x.col, r.word = 1; }},
    {B::xlRight, [](X x, Args, Out r) { if (x.col < kMaxCol) ++x.col; r.word = 1; }},
    {B::xlUp, [](X x, Args, Out r) { if (x.row > 0) --x.row, r.word = 1; }},
    {B::xlDown, [](X x, Args, Out r) { if (x.row < kMaxRow) ++x.row; r.word = 1; }},
    {B::xlNextRow, [](X x, Args, Out r) {
       // From row 4, column 7 the cursor goes to row 5, column 0. On the last row only the column
       // changes.
       if (x.row < kMaxRow) ++x.row;
       x.col = 0;
       r.word = 1;
     }},
    {B::xlSetCol, [](X x, Args a, Out r) { x.col = std::clamp(a.a[1].word, 0, kMaxCol); r.word = 1; }},
    {B::xlSetRow, [](X x, Args a, Out r) { x.row = std::clamp(a.a[1].word, 0, kMaxRow); r.word = 1; }},
    {B::xlAllowCellEdit, [](X x, Args a, Out) { x.allowEdit = a.a[1].word != 0; }},
    {B::xlProtect, [](X x, Args, Out) { if (x.usable) SheetOf(x).Protect(true); }},
    {B::xlQuit, [](X, Args, Out) {}},  // nothing runs to quit
    {B::xlCellBkColor, [](X x, Args a, Out) { x.background = a.a[1].word; }},
    {B::xlCellFont, [](X x, Args a, Out) { x.face = a.a[1].text.value_or("").substr(0, ExcelBuiltins::kMaxFace); }},
    {B::xlCellColor, [](X x, Args a, Out) { x.fontColor = a.a[1].word; }},
    {B::xlCellSize, [](X x, Args a, Out) { x.fontSize = a.a[1].word; }},
    {B::xlColWidth, [](X x, Args a, Out) { if (x.usable) SheetOf(x).SetColumnWidth(x.col, double(int16_t(a.a[1].word))); }},
};
// clang-format on

const HandlerIndex<ExcelHandler>& ExcelIndex() {
  static const HandlerIndex<ExcelHandler> index{std::span<const ExcelHandler>(kExcelHandlers)};
  return index;
}

}  // namespace

// False means only that the row is not in this table. A known row without an Excel object counts
// as handled, with 0 as its answer.
bool ExcelBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  const ExcelHandler* h = ExcelIndex().Find(row);
  if (!h) return false;
  // Handlers such as OpenFile and xlLeft set the word only on success, so it has to start at 0.
  r.word = 0;
  ExcelObject* x = ExcelOf(s, a.a[0]);
  if (!x) return true;
  // Where the script is known: a save into a company closed to writing is
  // refused with the closure's words.
  const bool saves = Builtin(row) == B::xlSaveAs && x->usable;
  // Handlers do not receive the script, so this check cannot move into SaveAs. A refusal leaves
  // the answer at 0.
  if (saves && !MayWriteFile(s, SystemProvider().Guard(), ArgPath(a.a[1]))) return true;
  h->run(*x, a, r);
  return true;
}

std::vector<int> ExcelBuiltins::Rows() const { return ExcelIndex().Rows(); }

BuiltinProvider& ExcelProvider() {
  static ExcelBuiltins provider;
  return provider;
}

}  // namespace script

// The Excel built-ins over an in-memory workbook: a cell cursor, the
// formatting to apply, cells written as typed input and read back as text,
// .xlsx files saved and opened, and a temporary copy shown with the desktop's
// spreadsheet program.
#pragma once

#include <string>

#include "platform/excel/workbook.h"
#include "script/seams.h"

namespace script {

// The Excel object a variable of type 11 holds.
class ExcelObject : public ScriptObject {
 public:
  ExcelObject() : book(xl::Workbook::New()) {}
  xl::Workbook book;
  int sheet = 0;  // the worksheet the cursor is on
  int col = 0, row = 0;
  int background = 0;  // palette indexes, 0 none
  std::string face = "Arial";
  int fontColor = 0;
  int fontSize = 10;
  bool allowEdit = false;
  bool usable = true;  // false after a failed open until one succeeds
};

class ExcelBuiltins : public BuiltinProvider {
 public:
  ExcelBuiltins() : BuiltinProvider(true) {}  // writes only its calls' own argument slots
  static constexpr size_t kMaxFace = 50;
  static constexpr size_t kMaxNumberText = 50;
  bool Run(CScript& script, int row, CallArgs& args, CallResult& result) override;
  std::vector<int> Rows() const override;
};

BuiltinProvider& ExcelProvider();

// The text xlReadCell gives for a cell: numbers "%f", dates "dd/mm/yyyy",
// texts as they are, anything else empty.
std::string ExcelCellText(const xl::Cell* cell);

}  // namespace script

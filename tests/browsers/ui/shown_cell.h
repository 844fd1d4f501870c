// The text a cell of the browser window shows, for tests that read a report
// as its user reads it.
#pragma once

#include <cstdint>
#include <string>

#include "browsers/ui/browsedlg.h"

namespace browse_test {

// The shown texts of the cell of declared column `declared` in `row`, its
// parts (a Dr/Cr pair, a sub-amount) joined by a blank.
inline std::string ShownCell(int32_t row, int declared) {
  browsers::CBrowseDlg& dlg = browsers::BrowseDlg();
  browsers::CellTexts texts;
  uint32_t flags = 0;
  dlg.GetCellText(row, dlg.DisplayIndex(declared), texts, flags);
  std::string out;
  for (const std::string& t : texts.text)
    if (!t.empty()) out += (out.empty() ? "" : " ") + t;
  return out;
}

}  // namespace browse_test

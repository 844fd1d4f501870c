// The table of an exported HTML page as its reader sees it, for tests that
// read back a browser's HTML export.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace browse_test {

// The texts of a page's table rows, cell by cell: tags dropped, &nbsp; and
// blanks as nothing ("40.00 Cr" reads "40.00Cr").
inline std::vector<std::vector<std::string>> HtmlTableRows(const std::string& page) {
  std::vector<std::vector<std::string>> rows;
  const std::regex row("<TR[^>]*>([\\s\\S]*?)</TR>"), cell("<TD[^>]*>([\\s\\S]*?)</TD>"), tag("<[^>]*>");
  for (auto r = std::sregex_iterator(page.begin(), page.end(), row); r != std::sregex_iterator(); ++r) {
    const std::string body = (*r)[1];
    std::vector<std::string> cells;
    for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c) {
      std::string t = std::regex_replace(std::string((*c)[1]), tag, "");
      t = std::regex_replace(t, std::regex("&nbsp;?"), "");
      cells.push_back(std::regex_replace(t, std::regex("\\s+"), ""));
    }
    rows.push_back(cells);
  }
  return rows;
}

// `text` without its blanks, to compare with a cell of HtmlTableRows.
inline std::string NoBlanks(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), ""); }

}  // namespace browse_test

// HTML export: a table written as a stand-alone page (company name, two
// title lines, header row, data and total rows, comments, footer) in one of
// four colour schemes, then opened with the desktop's handler. Headless: the
// parameters are asked through a function the caller gives (the dialog
// "HTML Parameters" in exchange/ui, scripted answers in tests).
#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace exchange {

// One column of the table. kind 0 text (left), 1 amount with " Dr"/" Cr"
// (right), 2 amount without sign (right); width in per cent of the table.
struct HtmlCol {
  std::string title;
  int kind = 0;
  int width = 0;
};

// The choices of one export, cleared when an export begins.
struct HtmlParam {
  static constexpr size_t kPathMax = 199, kCommentsMax = 255;
  std::string path;
  int scheme = 0;  // 0 to 3
  std::string comments;
};

// The colours of a scheme by role.
struct HtmlScheme {
  const char* page;     // page background
  const char* link;     // links and ordinary cell text
  const char* vlink;    // visited links
  const char* data;     // data row background
  const char* high;     // title lines, header texts, highlighted cells
  const char* header;   // header and total row background
  const char* company;  // company name
};
inline constexpr int kHtmlSchemeCount = 4;
extern const HtmlScheme kHtmlSchemes[kHtmlSchemeCount];
extern const char* const kHtmlSchemeNames[kHtmlSchemeCount];

// The file name rule of "HTML Parameters": no '.' gets ".htm"; a last
// extension other than ".htm"/".html" (any case) becomes ".htm".
std::string HtmlFileName(const std::string& typed);
// Text for the page: & < > " as entities.
std::string HtmlEscape(const std::string& text);

class CHtmlExp {
 public:
  // Shows "HTML Parameters" on the choices (kept when it shows again); false on Cancel.
  using AskParams = std::function<bool(HtmlParam& param)>;
  // A value of AddRow: a text for kind 0, an amount for kinds 1 and 2.
  using Value = std::variant<std::string, double>;

  // `now` is the export time (the footer's text).
  explicit CHtmlExp(AskParams ask, std::time_t now = std::time(nullptr));
  ~CHtmlExp();  // an unfinished page is removed
  CHtmlExp(const CHtmlExp&) = delete;
  CHtmlExp& operator=(const CHtmlExp&) = delete;

  // Asks for the parameters and opens the page: 1 ready, 0 cancelled (nothing written).
  int Begin(const std::string& title1, const std::string& title2);
  // Keeps the columns, starts the table and writes the header row.
  void SetCols(std::vector<HtmlCol> cols);
  // A data row (0) or a header-coloured row (1, totals).
  void BeginRow(int header);
  // How a cell is written: in bold, and in the highlight colour (totals)
  // rather than the link colour.
  struct CellLook {
    bool bold = false;
    bool highlight = false;
  };
  // One text cell; a null text writes nothing. The column carries no meaning.
  void TextCell(int col, const char* text, CellLook look);
  // One amount cell formatted by the column's kind, in the company's
  // decimals or in `decimals` (a quantity's, its item's).
  void AmtCell(int col, double amount, CellLook look);
  void AmtCell(int col, double amount, int decimals, CellLook look);
  // One amount cell showing `shown`, the amount as the caller's window shows
  // it in `decimals` (a signed amount's "(-)"); blank for an amount that is
  // zero in those decimals with Hide Zeros on, and where the window shows
  // nothing.
  void AmtCell(double amount, int decimals, const std::string& shown, CellLook look);
  void EndRow();
  // A whole data row, one value per column.
  void AddRow(const std::vector<Value>& values);
  void EndTable();
  void PutPara(const std::string& text);
  // Comments, footer, closing tags; closes the file. 1 when the page was
  // written whole; else it is removed, 57756 is shown with the reason, 0.
  // Nothing (-1) when no page is open.
  int Finish();
  // Opens the finished page with the desktop's handler; 1 opened, 0 not.
  int Show();

  const HtmlParam& Param() const { return param_; }
  const std::vector<HtmlCol>& Cols() const { return cols_; }

 private:
  void Put(const std::string& s);
  const HtmlScheme& Scheme() const { return kHtmlSchemes[param_.scheme]; }
  void Discard();

  AskParams ask_;
  std::string time_;
  HtmlParam param_;
  std::vector<HtmlCol> cols_;
  std::FILE* file_ = nullptr;
  bool finished_ = false;
  bool writeFailed_ = false;
};

}  // namespace exchange

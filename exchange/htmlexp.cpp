// The HTML page writer: heading, table, comments and footer in the chosen
// scheme's colours. Every text of the caller or the user is escaped, so a
// name holding '<' or '&' shows as typed and cannot add markup to the page.
#include "exchange/htmlexp.h"

#include <cerrno>
#include <cstring>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "core/values/textutil.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"

namespace exchange {

// Builds an HTML page straight into a file, piece by piece. Begin asks for the parameters, opens
// the file and writes the heading; SetCols starts the table and keeps the columns, which AddRow
// and the column-based AmtCell consult; Finish adds the footer and closes. The pieces go through
// Put, which only remembers a failed write, so success is known at Finish, and Show works only
// after that. Colours come from this table through the scheme index in param_, and a page still
// open when the object dies is deleted.
const HtmlScheme kHtmlSchemes[kHtmlSchemeCount] = {
    {"#D0D0D0", "#0000FF", "#000080", "#C0C0C0", "#FFFFFF", "#000080", "#0000FF"},
    {"#D0D0D0", "#008000", "#008000", "#C0D0C0", "#FFFFFF", "#008000", "#008000"},
    {"#D0D0D0", "#8b0000", "#8b0000", "#ffb6c1", "#FFFFFF", "#dc143c", "#FF0000"},
    {"#a9a9a9", "#006633", "#006633", "#deb887", "#800000", "#cccc33", "#ffebcd"},
};
const char* const kHtmlSchemeNames[kHtmlSchemeCount] = {"Blue - Gray", "Green", "Red", "Golden"};

// The last dot decides, so "stock.v2" becomes "stock.htm" and "a.b.c" becomes "a.b.htm", while
// "page.HTML" is kept as typed.
std::string HtmlFileName(const std::string& typed) {
  // Only the file's own name counts: a folder "reports.2024/" has no extension.
  const size_t slash = typed.find_last_of('/');
  const size_t dot = typed.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return typed + ".htm";
  const std::string ext = typed.substr(dot);
  if (core::EqualNoCase(ext, ".htm") || core::EqualNoCase(ext, ".html")) return typed;
  return typed.substr(0, dot) + ".htm";
}

// One pass over the input, so the '&' of an entity just added is not escaped again: a '<' turns
// into "&lt;" and not into "&amp;lt;".
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

CHtmlExp::CHtmlExp(AskParams ask, std::time_t now) : ask_(std::move(ask)) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[64];
  asctime_r(&tm, buf);
  time_ = buf;
  if (!time_.empty() && time_.back() == '\n') time_.pop_back();
}

CHtmlExp::~CHtmlExp() {
  if (file_) Discard();
}

void CHtmlExp::Discard() {
  std::fclose(file_);
  file_ = nullptr;
  plat::RemoveNamedFile(param_.path);
}

// A short write only sets the flag, and later pieces are still tried. With no file open the text
// is dropped silently.
void CHtmlExp::Put(const std::string& s) {
  if (file_ && !s.empty() && std::fwrite(s.data(), 1, s.size(), file_) != s.size()) writeFailed_ = true;
}

int CHtmlExp::Begin(const std::string& title1, const std::string& title2) {
  param_ = HtmlParam{};
  for (;;) {
    if (!ask_ || !ask_(param_)) return 0;
    // Scheme() indexes the table without a check, so the range is enforced here: 4 or -1 becomes
    // 0.
    if (param_.scheme < 0 || param_.scheme >= kHtmlSchemeCount) param_.scheme = 0;
    // A file that may not be written is refused before the question whether
    // to overwrite it.
    if (core::RefuseNamedFile(param_.path)) continue;
    if (plat::FileExists(param_.path) && !core::MsgBoxIdYesNo(57757, param_.path)) continue;
    plat::SysError err;
    // A failed open is told and the loop asks again, so only a file that opened or a refusal by
    // ask_ leaves it.
    file_ = plat::OpenNamedToWrite(param_.path, "w", &err);
    if (file_) break;
    core::TellNamedFileNotMade(param_.path, err, "Cannot export to HTML");
  }
  finished_ = false;
  writeFailed_ = false;
  const HtmlScheme& s = Scheme();
  Put(std::string("<HTML>\n<BODY BGCOLOR=\"") + s.page + "\" LINK=\"" + s.link + "\" VLINK=\"" + s.vlink + "\">\n");
  Put("<FONT FACE=\"Arial\"> \n");
  Put(std::string("<P ALIGN=\"CENTER\"> <FONT COLOR=\"") + s.company + "\" SIZE=\"5\"><STRONG>" +
      HtmlEscape(core::Company().hdr.name) + "</STRONG></FONT>\n");
  Put(std::string("<FONT SIZE=\"4\" COLOR=") + s.high + "><P ALIGN=\"CENTER\">" + HtmlEscape(title1) + "</P></FONT>\n");
  Put(std::string("<FONT SIZE=\"4\" COLOR=") + s.high + "><P ALIGN=\"CENTER\">" + HtmlEscape(title2) +
      "</P></FONT><HR>\n");
  return 1;
}

void CHtmlExp::SetCols(std::vector<HtmlCol> cols) {
  cols_ = std::move(cols);
  const HtmlScheme& s = Scheme();
  std::string x = std::string("<TABLE WIDTH=\"100%\" BORDER=\"0\"><TR BGCOLOR=") + s.header + ">";
  for (const HtmlCol& c : cols_)
    x += std::string("<TD align=\"") + (c.kind == 0 ? "LEFT" : "RIGHT") + "\" width=\"" + std::to_string(c.width) +
         "%\"><FONT COLOR=" + s.high + ">" + HtmlEscape(c.title) + "</FONT></TD>";
  Put(x + "</TR>");
}

void CHtmlExp::BeginRow(int header) { Put(std::string("<TR BGCOLOR=") + (header ? Scheme().header : Scheme().data) + ">\n"); }

void CHtmlExp::EndRow() { Put("</TR>\n"); }

void CHtmlExp::EndTable() { Put("</TABLE>\n"); }

void CHtmlExp::PutPara(const std::string& text) { Put("<p>" + HtmlEscape(text) + "</p>\n"); }

void CHtmlExp::TextCell(int, const char* text, CellLook look) {
  const bool bold = look.bold, highlight = look.highlight;
  // Null writes no cell at all, so the cells after it move one column left; an empty text still
  // fills its column with a blank cell.
  if (!text) return;
  const HtmlScheme& s = Scheme();
  if (!*text) {
    Put(std::string("<TD align=\"LEFT\"><FONT COLOR=") + s.link + ">&nbsp;</FONT></TD>\n");
    return;
  }
  std::string x = std::string("<TD align=\"LEFT\"><FONT COLOR=") + (highlight ? s.high : s.link) + ">" +
                  (bold ? "<STRONG>" : "");
  // Browsers drop leading spaces, so an indent is kept as non-breaking ones: two spaces and "Cash"
  // give two entities before the name. They are added outside HtmlEscape, which would turn their
  // '&' into text.
  while (*text == ' ') {
    x += "&nbsp;";
    ++text;
  }
  Put(x + HtmlEscape(text) + (bold ? "</STRONG>" : "") + "</FONT></TD>\n");
}

void CHtmlExp::AmtCell(int col, double amount, CellLook look) {
  AmtCell(col, amount, core::CompanyCtx().decimals, look);
}

void CHtmlExp::AmtCell(int col, double amount, int decimals, CellLook look) {
  // A column outside those of SetCols counts as kind 2, giving an amount without Dr or Cr.
  const int kind = col >= 0 && size_t(col) < cols_.size() ? cols_[size_t(col)].kind : 2;
  const std::string text = kind == 1 ? core::AmtTextDrCr(amount, decimals) : core::AmtText(amount, decimals);
  AmtCell(amount, decimals, core::Trim(text), look);
}

// The other amount overloads end here. A hidden zero still gets its cell, so the rest of the row
// keeps its columns.
void CHtmlExp::AmtCell(double amount, int decimals, const std::string& shown, CellLook look) {
  const bool bold = look.bold, highlight = look.highlight;
  const HtmlScheme& s = Scheme();
  // Zero as the text is written: a quantity of 0.0005 in its item's four
  // decimals is no zero, though the company's two would call it one.
  if (shown.empty() || (core::AmtEq(amount, 0, decimals) && core::Company().GetHideZeros())) {
    Put(std::string("<TD align=\"LEFT\"><FONT COLOR=") + s.link + ">&nbsp</FONT></TD>\n");
    return;
  }
  Put(std::string("<TD align=\"RIGHT\"><FONT COLOR=") + (highlight ? s.high : s.link) + ">" + (bold ? "<STRONG>" : "") +
      HtmlEscape(shown) + (bold ? "</STRONG>" : "") + "</FONT></TD>\n");
}

void CHtmlExp::AddRow(const std::vector<Value>& values) {
  const int dec = core::CompanyCtx().decimals;
  std::string x = std::string("<TR BGCOLOR=") + Scheme().data + ">";
  // The shorter of the two lists sets the length: with five columns and three values, three cells
  // are written.
  for (size_t i = 0; i < cols_.size() && i < values.size(); ++i) {
    const HtmlCol& c = cols_[i];
    std::string text;
    // What the variant holds decides, not the column's kind: a text in an amount column is written
    // as it is, only aligned right. Amounts here take the company's decimals, and GetHideZeros is
    // not asked.
    if (const auto* s = std::get_if<std::string>(&values[i]))
      text = *s;
    else
      text = core::Trim(std::string(c.kind == 1 ? core::AmtTextDrCr(std::get<double>(values[i]), dec)
                                                : core::AmtText(std::get<double>(values[i]), dec)));
    x += std::string("<TD align=\"") + (c.kind == 0 ? "LEFT" : "RIGHT") + "\" width=\"" + std::to_string(c.width) +
         "%\">" + HtmlEscape(text) + "</TD>";
  }
  Put(x + "</TR>");
}

int CHtmlExp::Finish() {
  if (!file_) return -1;
  Put("<P ALIGN=\"CENTER\"><FONT SIZE=\"2\">" + HtmlEscape(param_.comments) + "</FONT></P><HR>");
  Put("<P ALIGN=\"CENTER\"><FONT SIZE=\"1\"> Exported by <FONT COLOR=\"#FF0000\"><STRONG>KORVO");
  Put("</STRONG></FONT> on " + time_);
  Put("</FONT></FONT></P></FONT></BODY>\n</HTML>\n");
  int err = writeFailed_ ? (errno ? errno : EIO) : 0;
  // Writes are buffered, so a full disk may show only at the flush or the close; both are checked
  // and the first error is the one told.
  if (std::fflush(file_) != 0 && !err) err = errno;
  if (std::fclose(file_) != 0 && !err) err = errno;
  // Cleared whatever the outcome, so that the destructor does not remove a finished page or close
  // it twice.
  file_ = nullptr;
  if (err) {
    std::remove(param_.path.c_str());
    core::MsgBoxId(57756, param_.path, std::string("Cannot export to HTML: ") + std::strerror(err));
    return 0;
  }
  finished_ = true;
  return 1;
}

int CHtmlExp::Show() {
  if (!finished_) return 0;
  return core::GetHost().OpenExternal(param_.path) ? 1 : 0;
}

}  // namespace exchange

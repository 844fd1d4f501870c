// The report record and the start sequence of a script's report.
#include "printing/rptrecord.h"

#include <algorithm>

#include "core/host/msgbox.h"

namespace printing {

// Refuses a new column when the count is out of range, so the slot index stays valid. The slot is
// reset first, which also sets it to not printed until ChooseColumns runs.
bool RptRecord::AddColumn(const std::string& title, int width, bool right, int var) {
  if (defCount < 0 || defCount >= kMaxDefined) return false;
  Defined& d = defined[size_t(defCount++)];
  d = Defined{};
  d.title = title;
  d.width = width;
  d.right = right ? 1 : 0;
  d.var = var;
  return true;
}

// The text is cut to 50 characters, and the index returned is the one GetOption expects.
int RptRecord::AddOption(const std::string& text, bool selected) {
  if (optCount < 0 || optCount >= kMaxOptions) return -1;
  options[size_t(optCount)] = Option{text.substr(0, kOptionText), selected ? 1 : 0};
  return optCount++;
}

bool RptRecord::GetOption(int n) const { return n >= 0 && n < optCount && options[size_t(n)].selected != 0; }

void RptRecord::ResetColumns() {
  for (Defined& d : defined) d = Defined{};
  defCount = 0;
}

void RptRecord::PrintAllColumns() {
  std::vector<bool> all(size_t(std::clamp(defCount, 0, kColumnSlots)), true);
  ChooseColumns(all);
}

// Packs the chosen columns to the front and notes in each defined column where it went: choosing
// the first and third of three gives 0, -1 and 1. Columns beyond the end of `selected` count as
// not chosen.
void RptRecord::ChooseColumns(const std::vector<bool>& selected) {
  printedCount = 0;
  int n = std::clamp(defCount, 0, kColumnSlots);
  for (int i = 0; i < n; ++i) {
    Defined& d = defined[size_t(i)];
    if (size_t(i) < selected.size() && selected[size_t(i)]) {
      RptColumn& c = printed[size_t(printedCount)];
      c.width = d.width;
      c.right = d.right;
      c.title = d.title;
      d.printed = printedCount++;
    } else {
      d.printed = -1;
    }
  }
}

int RptRecord::NeededWidth() const {
  int need = 1;
  // Clamps widths as SetColumns does, so the fit check and the printed table agree. Widths 10 and
  // 20 need 1 + 11 + 21 = 33 characters.
  for (int i = 0; i < std::clamp(printedCount, 0, kColumnSlots); ++i) need += std::clamp(printed[size_t(i)].width, 0, 500) + 1;
  return need;
}

std::string RptRecord::LineText(const std::vector<std::string>& texts) const {
  constexpr size_t kLine = 500;
  std::string line;
  for (int i = 0; i < std::clamp(defCount, 0, kColumnSlots); ++i) {
    const Defined& d = defined[size_t(i)];
    if (d.printed < 0 || d.printed >= printedCount) continue;
    const RptColumn& c = printed[size_t(d.printed)];
    // Uses the width from before stretching once SetColumns has set it, because WriteTextCells
    // cuts the line at those same positions. No separators are put between the texts.
    int w = std::max(0, c.dataWidth > 0 ? c.dataWidth : c.width);
    std::string t = size_t(i) < texts.size() ? texts[size_t(i)] : "";
    if (int(t.size()) >= w)
      t.resize(size_t(w));
    else
      t = c.right ? std::string(size_t(w) - t.size(), ' ') + t : t + std::string(size_t(w) - t.size(), ' ');
    line += t;
    if (line.size() >= kLine) break;
  }
  if (line.size() > kLine) line.resize(kLine);
  return line;
}

// Tries normal print first and compressed print only when the columns do not fit. Both failures
// warn the user and return 0 before the report is started.
int StartReport(CReport& report, RptRecord& record, bool view) {
  RptFormat* f = &report.GetFormat(0);
  report.SetFormat(f);
  report.SetCompressed(0);
  if (f->windows && report.GetColumnsPerLine() <= 0) {
    // The page printer could not be measured: it is missing.
    core::MsgBoxIdWarn(kMsgNoGraphicPrinter, f->printer);
    return 0;
  }
  int need = record.NeededWidth();
  bool compressed = false;
  if (report.GetColumnsPerLine() < need) {
    report.SetCompressed(1);
    compressed = report.Compressed();
    if (report.GetColumnsPerLine() < need) {
      core::MsgBoxIdWarn(kMsgReportTooWide);
      return 0;
    }
  }
  report.Start(f, 1, view ? 1 : 0);
  if (compressed) report.SetCompressed(1);
  // Columns come last because SetColumns stretches them to the line length then in force. The
  // report keeps a pointer into the record, so the record must outlive the printing.
  report.SetColumns(record.printed.data(), std::clamp(record.printedCount, 0, RptRecord::kColumnSlots));
  return 1;
}

}  // namespace printing

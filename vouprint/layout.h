// The voucher layout engine: one copy of one voucher laid out on pages of a
// format (header, a framed line table with titles and a totals row, body
// sections over the voucher's lines, footer, page breaks), drawn through a
// VouDevice. It keeps the print context's serial number, running and entry
// totals and registers.
#pragma once

#include <string>

#include "printing/prnctx.h"
#include "vouprint/vouout.h"

namespace vouprint {

class VouLayout {
 public:
  VouLayout(VPrnFmt& f, printing::PrnCtx& ctx, VouDevice& dev) : f_(f), ctx_(ctx), dev_(dev) {}
  // Prints the copy (kinds 0 to 2); 0 when the device could not start or failed.
  int PrintCopy();

  // Entry totals, first account line and registers (StartOutput's part).
  static void EntryTotals(printing::PrnCtx& ctx);
  static void RunRegisters(printing::PrnCtx& ctx, const std::string& expr);
  static void CalcRegister(printing::PrnCtx& ctx, const std::string& statement);
  // A template expanded over the context (1000 characters at most).
  static std::string ExpandText(const printing::PrnCtx& ctx, const std::string& tmpl);

 private:
  bool Paged() const { return !continuous_; }
  void PageMetricsNow();
  void PlaceSection(const VPrnSection& s);
  void SkipTo(int line);
  void BreakPage();
  void NewPage();
  void EndPage(bool last);
  void DrawSection(const VPrnSection& s, int available, bool blank);
  int TextLines(const VPrnText& t, int max);
  int SectionLines(const VPrnSection& s);
  // Which account lines a loop prints: from line `from` on, leaving out
  // the lines the entry dialogs built themselves (`skipCooked`).
  struct AccLoop {
    int from = 0;
    bool skipCooked = false;
  };
  void LoopAccounts(const VPrnSection& s, AccLoop loop);
  void LoopItems(const VPrnSection& s, int sign);
  const VPrnSection& Header() const;

  VPrnFmt& f_;
  printing::PrnCtx& ctx_;
  VouDevice& dev_;
  bool continuous_ = false;
  bool pageStarted_ = false;
  int pageLen_ = 0;
  PageMetrics m_;
  int curLine_ = 0, usedLines_ = 0;
};

}  // namespace vouprint

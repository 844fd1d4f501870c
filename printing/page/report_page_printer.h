// The report printer on a page printer: a print job for the format's
// printer (or any job a caller makes, such as a PDF file or page images),
// page measurements from the body font, bands, lines and divided sheets.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/printer.h"
#include "printing/page/band_draw.h"
#include "printing/report_page.h"
#include "printing/rptformat.h"

namespace printing {

class ReportPagePrinter : public ReportPageOutput {
 public:
  using JobMaker = std::function<std::unique_ptr<print::PrintJob>(const print::PageSetup&)>;
  // Without a maker the job prints on the format's printer when it exists.
  explicit ReportPagePrinter(JobMaker maker = nullptr);
  ~ReportPagePrinter() override;

  bool Begin(CReport& report) override;
  bool Reported() const override { return reported_; }
  void Measure(CReport& report, bool afterFirst) override;
  int WriteLine(CReport& report, const std::string& text, int kind, int flags) override;
  void PrintHeader(CReport& report) override;
  void Eject(CReport& report) override;
  void End(CReport& report) override;

  // The job (for callers that keep its pages); null before Begin.
  print::PrintJob* Job() { return job_.get(); }
  // Called with the finished job at End (previews keep its page images).
  std::function<void(print::PrintJob&)> finished;
  // Company logos 1 to 3, drawn in bands.
  const ui::Bitmap* logos[3] = {nullptr, nullptr, nullptr};

  // The page setup of a report format.
  static print::PageSetup SetupOf(const RptFormat& f);

 private:
  ui::DC& Dc();
  void StartPageIfNeeded();
  void VerticalRules(CReport& report, int y0, int y1);
  // The kinds of line WriteLine draws, and what they share.
  struct LineBox;
  ui::Rect ColumnRect(const CReport& report, int i, int top, int bottom) const;
  void HorizontalRule(const LineBox& box, int y);
  void DrawLines(ui::DC& dc, const std::vector<std::string>& pieces, ui::Rect r, unsigned align);
  int DrawCells(CReport& report, const LineBox& box, const std::string& text, int kind);
  void DrawTitles(CReport& report, const LineBox& box);
  void DrawBandAt(CReport& report, int band, int top);

  JobMaker maker_;
  std::unique_ptr<print::PrintJob> job_;
  bool reported_ = false;
  ui::Bitmap scratch_;   // measures before a page is open
  std::unique_ptr<ui::DC> scratchDc_;
  BandDrawEnv env_;
  ui::Font body_;
  int dpi_ = 0, cw_ = 1, lh_ = 1;
  int partW_ = 0, partH_ = 0, xOff_ = 0, yOff_ = 0, partCol_ = 0, partRow_ = 0;
  int leftEdge_ = 0, topOfPage_ = 0, topOfBody_ = 0;
  int bandH_[4] = {};
};

}  // namespace printing

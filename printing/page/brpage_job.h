// The browser print engine's page side over a print job: a printer, a PDF
// file, or page images for the preview and tests.
#pragma once

#include <functional>
#include <memory>

#include "platform/print/printer.h"
#include "printing/brpage.h"

namespace printing {

class BrJobTarget : public BrPageTarget {
 public:
  using JobMaker = std::function<std::unique_ptr<print::PrintJob>(const print::PageSetup&)>;
  // Without a maker the format's printer prints, when it exists.
  explicit BrJobTarget(bool landscape, JobMaker maker = nullptr);
  ~BrJobTarget() override;

  bool Measure(StatnFormat& f, PageMetrics& m) override;
  bool StartDoc(const std::string& title) override;
  bool Reported() const override { return reported_; }
  void StartPage() override;
  void EndPage() override;
  void EndDoc() override;
  void Junction(int code, int x, int y, int w, int h, int style) override;
  void Text(const std::string& text, int x, int y, int w, int h, int align, uint32_t color) override;
  void Fill(int x, int y, int w, int h, uint32_t color) override;
  void Band(StatnFormat& f, int band, int x, int y, int width, const PrnCtx& ctx) override;

  print::PrintJob* Job() { return job_.get(); }
  // After Measure: device units per point of font size, and the resolution.
  double Scale() const { return scale_; }
  int Dpi() const { return dpi_; }

 private:
  bool landscape_;
  bool reported_ = false;
  JobMaker maker_;
  std::unique_ptr<print::PrintJob> job_;
  ui::Bitmap scratch_;
  std::unique_ptr<ui::DC> scratchDc_;
  ui::Font body_;
  double scale_ = 1;
  int dpi_ = 96, pen_ = 1;
};

}  // namespace printing

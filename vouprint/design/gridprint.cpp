// The grid test page on a text printer (characters in a spool file) or a
// graphic printer (solid lines each inch, dotted between).
#include "vouprint/design/gridprint.h"

#include <algorithm>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "platform/ui/dc.h"
#include "printing/page/job_failure.h"
#include "printing/spool.h"
#include "printing/textprn.h"
#include "vouprint/vouout.h"

namespace vouprint {
namespace {

// Prints a test grid of the page by one of two routes. PrintGrid sends every format other than
// kFmtGraphic to TextGridOut, which has TextGrid build the characters, writes them to a spool file
// and delivers that file. A graphic format draws its lines on a print job instead, after its
// printer has been found in the given list.
constexpr char kMiddleDot = char(0xFA);

int TextGridOut(const VPrnFmt& f, CVouPrn::Outputs& out) {
  const bool compressed = f.format == kFmtTextCompress;
  // The condensed-on bytes go ahead of the grid, so the printer has switched pitch before the
  // first character arrives.
  std::string bytes = compressed ? printing::PrnCodeBytes(f.txtPrnType, printing::kCondOn, false) : "";
  bytes += TextGrid(f.width, f.height, compressed ? 17 : 10);
  const std::string folder = out.programFolder.empty() ? core::Global().ProgramPath() : out.programFolder;
  printing::SpoolFile spool;
  if (!spool.Create(folder, 4)) {
    core::MsgBoxIdWarn(printing::kMsgNoSpoolFile, (folder + "/report").c_str());
    return 0;
  }
  spool.Write(bytes);
  // The spool file is closed before its path is handed on, so the receiver gets the whole file. A
  // failed close is reported like a failed create.
  if (!spool.Close()) {
    core::MsgBoxIdWarn(printing::kMsgNoSpoolFile, (folder + "/report").c_str());
    return 0;
  }
  if (out.sendText) return out.sendText(spool.Path());
  return printing::SendSpoolFile(spool.Path(), printing::LoadTextPrinterTarget(folder));
}

}  // namespace

std::string TextGrid(int width, int height, int cpi) {
  std::string s;
  if (width <= 0 || height <= 0 || cpi <= 0) return s;
  s.reserve(size_t(width + 2) * size_t(height));
  for (int k = 0; k < height; ++k) {
    for (int c = 0; c < width; ++c) {
      if (c % cpi == 0) s += c == 0 ? char('1' + k / 6) : 'o';
      else s += k % 6 == 0 ? '-' : kMiddleDot;
    }
    s += "\r\n";
  }
  return s;
}

int PrintGrid(const VPrnFmt& f, CVouPrn::Outputs& out, const std::vector<std::string>& printers,
              const std::function<std::unique_ptr<print::PrintJob>(const print::PageSetup&)>& makeJob) {
  if (f.format != kFmtGraphic) return TextGridOut(f, out);
  if (std::find(printers.begin(), printers.end(), f.printer) == printers.end()) {
    core::MsgBoxIdWarn(kMsgNoPrinter, f.printer.c_str());
    return 0;
  }
  print::PageSetup setup;
  // When the paper can't be set, the setup is rebuilt from scratch with only the printer's name
  // and the driver's defaults, so nothing half filled in is used.
  if (!print::SetPrinterPaper(f.printer, &setup, f.isLandscape != 0, f.paperSize, f.width, f.height)) {
    setup = print::PageSetup{};
    setup.printer = f.printer;
    setup.driverDefaults = true;
  }
  std::unique_ptr<print::PrintJob> job = makeJob ? makeJob(setup) : std::make_unique<print::PrintJob>(setup);
  if (!job || !job->Begin("KORVO - Report", f.name) || !job->StartPage()) {
    if (job) {
      printing::ReportJobFailure(*job);
      job->Abort();
    }
    return 0;
  }
  ui::DC& dc = job->Page();
  // At 600 dpi a cell is 60 by 100 dots. The floor of 1 keeps the divisions below from dividing by
  // zero.
  const int xUnit = std::max(1, job->Dpi() / 10), yUnit = std::max(1, job->Dpi() / 6);
  const ui::Size paper = job->PaperSize();
  const ui::Point off = job->PrintableOffset();
  const int cols = paper.cx / xUnit, rows = paper.cy / yUnit;
  for (int i = 0; i < cols; ++i) {
    dc.SelectPen(0, 1, i % 10 == 0 ? ui::PenStyle::kSolid : ui::PenStyle::kDot);
    // Positions count from the paper's edge, so the printable offset is taken off to get page
    // coordinates.
    dc.MoveTo(i * xUnit - off.x, -off.y);
    dc.LineTo(i * xUnit - off.x, paper.cy - off.y);
  }
  for (int i = 0; i < rows; ++i) {
    dc.SelectPen(0, 1, i % 6 == 0 ? ui::PenStyle::kSolid : ui::PenStyle::kDot);
    dc.MoveTo(-off.x, i * yUnit - off.y);
    dc.LineTo(paper.cx - off.x, i * yUnit - off.y);
  }
  job->EndPage();
  if (job->End()) return 1;
  printing::ReportJobFailure(*job);
  return 0;
}

}  // namespace vouprint

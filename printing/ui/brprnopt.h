// CBrPrnOpt: the browser's Print dialog (template 299). Shows the first page
// of every column band side by side at a zoom; margins and column borders
// are dragged in the preview; font size, orientation, widths, notes and the
// stationery change the layout; Count Pages and Print run the same engine as
// the preview.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/basedlg.h"
#include "printing/brprint.h"
#include "printing/page/brpage_job.h"

namespace printing {

// The status line under the preview: "Compressed Mode" when compressed and,
// when the columns print in several bands, how many and where to see them.
std::string PrintStatusText(bool compressed, int bands);

class CBrPrnOpt : public shell::CBaseDlg {
 public:
  static constexpr int kMsgPagesNeeded = 1356, kMsgSwitchToText = 1404;
  static constexpr ui::ColorRef kBackColor = 0x0A800C, kShade = 0xC0C0C0;
  // Handle targets besides print column indexes.
  static constexpr int kLeftMargin = -1, kRightMargin = -2;
  enum DragMode { kNoDrag = 0, kVerticalLine = 1, kHorizontalLine = 2 };

  // `cols` are the browser's print columns (none for a letter print), whose
  // widths the caller writes back after the dialog; `format` is stationery
  // format `formatNo` (0 report, 1 letterhead), changed in place; the notes
  // are the browser's (a letter print: the letter as header note).
  CBrPrnOpt(std::vector<PrnCol>& cols, StatnFormat& format, int formatNo, std::string* headerNote,
            std::string* footerNote, const BrPrintSource& source, bool letter, ui::WindowHandle parent = nullptr);
  ~CBrPrnOpt() override;

  // Makes the print jobs (the format's printer when unset; page images in tests).
  BrJobTarget::JobMaker printMaker;
  // Options: the stationery's Printer Options on the format, saved on OK
  // (unset: EditStationery on the stationery's format of that number).
  std::function<int(StatnFormat& format, int formatNo)> editFormat;
  // Where spool files of text printers go.
  std::string programFolder;

  // The state the commands work on.
  const BrLayout& Layout() const { return *layout_; }
  const StatnFormat& PrintFormat() const { return run_; }
  bool Landscape() const { return landscape_; }
  bool SectionPerPage() const { return sectionPerPage_; }
  double ZoomX() const { return zoomX_; }
  double ZoomY() const { return zoomY_; }
  void SetZoom(double x, double y);
  int ScrollX() const { return scrollX_; }
  int ScrollY() const { return scrollY_; }
  int ScrollMaxX() const { return maxX_; }
  int ScrollMaxY() const { return maxY_; }
  // Pages the last Print or Count Pages output.
  int PagesOutput() const { return pagesOut_; }
  bool Busy() const { return busy_; }

  // The drag handles as the preview shows them: {preview x, target}, and
  // the preview y of the top and bottom margin lines (area coordinates).
  const std::vector<std::pair<int, int>>& Handles();
  int TopMarginY() const { return topY_; }
  int BottomMarginY() const { return bottomY_; }
  int DragModeNow() const { return dragMode_; }

  // Left edge of band page `band` in the strip (page units).
  int PageLeft(int band) const;
  // One preview run of band `band` through `target` (page 0 of the band).
  void PreviewRun(BrPageTarget& target, int band);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }
  void OnDestroy() override;

 private:
  // brprnopt.cpp: opening, layout and commands.
  void FitToView();
  void ResetFromFormat();
  void Relayout();
  void SetScrollRanges();
  void OnPrint(bool counting);
  void OnOptions();
  void OnFontSize(int step);
  void OnZoom(bool in);
  void OnNote(bool header);
  void OnColumnWidths();
  template <typename Change>
  void ChangeFormat(Change change) {
    change(format_);
    change(run_);
  }
  // brprnopt_preview.cpp: painting, scrolling and dragging.
  void Paint(ui::DC& dc, const ui::Rect& area);
  void PreviewBand(ui::DC& dc, int band);
  void BuildHandles();
  void OnScroll(bool horizontal, int code);
  void OnMouse(const ui::MouseEvent& e);
  void EndDrag(int at);
  int PreviewX(double x) const;
  int PreviewY(double y) const;
  bool CanPreview() const;

  std::vector<PrnCol>& cols_;
  StatnFormat& format_;
  StatnFormat run_;  // what prints: the format, in text mode while its printer is missing
  bool textOnly_ = false;
  int formatNo_;
  std::string* header_;
  std::string* footer_;
  const BrPrintSource& src_;
  bool letter_;

  std::unique_ptr<BrJobTarget> target_;
  std::unique_ptr<BrLayout> layout_;
  bool landscape_ = false, sectionPerPage_ = false, busy_ = false;
  int pagesOut_ = 0;
  double zoomX_ = 0.1, zoomY_ = 0.1;
  int scrollX_ = 0, scrollY_ = 0, maxX_ = 0, maxY_ = 0, stepX_ = 1, stepY_ = 1;
  std::vector<std::pair<int, int>> handles_;
  int topY_ = 0, bottomY_ = 0;
  int dragMode_ = kNoDrag, dragTarget_ = 0, dragPos_ = 0, dragStart_ = 0;
  ui::Rect area_{};
};

}  // namespace printing

// View Report: the font and fit at each zoom, scrolling by half pages and
// columns (in steps of 100 records for long reports), and pages drawn with
// their edges from the view file's page marks.
#include "printing/ui/dlgview.h"

#include <algorithm>
#include <vector>

#include "dialogs/keyroute.h"
#include "ids/dialogs/printing.h"
#include "printing/report.h"

namespace printing {

namespace dlg_view = dlgid::dlg_view;

namespace {

// Paint compares these with the first byte of a record: such a record stands for a page edge and
// its text is not drawn.
constexpr uint8_t kPageTop = 0xDA, kPageBottom = 0xC0;
constexpr ui::ColorRef kLightGrey = 0xC0C0C0, kBlack = 0;
constexpr int kInset = 2, kEdgeX = 4;

ui::Rect Inset(const ui::Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

}  // namespace

// The dialog reads from the file but does not close it; that stays with the caller. Negative
// lengths and counts become 0, which the later arithmetic relies on. Exactly 30000 records still
// scroll one by one on the bar, 30001 switch it to steps.
CDlgView::CDlgView(std::FILE* file, int recordLength, int records, ui::WindowHandle parent)
    : CBaseDlg(dlg_view::kDialog, parent, "DLG_DLGVIEW.HTM"),
      file_(file),
      recLen_(std::max(0, recordLength)),
      records_(std::max(0, records)),
      many_(records > kManyRecords) {}

bool CDlgView::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetOwnerDraw(dlg_view::Area, [this](ui::DC& dc, const ui::Rect& client) { Paint(dc, client); });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown}) {
    On(dlg_view::VScroll, code, [this, code] { ScrollVertical(code); });
    On(dlg_view::HScroll, code, [this, code] { ScrollHorizontal(code); });
  }
  OnClick(dlg_view::ZoomIn, [this] {
    if (zoom_ >= kMaxZoom) return;
    ++zoom_;
    SetupFont();
    Invalidate();
  });
  OnClick(dlg_view::ZoomOut, [this] {
    if (zoom_ <= kMinZoom) return;
    --zoom_;
    SetupFont();
    Invalidate();
  });
  SetupFont();
  dialogs::Keys().Activate(dialogs::kKeyPreview, this, Handle());
  return true;
}

void CDlgView::OnActivate(bool active) {
  if (active) dialogs::Keys().Activate(dialogs::kKeyPreview, this, Handle());
  else dialogs::Keys().Deactivate(dialogs::kKeyPreview, this);
}

void CDlgView::OnDestroy() {
  CBaseDlg::OnDestroy();
  dialogs::KeyRouting& keys = dialogs::Keys();
  if (keys.keyWnd == Handle()) keys.Deactivate(dialogs::kKeyPreview, this);
  // The key slot holds a plain pointer to this dialog, so it is cleared even when the key window
  // is already another one; otherwise keys could go to a destroyed dialog.
  if (keys.targets[dialogs::kKeyPreview] == this) keys.targets[dialogs::kKeyPreview] = nullptr;
}

// Must run after each change of zoom_, since the cell size, the fit and both bar ranges follow
// from it. With a cell of 10 by 20 and an area of 804 by 404, the inset leaves 800 by 400, so 80
// columns and 20 records fit.
void CDlgView::SetupFont() {
  font_ = ui::Font("Courier New", zoom_);
  // A one-pixel bitmap is enough to measure text without the window, and one letter is enough
  // because the font has a fixed pitch.
  ui::Bitmap probe = ui::Bitmap::Create(1, 1);
  ui::DC dc(probe);
  dc.SelectFont(font_);
  const ui::Size cell = dc.GetTextExtent("A");
  // At least 1, as both sizes are divisors below.
  cellW_ = std::max(1, cell.cx);
  cellH_ = std::max(1, cell.cy);
  const ui::Rect draw = Inset(ui::Rect{0, 0, CtrlRect(dlg_view::Area).Width(), CtrlRect(dlg_view::Area).Height()}, kInset);
  colsFit_ = std::max(0, draw.Width()) / cellW_;
  recsFit_ = std::max(0, draw.Height()) / cellH_;
  const int vMax = std::max(0, records_ - recsFit_);
  SetRange(dlg_view::HScroll, 0, std::max(0, recLen_ - colsFit_));
  // For long reports the bar counts hundreds: 50000 records with 20 fitting give a range of 0 to
  // 499, while firstRec_ itself still counts single records.
  SetRange(dlg_view::VScroll, 0, many_ ? vMax / kManyStep : vMax);
  firstCol_ = std::clamp(firstCol_, 0, std::max(0, recLen_ - colsFit_ - 1));
  firstRec_ = std::clamp(firstRec_, 0, std::max(0, records_ - recsFit_ - 1));
  SetPos(dlg_view::HScroll, firstCol_);
  SetPos(dlg_view::VScroll, many_ ? firstRec_ / kManyStep : firstRec_);
}

// Line and page scrolling both end here. The limits keep the last screen full: with 1000 records
// and 20 fitting, the first record shown is at most 980.
void CDlgView::MoveTo(int record, int column) {
  firstRec_ = std::clamp(record, 0, std::max(0, records_ - recsFit_));
  firstCol_ = std::clamp(column, 0, std::max(0, recLen_ - colsFit_));
  SetPos(dlg_view::VScroll, many_ ? firstRec_ / kManyStep : firstRec_);
  SetPos(dlg_view::HScroll, firstCol_);
  Invalidate();
}

void CDlgView::ScrollVertical(int code) {
  // With 20 records fitting, a line step moves 10 and a page step 19, which keeps one record in
  // sight. The minimum of 1 lets scrolling go on when hardly a record fits.
  const int half = std::max(1, recsFit_ / 2), page = std::max(1, recsFit_ - 1);
  switch (code) {
    case ui::kSbLineUp: MoveTo(firstRec_ - half, firstCol_); break;
    case ui::kSbLineDown: MoveTo(firstRec_ + half, firstCol_); break;
    case ui::kSbPageUp: MoveTo(firstRec_ - page, firstCol_); break;
    case ui::kSbPageDown: MoveTo(firstRec_ + page, firstCol_); break;
    default: break;  // dragging the thumb does not move the view
  }
}

void CDlgView::ScrollHorizontal(int code) {
  switch (code) {
    case ui::kSbLineUp: MoveTo(firstRec_, firstCol_ - 1); break;
    case ui::kSbLineDown: MoveTo(firstRec_, firstCol_ + 1); break;
    case ui::kSbPageUp: MoveTo(firstRec_, firstCol_ - 10); break;
    case ui::kSbPageDown: MoveTo(firstRec_, firstCol_ + 10); break;
    default: break;
  }
}

int CDlgView::OnKey(int key) {
  switch (key) {
    case ui::kVkPrior: ScrollVertical(ui::kSbPageUp); break;
    case ui::kVkNext: ScrollVertical(ui::kSbPageDown); break;
    case ui::kVkUp: ScrollVertical(ui::kSbLineUp); break;
    case ui::kVkDown: ScrollVertical(ui::kSbLineDown); break;
    case ui::kVkLeft: ScrollHorizontal(ui::kSbLineUp); break;
    case ui::kVkRight: ScrollHorizontal(ui::kSbLineDown); break;
    case ui::kVkEscape: EndDialog(ui::kIdCancel); break;
    default: break;
  }
  // Keys without a case return 1 as well, so the result does not tell whether a key did something.
  return 1;
}

// Records have a fixed length, so record 3 of 82 bytes starts at byte 246. A short read gives only
// the bytes found; a failed seek or the end of the file gives an empty string, which ends the loop
// in Paint.
std::string CDlgView::ReadRecord(int record) {
  std::string bytes(size_t(recLen_), ' ');
  if (!file_ || recLen_ <= 0 || std::fseek(file_, long(record) * recLen_, SEEK_SET) != 0) return {};
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file_);
  bytes.resize(got);
  return bytes;
}

void CDlgView::Paint(ui::DC& dc, const ui::Rect& client) {
  const ui::Rect draw = Inset(client, kInset);
  dc.FillSolid(draw, kLightGrey);
  dc.SetBkTransparent(true);
  dc.SelectFont(font_);
  dc.SetTextColor(kBlack);
  dc.SelectPen(kBlack);
  dc.SetClip(draw);
  // The page's right edge in pixels, cut at the drawing area. With 82 characters of 10 pixels in a
  // width of 800, column 0 gives 818, so the edge lies outside; scrolled to column 2 it is 798 and
  // gets drawn.
  const int pageRight = std::min((recLen_ - firstCol_) * cellW_ - 2, draw.Width());
  const bool rightInside = (recLen_ - firstCol_) * cellW_ - 2 < draw.Width();
  // A record is drawn only if its whole height fits.
  for (int rec = firstRec_; rec < records_ && (rec - firstRec_ + 1) * cellH_ <= draw.Height(); ++rec) {
    const int top = draw.top + (rec - firstRec_) * cellH_, bottom = top + cellH_;
    std::string text = ReadRecord(rec);
    if (text.empty()) break;
    const uint8_t mark = uint8_t(text[0]);
    // The top edge runs along the bottom of its record and the bottom edge along the top of its
    // own, so the lines enclose the text records between them.
    if (mark == kPageTop) {
      dc.MoveTo(draw.left + kEdgeX, bottom - 1);
      dc.LineTo(draw.left + pageRight, bottom - 1);
      continue;
    }
    if (mark == kPageBottom) {
      for (int y : {top, top + 1}) {
        dc.MoveTo(draw.left + kEdgeX, y);
        dc.LineTo(draw.left + pageRight, y);
      }
      continue;
    }
    // The first byte is the mark column, not text. It is blanked rather than removed so that the
    // columns after it keep their places.
    text.front() = ' ';
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) text.back() = ' ';
    if (size_t(firstCol_) < text.size()) dc.TextOut(draw.left, top, text.substr(size_t(firstCol_)));
    // The left edge belongs to column 0 and disappears once the view is scrolled to the right.
    if (firstCol_ == 0) {
      dc.MoveTo(draw.left + kEdgeX, top);
      dc.LineTo(draw.left + kEdgeX, bottom);
    }
    if (rightInside) {
      for (int x : {pageRight - 1, pageRight}) {
        dc.MoveTo(draw.left + x, top);
        dc.LineTo(draw.left + x, bottom);
      }
    }
  }
  dc.ClearClip();
}

}  // namespace printing

namespace printing {

// Binary mode keeps the byte offsets exact for the seeks in ReadRecord. The file can be closed
// after DoModal because the dialog reads it only while it is shown.
void ShowTextFile(const std::string& path, int recordLength, int records) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  CDlgView dlg(f, recordLength, records);
  dlg.DoModal();
  std::fclose(f);
}

void InstallViewReport(CReport& report) { report.showView = ShowTextFile; }

}  // namespace printing

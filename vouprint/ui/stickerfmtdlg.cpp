// Barcode Sticker Format: the measurements through amount edits in hundredths
// of an inch, the line list kept in a working copy, and the preview, laid out
// once per change (scale, first shown line, line tops) and painted from that.
#include "vouprint/ui/stickerfmtdlg.h"

#include <algorithm>

#include "core/host/msgbox.h"
#include "dialogs/keyroute.h"
#include "ids/dialogs/vouprint.h"
#include "platform/print/printer.h"
#include "platform/ui/dc.h"
#include "vouprint/barcode/code128.h"
#include "vouprint/ui/stickerlinedlg.h"

namespace vouprint {

namespace sticker_fmt = dlgid::sticker_fmt;

namespace {

constexpr ui::ColorRef kGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kBlack = 0;

// Font of a cell at the preview's scale. Barcode cells have a fixed face, and an empty face falls
// back to Arial. Style bit 8 selects weight 700 instead of 400. The scaled height is cut toward
// zero: -8 at scale 1.3 gives -10.
ui::Font CellFont(const StickerCell& c, double scale) {
  const bool code = c.barcode != 0;
  return ui::Font(code ? "brixo" : c.face.empty() ? "Arial" : c.face, int(c.height * scale), c.style & 8 ? 700 : 400,
                  (c.style & 16) != 0, (c.style & 32) != 0);
}

// Text height of `font` on the screen.
int TextHeightOf(const ui::Font& font) {
  // Nothing is drawn here; the one-pixel bitmap only provides a device context to measure the font
  // on.
  ui::Bitmap probe = ui::Bitmap::Create(1, 1);
  ui::DC dc(probe);
  dc.SelectFont(font);
  // At least 1, because LayOut divides by a height from here and adds up band heights to move down
  // the preview.
  return std::max(1, dc.GetTextMetrics().height);
}

// The band height of a line: its largest cell's font, Arial 12 when no cell
// has a height.
int LineHeight(const std::array<StickerCell, 3>& cells, double scale) {
  // Font heights are negative, so the smallest number is the largest font: -12 wins over -8. Cells
  // with a height of 0 or more are passed over.
  const StickerCell* big = nullptr;
  for (const StickerCell& c : cells)
    if (c.height < 0 && (!big || c.height < big->height)) big = &c;
  if (!big) return TextHeightOf(ui::Font("arial", int(-12 * scale)));
  return TextHeightOf(CellFont(*big, scale));
}

// The printer's page; a printer that is not installed is measured on the
// default paper (it is reported when stickers are printed).
bool PageOfPrinter(const std::string& printer, int& dpi, ui::Size& page) {
  print::PageSetup setup;
  setup.driverDefaults = true;
  std::unique_ptr<print::PrintJob> job;
  if (!printer.empty() && print::PrinterExists(printer)) {
    setup.printer = printer;
    job = std::make_unique<print::PrintJob>(setup);
  } else {
    job = print::PrintJob::ToImages(setup, 100);
  }
  if (!job) return false;
  dpi = job->Dpi();
  page = job->PageSize();
  // A resolution or page size that is not positive counts as not measured, and StickerFits then
  // lets the format pass.
  return dpi > 0 && page.cx > 0 && page.cy > 0;
}

}  // namespace

// Ties each edit control to the format field it shows. Row k belongs to edits_[k], both when the
// controls are filled and when they are read back. Width must stay in row 0, since its change
// handler reads edits_[0].
const CStickerFmtDlg::Measure CStickerFmtDlg::kMeasures[12] = {
    {sticker_fmt::Width, &StickerFmt::width},         {sticker_fmt::Height, &StickerFmt::height},
    {sticker_fmt::HSpacing, &StickerFmt::hSpacing},   {sticker_fmt::VSpacing, &StickerFmt::vSpacing},
    {sticker_fmt::PageLeft, &StickerFmt::pageLeft},   {sticker_fmt::PageRight, &StickerFmt::pageRight},
    {sticker_fmt::PageTop, &StickerFmt::pageTop},     {sticker_fmt::PageBottom, &StickerFmt::pageBottom},
    {sticker_fmt::StickLeft, &StickerFmt::stickLeft}, {sticker_fmt::StickRight, &StickerFmt::stickRight},
    {sticker_fmt::StickTop, &StickerFmt::stickTop},   {sticker_fmt::StickBottom, &StickerFmt::stickBottom}};

// Every change goes into work_. fmt_ is a reference to the caller's format, which must outlive the
// dialog and is written only in OnOK.
CStickerFmtDlg::CStickerFmtDlg(StickerFmt& fmt, ui::WindowHandle parent)
    : CBaseDlg(sticker_fmt::kDialog, parent, "DLG_BRCOPT.HTM"), fmt_(fmt), work_(fmt) {}

bool CStickerFmtDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // Until this is set again at the end of the setup, the width handler below ignores changes.
  ready_ = false;
  // The count comes from the caller's format and is used to index the line array, so it is brought
  // into range before anything loops over it.
  work_.lineCount = std::clamp(work_.lineCount, 0, kStickerMaxLines);
  for (int k = 0; k < 12; ++k) {
    edits_[k].Attach(*this, kMeasures[k].id);
    edits_[k].Setup(-1, 2);
    edits_[k].SetHundredths(work_.*kMeasures[k].field);
  }
  SetCheck(sticker_fmt::Border, work_.border ? 1 : 0);
  SetCheck(sticker_fmt::CutLines, work_.cutLines ? 1 : 0);
  const std::vector<std::string> printers = printerNames ? printerNames() : print::PrinterNames();
  for (const std::string& p : printers) AddString(sticker_fmt::Printer, p);
  if (!work_.printer.empty()) {
    // A stored printer that is not in the list leaves the combo without a selection, and
    // ReadControls then keeps the stored name instead of losing it.
    const int at = FindStringPrefix(sticker_fmt::Printer, -1, work_.printer);
    if (at >= 0) SetCurSel(sticker_fmt::Printer, at);
  }
  sel_ = first_ = 0;
  SetOwnerDraw(sticker_fmt::Preview, [this](ui::DC& dc, const ui::Rect& client) { Paint(dc, client); });
  SetOwnerMouse(sticker_fmt::Preview, [this](const ui::MouseEvent& e) {
    if (e.kind == ui::MouseEvent::kLeftDown) Click(e.y);
  });
  // Width is the one measurement followed while typing, because the preview's scale depends on it.
  // The others are read when OK is pressed.
  On(sticker_fmt::Width, ui::kEnChange, [this] {
    if (!ready_) return;
    work_.width = edits_[0].GetHundredths();
    Refresh();
  });
  OnClick(sticker_fmt::Add, [this] { AddLine(); });
  OnClick(sticker_fmt::Edit, [this] { EditLine(); });
  OnClick(sticker_fmt::Delete, [this] { DeleteLine(); });
  OnClick(sticker_fmt::MoveUp, [this] { MoveLine(-1); });
  OnClick(sticker_fmt::MoveDown, [this] { MoveLine(1); });
  // Enter's hidden button: OK with Ctrl held or from OK itself, else the next field.
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
  dialogs::Keys().Activate(dialogs::kKeySticker, this, Handle());
  ready_ = true;
  Refresh();
  return true;
}

// The key route holds a pointer to this dialog, so it is taken on activation and given up when
// another window becomes active.
void CStickerFmtDlg::OnActivate(bool active) {
  if (active) dialogs::Keys().Activate(dialogs::kKeySticker, this, Handle());
  else dialogs::Keys().Deactivate(dialogs::kKeySticker, this);
}

void CStickerFmtDlg::OnDestroy() {
  CBaseDlg::OnDestroy();
  dialogs::KeyRouting& keys = dialogs::Keys();
  // Deactivates the route only if this window still holds it, as another dialog may have taken it
  // over. The target is checked separately, so that no pointer to the destroyed dialog stays
  // behind.
  if (keys.keyWnd == Handle()) keys.Deactivate(dialogs::kKeySticker, this);
  if (keys.targets[dialogs::kKeySticker] == this) keys.targets[dialogs::kKeySticker] = nullptr;
}

// Up and Down move the selected line and count as handled even at the first and last line. With
// the focus in a combo they go to the base class instead, so they do not move the line selection
// there.
int CStickerFmtDlg::OnKey(int key) {
  if ((key == ui::kVkUp || key == ui::kVkDown) && work_.lineCount > 0 && !FocusInCombo()) {
    if (key == ui::kVkUp && sel_ > 0) --sel_;
    if (key == ui::kVkDown && sel_ < work_.lineCount - 1) ++sel_;
    Refresh();
    return 1;
  }
  return CBaseDlg::OnKey(key);
}

// Needed after any change to the lines, the selection or the width. Layout comes first because
// Paint relies on the stored scale, first line and tops, and would otherwise draw the new lines at
// the old positions.
void CStickerFmtDlg::Refresh() {
  LayOut();
  Invalidate();
}

void CStickerFmtDlg::LayOut() {
  const ui::Rect area = CtrlRect(sticker_fmt::Preview);
  const int w = area.Width(), h = area.Height();
  // The scale is the preview's pixels per inch of sticker divided by this text height. With a
  // preview 300 pixels wide, a width of 200 (2.00 inches) and tm 80, that is 150 / 80 = 1.875, so
  // a cell of height -8 is drawn at -15. A width of 0 or less gives scale 1.
  const int tm = TextHeightOf(ui::Font("Arial", -72));
  // The sticker's width fills the preview's width.
  scale_ = work_.width > 0 ? w / (work_.width / 100.0) / tm : 1.0;
  if (sel_ < first_) first_ = sel_;
  for (;;) {
    tops_.clear();
    selBand_ = {};
    int y = 0;
    bool retry = false;
    // Lines are taken as long as they start above the bottom edge, so the last one may be cut off.
    // tops_[k] belongs to line first_ + k, which Paint and Click depend on.
    for (int l = first_; l < work_.lineCount && y < h; ++l) {
      const int lh = LineHeight(work_.lines[size_t(l)], scale_);
      tops_.push_back(y);
      if (l == sel_) {
        if (y + lh > h && first_ < sel_) {
          ++first_;
          retry = true;
          break;
        }
        selBand_ = {0, y, w, y + lh};
      }
      y += lh;
    }
    if (!retry) break;
  }
}

void CStickerFmtDlg::Paint(ui::DC& dc, const ui::Rect& client) {
  // The last band may reach past the bottom of the preview, so drawing is clipped to it.
  dc.SetClip(client);
  dc.FillSolid(client, kGrey);
  dc.SetBkTransparent(true);
  static const unsigned kAlign[3] = {ui::kDtLeft, ui::kDtCenter, ui::kDtRight};
  for (size_t k = 0; k < tops_.size(); ++k) {
    const int l = first_ + int(k);
    const auto& cells = work_.lines[size_t(l)];
    // Has to be computed from the same scale as in LayOut, or the bands would not meet the stored
    // tops.
    const int lh = LineHeight(cells, scale_);
    const ui::Rect band{client.left, client.top + tops_[k], client.right, client.top + tops_[k] + lh};
    const bool selected = l == sel_;
    // The selected line is drawn inverted: black band, white ink.
    dc.FillSolid(band, selected ? kBlack : kWhite);
    for (int c = 0; c < 3; ++c) {
      const StickerCell& cell = cells[size_t(c)];
      if (cell.text.empty()) continue;
      const ui::ColorRef ink = selected ? kWhite : ui::ColorRef(cell.color);
      // When the encoder returns nothing for a barcode cell, its text is drawn as ordinary text
      // further down.
      const std::string glyphs = cell.barcode ? CBarCode::EncodeCode128(cell.text) : std::string();
      if (!glyphs.empty()) {
        // Width of the narrowest bar, a twelfth of the scaled height in whole pixels and at least
        // 1: height -24 at scale 1.5 gives 36 / 12 = 3.
        const int module = std::max(1, int(-cell.height * scale_) / 12);
        int width = 0;
        // This first call only measures. The starting point of centred and right-aligned bars
        // depends on the full width: bars 180 wide in a band of 300 start at 60 in the middle
        // column and at 120 in the right one.
        Code128Bars(glyphs, 0, module, &width);
        int left = band.left;
        if (c == 1) left = band.left + (band.Width() - width) / 2;
        if (c == 2) left = band.right - width;
        for (const BarRect& b : Code128Bars(glyphs, left, module, nullptr))
          dc.FillSolid({b.x, band.top + 1, b.x + b.width, band.bottom - 1}, ink);
        continue;
      }
      dc.SelectFont(CellFont(cell, scale_));
      dc.SetTextColor(ink);
      dc.DrawText(cell.text, band, kAlign[c] | ui::kDtSingleLine | ui::kDtVCenter | ui::kDtNoPrefix);
    }
  }
  dc.ClearClip();
}

// Picks the last shown line whose top is at or above the click. With tops 0, 40 and 80, a click at
// 55 selects the second shown line, and one below the last band selects the last shown line.
void CStickerFmtDlg::Click(int y) {
  if (work_.lineCount <= 0 || tops_.empty()) return;
  int k = 0;
  while (k + 1 < int(tops_.size()) && tops_[size_t(k) + 1] <= y) ++k;
  sel_ = first_ + k;
  Refresh();
}

void CStickerFmtDlg::AddLine() {
  if (work_.lineCount >= kStickerMaxLines) return;
  // The dialog edits the slot just past the last line, which becomes part of the format only when
  // OK raises the count. After Cancel it stays outside the count, and the next Add fills it with
  // defaults again.
  auto& line = work_.lines[size_t(work_.lineCount)];
  for (StickerCell& c : line) c = StickerCell{-8, "Arial", 0, 0, "", 0};
  CStickerLineDlg dlg(line, Handle());
  if (dlg.DoModal() == ui::kIdOk) ++work_.lineCount;
  Refresh();
}

void CStickerFmtDlg::EditLine() {
  if (sel_ < 0 || sel_ >= work_.lineCount) return;
  CStickerLineDlg dlg(work_.lines[size_t(sel_)], Handle());
  if (dlg.DoModal() == ui::kIdOk) Refresh();
}

void CStickerFmtDlg::DeleteLine() {
  if (work_.lineCount < 2 || sel_ >= work_.lineCount) return;  // a format keeps one line
  // The lines below close the gap and the freed slot is cleared. Deleting the last line moves the
  // selection up: of three lines with the third selected, two remain and the second is selected.
  for (int l = sel_; l + 1 < work_.lineCount; ++l) work_.lines[size_t(l)] = work_.lines[size_t(l) + 1];
  --work_.lineCount;
  work_.lines[size_t(work_.lineCount)] = {};
  if (sel_ >= work_.lineCount) sel_ = work_.lineCount - 1;
  Refresh();
}

// Swaps the selected line with its neighbour and does nothing at either end. The selection follows
// the line, so repeated clicks keep moving the same one.
void CStickerFmtDlg::MoveLine(int by) {
  const int to = sel_ + by;
  if (sel_ < 0 || sel_ >= work_.lineCount || to < 0 || to >= work_.lineCount) return;
  std::swap(work_.lines[size_t(sel_)], work_.lines[size_t(to)]);
  sel_ = to;
  Refresh();
}

// Fills work_ from the controls even when it then returns false. The dialog stays open in that
// case and the caller's format is untouched.
bool CStickerFmtDlg::ReadControls() {
  for (int k = 0; k < 12; ++k) work_.*kMeasures[k].field = edits_[k].GetHundredths();
  const int printer = GetCurSel(sticker_fmt::Printer);
  if (printer >= 0) work_.printer = GetItemText(sticker_fmt::Printer, printer).substr(0, 299);
  work_.border = GetCheck(sticker_fmt::Border) ? 1 : 0;
  work_.cutLines = GetCheck(sticker_fmt::CutLines) ? 1 : 0;
  if (!StickerSizeValid(work_)) {
    core::MsgBoxIdWarn(kMsgSizeNotPositive);
    // If both sizes are wrong, the focus goes to the width first.
    SetFocus(work_.width <= 0 ? sticker_fmt::Width : sticker_fmt::Height);
    return false;
  }
  return StickerFits();
}

// Sizes, spacing and margins that leave no sticker on the printer's page
// would make the print run place nothing, page after page.
bool CStickerFmtDlg::StickerFits() {
  int dpi = 0;
  ui::Size page{};
  const bool measured = measurePage ? measurePage(work_.printer, dpi, page) : PageOfPrinter(work_.printer, dpi, page);
  StickerGrid grid;
  // A page that cannot be measured does not block OK. The grid itself is not kept; only whether it
  // can be computed matters here.
  if (!measured || ComputeStickerGrid(work_, dpi, dpi, page.cx, page.cy, grid)) return true;
  core::MsgBoxIdWarn(kMsgNoStickerFits, work_.printer);
  SetFocus(sticker_fmt::Width);
  return false;
}

void CStickerFmtDlg::OnOK() {
  // Both the size check and the page check must pass before the caller's format is overwritten, so
  // it gets either the whole edited format or nothing.
  if (!ReadControls()) return;
  fmt_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint

// Header / Footer designer: a working copy of the band, the current line's
// cells shown in and read from the controls, the line list operations, the
// routed keys, and the preview drawn as the band prints (texts as written)
// with the current line inverted while the highlight blinks on.
#include "printing/ui/hdrftrdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialogs/keyroute.h"
#include "ids/dialogs/printing.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys.h"
#include "printing/page/band_draw.h"
#include "printing/page/page_join.h"
#include "printing/ui/lstrvar.h"

namespace printing {

namespace hdr_ftr = dlgid::hdr_ftr;

namespace {

constexpr size_t kMaxText = 80, kMaxFace = 39;
// Sizes are stored as negative numbers, so the largest text has the lowest value and growing means
// subtracting. Indents are in hundredths of an inch, so one step is a tenth.
constexpr int kLargest = -72, kSmallest = -6, kIndentStep = 10;
constexpr ui::ColorRef kPreviewGrey = 0xC0C0C0;
constexpr const char* kAlignments[] = {"Top Aligned", "Bottom Aligned", "Vertically Centred"};
constexpr int kInsertFlags = 0x11;  // Company and Other Variables

// The labels: "%dpt" of the size, "%d.%d''" of the indent's inches and tenths.
std::string SizeText(int32_t size) { return std::to_string(-size) + "pt"; }
// The sign is dropped and the hundredths are cut, not rounded: -125 shows as 1.2''.
std::string IndentText(int32_t indent) {
  const int a = std::abs(indent);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%d''", a / 100, (a % 100) / 10);
  return buf;
}

// The indent range of a cell, in hundredths of an inch.
void IndentRange(int c, int& low, int& high) {
  // The left cell moves only to the right (0 to 500), the right cell only to the left (-500 to 0),
  // and the middle one up to five inches either way.
  low = c == 0 ? 0 : -500;
  high = c == 2 ? 0 : 500;
}

}  // namespace

// Every edit goes to work_; band_ refers to the caller's band, which must outlive the dialog and
// is written only by OnOK.
CHdrFtrDlg::CHdrFtrDlg(Band& band, const char* caption, ui::WindowHandle parent)
    : CBaseDlg(hdr_ftr::kDialog, parent, "DLG_HDRFTR.HTM"), band_(band), work_(band),
      caption_(caption ? caption : "Header / Footer") {}

bool CHdrFtrDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  // A function set before the dialog opens is kept; the built-in prompt only fills the gap.
  if (!insertVariable) {
    insertVariable = [this](std::string& field) { return InsertVariable(kInsertFlags, field, Handle()); };
  }
  const std::vector<std::string> faces = ui::FontFaces();
  for (int c = 0; c < 3; ++c) {
    SetStrings(kFace[size_t(c)], faces);
    // The order of these strings matters: SetAlignment and ShowLine use the list index 0, 1, 2 for
    // top, bottom and centre.
    for (const char* a : kAlignments) AddString(kAlign[size_t(c)], a);
    SetLimit(kEdit[size_t(c)], int(kMaxText));
  }
  SetTimer(kTimer, kTickMs);
  SetWindowText(caption_);

  for (int c = 0; c < 3; ++c) {
    const size_t i = size_t(c);
    On(kEdit[i], ui::kEnChange, [this, c] {
      // ShowLine raises loading_ while it fills the controls, so that its own texts are not taken
      // for typing and stored again.
      if (loading_ || !HasLines()) return;
      Cell(c).text = GetText(kEdit[size_t(c)]).substr(0, kMaxText);
      Changed();
    });
    On(kEdit[i], ui::kEnSetFocus, [this, c] {
      // Remembered for InsertVariableText, which may run when the focus has already moved from the
      // edit to the button.
      lastEdit_ = kEdit[size_t(c)];
      SetText(hdr_ftr::Hint, kHintText);
    });
    On(kEdit[i], ui::kEnKillFocus, [this, c] {
      // The selection as the edit loses the focus (to "Insert Variable").
      GetEditSel(kEdit[size_t(c)], lastSelStart_, lastSelEnd_);
      SetText(hdr_ftr::Hint, "");
    });
    On(kFace[i], ui::kSelChange, [this, c] {
      const int sel = GetCurSel(kFace[size_t(c)]);
      if (loading_ || !HasLines() || sel < 0) return;
      Cell(c).face = GetItemText(kFace[size_t(c)], sel).substr(0, kMaxFace);
      Changed();
    });
    // Plus passes -1 because sizes are negative: 12 points is -12, and one step larger is -13.
    OnClick(kPlus[i], [this, c] { ChangeSize(c, -1); });
    OnClick(kMinus[i], [this, c] { ChangeSize(c, 1); });
    OnClick(kLeftBtn[i], [this, c] { ChangeIndent(c, -kIndentStep); });
    OnClick(kRightBtn[i], [this, c] { ChangeIndent(c, kIndentStep); });
    struct Style {
      const std::array<int, 3>& ids;
      int32_t flag;
    };
    for (Style s : {Style{kBold, kCellBold}, Style{kItalic, kCellItalic}, Style{kULine, kCellUnderline}}) {
      const int id = s.ids[i];
      const int32_t flag = s.flag;
      OnClick(id, [this, c, id, flag] {
        if (!HasLines()) return;
        // The flag is set to match the box, not flipped, so the two agree after the click.
        // ToggleFlag, used by the keys, works the other way round.
        Cell(c).flags = GetCheck(id) ? (Cell(c).flags | flag) : (Cell(c).flags & ~flag);
        Changed();
      });
    }
    On(kAlign[i], ui::kSelChange, [this, c] { SetAlignment(c); });
    OnClick(kColor[i], [this, c] {
      if (!HasLines()) return;
      ui::ColorRef color = Cell(c).color;
      if (!ui::PickColor(color)) return;
      Cell(c).color = color;
      Changed();
    });
    // Turning the logo on starts with logo 1, and 0 means text. The three choice buttons must have
    // consecutive ids, as button n is found by adding n to the first.
    OnClick(kLogo[i], [this, c] { SetLogo(c, GetCheck(kLogo[size_t(c)]) ? 1 : 0); });
    for (int n = 0; n < 3; ++n) OnClick(kLogo1[i] + n, [this, c, n] { SetLogo(c, n + 1); });
  }
  struct Border {
    int id;
    int32_t bit;
  };
  for (Border b : {Border{hdr_ftr::BorderTop, kBorderTop}, Border{hdr_ftr::BorderBottom, kBorderBottom},
                   Border{hdr_ftr::BorderLeft, kBorderLeft}, Border{hdr_ftr::BorderRight, kBorderRight}}) {
    OnClick(b.id, [this, b] {
      if (!HasLines()) return;
      // Borders, like the back colour, belong to the whole line and not to one of its cells.
      int32_t& bits = work_.lines[size_t(cur_)].border;
      bits = GetCheck(b.id) ? (bits | b.bit) : (bits & ~b.bit);
      Changed();
    });
  }
  OnClick(hdr_ftr::BackColor, [this] {
    if (!HasLines()) return;
    ui::ColorRef color = work_.lines[size_t(cur_)].back;
    if (!ui::PickColor(color)) return;
    work_.lines[size_t(cur_)].back = color;
    Changed();
  });
  OnClick(hdr_ftr::AddLine, [this] { AddLine(); });
  OnClick(hdr_ftr::Delete, [this] { DeleteLine(); });
  OnClick(hdr_ftr::MoveUp, [this] { MoveLine(-1); });
  OnClick(hdr_ftr::MoveDown, [this] { MoveLine(1); });
  OnClick(hdr_ftr::InsertVar, [this] { InsertVariableText(); });
  SetOwnerDraw(hdr_ftr::Preview, [this](ui::DC& dc, const ui::Rect& client) { Paint(dc, client); });
  OnClick(hdr_ftr::Preview, [this] { ClickPreview(OwnerClickPoint(hdr_ftr::Preview)); });

  dialogs::Keys().Activate(dialogs::kKeyDesigner, this, Handle());
  if (HasLines()) ShowLine();
  EnableLineControls();
  if (!HasLines()) SetFocus(hdr_ftr::AddLine);
  return !HasLines();
}

void CHdrFtrDlg::OnActivate(bool active) {
  if (active) dialogs::Keys().Activate(dialogs::kKeyDesigner, this, Handle());
  else dialogs::Keys().Deactivate(dialogs::kKeyDesigner, this);
}

void CHdrFtrDlg::OnDestroy() {
  KillTimer(kTimer);
  CBaseDlg::OnDestroy();
  dialogs::KeyRouting& keys = dialogs::Keys();
  if (keys.keyWnd == Handle()) keys.Deactivate(dialogs::kKeyDesigner, this);
  // The slot is cleared apart from Deactivate, so no pointer to this dialog stays behind when the
  // key window has already changed.
  if (keys.targets[dialogs::kKeyDesigner] == this) keys.targets[dialogs::kKeyDesigner] = nullptr;
}

void CHdrFtrDlg::OnOK() {
  // The whole band is replaced at once, so ending the dialog in another way leaves the caller's
  // band as it was.
  band_ = work_;
  EndDialog(ui::kIdOk);
}

// Copies the current line from work_ into the controls. To be called whenever cur_ or the line's
// place changes. The clamp needs at least one line, which the check before it ensures.
void CHdrFtrDlg::ShowLine() {
  if (!HasLines()) return;
  cur_ = std::clamp(cur_, 0, work_.Used() - 1);
  loading_ = true;
  const BandLine& line = work_.lines[size_t(cur_)];
  for (int c = 0; c < 3; ++c) {
    const size_t i = size_t(c);
    const BandCell& cell = line.cells[i];
    SetText(kEdit[i], cell.text);
    // An empty face clears the selection; otherwise the list is searched for an entry that begins
    // with the stored name.
    SetCurSel(kFace[i], cell.face.empty() ? -1 : FindStringPrefix(kFace[i], -1, cell.face));
    SetCheck(kBold[i], (cell.flags & kCellBold) ? 1 : 0);
    SetCheck(kItalic[i], (cell.flags & kCellItalic) ? 1 : 0);
    SetCheck(kULine[i], (cell.flags & kCellUnderline) ? 1 : 0);
    // If several alignment bits are set, top wins over bottom and bottom over centre; with none
    // set, nothing is selected.
    SetCurSel(kAlign[i], (cell.flags & kCellTop) ? 0 : (cell.flags & kCellBottom) ? 1 : (cell.flags & kCellVCenter) ? 2 : -1);
    const bool logo = cell.logo != 0;
    SetCheck(kLogo[i], logo ? 1 : 0);
    // The edit and the three logo buttons take turns: exactly one of the two is shown for a cell.
    Show(kEdit[i], !logo);
    for (int n = 0; n < 3; ++n) Show(kLogo1[i] + n, logo);
    // The clamp affects only the button: a stored logo of 7 checks the third one, and the cell
    // keeps its 7.
    if (logo) CheckRadio(kLogo1[i], kLogo1[i] + 2, kLogo1[i] + std::clamp(cell.logo, 1, 3) - 1);
    SetText(kIndentLabel[i], IndentText(cell.indent));
    SetText(kSizeLabel[i], SizeText(cell.size));
  }
  SetCheck(hdr_ftr::BorderTop, (line.border & kBorderTop) ? 1 : 0);
  SetCheck(hdr_ftr::BorderBottom, (line.border & kBorderBottom) ? 1 : 0);
  SetCheck(hdr_ftr::BorderLeft, (line.border & kBorderLeft) ? 1 : 0);
  SetCheck(hdr_ftr::BorderRight, (line.border & kBorderRight) ? 1 : 0);
  loading_ = false;
  EnableLineControls();
}

// Add Line is left out here on purpose of use: it is the way out of an empty band. ShowLine does
// nothing without lines, so the cells are put back to an empty band's look here.
void CHdrFtrDlg::EnableLineControls() {
  const bool lines = HasLines();
  for (int c = 0; c < 3; ++c) {
    const size_t i = size_t(c);
    for (int id : {kEdit[i], kFace[i], kPlus[i], kMinus[i], kLeftBtn[i], kRightBtn[i], kBold[i], kItalic[i],
                   kULine[i], kColor[i], kAlign[i], kLogo[i], kLogo1[i], kLogo1[i] + 1, kLogo1[i] + 2})
      Enable(id, lines);
    if (!lines) {
      for (int n = 0; n < 3; ++n) Show(kLogo1[i] + n, false);
      Show(kEdit[i], true);
    }
  }
  for (int id : {hdr_ftr::BorderTop, hdr_ftr::BorderBottom, hdr_ftr::BorderLeft, hdr_ftr::BorderRight, hdr_ftr::BackColor, hdr_ftr::Delete, hdr_ftr::InsertVar})
    Enable(id, lines);
  Enable(hdr_ftr::MoveUp, lines && cur_ > 0);
  Enable(hdr_ftr::MoveDown, lines && cur_ < work_.Used() - 1);
}

void CHdrFtrDlg::Changed() { Invalidate(); }

// A delta of -1 enlarges and 1 shrinks. The check comes before the step: -71 may still go to -72,
// where growing stops, and shrinking stops at -6.
void CHdrFtrDlg::ChangeSize(int c, int delta) {
  if (!HasLines()) return;
  int32_t& size = Cell(c).size;
  if (delta < 0 && size < kLargest + 1) return;  // at most 72 points
  if (delta > 0 && size >= kSmallest) return;    // at least 6 points
  size += delta;
  SetText(kSizeLabel[size_t(c)], SizeText(size));
  Changed();
}

void CHdrFtrDlg::ChangeIndent(int c, int delta) {
  if (!HasLines()) return;
  int low = 0, high = 0;
  IndentRange(c, low, high);
  int32_t& indent = Cell(c).indent;
  // A step that would leave the range is refused whole, not shortened: a left cell at 5 stays at 5
  // when asked to move by -10.
  if (indent + delta < low || indent + delta > high) return;
  indent += delta;
  SetText(kIndentLabel[size_t(c)], IndentText(indent));
  Changed();
}

// No click has changed the box on this path, so the flag is flipped first and the box is then set
// from it.
void CHdrFtrDlg::ToggleFlag(int c, int32_t flag) {
  if (!HasLines()) return;
  Cell(c).flags ^= flag;
  const size_t i = size_t(c);
  const int id = flag == kCellBold ? kBold[i] : flag == kCellItalic ? kItalic[i] : kULine[i];
  SetCheck(id, (Cell(c).flags & flag) ? 1 : 0);
  Changed();
}

void CHdrFtrDlg::SetAlignment(int c) {
  const int sel = GetCurSel(kAlign[size_t(c)]);
  if (loading_ || !HasLines() || sel < 0) return;
  int32_t& flags = Cell(c).flags;
  // The three alignments exclude each other, so the old bit must go before the new one is set.
  flags &= ~(kCellTop | kCellBottom | kCellVCenter);
  flags |= sel == 0 ? kCellTop : sel == 1 ? kCellBottom : kCellVCenter;
  Changed();
}

// ShowLine is needed to swap the edit and the logo buttons. The cell's text is not touched, so it
// is back when the logo is turned off.
void CHdrFtrDlg::SetLogo(int c, int logo) {
  if (!HasLines()) return;
  Cell(c).logo = logo;
  ShowLine();
  Changed();
}

// The new line goes to the end, whichever line is current, and becomes the current one. At the
// designer's limit nothing happens.
void CHdrFtrDlg::AddLine() {
  const int used = work_.Used();
  if (used >= Band::kDesignerMaxLines) return;
  work_.lines[size_t(used)] = BandLine{};
  work_.count = used + 1;
  cur_ = used;
  ShowLine();
  SetFocus(kEdit[0]);
  Changed();
}

void CHdrFtrDlg::DeleteLine() {
  const int used = work_.Used();
  if (used == 0) return;
  for (int i = cur_; i + 1 < used; ++i) work_.lines[size_t(i)] = work_.lines[size_t(i + 1)];
  work_.lines[size_t(used - 1)] = BandLine{};
  work_.count = used - 1;
  cur_ = std::max(0, std::min(cur_, work_.count - 1));
  if (HasLines()) {
    ShowLine();
  } else {
    // With the last line gone ShowLine would return at once, so the controls are switched off
    // directly.
    EnableLineControls();
    SetFocus(hdr_ftr::AddLine);
  }
  Changed();
}

// cur_ goes along with the moved line, so repeated moves carry the same line.
void CHdrFtrDlg::MoveLine(int by) {
  const int other = cur_ + by;
  if (!HasLines() || other < 0 || other >= work_.Used()) return;
  std::swap(work_.lines[size_t(cur_)], work_.lines[size_t(other)]);
  cur_ = other;
  ShowLine();
  Changed();
}

void CHdrFtrDlg::InsertVariableText() {
  std::string field;
  // A false result from the prompt leaves text and cell unchanged.
  if (!HasLines() || !insertVariable || !insertVariable(field)) return;
  const int edit = lastEdit_;
  std::string text = GetText(edit);
  int start = lastSelStart_, end = lastSelEnd_;
  // The positions saved on losing the focus are used unless the edit still has it; then the live
  // selection counts.
  if (FocusId() == edit) GetEditSel(edit, start, end);
  // Saved positions can be beyond the text, for instance after another line was shown; the
  // insertion then falls back to the end.
  if (start < 0 || size_t(start) > text.size()) start = int(text.size());
  if (end < start || size_t(end) > text.size()) end = start;
  text.insert(size_t(end), field);
  if (text.size() > kMaxText) text.resize(kMaxText);
  SetText(edit, text);
  // The cell is stored here directly, so it does not depend on a change notice from SetText.
  for (int c = 0; c < 3; ++c)
    if (kEdit[size_t(c)] == edit) Cell(c).text = text;
  Changed();
  const int caret = std::min(int(text.size()), start + int(field.size()));
  SetFocus(edit);
  SetEditSel(edit, caret, caret);
}

int CHdrFtrDlg::FocusedCell() const {
  const int focus = FocusId();
  for (int c = 0; c < 3; ++c)
    if (kEdit[size_t(c)] == focus) return c;
  return -1;
}

int CHdrFtrDlg::OnKey(int key) {
  if (HasLines()) {
    const bool ctrl = ui::CurrentKeyMods().ctrl;
    const int focus = FocusId();
    // In a face list Up and Down are not taken for changing lines but passed on to the base class.
    const bool inFace = std::find(kFace.begin(), kFace.end(), focus) != kFace.end();
    if (!ctrl && (key == ui::kVkUp || key == ui::kVkDown) && !inFace) {
      const int next = cur_ + (key == ui::kVkUp ? -1 : 1);
      if (next >= 0 && next < work_.Used()) {
        cur_ = next;
        ShowLine();
        Changed();
      }
      // The key counts as handled even at the first or last line, where cur_ stays.
      return 1;
    }
    // The Ctrl keys need a cell to act on, so they work only while one of the three edits has the
    // focus; otherwise the key goes to the base class.
    const int c = FocusedCell();
    if (ctrl && c >= 0) {
      switch (key) {
        case ui::kVkLeft: ChangeIndent(c, -kIndentStep); return 1;
        case ui::kVkRight: ChangeIndent(c, kIndentStep); return 1;
        case 'B': ToggleFlag(c, kCellBold); return 1;
        case 'I': ToggleFlag(c, kCellItalic); return 1;
        case 'U': ToggleFlag(c, kCellUnderline); return 1;
        case ui::kVkAdd: ChangeSize(c, -1); return 1;
        case ui::kVkSubtract: ChangeSize(c, 1); return 1;
        default: break;
      }
    }
  }
  return CBaseDlg::OnKey(key);
}

void CHdrFtrDlg::OnTimer(int timerId) {
  if (timerId != kTimer) return;
  // The highlight is on for the first kOnTicks ticks of each cycle and off for the rest. The
  // preview is redrawn only when that state turns, not at each tick.
  tick_ = (tick_ + 1) % kCycleTicks;
  const bool on = tick_ < kOnTicks;
  if (on == highlight_) return;
  highlight_ = on;
  Invalidate();
}

// Uses the tops left in drawn_ by the last drawing. With tops 0 and 30 and the bottom at 50, a
// click at 35 picks the second line, and one at 70 the last drawn. Fewer than two entries mean
// that no line was drawn.
void CHdrFtrDlg::ClickPreview(ui::Point p) {
  if (!HasLines() || drawn_.size() < 2) return;
  int line = drawn_[drawn_.size() - 2].first;  // below the lines: the last drawn
  for (size_t i = 0; i + 1 < drawn_.size(); ++i) {
    if (p.y >= drawn_[i].second && p.y < drawn_[i + 1].second) {
      line = drawn_[i].first;
      break;
    }
  }
  cur_ = line;
  ShowLine();
  const int width = std::max(1, CtrlRect(hdr_ftr::Preview).Width());
  // The width is split into thirds for the cells: in a preview 300 wide, x 150 gives 450 / 300 =
  // 1, the middle cell.
  SetFocus(kEdit[size_t(std::clamp(p.x * 3 / width, 0, 2))]);
  Changed();
}

// Lines from the first shown, as the band prints them at the area's own
// inch (an eighth of its width); the first line shown follows the current
// line. drawn_ keeps each drawn line's top and, last, the bottom.
void CHdrFtrDlg::DrawLines(ui::DC& dc, const ui::Rect& area) {
  dc.FillSolid(area, kPreviewGrey);
  drawn_.clear();
  const int used = work_.Used();
  if (used == 0 || area.Width() <= 0) return;
  const int inch = std::max(1, area.Width() / 8);
  dc.SelectFont(ui::Font("Arial", kLargest));
  BandDrawEnv env;
  // The height of 72 point text is taken as one inch. An area 640 wide has an inch of 80 pixels;
  // if the text measures 100, the scale is 0.8.
  env.scale = double(inch) / std::max(1, dc.GetTextMetrics().height);
  env.dpi = inch;
  env.body = RptBodyFont{-12, "arial", 0};
  env.rawTexts = true;
  for (int i = 0; i < 3; ++i) env.logos[i] = &CompanyLogos().logo[i];
  cur_ = std::clamp(cur_, 0, used - 1);
  if (cur_ < first_) first_ = cur_;
  first_ = std::clamp(first_, 0, used - 1);
  Band view;
  // Moves first_ down until the current line's bottom fits, measuring again each time. With an
  // area 100 high, lines of 40 and cur_ at 3, the heights are 160, 120, then 80, so first_ ends at
  // 2. It stops at cur_ at the latest, even if that line alone is too tall.
  for (;;) {
    view.count = used - first_;
    for (int i = first_; i < used; ++i) view.lines[size_t(i - first_)] = work_.lines[size_t(i)];
    MeasureBand(dc, view, env);
    int bottom = area.top;
    for (int i = first_; i <= cur_; ++i) bottom += view.lines[size_t(i - first_)].height;
    if (bottom <= area.bottom || first_ >= cur_) break;
    ++first_;
  }
  int top = area.top;
  for (int i = first_; i < used && top < area.bottom; ++i) {
    drawn_.push_back({i, top});
    top += view.lines[size_t(i - first_)].height;
  }
  // The closing entry is no line; it gives the last one its bottom, so readers of drawn_ must stop
  // one entry early.
  drawn_.push_back({-1, top});
  view.count = int(drawn_.size()) - 1;
  PrnCtx ctx{};
  // The last line may start inside the area and end below it; the clip cuts off the rest.
  dc.SetClip(area);
  dc.SelectPen(0, 1);
  DrawBand(dc, view, ctx, area.left, area.right, area.top, env);
  dc.ClearClip();
}

ui::Bitmap CHdrFtrDlg::RenderPreview(int width, int height) {
  ui::Bitmap bmp = ui::Bitmap::Create(std::max(1, width), std::max(1, height), kPreviewGrey);
  {
    // The inner block ends the DC before the pixels are read and inverted.
    ui::DC dc(bmp);
    DrawLines(dc, ui::Rect{0, 0, width, height});
  }
  if (highlight_) {
    for (size_t i = 0; i + 1 < drawn_.size(); ++i) {
      if (drawn_[i].first != cur_) continue;
      // Limited to the bitmap, as a line's bottom may lie below it. The mask keeps the 24 colour
      // bits: the grey 0xC0C0C0 becomes 0x3F3F3F.
      for (int y = std::max(0, drawn_[i].second); y < std::min(height, drawn_[i + 1].second); ++y)
        for (int x = 0; x < width; ++x) bmp.SetPixel(x, y, ~bmp.Pixel(x, y) & 0xFFFFFF);
    }
  }
  return bmp;
}

void CHdrFtrDlg::Paint(ui::DC& dc, const ui::Rect& client) {
  // The picture is finished in memory and copied in one step, so the inverting is not seen at
  // work. Its origin is 0, so the tops in drawn_ count from the top of the preview.
  const ui::Bitmap picture = RenderPreview(client.Width(), client.Height());
  dc.BitBlt(client.left, client.top, client.Width(), client.Height(), picture, 0, 0);
}

}  // namespace printing

// The training slide show window.
#include "shell/slideshowdlg.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ids/dialogs/shell.h"
#include "platform/sys/fs.h"
#include "platform/ui/sound.h"

namespace shell {

namespace slide_show = dlgid::slide_show;

namespace {
// Shows a table of contents and plays the chosen show's slides in the same area of the window.
// OnInitDialog reads the contents, View loads a show into m_slides, and Next and Previous move
// m_cur. Whoever changes the slide sets m_reload before calling ShowSlide, and the next DrawSlide
// then loads the picture. A timer flips m_blinkOn and redraws twice a second, so DrawSlide runs
// many times for one slide and keeps the loaded picture between runs.
constexpr int kAreaW = 650, kAreaH = 475;
std::string ReadText(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  // Set from the opening alone, so an empty file counts as read and gives an empty text.
  ok = bool(in);
  std::ostringstream s;
  if (ok) s << in.rdbuf();
  return s.str();
}
}  // namespace

CSlideShowDlg::CSlideShowDlg(const std::string& drive, ui::WindowHandle parent)
    : dialogs::CBaseDlg(slide_show::kDialog, parent, ""), m_drive(drive) {
  playSound = [](const std::string& wavPath) {
    if (wavPath.empty()) ui::StopSound();
    else ui::PlaySoundFile(wavPath);
  };
  OnClick(slide_show::View, [this] { View(); });
  On(slide_show::Contents, ui::kDblClick, [this] { View(); });
  OnClick(slide_show::Toc, [this] {
    // ShowToc does not touch the sound, so it is stopped before going back.
    StopSound();
    ShowToc();
  });
  OnClick(slide_show::Next, [this] {
    // On the last slide the button does nothing, which keeps m_cur a valid index.
    if (m_cur + 1 >= SlideCount()) return;
    ++m_cur;
    m_reload = true;
    ShowSlide();
  });
  OnClick(slide_show::Previous, [this] {
    if (m_cur <= 0) return;
    --m_cur;
    m_reload = true;
    ShowSlide();
  });
}

CSlideShowDlg::~CSlideShowDlg() { StopSound(); }

void CSlideShowDlg::StopSound() {
  // The player can be replaced from outside and may be empty; calling an empty std::function would
  // throw.
  if (playSound) playSound("");
}

std::string CSlideShowDlg::ShowFolder() const { return plat::JoinPath(m_drive, "kvsshow"); }

// Needs m_folder, which View sets only after SplitTocLine has accepted the name.
std::string CSlideShowDlg::ShowFile(const std::string& file) const {
  return plat::JoinPath(ShowFolder(), m_folder, file);
}

bool CSlideShowDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  bool ok = false;
  std::string toc = ReadText(plat::JoinPath(ShowFolder(), "toc.txt"), ok);
  // Without a table of contents there is nothing to choose, so the dialog ends as cancelled.
  if (!ok) {
    EndDialog(ui::kIdCancel);
    return true;
  }
  std::istringstream in(toc);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxShowLine) line.resize(kMaxShowLine);
    // A line without '|' is listed whole, though View will not open it, since SplitTocLine refuses
    // it.
    std::string title = line.substr(0, line.find('|'));
    int row = AddString(slide_show::Contents, title);
    // Each line read is kept, even an unusable one, because View takes the selected row as an
    // index into m_tocLines.
    m_tocLines.push_back(line);
    (void)row;
  }
  if (GetCount(slide_show::Contents) > 0) SetCurSel(slide_show::Contents, 0);
  Layout();
  SetOwnerDraw(slide_show::Slide, [this](ui::DC& dc, const ui::Rect& r) { DrawSlide(dc, r); });
  // A flashing shape is shown for 500 ms and hidden for 500 ms. The timer also runs behind the
  // table of contents.
  SetTimer(100, 500, [this] {
    m_blinkOn = !m_blinkOn;
    Invalidate();
  });
  ShowToc();
  return true;
}

// The picture area is 650 x 475 pixels with the title line above it, the
// bottom line below it and the buttons in a column at its right; the window
// grows to hold them.
void CSlideShowDlg::Layout() {
  ui::Rect title = CtrlRect(slide_show::Title), bottom = CtrlRect(slide_show::SlideText), group = CtrlRect(slide_show::Frame);
  // Everything is placed from the title's left and bottom edges: a title ending at 40 puts the
  // picture from 44 to 44 + 475 = 519.
  ui::Rect area{title.left, title.bottom + 4, title.left + kAreaW, title.bottom + 4 + kAreaH};
  MoveCtrl(slide_show::Title, {title.left, title.top, area.right, title.bottom});
  MoveCtrl(slide_show::Slide, area);
  // Picture and contents share one rectangle; ShowToc and View show one and hide the other.
  MoveCtrl(slide_show::Contents, area);
  ui::Rect line{area.left, area.bottom + 4, area.right, area.bottom + 4 + bottom.Height()};
  MoveCtrl(slide_show::SlideText, line);
  int margin = title.left - group.left;
  ui::Rect frame{group.left, group.top, area.right + margin, line.bottom + margin};
  MoveCtrl(slide_show::Frame, frame);
  int x = frame.right + 8;
  for (int id : {1, slide_show::View, slide_show::Previous, slide_show::Next, slide_show::Toc}) {
    ui::Rect b = CtrlRect(id);
    // Only the left edge moves; a button keeps its top and its size.
    MoveCtrl(id, {x, b.top, x + b.Width(), b.bottom});
  }
  ui::Rect w = WindowRect(), c = ClientRect();
  // MoveWindow takes outer sizes, so the difference between window and client area is added for
  // the borders and caption.
  int width = x + CtrlRect(1).Width() + 40 + (w.Width() - c.Width());
  int height = frame.bottom + 12 + (w.Height() - c.Height());
  MoveWindow({w.left, w.top, w.left + width, w.top + height});
  CenterOnParent();
}

void CSlideShowDlg::ShowToc() {
  for (int id : {slide_show::Slide, slide_show::Toc, slide_show::Previous, slide_show::Next}) Show(id, false);
  Show(slide_show::Contents, true);
  Show(slide_show::View, true);
  SetText(slide_show::Title, "Table of Contents");
  SetText(slide_show::SlideText, "");
  SetWindowText("Training Slide Show");
}

void CSlideShowDlg::View() {
  int row = GetCurSel(slide_show::Contents);
  if (row < 0 || row >= int(m_tocLines.size())) return;
  std::string title, folder;
  if (!SplitTocLine(m_tocLines[size_t(row)], title, folder)) return;
  bool ok = false;
  std::string text = ReadText(plat::JoinPath(plat::JoinPath(ShowFolder(), folder), "sshow.txt"), ok);
  // Nothing has been changed up to here, so a show that cannot be read leaves the contents page as
  // it was.
  if (!ok) return;
  m_title = title;
  m_folder = folder;
  m_slides = ParseShow(text);
  m_cur = 0;
  m_reload = true;
  for (int id : {slide_show::Slide, slide_show::Toc, slide_show::Previous, slide_show::Next}) Show(id, true);
  Show(slide_show::Contents, false);
  Show(slide_show::View, false);
  ShowSlide();
}

void CSlideShowDlg::ShowSlide() {
  if (m_cur < 0 || m_cur >= SlideCount()) return;
  const SlideRec& s = m_slides[size_t(m_cur)];
  char caption[300];
  // snprintf cuts the text to the buffer, so a long title cannot overrun it.
  snprintf(caption, sizeof caption, "%s  ( %d / %d )", m_title.c_str(), m_cur + 1, SlideCount());
  SetWindowText(caption);
  Invalidate();
  // The name comes from the show file and is tested before it becomes part of a path. A slide
  // without a sound name plays nothing new and does not stop a sound still playing.
  if (IsShowFileName(s.sound) && playSound) playSound(ShowFile(s.sound + ".wav"));
  SetText(slide_show::Title, s.title);
  SetText(slide_show::SlideText, s.text);
}

void CSlideShowDlg::DrawSlide(ui::DC& dc, const ui::Rect& area) {
  if (m_cur < 0 || m_cur >= SlideCount()) return;
  const SlideRec& s = m_slides[size_t(m_cur)];
  if (s.picture.empty()) return;
  if (m_reload) {
    // Cleared before loading, so a picture that cannot be loaded is not tried again at each blink.
    m_reload = false;
    m_picture = IsShowFileName(s.picture) ? ui::Bitmap::FromFile(ShowFile(s.picture + ".bmp")) : ui::Bitmap();
  }
  ui::Rect full{area.left, area.top, area.left + kAreaW, area.top + kAreaH};
  dc.FillSolid(full, 0xC0C0C0);
  // Without a usable bitmap only the gray area is shown.
  if (m_picture.IsNull()) return;
  // The picture is not scaled: a larger one is cropped at the right and bottom, a smaller one
  // leaves gray around it.
  dc.BitBlt(area.left, area.top, std::min(kAreaW, m_picture.Width()), std::min(kAreaH, m_picture.Height()), m_picture,
            0, 0);
  for (const ShapeRec& sh : s.shapes) {
    if (sh.flash && !m_blinkOn) continue;
    // Shape positions count from the top left corner of the picture area.
    int x = area.left + sh.x, y = area.top + sh.y;
    ui::ColorRef c = ui::ColorRef(sh.color);
    switch (sh.kind) {
      case ShapeRec::kRect:
        dc.SelectPen(c, sh.pen);
        dc.MoveTo(x, y);
        dc.LineTo(area.left + sh.x2, y);
        dc.LineTo(area.left + sh.x2, area.top + sh.y2);
        dc.LineTo(x, area.top + sh.y2);
        dc.LineTo(x, y);
        break;
      case ShapeRec::kArrow: {
        // The tip is at x, y and the offsets lead to the other two corners: a tip at 100, 100
        // pointing left has them at 115, 85 and 115, 115. An unknown direction keeps these values.
        int dx1 = 15, dy1 = -15, dx2 = 15, dy2 = 15;  // pointing left
        if (sh.anchor == ShapeRec::kRight) dx1 = dx2 = -15;
        else if (sh.anchor == ShapeRec::kUp) dx1 = -15, dy1 = 15, dx2 = 15, dy2 = 15;
        else if (sh.anchor == ShapeRec::kDown) dx1 = -15, dy1 = -15, dx2 = 15, dy2 = -15;
        dc.SelectPen(c, 2);
        dc.SelectNullBrush();
        dc.Polygon({{x, y}, {x + dx1, y + dy1}, {x + dx2, y + dy2}});
        break;
      }
      case ShapeRec::kText: {
        // Anchors 1 to 9 become 0 to 8, with the column as remainder and the row as quotient by 3:
        // "br" is 9, then 8, so right and bottom. An unknown anchor becomes 4, the centre.
        int a = sh.anchor > 0 ? sh.anchor - 1 : 4;
        unsigned h = a % 3 == 0 ? ui::kDtLeft : a % 3 == 1 ? ui::kDtCenter : ui::kDtRight;
        unsigned v = a / 3 == 0 ? 0u : a / 3 == 1 ? unsigned(ui::kDtVCenter) : unsigned(ui::kDtBottom);
        dc.SetTextColor(c);
        dc.SetBkTransparent(true);
        dc.DrawText(sh.text, full, h | v | ui::kDtSingleLine | ui::kDtNoPrefix);
        break;
      }
      default: break;
    }
  }
}

// Cancel comes here too, so both ways of closing stop the sound and return kIdOk.
void CSlideShowDlg::OnOK() {
  StopSound();
  EndDialog(ui::kIdOk);
}

}  // namespace shell

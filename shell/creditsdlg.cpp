// The credits dialog.
#include "shell/creditsdlg.h"

#include <ctime>
#include <random>

#include "core/company/global.h"
#include "ids/dialogs/shell.h"
#include "platform/sys/fs.h"
#include "platform/ui/dc.h"
#include "shell/slideshow_file.h"

namespace shell {

namespace credits = dlgid::credits;

namespace {
// Rolls text up the frame on timer 100: the credits, then one entry read from korvo.hum, then a
// closing scroll that ends the dialog. Tick moves the picture one pixel and calls NextRow when the
// current row has run out; NextRow adds the next row to m_shown or changes m_phase. OnPaint works
// out each row's place from m_scrolled and the row's own top, so a row stays unchanged once it is
// added.
constexpr int kHeadingHeight = 20, kLineHeight = 17, kFunHeight = 15;
constexpr ui::ColorRef kBlue = 0xFF0000, kCyan = 0xFFFF00, kAzure = 0xFF8000, kMagenta = 0xFF00FF;
}  // namespace

const std::vector<CCreditsDlg::CreditRow>& CCreditsDlg::Credits() {
  static const std::vector<CreditRow> rows = [] {
    std::vector<CreditRow> r = {
        {0, " Design and Implementation"}, {1, "    Anand Kulkarni"}, {1, "    Priya Deshpande"}, {1, "    Rahul Mehta"},
        {1, " "},
        {0, " User Interface"}, {1, "    Sunita Rao"}, {1, "    Vikram Joshi"}, {1, " "},
        {0, " Documentation"}, {1, "    Meera Iyer"}, {1, "    Arjun Nair"}, {1, "    Kavita Shah"}, {1, "    Rohan Das"},
        {1, " "},
        {0, " Testing"}, {1, "    Neha Gupta"}, {1, "    Sanjay Patil"}, {1, "    Farah Khan"}, {1, "    Tushar Bhat"},
        {1, " "},
        {0, " Reports"}, {1, "    Deepak Menon"}, {1, "    Lata Pillai"}, {1, "    Omkar Sawant"}, {1, " "},
        {0, " Special Thanks"}, {1, "    Our customers"}, {1, "    Our dealers"}, {1, "    Our families"},
        {1, "    Everyone who sent a bug report"}, {1, " "},
    };
    // Twenty-one blank rows of 18 ticks each put 378 pixels before the last heading. That heading
    // must stay last: NextRow takes the row at size() - 1 as the door to the fun part.
    for (int i = 0; i < 21; ++i) r.push_back({1, " "});
    r.push_back({0, " And Now Some Fun..."});
    return r;
  }();
  return rows;
}

CCreditsDlg::CCreditsDlg(ui::WindowHandle parent) : dialogs::CBaseDlg(credits::kDialog, parent, "DLG_CREDITS.HTM") {}

bool CCreditsDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  CenterOnParent();
  std::mt19937 rng(unsigned(std::time(nullptr)));
  m_fun = ReadHumEntry(plat::JoinPath(core::Global().ProgramPath(), "korvo.hum"), unsigned(rng()));
  SetTimer(100, 10, [this] { Tick(); });
  return true;
}

void CCreditsDlg::OnDestroy() {
  KillTimer(100);
  dialogs::CBaseDlg::OnDestroy();
}

// A row with m_remaining 20 lasts 21 ticks, counting the one that adds it. A heading added at
// scroll 0 is therefore followed by a row at scroll 21, one pixel below it.
void CCreditsDlg::NextRow() {
  const auto& rows = Credits();
  ++m_row;
  if (m_phase == kCredits) {
    // The last row opens the fun part; with nothing to show the credits end.
    if (m_row == int(rows.size()) - 1 && m_fun.empty()) {
      EndDialog(ui::kIdOk);
      return;
    }
    if (m_row < int(rows.size())) {
      const CreditRow& r = rows[size_t(m_row)];
      m_remaining = r.kind == 0 ? kHeadingHeight : kLineHeight;
      m_shown.push_back({r.text, r.kind, m_scrolled, m_remaining});
      return;
    }
    m_phase = kFun;
    m_row = -1;
    SetTimer(100, 150, [this] { Tick(); });
    Show(credits::PressEnter, true);
    NextRow();
    return;
  }
  if (m_phase == kFun) {
    if (m_row < int(m_fun.size())) {
      m_remaining = kFunHeight;
      m_shown.push_back({m_fun[size_t(m_row)], 2, m_scrolled, m_remaining});
      return;
    }
    m_phase = kFinal;
    // 30 * 15 = 450 more ticks let the last lines climb before Tick closes the dialog, about 67
    // seconds at 150 ms.
    m_finalLeft = 30 * kFunHeight;
  }
}

void CCreditsDlg::Tick() {
  if (!HasWindow()) return;
  if (m_phase == kFinal) {
    if (m_finalLeft-- <= 0) {
      EndDialog(ui::kIdOk);
      return;
    }
  } else if (m_remaining > 0) {
    --m_remaining;
  } else {
    NextRow();
    // NextRow may have ended the dialog, and the change to kFinal adds no row, so neither case
    // scrolls on this tick.
    if (!HasWindow() || m_phase == kFinal) return;
  }
  ++m_scrolled;
  Invalidate();
}

void CCreditsDlg::OnPaint(ui::DC& dc) {
  dialogs::CBaseDlg::OnPaint(dc);
  ui::Rect frame = CtrlRect(credits::Frame);
  ui::Rect r{frame.left + 2, frame.top + 3 + 8, frame.right - 4, frame.bottom - 2};
  dc.FillSolid(r, 0xC0C0C0);
  dc.SetClip(r);
  dc.SetBkTransparent(true);
  int indent = m_phase == kCredits ? 0 : r.Width() / 20;
  for (const Shown& s : m_shown) {
    // A line starts below the frame and rises one pixel per tick.
    int top = r.bottom - (m_scrolled - s.top);
    // Rows stay in m_shown after they leave the top, so those outside the frame are skipped here;
    // the clip cuts the ones partly inside.
    if (top + s.height < r.top || top > r.bottom) continue;
    ui::Rect line{r.left, top, r.right, top + s.height};
    if (s.kind == 0) {
      dc.FillSolid(line, kCyan);
      dc.SetTextColor(kAzure);
    } else {
      dc.SetTextColor(s.kind == 2 ? kMagenta : kBlue);
    }
    dc.SelectFont(ui::Font("Liberation Sans", s.kind == 2 ? s.height - 2 : s.height - 3, s.kind == 2 ? 400 : 700));
    ui::Rect text = line;
    if (s.kind == 2) text.left += indent;
    dc.DrawText(s.text, text, ui::kDtLeft | ui::kDtSingleLine | ui::kDtNoPrefix);
  }
  dc.ClearClip();
}

}  // namespace shell

// The drawn panel window and the painting of its items.
#include "script/ui/paneldlg.h"

#include <algorithm>

#include "core/company/global.h"
#include "ids/dialogs/script.h"
#include "platform/sys/fs.h"
#include "script/file_guard.h"
#include "script/script.h"

namespace script {

namespace script_panel = dlgid::script_panel;

namespace {

enum ItemKind { kFill = 1, kLine = 2, kFrame = 3, kText = 4, kBitmap = 5 };

// Width and height are an extent for fills, frames, texts and bitmaps, but the end point itself
// for a line. A kind outside 1 to 5 draws nothing.
void DrawItem(CScript& s, ui::DC& dc, const uint8_t* it) {
  const int x = GetWord(it, ditem::kX), y = GetWord(it, ditem::kY);
  const int w = GetWord(it, ditem::kW), h = GetWord(it, ditem::kH);
  const uint32_t colour = uint32_t(GetWord(it, ditem::kColour));
  const int pen = std::max(1, GetWord(it, ditem::kPen));
  switch (GetWord(it, ditem::kKind)) {
    case kFill:
      dc.FillSolid(ui::Rect{x, y, x + w, y + h}, colour);
      break;
    case kLine:
      dc.SelectPen(colour, pen);
      dc.MoveTo(x, y);
      dc.LineTo(w, h);  // second point
      break;
    case kFrame:
      dc.SelectPen(colour, pen);
      dc.MoveTo(x, y);
      dc.LineTo(x + w, y);
      dc.LineTo(x + w, y + h);
      dc.LineTo(x, y + h);
      dc.LineTo(x, y);
      break;
    case kText: {
      const std::string text = s.GetString(GetWord(it, ditem::kText)).value_or("");
      const int align = GetWord(it, ditem::kAlign);
      dc.SelectFont(ui::Font(s.PoolString(GetWord(it, ditem::kFace)), -GetWord(it, ditem::kFontHeight)));
      dc.SetTextColor(colour);
      dc.SetBkTransparent(true);
      const unsigned a = align == 0 ? ui::kDtLeft : align == 2 ? ui::kDtRight : ui::kDtCenter;
      dc.DrawText(text, ui::Rect{x, y, x + w, y + h}, a | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
      break;
    }
    case kBitmap: {
      // A bare file name of the company folder: nothing else is drawn.
      const std::string name = s.PoolString(GetWord(it, ditem::kText));
      if (!FileGuard::IsBareName(name) || core::Global().CompanyPath().empty()) break;
      const ui::Bitmap bmp = ui::Bitmap::FromFile(plat::JoinPath(core::Global().CompanyPath(), name));
      if (bmp.IsNull()) break;
      // Width 0 draws the bitmap at its own size, whatever the height says; otherwise it is
      // stretched to the item's rectangle.
      if (w == 0) dc.BitBlt(x, y, bmp.Width(), bmp.Height(), bmp, 0, 0);
      else dc.StretchBlt(ui::Rect{x, y, x + w, y + h}, bmp, ui::Rect{0, 0, bmp.Width(), bmp.Height()});
      break;
    }
    default:
      break;
  }
}

}  // namespace

void PaintPanel(CScript& s, ui::DC& dc, const ui::Rect& r, uint32_t background, int first, int count) {
  dc.FillSolid(r, background);
  const KsbFile& f = s.File();
  // Items before 0 are skipped without extending the run: first -2 with count 5 draws items 0, 1
  // and 2. The table's end cuts the run as well.
  for (int i = std::max(0, first); i < first + count && i < f.Count(kTabDrawItems); ++i)
    DrawItem(s, dc, f.Rec(kTabDrawItems, i));
}

CScriptPanelDlg::CScriptPanelDlg(CScript& script, int panel)
    : CBaseDlg(script_panel::kDialog, nullptr, "DLG_PANEL.HTM"), script_(script), panel_(panel) {}

// Does not check panel_, so the range tests in OnInitDialog and OnPaint have to come before it.
uint8_t* CScriptPanelDlg::Record() const { return script_.File().Rec(kTabDrawPanels, panel_); }

bool CScriptPanelDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (panel_ < 0 || panel_ >= script_.File().Count(kTabDrawPanels)) {
    // Ended directly, since OnCancel would read the missing record for its closing statements.
    EndDialog(ui::kIdCancel);
    return false;
  }
  const uint8_t* rec = Record();
  const ui::Rect now = WindowRect();
  const ui::Rect client = ClientRect();
  // The record gives the client size; the frame adds its own.
  const int w = GetWord(rec, dpanel::kWidth) + now.Width() - client.Width();
  const int h = GetWord(rec, dpanel::kHeight) + now.Height() - client.Height();
  // For example, a record width of 300 in a window 216 wide with a client width of 200 gives 300 +
  // 216 - 200 = 316.
  MoveWindow(ui::Rect{now.left, now.top, now.left + w, now.top + h});
  CenterOnParent();
  const int count = std::clamp(GetWord(rec, dpanel::kButtonCount), 0, kButtons);
  // All 20 controls are visited because those past the record's count must be hidden: a count of 3
  // places buttons 0 to 2 and hides 3 to 19. Their ids have to run on from Button1.
  for (int k = 0; k < kButtons; ++k) {
    const int id = script_panel::Button1 + k;
    if (k >= count) {
      Show(id, false);
      continue;
    }
    const uint8_t* b = rec + dpanel::kButtons + k * dpanel::kButtonSize;
    const int x = GetWord(b, dpanel::kBtnX), y = GetWord(b, dpanel::kBtnY);
    MoveCtrl(id, ui::Rect{x, y, x + GetWord(b, dpanel::kBtnW), y + GetWord(b, dpanel::kBtnH)});
    SetText(id, script::GetText(b, dpanel::kBtnCaption, dpanel::kBtnCaptionSize));
    Show(id, true);
    OnClick(id, [this, k] { OnButton(k); });
  }
  script_.Exec(GetWord(rec, dpanel::kPaint));
  return true;
}

void CScriptPanelDlg::OnButton(int k) {
  uint8_t* rec = Record();
  // Cleared first, so that only a flag set while this click's statements run closes the panel.
  PutWord(rec, dpanel::kCloseFlag, 0);
  RunArgs args;
  args.panel = rec;
  script_.Exec(GetWord(rec + dpanel::kButtons + k * dpanel::kButtonSize, dpanel::kBtnClick), args);
  if (GetWord(Record(), dpanel::kCloseFlag)) {
    OnCancel();
    return;
  }
  // A click that leaves the panel open repaints it, and OnPaint then runs the paint statements
  // again.
  Invalidate();
}

void CScriptPanelDlg::OnCancel() {
  // The closing statements run before the dialog ends, whether the user cancelled or OnButton
  // found the close flag set.
  script_.Exec(GetWord(Record(), dpanel::kClose));
  EndDialog(ui::kIdCancel);
}

void CScriptPanelDlg::OnPaint(ui::DC& dc) {
  if (panel_ < 0 || panel_ >= script_.File().Count(kTabDrawPanels)) return;
  uint8_t* rec = Record();
  RunArgs args;
  args.panel = rec;
  // Run before anything is painted: background, first item and count are read from the record
  // afterwards, so what the statements change there shows in this same paint.
  script_.Exec(GetWord(rec, dpanel::kPaint), args);
  PaintPanel(script_, dc, ClientRect(), uint32_t(GetWord(rec, dpanel::kBackground)), GetWord(rec, dpanel::kFirstItem),
             GetWord(rec, dpanel::kItemCount));
}

}  // namespace script

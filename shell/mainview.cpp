// CMainView: painting, clicks and keys of the client view.
#include "shell/mainview.h"

#include "core/company/company.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/dlgpaint.h"
#include "dialogs/metrics.h"
#include "dialogs/skin.h"
#include "shell/shortcuts.h"

namespace shell {

namespace {

using ui::kBlack, ui::kNavy, ui::kBlue, ui::kRed;

// Both fonts are asked for at each use, because CMainFrame::Show fits the shared fonts to the
// window; a copy kept from earlier could have the old size.
ui::Font DefaultFont() { return ui::Font::DialogFont(); }
ui::Font HeadingFont() { return dialogs::Metrics().headingFont; }

// A raised box with light-grey face and a black outline.
void RaisedBox(ui::DC& dc, const ui::Rect& r) { dialogs::DrawBevel(r, dc, {.fill = true, .blackOutline = true, .width = 2}); }

// The user's current set; a damaged word counts as the nearest set, so that
// what is shown is what the clicks change.
int CurrentSet(const core::UserRec& u) { return std::clamp(u.shortcutSet, 0, kShortcutSets - 1); }

bool ShowShortcuts() {
  // The user record is read only once a company is known to be open.
  core::CCompany& c = core::Company();
  return c.isOpen && c.CurUser().shortcutPanel != 0;
}

}  // namespace

// A text height of 16 gives a band of 84: five text rows and 4 pixels.
int ViewBandHeight(int textHeight) { return 5 * textHeight + 4; }

std::string CMainView::FrameTitle() {
  core::CCompany& c = core::Company();
  if (!c.isOpen) return "KORVO, Financial Accounting Software";
  return "KORVO [" + c.hdr.name + " - " + c.CurrentUserName() + "]";
}

std::string CMainView::HeadingName() {
  core::CCompany& c = core::Company();
  if (!c.isOpen) return std::string();
  return c.readOnly ? c.hdr.name + " (Read only)" : c.hdr.name;
}

void CMainView::Paint(ui::DC& dc, const ui::Rect& client) {
  core::CCompany& c = core::Company();
  int W = client.Width(), H = client.Height();
  dialogs::Skin().PaintTiles(dc, client, 0);
  dc.SetBkTransparent(true);
  dc.SelectFont(DefaultFont());
  ui::TextMetrics tm = dc.GetTextMetrics();
  int TH = tm.height, W0 = dc.GetTextExtent("0").cx;
  int HRH = dialogs::Metrics().headingRowHeight;
  int B = ViewBandHeight(TH);
  bool S = ShowShortcuts();
  // Paint records where it draws each clickable area and Click tests against those records.
  // Starting from an empty layout keeps areas not drawn this time from answering clicks at their
  // old places.
  layout_ = Layout{};
  layout_.shortcuts = S;
  ui::ColorRef skin1 = dialogs::Skin().GetTextColor(1), skin2 = dialogs::Skin().GetTextColor(2), skin3 = kNavy;
  // The lower line and the company heading need a window more than three bands high: with a band
  // of 84, the height must exceed 252.
  bool bands = 3 * B < H;
  if (bands) {
    dc.SelectPen(skin1), dc.MoveTo(0, H - B), dc.LineTo(W, H - B);
    // White stands in when the skin gives the same colour twice, since the two lines would
    // otherwise merge into one.
    dc.SelectPen(skin2 == skin1 ? ui::Rgb(255, 255, 255) : skin2), dc.MoveTo(0, H - B + 1), dc.LineTo(W, H - B + 1);
  }
  dc.SelectPen(skin1), dc.MoveTo(S ? 0 : B, B), dc.LineTo(W, B);
  dc.SelectPen(ui::Rgb(255, 255, 255)), dc.MoveTo(S ? 0 : B, B + 1), dc.LineTo(W, B + 1);

  // The panel toggle names the panel a click switches to.
  if (c.isOpen) {
    dc.SelectFont(HeadingFont());
    // The width is measured from the same caption for both panels, so the box keeps its size when
    // its text changes. With B 84 and TH 16 it runs from 48 to 76 in height.
    int right = W - 2 * W0, left = right - dc.GetTextExtent(" Shortcuts ").cx - 8;
    int bottom = B - TH / 2, top = bottom - 3 * TH / 2 - 4;
    layout_.toggle = ui::Rect{left, top, right, bottom};
    RaisedBox(dc, layout_.toggle);
    dc.SetTextColor(kBlack);
    dc.DrawText(S ? "Watches" : " Shortcuts ", layout_.toggle, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  }

  if (c.isOpen && bands) {
    std::string name = HeadingName();
    // base is the bottom of the heading row. With shortcuts shown the row hangs below the band
    // line at H - B; with watches it stands above it, leaving the band to the address.
    int base = S ? H - B + HRH : H - B;
    if (!S) {
      dc.SelectFont(DefaultFont());
      dc.SetTextColor(kBlack);
      const std::string* lines[4] = {&c.hdr.addr1, &c.hdr.addr2, &c.hdr.addr3, &c.hdr.addr4};
      for (int i = 0; i < 4; ++i) {
        // The address lines are stacked up from the bottom with one row left free: for H 600 and
        // TH 16 they end at 536, 552, 568 and 584.
        int bottom = H - TH - (3 - i) * TH;
        dc.DrawText(*lines[i], ui::Rect{B, bottom - TH, W - B, bottom}, ui::kDtLeft | ui::kDtBottom | ui::kDtSingleLine | ui::kDtNoPrefix);
      }
    }
    dc.SelectFont(HeadingFont());
    int year = core::CalendarYear(c.hdr.firstMonth);
    // The year label returns its width, and the company name starts two digit widths to its right.
    int labelWidth = dialogs::DrawYearLabel(dc, B, base - HRH, year, core::CalendarMonth(c.hdr.firstMonth) == 1, 4);
    dc.SelectFont(HeadingFont());
    dc.SetTextColor(skin3);
    dc.DrawText(name, ui::Rect{B + labelWidth + 2 * W0, base - HRH, W - B, base},
                ui::kDtLeft | ui::kDtBottom | ui::kDtSingleLine | ui::kDtNoPrefix);
  }
  if (c.isOpen) {
    if (S) PaintShortcuts(dc, client, B);
    else PaintWatches(dc, client, B);
  }

  // Subtitle and title (drawn twice: a shadow in black, the title in red).
  dc.SelectFont(DefaultFont());
  dc.SetTextColor(kBlack);
  if (S) dc.DrawText("Financial Accounting Software", ui::Rect{0, H - B + HRH + 2, W - B, H}, ui::kDtRight | ui::kDtSingleLine | ui::kDtNoPrefix);
  else dc.DrawText("Financial Accounting Software", ui::Rect{B, B + 2, W, B + 2 + TH}, ui::kDtLeft | ui::kDtSingleLine | ui::kDtNoPrefix);
  dc.SelectFont(HeadingFont());
  ui::Rect title = S ? ui::Rect{0, 0, W - B, H - B + HRH + 2} : ui::Rect{B + 1, 0, W + 1, B};
  unsigned align = (S ? ui::kDtRight : ui::kDtLeft) | ui::kDtBottom | ui::kDtSingleLine | ui::kDtNoPrefix;
  dc.SetTextColor(kBlack);
  dc.DrawText("KORVO", title, align);
  dc.SetTextColor(kRed);
  // Drawn last and one pixel up and left, so the black copy shows only as an edge.
  dc.DrawText("KORVO", ui::Rect{title.left - 1, title.top - 1, title.right - 1, title.bottom - 1}, align);

  // The emblem: its grown square is the click area of the About box.
  int a = HRH + TH + 2;
  // a is the emblem's side. With watches shown its right edge ends one digit width before B, where
  // the title begins.
  int x = S ? W + W0 - B : B - W0 - a, y = S ? H - B + 2 : B - HRH;
  dialogs::DrawCornerEmblem(dc, x, y, a);
  // A fifth is added on each side: an emblem of 40 takes clicks over a square of 56.
  layout_.emblem = ui::Rect{x - a / 5, y - a / 5, x + a + a / 5, y + a + a / 5};
}

void CMainView::PaintShortcuts(ui::DC& dc, const ui::Rect& client, int B) {
  core::UserRec& u = core::Company().CurUser();
  int W = client.Width(), H = client.Height();
  int U = dialogs::Metrics().headingRowHeight;
  dc.SelectFont(DefaultFont());
  int T = dc.GetTextExtent("Ctrl+Shift+F12").cx + 8, V = U / 3;
  // T is the width of a key box, A that of a caption, U the row height and V the gap. For W 1000,
  // B 84, T 110 and U 30, V is 10 and A is 301, so the two columns fill the space between the
  // margins.
  int A = (W - 2 * B - 2 * T - V) / 2;
  // Too narrow for readable captions: nothing is drawn, and the shortcut areas stay as Paint reset
  // them.
  if (A < 40) return;
  int x0 = (W - 2 * (T + A) - V) / 2, y0 = (H - 2 * B - 9 * U - 8 * V) / 2 + B;
  int set = CurrentSet(u);
  layout_.setName = ui::Rect{x0, y0, x0 + 2 * A + 2 * T + V, y0 + U};
  RaisedBox(dc, layout_.setName);
  dc.SelectFont(HeadingFont());
  dc.SetTextColor(kBlue);
  dc.DrawText(ShortcutSetName(u, set), layout_.setName, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  int side = U - 6;
  layout_.leftArrow = ui::Rect{x0 + 3, y0 + 3, x0 + 3 + side, y0 + 3 + side};
  layout_.rightArrow = ui::Rect{layout_.setName.right - 3 - side, y0 + 3, layout_.setName.right - 3, y0 + 3 + side};
  for (int i = 0; i < 2; ++i) {
    ui::Rect r = i ? layout_.rightArrow : layout_.leftArrow;
    // Grey marks the end of the sets, the same limits at which ChangeSet does nothing.
    bool active = i ? set < kShortcutSets - 1 : set > 0;
    dialogs::DrawBevel(r, dc, {.fill = true});
    dc.SetTextColor(active ? kBlack : ui::Rgb(160, 160, 160));
    dc.DrawText(i ? ">" : "<", r, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  }
  for (int b = 0; b < kShortcutButtons; ++b) {
    // Buttons run down the first column and then the second: button 10 is column 1, row 2.
    int col = b / 8, row = b % 8;
    int kx = col * (T + A + V) + x0, ky = row * (U + V) + y0 + U + V;
    ui::Rect key{kx, ky, kx + T, ky + U}, caption{kx + T, ky, kx + T + A, ky + U};
    layout_.keyBoxes[b] = key;
    layout_.captionBoxes[b] = caption;
    dc.FillSolid(ui::Rect{key.left, key.top, caption.right, caption.bottom}, ui::Rgb(248, 248, 248));
    dc.FrameRect(key, ui::Rgb(128, 128, 128));
    dc.FrameRect(caption, ui::Rgb(128, 128, 128));
    int slot = ShortcutSlot(u, set, b);
    // Slot value 0 is an empty button. Its boxes are already recorded above, so a click can still
    // find and fill it.
    if (!slot) continue;
    dc.SelectFont(DefaultFont());
    dc.SetTextColor(kNavy);
    dc.DrawText(hooks.keyText ? hooks.keyText(slot) : "", key, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
    dc.SetTextColor(kBlack);
    ui::Rect text{caption.left + dc.GetTextExtent("0").cx, caption.top, caption.right - 2, caption.bottom};
    dc.DrawText(hooks.actionText ? hooks.actionText(slot) : "", text,
                ui::kDtLeft | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix | ui::kDtEndEllipsis);
  }
}

void CMainView::ChangeSet(int delta) {
  core::UserRec& u = core::Company().CurUser();
  // The step starts from the clamped set, so a damaged number is put right by the first move that
  // succeeds. The sets do not wrap round at either end.
  int set = CurrentSet(u) + delta;
  if (set < 0 || set >= kShortcutSets) return;
  u.shortcutSet = set;
  if (hooks.saveShortcuts) hooks.saveShortcuts();
  if (hooks.invalidate) hooks.invalidate();
}

void CMainView::Click(int x, int y, bool right) {
  core::CCompany& c = core::Company();
  if (right) {
    // A right click only empties shortcut buttons, so it does nothing while the watches are shown.
    if (!layout_.shortcuts) return;
    for (int b = 0; b < kShortcutButtons; ++b) {
      if (layout_.keyBoxes[b].Contains(x, y) || layout_.captionBoxes[b].Contains(x, y)) {
        SetShortcutSlot(c.CurUser(), CurrentSet(c.CurUser()), b, 0);
        if (hooks.saveShortcuts) hooks.saveShortcuts();
        if (hooks.invalidate) hooks.invalidate();
      }
    }
    return;
  }
  // Tested before the company, so the emblem also works with none open.
  if (layout_.emblem.Contains(x, y)) {
    if (hooks.about) hooks.about();
    return;
  }
  if (!c.isOpen) return;
  if (layout_.toggle.Contains(x, y)) {
    // Any nonzero value becomes 0 and 0 becomes 1. The other panel appears at the repaint asked
    // for below.
    c.CurUser().shortcutPanel = c.CurUser().shortcutPanel ? 0 : 1;
    if (hooks.saveShortcuts) hooks.saveShortcuts();
    if (hooks.invalidate) hooks.invalidate();
    return;
  }
  // The watches are offered the click before the shortcut areas; true means they used it.
  if (ClickWatches(x, y)) return;
  if (!layout_.shortcuts) return;
  core::UserRec& u = c.CurUser();
  // The arrows lie inside the set name's box, so they must be tested first, or a click on one
  // would ask for a new name.
  if (layout_.leftArrow.Contains(x, y)) return ChangeSet(-1);
  if (layout_.rightArrow.Contains(x, y)) return ChangeSet(1);
  if (layout_.setName.Contains(x, y)) {
    std::string name = ShortcutSetName(u, CurrentSet(u));
    if (dialogs::AskText("Enter new name", name, 52)) {
      SetShortcutSetName(u, CurrentSet(u), name);
      if (hooks.saveShortcuts) hooks.saveShortcuts();
      if (hooks.invalidate) hooks.invalidate();
    }
    return;
  }
  for (int b = 0; b < kShortcutButtons; ++b) {
    if (!layout_.keyBoxes[b].Contains(x, y) && !layout_.captionBoxes[b].Contains(x, y)) continue;
    int slot = ShortcutSlot(u, CurrentSet(u), b);
    // A filled button runs its action and an empty one asks for an action to hold. A pick of 0
    // leaves it empty and saves nothing.
    if (slot) {
      if (hooks.dispatch) hooks.dispatch(slot);
    } else if (hooks.pickSlot) {
      int picked = hooks.pickSlot();
      if (picked) {
        SetShortcutSlot(u, CurrentSet(u), b, picked);
        if (hooks.saveShortcuts) hooks.saveShortcuts();
        if (hooks.invalidate) hooks.invalidate();
      }
    }
    return;
  }
}

bool CMainView::Key(int vk, ui::KeyMods mods) {
  // The arrows page the sets whichever panel is shown.
  if (core::Company().isOpen && !mods.ctrl && !mods.alt && !mods.shift) {
    // True is returned even when ChangeSet stops at the first or last set, so a plain arrow never
    // reaches dispatchKey while a company is open.
    if (vk == ui::kVkLeft) return ChangeSet(-1), true;
    if (vk == ui::kVkRight) return ChangeSet(1), true;
  }
  return hooks.dispatchKey ? hooks.dispatchKey(vk, mods) : false;
}

}  // namespace shell

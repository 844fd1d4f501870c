// Printer Fonts: the controls from the record, read back at every change;
// colours from the colour picker; samples in the body font with each style.
#include "printing/ui/prnfontsdlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/values/textutil.h"
#include "dialogs/dlgpaint.h"
#include "ids/dialogs/printing.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys.h"

namespace printing {

namespace ctl = dlgid::prn_fonts;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Screen pixels of a size in points (96 pixels to the inch).
int PointsToPixels(int points) { return points * 96 / 72; }

void SetBits(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

}  // namespace

CPrnFontsDlg::CPrnFontsDlg(const RptBodyFont& body, const RptFontAttrs& attrs, bool fontChoice, bool altFill,
                           ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_PRNFONTS.HTM"), body_(body), attrs_(attrs), fontChoice_(fontChoice),
      altFill_(altFill) {}

bool CPrnFontsDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetStrings(ctl::Face, ui::FontFaces());
  for (int i = 0; i < GetCount(ctl::Face); ++i) {
    if (core::EqualNoCase(GetItemText(ctl::Face, i), body_.face)) {
      SetCurSel(ctl::Face, i);
      break;
    }
  }
  for (int s = kMinSize; s <= kMaxSize; ++s) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", s);
    AddString(ctl::Size, buf);
  }
  if (-body_.size >= kMinSize && -body_.size <= kMaxSize) SetCurSel(ctl::Size, -body_.size - kMinSize);
  for (int id : {ctl::Face, ctl::Size, ctl::BodyColor, ctl::TitleColor, ctl::TotalColor}) Enable(id, fontChoice_);
  SetCheck(ctl::TitleBold, (attrs_.titleStyle & kRptBold) ? 1 : 0);
  SetCheck(ctl::TitleItalic, (attrs_.titleStyle & kRptItalic) ? 1 : 0);
  SetCheck(ctl::TotalBold, (attrs_.totalStyle & kRptBold) ? 1 : 0);
  SetCheck(ctl::TotalItalic, (attrs_.totalStyle & kRptItalic) ? 1 : 0);
  SetCheck(ctl::AltFill, altFill_ ? 1 : 0);

  auto changed = [this] {
    ReadControls();
    Invalidate();
  };
  On(ctl::Face, ui::kSelChange, changed);
  On(ctl::Size, ui::kSelChange, changed);
  for (int id : {ctl::TitleBold, ctl::TitleItalic, ctl::TotalBold, ctl::TotalItalic, ctl::AltFill}) OnClick(id, changed);
  OnClick(ctl::BodyColor, [this] { PickInto(body_.color); });
  OnClick(ctl::AltColor, [this] { PickInto(attrs_.altFill); });
  OnClick(ctl::TitleColor, [this] { PickInto(attrs_.titleColor); });
  OnClick(ctl::TitleBack, [this] { PickInto(attrs_.titleBack); });
  OnClick(ctl::TotalColor, [this] { PickInto(attrs_.totalColor); });
  OnClick(ctl::TotalBack, [this] { PickInto(attrs_.totalBack); });

  SetOwnerDraw(ctl::BodySample, [this](ui::DC& dc, const ui::Rect& r) { PaintSample(dc, r, kWhite, body_.color, 0); });
  SetOwnerDraw(ctl::TitleSample, [this](ui::DC& dc, const ui::Rect& r) {
    PaintSample(dc, r, attrs_.titleBack, attrs_.titleColor, attrs_.titleStyle);
  });
  SetOwnerDraw(ctl::TotalSample, [this](ui::DC& dc, const ui::Rect& r) {
    PaintSample(dc, r, attrs_.totalBack, attrs_.totalColor, attrs_.totalStyle);
  });
  SetOwnerDraw(ctl::AltSwatch, [this](ui::DC& dc, const ui::Rect& r) {
    dc.FillSolid(r, attrs_.altFill);
    dialogs::DrawBevel(r, dc, {.sunken = true});
  });
  return true;
}

void CPrnFontsDlg::PickInto(uint32_t& color) {
  ui::ColorRef c = color;
  if (!ui::PickColor(c)) return;
  color = c;
  Invalidate();
}

void CPrnFontsDlg::ReadControls() {
  if (fontChoice_) {
    const int face = GetCurSel(ctl::Face);
    if (face >= 0) body_.face = GetItemText(ctl::Face, face).substr(0, RptBodyFont::kFaceWidth - 1);
    const int size = GetCurSel(ctl::Size);
    if (size >= 0) body_.size = -std::atoi(GetItemText(ctl::Size, size).c_str());
  }
  SetBits(attrs_.titleStyle, kRptBold, GetCheck(ctl::TitleBold) != 0);
  SetBits(attrs_.titleStyle, kRptItalic, GetCheck(ctl::TitleItalic) != 0);
  SetBits(attrs_.totalStyle, kRptBold, GetCheck(ctl::TotalBold) != 0);
  SetBits(attrs_.totalStyle, kRptItalic, GetCheck(ctl::TotalItalic) != 0);
  altFill_ = GetCheck(ctl::AltFill) != 0;
}

// A text printer has no fonts to show: the sample stays blank.
void CPrnFontsDlg::PaintSample(ui::DC& dc, const ui::Rect& r, uint32_t back, uint32_t text, uint32_t style) {
  if (!fontChoice_) return;
  dc.FillSolid(r, back);
  dc.SetBkTransparent(true);
  dc.SelectFont(ui::Font(body_.face, -PointsToPixels(-body_.size), (style & kRptBold) ? 700 : 400,
                         (style & kRptItalic) != 0));
  dc.SetTextColor(text);
  dc.DrawText("Sample", r, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  dialogs::DrawBevel(r, dc, {.sunken = true, .width = 2});
}

void CPrnFontsDlg::OnOK() {
  ReadControls();
  EndDialog(ui::kIdOk);
}

bool EditPrinterFonts(RptBodyFont& body, RptFontAttrs& attrs, bool fontChoice, bool& altFill,
                      ui::WindowHandle parent) {
  CPrnFontsDlg dlg(body, attrs, fontChoice, altFill, parent);
  if (dlg.DoModal() != ui::kIdOk) return false;
  body = dlg.Body();
  attrs = dlg.Attrs();
  altFill = dlg.AltFill();
  return true;
}

}  // namespace printing

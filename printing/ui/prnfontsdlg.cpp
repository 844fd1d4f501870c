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

namespace prn_fonts = dlgid::prn_fonts;

namespace {

// The dialog edits its own copies of the body font and attributes, and the sample painters draw
// from those copies rather than from the controls. A list or check box change therefore runs
// ReadControls before repainting, while PickInto writes a chosen colour straight into the copy,
// since no control holds it. EditPrinterFonts copies the results back on OK, so cancelling leaves
// the caller's values alone.
constexpr uint32_t kWhite = 0xFFFFFF;
// Screen pixels of a size in points (96 pixels to the inch).
int PointsToPixels(int points) { return points * 96 / 72; }

// Changes the one bit and keeps the rest of the word, so style bits this dialog does not show
// survive an edit.
void SetBits(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

}  // namespace

CPrnFontsDlg::CPrnFontsDlg(const RptBodyFont& body, const RptFontAttrs& attrs, bool fontChoice, bool altFill,
                           ui::WindowHandle parent)
    : CBaseDlg(prn_fonts::kDialog, parent, "DLG_PRNFONTS.HTM"), body_(body), attrs_(attrs), fontChoice_(fontChoice),
      altFill_(altFill) {}

bool CPrnFontsDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetStrings(prn_fonts::Face, ui::FontFaces());
  for (int i = 0; i < GetCount(prn_fonts::Face); ++i) {
    // If the stored face is not installed, nothing is selected here and ReadControls keeps the
    // stored name until the user picks another.
    if (core::EqualNoCase(GetItemText(prn_fonts::Face, i), body_.face)) {
      SetCurSel(prn_fonts::Face, i);
      break;
    }
  }
  for (int s = kMinSize; s <= kMaxSize; ++s) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", s);
    AddString(prn_fonts::Size, buf);
  }
  // Sizes are stored negated: -12 selects row 12 - 4 = 8. A size outside 4 to 36 leaves the list
  // unselected, and ReadControls then keeps it.
  if (-body_.size >= kMinSize && -body_.size <= kMaxSize) SetCurSel(prn_fonts::Size, -body_.size - kMinSize);
  // The fill colours and style boxes are not in this list, so they stay usable for a text printer.
  for (int id : {prn_fonts::Face, prn_fonts::Size, prn_fonts::BodyColor, prn_fonts::TitleColor, prn_fonts::TotalColor}) Enable(id, fontChoice_);
  SetCheck(prn_fonts::TitleBold, (attrs_.titleStyle & kRptBold) ? 1 : 0);
  SetCheck(prn_fonts::TitleItalic, (attrs_.titleStyle & kRptItalic) ? 1 : 0);
  SetCheck(prn_fonts::TotalBold, (attrs_.totalStyle & kRptBold) ? 1 : 0);
  SetCheck(prn_fonts::TotalItalic, (attrs_.totalStyle & kRptItalic) ? 1 : 0);
  SetCheck(prn_fonts::AltFill, altFill_ ? 1 : 0);

  // The order matters: the samples paint from the members, so these must be updated before the
  // repaint.
  auto changed = [this] {
    ReadControls();
    Invalidate();
  };
  On(prn_fonts::Face, ui::kSelChange, changed);
  On(prn_fonts::Size, ui::kSelChange, changed);
  for (int id : {prn_fonts::TitleBold, prn_fonts::TitleItalic, prn_fonts::TotalBold, prn_fonts::TotalItalic, prn_fonts::AltFill}) OnClick(id, changed);
  OnClick(prn_fonts::BodyColor, [this] { PickInto(body_.color); });
  OnClick(prn_fonts::AltColor, [this] { PickInto(attrs_.altFill); });
  OnClick(prn_fonts::TitleColor, [this] { PickInto(attrs_.titleColor); });
  OnClick(prn_fonts::TitleBack, [this] { PickInto(attrs_.titleBack); });
  OnClick(prn_fonts::TotalColor, [this] { PickInto(attrs_.totalColor); });
  OnClick(prn_fonts::TotalBack, [this] { PickInto(attrs_.totalBack); });

  // The painters read the members when they run, so a later colour or style change needs just an
  // Invalidate, not a new registration.
  SetOwnerDraw(prn_fonts::BodySample, [this](ui::DC& dc, const ui::Rect& r) { PaintSample(dc, r, kWhite, body_.color, 0); });
  SetOwnerDraw(prn_fonts::TitleSample, [this](ui::DC& dc, const ui::Rect& r) {
    PaintSample(dc, r, attrs_.titleBack, attrs_.titleColor, attrs_.titleStyle);
  });
  SetOwnerDraw(prn_fonts::TotalSample, [this](ui::DC& dc, const ui::Rect& r) {
    PaintSample(dc, r, attrs_.totalBack, attrs_.totalColor, attrs_.totalStyle);
  });
  // Unlike the samples, the swatch is drawn whatever fontChoice_ says, as the fill colour can be
  // picked either way.
  SetOwnerDraw(prn_fonts::AltSwatch, [this](ui::DC& dc, const ui::Rect& r) {
    dc.FillSolid(r, attrs_.altFill);
    dialogs::DrawBevel(r, dc, {.sunken = true});
  });
  return true;
}

void CPrnFontsDlg::PickInto(uint32_t& color) {
  ui::ColorRef c = color;
  // The picker works on a local that starts at the current colour, so dismissing it changes
  // nothing and skips the repaint.
  if (!ui::PickColor(c)) return;
  color = c;
  Invalidate();
}

void CPrnFontsDlg::ReadControls() {
  // Without a font choice the face and size lists are disabled, and the stored font passes through
  // unchanged.
  if (fontChoice_) {
    const int face = GetCurSel(prn_fonts::Face);
    // Cut to one character less than kFaceWidth, so a long face name may be stored shortened.
    if (face >= 0) body_.face = GetItemText(prn_fonts::Face, face).substr(0, RptBodyFont::kFaceWidth - 1);
    const int size = GetCurSel(prn_fonts::Size);
    // The row text is parsed and negated again: "04" becomes -4.
    if (size >= 0) body_.size = -std::atoi(GetItemText(prn_fonts::Size, size).c_str());
  }
  SetBits(attrs_.titleStyle, kRptBold, GetCheck(prn_fonts::TitleBold) != 0);
  SetBits(attrs_.titleStyle, kRptItalic, GetCheck(prn_fonts::TitleItalic) != 0);
  SetBits(attrs_.totalStyle, kRptBold, GetCheck(prn_fonts::TotalBold) != 0);
  SetBits(attrs_.totalStyle, kRptItalic, GetCheck(prn_fonts::TotalItalic) != 0);
  altFill_ = GetCheck(prn_fonts::AltFill) != 0;
}

// A text printer has no fonts to show: the sample stays blank.
void CPrnFontsDlg::PaintSample(ui::DC& dc, const ui::Rect& r, uint32_t back, uint32_t text, uint32_t style) {
  if (!fontChoice_) return;
  dc.FillSolid(r, back);
  // Keeps the text from painting its own background box over the fill.
  dc.SetBkTransparent(true);
  // The stored size is turned positive for the conversion and negated again: -12 gives 12 * 96 /
  // 72 = 16, so -16. Division drops fractions: 10 points give 13 pixels. Weights 700 and 400 are
  // bold and normal.
  dc.SelectFont(ui::Font(body_.face, -PointsToPixels(-body_.size), (style & kRptBold) ? 700 : 400,
                         (style & kRptItalic) != 0));
  dc.SetTextColor(text);
  dc.DrawText("Sample", r, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  // Drawn last so that the fill does not cover the edge.
  dialogs::DrawBevel(r, dc, {.sunken = true, .width = 2});
}

void CPrnFontsDlg::OnOK() {
  // Read once more, so the result does not depend on a change notification having arrived.
  ReadControls();
  EndDialog(ui::kIdOk);
}

bool EditPrinterFonts(RptBodyFont& body, RptFontAttrs& attrs, bool fontChoice, bool& altFill,
                      ui::WindowHandle parent) {
  CPrnFontsDlg dlg(body, attrs, fontChoice, altFill, parent);
  // The three results are copied back together or not at all.
  if (dlg.DoModal() != ui::kIdOk) return false;
  body = dlg.Body();
  attrs = dlg.Attrs();
  altFill = dlg.AltFill();
  return true;
}

}  // namespace printing

// CPrnFontsDlg: Printer Fonts (template 282); the body font of a report or
// stationery format and the colours and styles of column titles and totals.
#pragma once

#include "dialogs/basedlg.h"
#include "printing/bandrec.h"

namespace printing {

class CPrnFontsDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMinSize = 4, kMaxSize = 36;

  // `fontChoice` (a graphic printer) enables the face, the size and the
  // text colours, and the samples are drawn only then.
  CPrnFontsDlg(const RptBodyFont& body, const RptFontAttrs& attrs, bool fontChoice, bool altFill,
               ui::WindowHandle parent = nullptr);

  // The edited values (after OK the caller copies them into its format).
  const RptBodyFont& Body() const { return body_; }
  const RptFontAttrs& Attrs() const { return attrs_; }
  bool AltFill() const { return altFill_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ReadControls();
  void PickInto(uint32_t& color);
  void PaintSample(ui::DC& dc, const ui::Rect& r, uint32_t back, uint32_t text, uint32_t style);

  RptBodyFont body_;
  RptFontAttrs attrs_;
  bool fontChoice_, altFill_;
};

// Runs the dialog on a format's font pieces; on OK copies them back and
// returns true.
bool EditPrinterFonts(RptBodyFont& body, RptFontAttrs& attrs, bool fontChoice, bool& altFill,
                      ui::WindowHandle parent = nullptr);

}  // namespace printing

// CStickerLineDlg: "Barcode Format Line" (template 195). Edits a copy of the
// three cells of one sticker line; a line holds at most one barcode cell,
// which stands alone on its line.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "ids/dialogs/vouprint.h"
#include "vouprint/barcode/stickerfmt.h"

namespace vouprint {

class CStickerLineDlg : public dialogs::CBaseDlg {
 public:
  struct CellIds {
    int barcode, text, font, size, color, bold, italic, underline;
  };
  static constexpr CellIds kCells[3] = {
      {dlgid::sticker_line::Cell1Barcode, dlgid::sticker_line::Cell1Text, dlgid::sticker_line::Cell1Font,
       dlgid::sticker_line::Cell1Size, dlgid::sticker_line::Cell1Color, dlgid::sticker_line::Cell1Bold,
       dlgid::sticker_line::Cell1Italic, dlgid::sticker_line::Cell1Underline},
      {dlgid::sticker_line::Cell2Barcode, dlgid::sticker_line::Cell2Text, dlgid::sticker_line::Cell2Font,
       dlgid::sticker_line::Cell2Size, dlgid::sticker_line::Cell2Color, dlgid::sticker_line::Cell2Bold,
       dlgid::sticker_line::Cell2Italic, dlgid::sticker_line::Cell2Underline},
      {dlgid::sticker_line::Cell3Barcode, dlgid::sticker_line::Cell3Text, dlgid::sticker_line::Cell3Font,
       dlgid::sticker_line::Cell3Size, dlgid::sticker_line::Cell3Color, dlgid::sticker_line::Cell3Bold,
       dlgid::sticker_line::Cell3Italic, dlgid::sticker_line::Cell3Underline}};
  using Line = std::array<StickerCell, 3>;

  // Works on a copy of `line`; OK writes it back.
  explicit CStickerLineDlg(Line& line, ui::WindowHandle parent = nullptr);

  // The font faces offered (the screen's fonts unless set).
  std::function<std::vector<std::string>()> fontFaces;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ApplyBarcodeRule();

  Line& line_;
  Line work_;
};

}  // namespace vouprint

// CStickerLineDlg: "Barcode Format Line" (template 195). Edits a copy of the
// three cells of one sticker line; a line holds at most one barcode cell,
// which stands alone on its line.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "vouprint/barcode/stickerfmt.h"

namespace vouprint {

class CStickerLineDlg : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 195;
  struct CellIds {
    int barcode, text, font, size, color, bold, italic, underline;
  };
  static constexpr CellIds kCells[3] = {{1211, 1210, 1212, 1213, 1214, 1215, 1216, 1423},
                                        {1218, 1217, 1219, 1220, 1221, 1224, 1225, 1424},
                                        {1228, 1227, 1229, 1230, 1231, 1232, 1233, 1425}};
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

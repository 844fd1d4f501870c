// CStickerFmtDlg: "Barcode Sticker Format" (template 191). Edits a copy of the
// sticker format: sizes, spacing and margins in inches, border and cutting
// lines, the printer, and the lines (added, edited, deleted and moved) with a
// live preview; OK refuses a format that has no room for a sticker.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "vouprint/barcode/stickerfmt.h"

namespace vouprint {

class CStickerFmtDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMsgSizeNotPositive = 61388, kMsgNoStickerFits = 61389;

  // Works on a copy of `fmt`; OK writes the copy over it.
  explicit CStickerFmtDlg(StickerFmt& fmt, ui::WindowHandle parent = nullptr);

  // The printers offered (the system's list unless set).
  std::function<std::vector<std::string>()> printerNames;
  // The page of a printer: dots per inch and printable size in dots; false
  // when it cannot be measured (default: the printer's page, the default
  // paper for a printer that is not installed).
  std::function<bool(const std::string& printer, int& dpi, ui::Size& page)> measurePage;

  // Up and Down move the selected line while the dialog is the sticker key target.
  int OnKey(int key) override;

  const StickerFmt& Edited() const { return work_; }
  int SelectedLine() const { return sel_; }
  int FirstShownLine() const { return first_; }
  // Tops of the lines of the last preview layout, from the first shown line,
  // in the preview's coordinates; the selected line's band.
  const std::vector<int>& LineTops() const { return tops_; }
  ui::Rect SelectedBand() const { return selBand_; }
  // The scale of font heights in the preview (pixels per stored unit).
  double PreviewScale() const { return scale_; }

 protected:
  bool OnInitDialog() override;
  void OnActivate(bool active) override;
  void OnDestroy() override;
  void OnOK() override;

 private:
  struct Measure {
    int id;
    int32_t StickerFmt::*field;
  };
  static const Measure kMeasures[12];

  // Lays the preview out (scale, first shown line, tops) and repaints it.
  void Refresh();
  void LayOut();
  void Paint(ui::DC& dc, const ui::Rect& client);
  void Click(int y);
  void AddLine();
  void EditLine();
  void DeleteLine();
  void MoveLine(int by);
  // Reads the controls into work_; false after a message when the format has no room.
  bool ReadControls();
  bool StickerFits();

  StickerFmt& fmt_;
  StickerFmt work_;
  dialogs::CAmtEdit edits_[12];
  int sel_ = 0, first_ = 0;
  std::vector<int> tops_;
  ui::Rect selBand_{};
  double scale_ = 1;
  bool ready_ = false;
};

}  // namespace vouprint

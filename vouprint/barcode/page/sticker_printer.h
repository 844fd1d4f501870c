// Sticker printing (the printing half of CBarCode): a run of StartPrint,
// PrintItemStickers per item and EndPrint on a print job, barcode cells drawn
// as Code 128 bars in whole device pixels, so no barcode font is needed.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/print/printer.h"
#include "vouprint/barcode/stickerfmt.h"
#include "vouprint/barcode/stickerrun.h"

namespace vouprint {

// What a sticker shows of an item.
struct StickerItem {
  std::string code, name, description, salePrice;
};
using StickerItemFn = std::function<StickerItem(int item)>;
using StickerJobMaker = std::function<std::unique_ptr<print::PrintJob>(const print::PageSetup&)>;

class CStickerPrinter : private StickerSink {
 public:
  // `maker` makes the job (default: the format's printer, message 1403 when
  // it is not installed).
  explicit CStickerPrinter(StickerItemFn items, StickerJobMaker maker = nullptr);
  ~CStickerPrinter() override;
  // The run keeps a reference to the printer: it stays where it was made.
  CStickerPrinter(const CStickerPrinter&) = delete;
  CStickerPrinter& operator=(const CStickerPrinter&) = delete;

  // Loads the company's format (the defaults when there is none) and starts.
  int StartPrint(int firstPage);
  // Starts a run on `f`: 0 after a message when the format has no room for a
  // sticker or the printer is missing.
  int StartPrint(const StickerFmt& f, int firstPage);
  // Prints `count` stickers of `item` continuing on the current page. 1; a
  // count below 0 prints nothing and gives 0.
  int PrintItemStickers(int item, int count);
  // Ends the page in progress and the document.
  void EndPrint();

  const StickerGrid& Grid() const { return grid_; }
  // The job of the run (images in tests); null outside a run.
  print::PrintJob* Job() const { return job_.get(); }

 private:
  void BeginPage(int page) override;
  int DrawSticker(int slot, int item) override;
  void EndPage() override;
  void DrawCuttingLines(ui::DC& dc);
  // Lays the sticker out; draws only when `draw`. false when it overflows.
  bool LayOut(ui::DC& dc, const ui::Rect& inner, const StickerItem& it, int item, bool draw);

  StickerItemFn items_;
  StickerJobMaker maker_;
  StickerFmt fmt_;
  StickerGrid grid_;
  std::unique_ptr<print::PrintJob> job_;
  std::unique_ptr<StickerRun> run_;
  int dpi_ = 0;
  double scale_ = 1;
  int pageFont_ = -72;  // the character height of the "Page : %d" line
  ui::Size page_{};
  // The printable area's offset on the sheet: stickers and cutting lines are
  // placed by it, the page-number band is not.
  ui::Point off_{};
  std::set<int> overflowWarned_, noCodeWarned_;  // once per item and run
};

}  // namespace vouprint

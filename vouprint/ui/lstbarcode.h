// CLstBarCode: "Print Barcode Stickers" (template 225). The items whose work
// value in the account list is not 0, each with that many stickers; add,
// change and remove items, open the sticker format, print from a page.
// Also the program's entry points of sticker printing: the menu commands of
// the format and of the list, and stickers for the items of vouchers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "vouprint/barcode/page/sticker_printer.h"

namespace vouprint {

class CLstBarCode : public dialogs::CBaseDlg {
 public:
  static constexpr int kMsgCountBelowZero = 61390;

  explicit CLstBarCode(ui::WindowHandle parent = nullptr);

  // "Sticker &Format" (default: the format command through the menu command
  // runner, so the format's right decides there as on the menu).
  std::function<void()> editFormat;
  // The print job of a run (default: the format's printer).
  StickerJobMaker jobMaker;

  // The printer of the last "&Print" (its job holds the pages), or null.
  const CStickerPrinter* LastPrinter() const { return printer_.get(); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refresh();
  void Add();
  void EditQuantity();
  void Delete();
  // Asks "Number of Stickers" from `value`; false on Cancel, 0 or a refused count.
  bool AskCount(int32_t& value);

  dialogs::CSearchView view_;
  std::unique_ptr<CStickerPrinter> printer_;
};

// What a sticker shows of item `item` of the account list.
StickerItem StickerItemOf(int item);
// CBarCode::EditFormat: the company's format (the defaults when there is
// none) in "Barcode Sticker Format", saved on OK (a save the disk refuses is
// reported, 61271); OK with nothing changed leaves the file alone. 1 on OK
// with the format in place, 0 otherwise.
int EditStickerFormat();
// The "Barcode Sticker Format" command: EditStickerFormat under exclusive use.
void OnBarcodeFormat();
// The "Print Barcode Stickers" command: the list, empty at first.
void OnPrintBarcodeStickers();
// Stickers for the items the vouchers `vouIds` bring in, of those the user
// may view: their counts become the list's (CVouList::AddStickerCounts
// each); the list opens when there is at least one sticker. Returns the
// number of stickers counted.
int PrintVoucherStickers(const std::vector<int32_t>& vouIds);

}  // namespace vouprint

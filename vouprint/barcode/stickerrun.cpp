// The page loop of a sticker print run.
#include "vouprint/barcode/stickerrun.h"

namespace vouprint {

StickerRun::StickerRun(int perPage, int firstPage, StickerSink& sink)
    : perPage_(perPage < 1 ? 1 : perPage), firstPage_(firstPage), sink_(sink) {}

int StickerRun::PrintItemStickers(int item, int count) {
  while (count > 0) {
    const bool printing = page_ >= firstPage_;
    if (placed_ == 0 && printing && !pageOpen_) {
      sink_.BeginPage(page_);
      pageOpen_ = true;
    }
    while (placed_ < perPage_ && count > 0) {
      // Pages before the first page to print use their slots unseen.
      if (!printing || sink_.DrawSticker(placed_, item)) ++placed_;
      --count;
    }
    if (placed_ == perPage_) {
      if (pageOpen_) sink_.EndPage();
      pageOpen_ = false;
      placed_ = 0;
      ++page_;
    }
  }
  return 1;
}

void StickerRun::EndPrint() {
  if (pageOpen_) sink_.EndPage();
  pageOpen_ = false;
}

}  // namespace vouprint

// The page loop of a sticker print run (CBarCode::PrintItemStickers): which
// slot of which page each sticker takes, with pages before the first page to
// print laid out but not printed. Drawing is left to the caller's sink.
#pragma once

namespace vouprint {

class StickerSink {
 public:
  virtual ~StickerSink() = default;
  // A printed page starts: cutting lines and "Page : %d" belong here.
  virtual void BeginPage(int page) = 0;
  // Draws one sticker of `item` into `slot`; 0 when it overflowed (nothing drawn).
  virtual int DrawSticker(int slot, int item) = 0;
  virtual void EndPage() = 0;
};

class StickerRun {
 public:
  // `perPage` stickers a page (at least 1), printing from page `firstPage`.
  StickerRun(int perPage, int firstPage, StickerSink& sink);
  // Places `count` stickers of `item`, continuing on the current page.
  // Returns 1; a negative count places nothing.
  int PrintItemStickers(int item, int count);
  // Ends the page in progress, when one was started.
  void EndPrint();
  int Page() const { return page_; }

 private:
  int perPage_, firstPage_;
  StickerSink& sink_;
  int page_ = 1, placed_ = 0;
  bool pageOpen_ = false;
};

}  // namespace vouprint

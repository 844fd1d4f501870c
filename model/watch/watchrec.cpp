// Field-by-field codecs of the watch records, bounding what a damaged file
// could make the watches panel walk past.
#include "model/watch/watchrec.h"

#include "platform/sys/codec.h"

namespace model {

void WatchItem::Load(const uint8_t* p) {
  kind = plat::GetI32(p, kOffKind);
  acc = plat::GetI32(p, kOffAcc);
  from = plat::GetI32(p, kOffFrom);
  to = plat::GetI32(p, kOffTo);
  value = plat::GetF64(p, kOffValue);
  // The cut at 87 bytes keeps the caption one byte short of its 88-byte field, even when a file
  // fills the whole field.
  caption = plat::GetStr(p, kOffCaption, kCaptionWidth).substr(0, kMaxCaption);
}

void WatchItem::Store(uint8_t* p) const {
  plat::PutI32(p, kOffKind, kind);
  plat::PutI32(p, kOffAcc, acc);
  plat::PutI32(p, kOffFrom, from);
  plat::PutI32(p, kOffTo, to);
  plat::PutF64(p, kOffValue, value);
  plat::PutStr(p, kOffCaption, kCaptionWidth, caption);
}

void WatchPage::Load(const uint8_t* p) {
  name = plat::GetStr(p, kOffName, kNameWidth).substr(0, kMaxName);
  int32_t stored = plat::GetI32(p, kOffCount);
  if (stored < 0) stored = 0;
  if (stored > kMaxItems) stored = kMaxItems;
  // A page object may be loaded more than once, so the old items go first and every slot from
  // `count` on is blank.
  items = {};
  count = 0;
  for (int32_t i = 0; i < stored; ++i) {
    WatchItem item;
    item.Load(p + kOffItems + size_t(i) * WatchItem::kSize);
    if (item.kind >= 0 && item.kind < kWatchKinds) items[size_t(count++)] = item;
  }
}

void WatchPage::Store(uint8_t* p) const {
  plat::PutStr(p, kOffName, kNameWidth, name);
  // All 20 slots are written, blank ones from `count` on, so nothing the buffer held before
  // survives in an unused slot.
  for (int i = 0; i < kMaxItems; ++i) {
    WatchItem blank;
    (i < count ? items[size_t(i)] : blank).Store(p + kOffItems + size_t(i) * WatchItem::kSize);
  }
  plat::PutI32(p, kOffCount, count);
  plat::PutI32(p, kOffReserved, 0);
}

void WatchPage::Remove(int i) {
  if (i < 0 || i >= count) return;
  // With four items and i = 1, items 2 and 3 move to slots 1 and 2; slot 3 still holds its old
  // item until it is blanked below.
  for (int k = i; k + 1 < count; ++k) items[size_t(k)] = items[size_t(k + 1)];
  items[size_t(count - 1)] = WatchItem{};
  --count;
}

}  // namespace model

// The records of the per-user watches file "U%02dwatchif": WatchItem (112
// bytes), WatchPage (2,304 bytes) and the whole file (a page count and ten
// pages, 23,044 bytes). Layouts: docs/watch-files.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

enum WatchKind : int32_t {
  kWatchNetProfit = 0,
  kWatchAccBal = 1,
  kWatchAccTrans = 2,
  kWatchGrpBal = 3,
  kWatchGrpTrans = 4,
  kWatchItemBal = 5,
  kWatchItemTrans = 6,
};
constexpr int kWatchKinds = 7;

struct WatchItem {
  static constexpr size_t kSize = 112;
  static constexpr size_t kOffKind = 0, kOffAcc = 4, kOffFrom = 8, kOffTo = 12, kOffValue = 16,
                          kOffCaption = 24, kCaptionWidth = 88;
  static constexpr size_t kMaxCaption = kCaptionWidth - 1;

  int32_t kind = 0;
  int32_t acc = 0;   // account, group or item; 0 for the net profit
  int32_t from = 0;  // packed dates
  int32_t to = 0;
  double value = 0;  // computed last
  std::string caption;

  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
  static bool IsBalance(int kind) { return kind == kWatchAccBal || kind == kWatchGrpBal || kind == kWatchItemBal; }
  static bool IsGroup(int kind) { return kind == kWatchGrpBal || kind == kWatchGrpTrans; }
  static bool IsAccount(int kind) { return kind != kWatchNetProfit && !IsGroup(kind); }
};
static_assert(WatchItem::kOffCaption + WatchItem::kCaptionWidth == WatchItem::kSize);

struct WatchPage {
  static constexpr int kMaxItems = 20;
  static constexpr size_t kSize = 2304;
  static constexpr size_t kOffName = 0, kNameWidth = 56, kOffItems = 56, kOffCount = 2296, kOffReserved = 2300;
  static constexpr size_t kMaxName = kNameWidth - 1;

  std::string name;
  std::array<WatchItem, kMaxItems> items{};
  int32_t count = 0;  // 0..20

  // Reads a page; a count outside 0..20 is bounded, and items of a kind
  // outside 0..6 are left out (later ones move up).
  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
  // Removes item i; later items move up.
  void Remove(int i);
};
static_assert(WatchPage::kOffItems + WatchPage::kMaxItems * WatchItem::kSize == WatchPage::kOffCount);
static_assert(WatchPage::kOffReserved + 4 == WatchPage::kSize);

// The whole file: int32 page count (0..10) at 0, then ten pages.
constexpr int kMaxWatchPages = 10;
constexpr size_t kWatchFileSize = 4 + kMaxWatchPages * WatchPage::kSize;
static_assert(kWatchFileSize == 23044);

}  // namespace model

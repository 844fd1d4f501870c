// The rights each report of the browse script needs, in one table by its
// browser group. Every route to a report ends in the runner, which asks the
// table before anything runs (the "&Browsers" items, the main window's
// Ledger and Registers lists, saved browsers by list or hot key, drill-downs,
// mode changes and the browser calls of scripts); the script menu's items
// are enabled by it too.
#pragma once

#include <cstdint>
#include <string>

namespace browsers {

// The words of a need, as a script menu item carries them.
enum ReportNeedFlag : uint32_t {
  kNeedBrowsers = 0x1,   // the Browsers right
  kNeedRegister = 0x2,   // the browse right of `vouType`
  kNeedInventory = 0x4,  // the company's inventory option
};

struct ReportNeed {
  uint32_t rightsA = 0;  // mask A bits besides the Browsers right
  uint32_t rightsB = 0;
  uint32_t flags = 0;    // ReportNeedFlag
  int32_t vouType = -1;  // for kNeedRegister
  bool operator==(const ReportNeed&) const = default;
};

// What the browse script's group `group` needs (names compare without
// case). A group the table does not name needs nothing of it (only its
// menu item's words). The windows of figures that are no browser of the
// script are in the table too, under their own names: kDailyBalances,
// kRatios, kStatistics.
ReportNeed NeedOfGroup(const std::string& group);

inline constexpr const char* kDailyBalances = "Daily Balances";
inline constexpr const char* kRatios = "Ratios";
inline constexpr const char* kStatistics = "Statistics";

// 1 when the current user may open a report with `need`; 0 otherwise, and
// with `show` the reason is told: 57727 for a right, 57725 for inventory.
int MayOpen(const ReportNeed& need, int show);

}  // namespace browsers

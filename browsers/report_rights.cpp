// The table of the rights the browse script's reports need.
#include "browsers/report_rights.h"

#include <array>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "model/vouchers/buffer/voutype.h"

namespace browsers {

namespace {

constexpr int kMsgNoInventory = 57725;

struct GroupNeed {
  const char* group;
  uint32_t rightsA;
  uint32_t flags;
};

constexpr uint32_t kB = kNeedBrowsers;

// Every report of the browse script needs the Browsers right; the four
// report rights of the Users dialog guard their own reports. The registers
// of the voucher types are not listed: they are the types' register names
// (below). Receipts and Payments, Cash Flow and Debit and Credit Flow are
// statements of the books' results, as the Profit and Loss Account is: they
// need Financial Results, as do the cost centres' profit and loss
// statements. The bills reports show the parties' accounts bill by bill and
// Bank Reconciliation a bank's entries, as their ledgers do: they need
// Ledgers. Daily Balances shows every account's balance day
// by day, as a ledger does; Ratios are figures of the financial results;
// Statistics totals every voucher type, as the Day Book lists them.
constexpr std::array<GroupNeed, 30> kGroups{{
    {"tb", core::kRightTrialBalance, kB},
    {"grpdet", core::kRightTrialBalance, kB},
    {"pl", core::kRightFinancialResults, kB},
    {"bs", core::kRightFinancialResults, kB},
    {"AccBal", core::kRightLedgers, kB},
    {"accLed", core::kRightLedgers, kB},
    {"GrpBal", core::kRightLedgers, kB},
    {"grpLed", core::kRightLedgers, kB},
    {"itemLed", core::kRightLedgers, kB},
    {"CCAccLed", core::kRightLedgers, kB},
    {"CashBook", core::kRightLedgers, kB},
    {"daybook", core::kRightDaybook, kB},
    {"balDaybook", core::kRightDaybook, kB},
    {"regItem", 0, kB | kNeedInventory},
    {"PendItems", 0, kB | kNeedInventory},
    {"StockProj", 0, kB | kNeedInventory},
    {"Batches", 0, kB | kNeedInventory},
    {"OsBills", core::kRightLedgers, kB},
    {"Ageing", core::kRightLedgers, kB},
    {"recent", 0, kB},
    {"BankReco", core::kRightLedgers, kB},
    {"ccpl", core::kRightFinancialResults, kB},
    {"RecPay", core::kRightFinancialResults, kB},
    {"BillsStmt", core::kRightLedgers, kB},
    {"PendDocs", 0, kB},
    {"CashFlow", core::kRightFinancialResults, kB},
    {"DrCrFlow", core::kRightFinancialResults, kB},
    {kDailyBalances, core::kRightLedgers, kB},
    {kRatios, core::kRightFinancialResults, kB},
    {kStatistics, core::kRightDaybook, kB},
}};

}  // namespace

ReportNeed NeedOfGroup(const std::string& group) {
  for (int t = 0; t < model::kVouTypeCount; ++t) {
    const model::VouType& vt = model::kVouType[t];
    if (core::EqualNoCase(group, vt.regBr) || core::EqualNoCase(group, vt.regBalBr))
      return ReportNeed{0, 0, kB | kNeedRegister | (vt.invOnly ? uint32_t(kNeedInventory) : 0u), t};
  }
  for (const GroupNeed& g : kGroups)
    if (core::EqualNoCase(group, g.group)) return ReportNeed{g.rightsA, 0, g.flags, -1};
  return ReportNeed{};
}

int MayOpen(const ReportNeed& need, int show) {
  core::CCompany& c = core::Company();
  const uint32_t a = need.rightsA | ((need.flags & kNeedBrowsers) ? uint32_t(core::kRightBrowsers) : 0u);
  if (!c.HasRight(a, need.rightsB, {.change = false, .tell = show != 0})) return 0;
  if ((need.flags & kNeedRegister) && !c.CanBrowseRegister(need.vouType, show)) return 0;
  if ((need.flags & kNeedInventory) && !c.hdr.isInv) {
    if (show) core::MsgBoxId(kMsgNoInventory);
    return 0;
  }
  return 1;
}

}  // namespace browsers

// The enable table and the one command runner.
#include "shell/commands.h"

#include "core/comphdr.h"
#include "core/company.h"

namespace shell {

namespace {

using namespace core;

constexpr int32_t kC = kCmdConsolidated, kN = kCmdNotConsolidated, kCc = kCmdCostCentres, kI = kCmdInventory;

// The rows of the enable table. Compared with the table the menus were
// designed with, some rows close rights gaps: Network Mode needs the
// administrator, Rebuild Books is a write, Member Companies needs Company
// Modifications and Reconsolidate the administrator, Restore needs the
// administrator, the Excel import of vouchers (32950) needs Import Data, the
// export for version 9.02 (32951) needs Export Data, and Stock in Hand needs Stock Check as a write.
const std::vector<CmdRule> kRules = {
    {32798, 0, kRightCompanyModify, 0, 1},
    {32791, 0, 0, kRightChangeYear, 1},
    {32792, 0, 0, kRightChangeYear, 1},
    {32864, kC, kRightCompanyModify, 0, 0},
    {32865, kC, kRightAdmin, 0, 0},
    {32793, kN, 0, 0, 1},
    {32839, 0, kRightAdmin, 0, 1},
    {32840, 0, kRightAdmin, 0, 0},
    {32816, 0, kRightCompanyModify, 0, 1},
    {32924, 0, kRightAdmin, 0, 1},
    {32876, 0, kRightExport, 0, 1},
    {32951, 0, kRightExport, 0, 1},
    {32847, 0, kRightImport, 0, 1},
    {32930, 0, kRightImport, 0, 1},
    {32931, 0, kRightImport, 0, 1},
    {32932, 0, kRightImport, 0, 1},
    {32933, 0, kRightImport, 0, 1},
    {32934, 0, kRightImport, 0, 1},
    {32950, 0, kRightImport, 0, 1},
    {32806, kCc, 0, 0, 0},
    {32800, kCc, 0, 0, 0},
    {32807, kI, 0, 0, 0},
    {32786, kI, 0, 0, 0},
    {32880, kI, kRightStockCheck, 0, 1},
    {32831, kI, kRightStockCheck, 0, 1},
    {32866, kI, kRightPriceList, 0, 1},
    {32814, kI, kRightPackaging, 0, 1},
    {32817, kI, kRightProduction, 0, 1},
    {32882, 0, kRightCustomVoucher, 0, 1},
    {32911, 0, kRightVouPrintFormat, 0, 1},
    {32776, 0, 0, 0, 1},
    {32898, 0, 0, 0, 1},
    {32912, 0, 0, 0, 1},
    {32863, 0, kRightCompanyModify, 0, 1},
    {32836, 0, kRightAdmin, 0, 1},
    {32818, 0, kRightVouPrintFormat, 0, 1},
    {32819, 0, kRightVouPrintFormat, 0, 1},
    {32906, 0, kRightVouPrintFormat, 0, 1},
    {32907, 0, kRightVouPrintFormat, 0, 1},
    {32908, 0, kRightVouPrintFormat, 0, 1},
    {32785, 0, kRightBackup, 0, 1},
    {32822, 0, kRightBackup, 0, 1},
    {32820, 0, kRightAdmin, 0, 1},
    {32938, 0, kRightAdmin, 0, 1},
    {32862, 0, kRightCashCounterConfig, 0, 1},
    {32883, 0, 0, 0, 0},
    {32884, 0, 0, 0, 0},
    {32891, 0, kRightCashCounterConfig, 0, 1},
    {32815, 0, kRightCompanyModify, 0, 1},
    {32808, 0, kRightCompanyModify, 0, 1},
    {32935, 0, kRightCompanyModify, 0, 1},
    {32867, 0, kRightCompanyModify, 0, 1},
    {32881, 0, kRightCompanyModify, 0, 1},
    {32894, 0, kRightCompanyModify, 0, 1},
    {32895, 0, kRightCompanyModify, 0, 1},
    {32917, 0, kRightLockDate, 0, 1},
    {32918, 0, kRightUnlockDate, 0, 1},
};

// Company-free commands: creating and selecting a company, leaving, help,
// the calculator and the settings of the program itself.
constexpr int kFreeCommands[] = {32773, 32772, 32771, 32830, 57664, 57667, 32909, 32941, 59392, 59393, 57670};

}  // namespace

const std::vector<CmdRule>& CommandRules() { return kRules; }

int FindCmdRow(int id) {
  for (size_t i = 0; i < kRules.size(); ++i)
    if (kRules[i].id == id) return int(i);
  return -1;
}

bool WorksWithoutCompany(int id) {
  for (int free : kFreeCommands)
    if (free == id) return true;
  return false;
}

bool RuleAllows(int id) {
  int row = FindCmdRow(id);
  if (row < 0) return true;
  const CmdRule& r = kRules[size_t(row)];
  CCompany& c = Company();
  bool ok = c.HasRight(r.maskA, r.maskB, r.write, 0) != 0;
  if (ok && (r.options & kCmdConsolidated)) ok = c.hdr.isConsol != 0;
  if (ok && (r.options & kCmdNotConsolidated)) ok = c.hdr.isConsol == 0;
  if (ok && (r.options & kCmdCostCentres)) ok = c.hdr.isCost != 0;
  if (ok && (r.options & kCmdInventory)) ok = c.hdr.isInv != 0;
  return ok;
}

void CommandTable::Register(int id, Handler handler) { handlers_[id] = std::move(handler); }
void CommandTable::RegisterUpdate(int id, Update update) { updates_[id] = std::move(update); }

void CommandTable::SetScriptCommands(std::function<bool(int)> isEnabled, std::function<void(int)> run) {
  scriptEnabled_ = std::move(isEnabled);
  scriptRun_ = std::move(run);
}

bool CommandTable::HasHandler(int id) const {
  if (IsScriptCommand(id)) return scriptRun_ && id <= kLastScriptCmdHandled;
  return handlers_.count(id) != 0;
}

CmdState CommandTable::State(int id) const {
  CmdState state;
  if (!HasHandler(id)) return state;
  if (!core::Company().isOpen && !WorksWithoutCompany(id)) return state;
  if (IsScriptCommand(id)) {
    state.enabled = scriptEnabled_ && scriptEnabled_(id);
    return state;
  }
  auto update = updates_.find(id);
  if (update != updates_.end()) return update->second();
  state.enabled = RuleAllows(id);
  return state;
}

bool CommandTable::Run(int id) {
  if (!State(id).enabled) return false;
  if (IsScriptCommand(id)) {
    scriptRun_(id);
    return true;
  }
  Handler handler = handlers_.at(id);  // a handler may re-register itself
  handler();
  return true;
}

}  // namespace shell

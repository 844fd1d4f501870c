// The enable table and the one command runner.
#include "shell/command_table.h"

#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "ids/commands.h"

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
    {cmdid::CompanyModify, 0, kRightCompanyModify, 0, 1},
    {cmdid::NextYear, 0, 0, kRightChangeYear, 1},
    {cmdid::PreviousYear, 0, 0, kRightChangeYear, 1},
    {cmdid::MemberCompanies, kC, kRightCompanyModify, 0, 0},
    {cmdid::Reconsolidate, kC, kRightAdmin, 0, 0},
    {cmdid::RebuildBooks, kN, 0, 0, 1},
    {cmdid::Users, 0, kRightAdmin, 0, 1},
    {cmdid::ViewUsage, 0, kRightAdmin, 0, 0},
    {cmdid::RenumberVouchers, 0, kRightCompanyModify, 0, 1},
    {cmdid::NetworkMode, 0, kRightAdmin, 0, 1},
    {cmdid::ExportTxtCmd, 0, kRightExport, 0, 1},
    {cmdid::Export902, 0, kRightExport, 0, 1},
    {cmdid::ImportTxtCmd, 0, kRightImport, 0, 1},
    {cmdid::ImportExcelItemGroups, 0, kRightImport, 0, 1},
    {cmdid::ImportExcelItems, 0, kRightImport, 0, 1},
    {cmdid::ImportExcelGroups, 0, kRightImport, 0, 1},
    {cmdid::ImportExcelAccounts, 0, kRightImport, 0, 1},
    {cmdid::ImportExcelItemPrices, 0, kRightImport, 0, 1},
    {cmdid::ImportExcelVouchers, 0, kRightImport, 0, 1},
    {cmdid::CostCentreGroups, kCc, 0, 0, 0},
    {cmdid::CostCentres, kCc, 0, 0, 0},
    {cmdid::ItemGroups, kI, 0, 0, 0},
    {cmdid::Items, kI, 0, 0, 0},
    {cmdid::StockCheck, kI, kRightStockCheck, 0, 1},
    {cmdid::StockInHand, kI, kRightStockCheck, 0, 1},
    {cmdid::PriceLists, kI, kRightPriceList, 0, 1},
    {cmdid::Packaging, kI, kRightPackaging, 0, 1},
    {cmdid::ProductionProcedures, kI, kRightProduction, 0, 1},
    {cmdid::CustomVouchers, 0, kRightCustomVoucher, 0, 1},
    {cmdid::VouPrintFormats, 0, kRightVouPrintFormat, 0, 1},
    {cmdid::Vouchers, 0, 0, 0, 1},
    {cmdid::MultipleVouchers, 0, 0, 0, 1},
    {cmdid::CashBankVouchers, 0, 0, 0, 1},
    {cmdid::PasteVoucher, 0, kRightCompanyModify, 0, 1},
    {cmdid::ReplaceAccount, 0, kRightAdmin, 0, 1},
    {cmdid::ReportFormat, 0, kRightVouPrintFormat, 0, 1},
    {cmdid::LetterheadFormat, 0, kRightVouPrintFormat, 0, 1},
    {cmdid::Logo1, 0, kRightVouPrintFormat, 0, 1},
    {cmdid::Logo2, 0, kRightVouPrintFormat, 0, 1},
    {cmdid::Logo3, 0, kRightVouPrintFormat, 0, 1},
    {cmdid::Backup, 0, kRightBackup, 0, 1},
    {cmdid::browser::ShowAccounts, 0, kRightBackup, 0, 1},  // the browser window's id; no main-menu item
    {cmdid::Restore, 0, kRightAdmin, 0, 1},
    {cmdid::BackupMultiple, 0, kRightAdmin, 0, 1},
    {cmdid::StickerFormat, 0, kRightCashCounterConfig, 0, 1},
    {cmdid::PrintStickers, 0, 0, 0, 0},
    {cmdid::CashCounterSale, 0, 0, 0, 0},
    {cmdid::CashCounterConfigs, 0, kRightCashCounterConfig, 0, 1},
    {cmdid::VoucherNumbering, 0, kRightCompanyModify, 0, 1},
    {cmdid::CustomFields, 0, kRightCompanyModify, 0, 1},
    {cmdid::CustomVoucherTypes, 0, kRightCompanyModify, 0, 1},
    {cmdid::CustomizeKeyboard, 0, kRightCompanyModify, 0, 1},
    {cmdid::EditWatches, 0, kRightCompanyModify, 0, 1},
    {cmdid::ChangeCurrentDate, 0, kRightCompanyModify, 0, 1},
    {cmdid::CurrentDateIsToday, 0, kRightCompanyModify, 0, 1},
    {cmdid::LockData, 0, kRightLockDate, 0, 1},
    {cmdid::UnlockData, 0, kRightUnlockDate, 0, 1},
};

// Company-free commands: creating and selecting a company, leaving, help,
// the calculator and the settings of the program itself.
constexpr int kFreeCommands[] = {cmdid::CompanyCreate,     cmdid::CompanySelect, cmdid::Exit,
                                 cmdid::Calculator,        cmdid::About,         cmdid::HelpTopics,
                                 cmdid::TurnOnAllMessages, cmdid::SlideShow,     cmdid::ViewToolbar,
                                 cmdid::ViewStatusBar,     cmdid::ContextHelp};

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
  bool ok = c.HasRight(r.maskA, r.maskB, {.change = r.write != 0, .tell = false}) != 0;
  if (ok && (r.options & kCmdConsolidated)) ok = c.hdr.isConsol != 0;
  if (ok && (r.options & kCmdNotConsolidated)) ok = c.hdr.isConsol == 0;
  if (ok && (r.options & kCmdCostCentres)) ok = c.hdr.isCost != 0;
  if (ok && (r.options & kCmdInventory)) ok = c.hdr.isInv != 0;
  return ok;
}

void CommandTable::Register(int id, Handler handler) { handlers_[id] = std::move(handler); }
void CommandTable::RegisterUpdate(int id, Update update) { updates_[id] = std::move(update); }
void CommandTable::RegisterGuard(int id, std::function<int(int)> may) { guards_[id] = std::move(may); }

void CommandTable::SetScriptCommands(std::function<bool(int)> isEnabled, std::function<void(int)> run,
                                     std::function<void(int)> refused) {
  scriptEnabled_ = std::move(isEnabled);
  scriptRun_ = std::move(run);
  scriptRefused_ = std::move(refused);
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
  auto guard = guards_.find(id);
  state.enabled = RuleAllows(id) && (guard == guards_.end() || guard->second(0));
  return state;
}

// A disabled command's refusal told when the user's rights are its cause:
// the right of its row (57727, or 57726 for a write in a read-only open),
// or its guard. Options of the company (inventory, consolidation) and a
// state of the moment refuse without a word, as a disabled item does.
void CommandTable::TellRefusal(int id) const {
  if (!HasHandler(id) || !core::Company().isOpen) return;
  if (IsScriptCommand(id)) {
    if (scriptRefused_) scriptRefused_(id);
    return;
  }
  const int row = FindCmdRow(id);
  if (row >= 0) {
    const CmdRule& r = kRules[size_t(row)];
    if (!core::Company().HasRight(r.maskA, r.maskB, {.change = r.write != 0, .tell = true})) return;
  }
  auto guard = guards_.find(id);
  if (guard != guards_.end()) guard->second(1);
}

bool CommandTable::Run(int id) {
  if (!State(id).enabled) {
    TellRefusal(id);
    return false;
  }
  if (IsScriptCommand(id)) {
    scriptRun_(id);
    return true;
  }
  Handler handler = handlers_.at(id);  // a handler may re-register itself
  handler();
  return true;
}

}  // namespace shell

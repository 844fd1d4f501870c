// Command ids by name: the main window's commands (menu 128, toolbar 128,
// accelerators 128) in `cmdid`, the browser window's (menu 131, toolbar 175)
// in `cmdid::browser`, and the few ids no resource shows in `cmdid::internal`.
// Plain constants, included by every layer; tests/ids checks each name's
// number against its resources, so a number is changed there first.
#pragma once

namespace cmdid {

// Company
inline constexpr int CompanyCreate = 32773;
inline constexpr int CompanySelect = 32772;
inline constexpr int CompanyModify = 32798;
inline constexpr int NextYear = 32791;
inline constexpr int PreviousYear = 32792;
inline constexpr int RebuildBooks = 32793;
inline constexpr int RenumberVouchers = 32816;
inline constexpr int MemberCompanies = 32864;
inline constexpr int Reconsolidate = 32865;
inline constexpr int Users = 32839;
inline constexpr int ViewUsage = 32840;
inline constexpr int ChangePassword = 32841;
inline constexpr int ChangeUser = 32928;
inline constexpr int CompanyNote = 32889;
inline constexpr int Reminders = 32929;
inline constexpr int Backup = 32785;
inline constexpr int Restore = 32820;
inline constexpr int BackupMultiple = 32938;
inline constexpr int ExportTxtCmd = 32876;
inline constexpr int ImportTxtCmd = 32847;
inline constexpr int ImportExcelItemGroups = 32930;
inline constexpr int ImportExcelItems = 32931;
inline constexpr int ImportExcelGroups = 32932;
inline constexpr int ImportExcelAccounts = 32933;
inline constexpr int ImportExcelItemPrices = 32934;
inline constexpr int ImportExcelVouchers = 32950;
inline constexpr int Export902 = 32951;
inline constexpr int NetworkMode = 32924;
inline constexpr int Exit = 32771;

// Data
inline constexpr int Groups = 32775;
inline constexpr int Accounts = 32774;
inline constexpr int ReplaceAccount = 32836;
inline constexpr int Vouchers = 32776;
inline constexpr int MultipleVouchers = 32898;
inline constexpr int CashBankVouchers = 32912;
inline constexpr int PasteVoucher = 32863;
inline constexpr int CustomVouchers = 32882;
inline constexpr int CashCounterSale = 32884;
inline constexpr int StockInHand = 32831;
inline constexpr int ServiceHeads = 32885;
inline constexpr int CostCentreGroups = 32806;
inline constexpr int CostCentres = 32800;
inline constexpr int ItemGroups = 32807;
inline constexpr int Items = 32786;
inline constexpr int PriceLists = 32866;
inline constexpr int StockCheck = 32880;
inline constexpr int Ratios = 32892;
inline constexpr int Statistics = 32919;

// Browsers and My Commands
inline constexpr int SavedBrowsers = 32868;
// The placeholder the scripts' commands replace.
inline constexpr int ScriptCommands = 32888;
// The standard reports' buttons: the browse script's first three commands.
inline constexpr int TrialBalance = 34000;
inline constexpr int ProfitAndLoss = 34001;
inline constexpr int BalanceSheet = 34002;

// Customize
inline constexpr int CustomVoucherTypes = 32935;
inline constexpr int CustomFields = 32808;
inline constexpr int VoucherNumbering = 32815;
inline constexpr int CustomizeKeyboard = 32867;
inline constexpr int EditWatches = 32881;
inline constexpr int Packaging = 32814;
inline constexpr int ProductionProcedures = 32817;
inline constexpr int VouPrintFormats = 32911;
inline constexpr int StandardRemarks = 32838;
inline constexpr int ReportFormat = 32818;
inline constexpr int LetterheadFormat = 32819;
inline constexpr int Logo1 = 32906;
inline constexpr int Logo2 = 32907;
inline constexpr int Logo3 = 32908;
inline constexpr int StickerFormat = 32862;
inline constexpr int PrintStickers = 32883;
inline constexpr int CashCounterConfigs = 32891;

// Options
inline constexpr int ChangeCurrentDate = 32894;
inline constexpr int CurrentDateIsToday = 32895;
inline constexpr int EditOptions = 32821;
inline constexpr int LockData = 32917;
inline constexpr int UnlockData = 32918;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;

// Help
inline constexpr int HelpTopics = 57667;
inline constexpr int TurnOnAllMessages = 32909;
inline constexpr int SlideShow = 32941;
inline constexpr int Calculator = 32830;
inline constexpr int About = 57664;

// Accelerators only
inline constexpr int ContextHelp = 57670;  // F1
inline constexpr int KeyT = 32914;         // T: no action

}  // namespace cmdid

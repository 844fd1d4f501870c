// Control ids of the main program's own dialogs (shell/), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::login {
inline constexpr int kDialog = 284;
inline constexpr int UserName = 1009;
inline constexpr int Password = 1010;
}  // namespace dlgid::login

namespace dlgid::about {  // CAboutDlg: "About KORVO"
inline constexpr int kDialog = 100;
inline constexpr int Picture = 1000;
}  // namespace dlgid::about

namespace dlgid::bar {  // CBarDlg: ""
inline constexpr int kDialog = 128;
inline constexpr int Ledger = 1197;
inline constexpr int Registers = 1249;
}  // namespace dlgid::bar

namespace dlgid::credits {  // CCreditsDlg: "Credits"
inline constexpr int kDialog = 213;
inline constexpr int Frame = 1193;
inline constexpr int PressEnter = 1008;
}  // namespace dlgid::credits

namespace dlgid::data_path {  // CDataPathDlg: "Data Path"
inline constexpr int kDialog = 311;
inline constexpr int Path = 1169;
inline constexpr int Browse = 1201;
inline constexpr int AddToList = 1013;
inline constexpr int Folders = 1004;
inline constexpr int DeleteFromList = 1015;
inline constexpr int SetDefault = 1879;
inline constexpr int DefaultFolder = 1449;
}  // namespace dlgid::data_path

namespace dlgid::ed_comp {  // CEdCompDlg: "Edit Company"
inline constexpr int kDialog = 130;
inline constexpr int Name = 1000;
inline constexpr int Address1 = 1006;
inline constexpr int Address2 = 1007;
inline constexpr int Address3 = 1008;
inline constexpr int Address4 = 1009;
inline constexpr int CompanyType = 1767;
inline constexpr int HigherDenom = 1355;
inline constexpr int LowerDenom = 1357;
inline constexpr int CurrencySample = 1358;
inline constexpr int Year = 1001;
inline constexpr int FirstMonth = 1003;
inline constexpr int Decimals = 1281;
inline constexpr int UserName = 1002;
inline constexpr int Password = 1050;
inline constexpr int ConfirmPassword = 1051;
inline constexpr int Consolidated = 1225;
inline constexpr int DataPath = 1169;
inline constexpr int Change = 1873;
}  // namespace dlgid::ed_comp

namespace dlgid::ed_user {  // CEdUserDlg: "User Information"
inline constexpr int kDialog = 142;
inline constexpr int UserName = 1000;
inline constexpr int PasswordLabel = 1052;
inline constexpr int Password = 1050;
inline constexpr int ConfirmLabel = 1053;
inline constexpr int ConfirmPassword = 1051;
inline constexpr int Admin = 1346;
inline constexpr int ReadOnly = 1347;
inline constexpr int Operator = 1348;
inline constexpr int CustomPermissions = 1349;
inline constexpr int SetPermissions = 1350;
inline constexpr int CopyFromUser = 1792;
}  // namespace dlgid::ed_user

namespace dlgid::edit_pass {  // CEditPassDlg: "Change password"
inline constexpr int kDialog = 285;
inline constexpr int Prompt = 1008;
inline constexpr int Password = 1006;
inline constexpr int Confirm = 1007;
}  // namespace dlgid::edit_pass

namespace dlgid::font {  // CFontDlg: "Select Font"
inline constexpr int kDialog = 264;
inline constexpr int Face = 1408;
inline constexpr int SizeLabel = 1410;
inline constexpr int Size = 1409;
inline constexpr int Bold = 1523;
inline constexpr int Italic = 1524;
inline constexpr int Underline = 1525;
inline constexpr int Color = 1414;
inline constexpr int FillBackground = 1585;
inline constexpr int BackgroundColor = 1281;
inline constexpr int AlignLeft = 1582;
inline constexpr int AlignCenter = 1583;
inline constexpr int AlignRight = 1584;
inline constexpr int LinesGroup = 1231;
inline constexpr int LineTop = 1232;
inline constexpr int LineBottom = 1233;
inline constexpr int LineLeft = 1234;
inline constexpr int LineRight = 1238;
inline constexpr int Sample = 1428;
}  // namespace dlgid::font

namespace dlgid::hot_keys {  // CHotKeysDlg: "Configure Keyboard"
inline constexpr int kDialog = 276;
inline constexpr int Keys = 1004;
inline constexpr int AssignVoucher = 1671;
inline constexpr int ClearAction = 1672;
inline constexpr int MenuOption = 1695;
inline constexpr int SavedBrowser = 1698;
inline constexpr int CustomVoucher = 1699;
}  // namespace dlgid::hot_keys

namespace dlgid::notes {  // CNotesDlg: "Edit Notes"
inline constexpr int kDialog = 233;
inline constexpr int WrappedText = 1627;
inline constexpr int UnwrappedText = 1425;
inline constexpr int ShowWhenOpened = 1405;
inline constexpr int InsertVariable = 1608;
inline constexpr int Picture = 1365;
}  // namespace dlgid::notes

namespace dlgid::open_screen {  // COpenScreen: "KORVO"
inline constexpr int kDialog = 110;
inline constexpr int SelectCompany = 1263;
inline constexpr int CreateCompany = 1023;
inline constexpr int RestoreCompany = 1300;
inline constexpr int Quit = 1262;
inline constexpr int DebugOpen = 2013;
}  // namespace dlgid::open_screen

namespace dlgid::opt_inv {  // COptInv: "Inventory"
inline constexpr int kDialog = 181;
inline constexpr int UseInventory = 1160;
inline constexpr int UseBatches = 1161;
inline constexpr int UseQuotationsAndOrders = 1152;
inline constexpr int AskDiscount = 1028;
inline constexpr int DefaultAmount = 1509;
inline constexpr int DefaultPercent = 1510;
inline constexpr int UseItemCodes = 1908;
}  // namespace dlgid::opt_inv

namespace dlgid::opt_other {  // COptOther: "Other Options"
inline constexpr int kDialog = 182;
inline constexpr int UseBillByBill = 1162;
inline constexpr int UseCostCenters = 1163;
inline constexpr int MultiuserMode = 1164;
inline constexpr int DeonagriAccounts = 1907;
inline constexpr int DeonagriItems = 1908;
}  // namespace dlgid::opt_other

namespace dlgid::opt_sheet {  // COptSheet: "Korvo Options"
inline constexpr int kDialog = 9177;
inline constexpr int Pages = 101;
}  // namespace dlgid::opt_sheet

namespace dlgid::opt_skin {  // COptSkin: "Skin"
inline constexpr int kDialog = 240;
inline constexpr int DefaultSkin = 1449;
inline constexpr int GraySkin = 1450;
inline constexpr int DownloadedSkin = 1451;
inline constexpr int Skins = 1004;
}  // namespace dlgid::opt_skin

namespace dlgid::opt_view {  // CoptView: "Browser / View"
inline constexpr int kDialog = 177;
inline constexpr int MonthlySummary = 1153;
inline constexpr int ZeroAsBlank = 1154;
inline constexpr int AmountInMillions = 1155;
inline constexpr int DateFormat = 1831;
inline constexpr int QtyDigits = 1281;
inline constexpr int BrowserUpdate = 1832;
inline constexpr int OutstandingSlabs = 1552;
}  // namespace dlgid::opt_view

namespace dlgid::opt_vou_edit {  // COptVouEdit: "Voucher Editing"
inline constexpr int kDialog = 179;
inline constexpr int EditDateEveryVoucher = 1030;
inline constexpr int ReturnForNextField = 1031;
inline constexpr int ConfirmAccept = 1032;
inline constexpr int ConfirmDiscard = 1033;
inline constexpr int AskPartyInCashSale = 1034;
inline constexpr int CashBankInJournal = 1966;
inline constexpr int CopyItemCustomFields = 1967;
inline constexpr int CopyVoucherCustomFields = 1968;
}  // namespace dlgid::opt_vou_edit

namespace dlgid::sel_comp {  // CSelCompDlg: "Select Company"
inline constexpr int kDialog = 131;
inline constexpr int Frame = 1193;
inline constexpr int DataPath = 1169;
inline constexpr int Change = 1873;
inline constexpr int Companies = 1004;
inline constexpr int ReadOnly = 1331;
inline constexpr int Count = 1017;
}  // namespace dlgid::sel_comp

namespace dlgid::slide_show {  // CSlideShowDlg: "Training Slide Show"
inline constexpr int kDialog = 347;
inline constexpr int Frame = 1193;
inline constexpr int Title = 1033;
inline constexpr int Slide = 2021;
inline constexpr int Contents = 2025;
inline constexpr int SlideText = 1653;
inline constexpr int View = 1755;
inline constexpr int Previous = 1336;
inline constexpr int Next = 1335;
inline constexpr int Toc = 2026;
}  // namespace dlgid::slide_show

namespace dlgid::tutor_page {  // CTutorPageDlg: "Quick Tutorial"
inline constexpr int kDialog = 330;
inline constexpr int TitleStrip = 1033;
inline constexpr int Page = 1008;
}  // namespace dlgid::tutor_page

namespace dlgid::user_perm {  // CUserPermDlg: "User Permissions"
inline constexpr int kDialog = 222;
inline constexpr int VoucherType = 1150;
inline constexpr int BrowseRegister = 1352;
inline constexpr int MayAdd = 1353;
inline constexpr int AddRecentOnly = 1360;
inline constexpr int MayEdit = 1354;
inline constexpr int EditRecentOnly = 1355;
inline constexpr int MayDelete = 1357;
inline constexpr int DeleteRecentOnly = 1358;
inline constexpr int MayView = 1365;
inline constexpr int ViewRecentOnly = 1366;
inline constexpr int SetToAllTypes = 1964;
inline constexpr int MaxDiscount = 1028;
inline constexpr int ChangeCurrentDate = 1523;
inline constexpr int DateAlwaysToday = 1524;
inline constexpr int AllCounters = 1483;
inline constexpr int NoCounter = 1484;
inline constexpr int SelectedCounters = 1485;
inline constexpr int SelectCounters = 1486;
inline constexpr int OtherPermissions = 1005;
inline constexpr int AddDays = 1361;
inline constexpr int AddDaysLabel = 1362;
inline constexpr int EditDays = 1356;
inline constexpr int EditDaysLabel = 1363;
inline constexpr int DeleteDays = 1359;
inline constexpr int DeleteDaysLabel = 1364;
inline constexpr int ViewDays = 1367;
inline constexpr int ViewDaysLabel = 1368;
}  // namespace dlgid::user_perm

namespace dlgid::users {  // CUsersDlg: "Edit Users"
inline constexpr int kDialog = 283;
inline constexpr int Users = 1004;
inline constexpr int Count = 1044;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::users

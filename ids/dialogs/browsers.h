// Control ids of the browsers' dialogs (browsers/ui), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::browse {  // CBrowseDlg: the browser window
inline constexpr int kDialog = 134;
inline constexpr int FontLarger = 1012;
inline constexpr int FontSmaller = 1013;
inline constexpr int Filtered = 1302;
inline constexpr int FilteredIcon = 1303;
inline constexpr int AllVouchers = 1301;
inline constexpr int AllVouchersIcon = 1304;
inline constexpr int Options = 1282;
inline constexpr int Mode = 1065;
inline constexpr int Grid = 1004;
inline constexpr int SearchIcon = 1062;
inline constexpr int MarksText = 1063;
inline constexpr int TitleText = 1017;
inline constexpr int Status = 1099;
inline constexpr int VScroll = 1010;
inline constexpr int HScroll = 1011;
inline constexpr int CloseBox = 1401;     // the caption boxes at the top right: close ends with Cancel,
inline constexpr int MinimiseBox = 1402;  // minimise with the code on which the runner minimises the program
}  // namespace dlgid::browse

namespace dlgid::br_cond {  // CBrCondDlg: "Filter Condition"
inline constexpr int kDialog = 137;
inline constexpr int Column = 1281;
inline constexpr int Ops = 1004;
inline constexpr int Text = 1034;
inline constexpr int TextLabel = 1037;
inline constexpr int Group = 1036;
inline constexpr int GroupLabel = 1035;
inline constexpr int Number = 1375;
inline constexpr int NumberLabel = 1374;
inline constexpr int Amount = 1029;
inline constexpr int AmountLabel = 1028;
inline constexpr int Zero = 1030;
inline constexpr int Credit = 1031;
inline constexpr int Debit = 1032;
}  // namespace dlgid::br_cond

namespace dlgid::br_filter {  // CBrFilterDlg: "Filters"
inline constexpr int kDialog = 204;
inline constexpr int List = 1004;
inline constexpr int All = 1292;
inline constexpr int Any = 1293;
inline constexpr int Set1 = 1934;  // Set 1 to Set 4 in a row
inline constexpr int Pic1 = 1939;  // their markers in a row
inline constexpr int AllSets = 1294;
inline constexpr int AnySet = 1295;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int ClearSet = 1019;
inline constexpr int ClearAll = 1559;
inline constexpr int VouGroup = 1972;
inline constexpr int Posted = 1404;
inline constexpr int Unposted = 1405;
inline constexpr int Canceled = 1974;
inline constexpr int Audited = 1670;
inline constexpr int Unaudited = 1671;
}  // namespace dlgid::br_filter

namespace dlgid::br_font {  // CBrFontDlg: "Browser Font"
inline constexpr int kDialog = 180;
inline constexpr int Face = 1408;
inline constexpr int Size = 1409;
inline constexpr int Sample = 1428;
}  // namespace dlgid::br_font

namespace dlgid::br_jump {  // CBrJumpDlg: "Jump to Browser"
inline constexpr int kDialog = 256;
inline constexpr int Path = 1695;
inline constexpr int List = 1004;
}  // namespace dlgid::br_jump

namespace dlgid::br_opt {  // CBrOptDlg: "Options"
inline constexpr int kDialog = 328;
inline constexpr int FirstBox = 1960;  // the 20 option boxes run on from here
inline constexpr int Group = 1193;
}  // namespace dlgid::br_opt

namespace dlgid::col_mast {  // CColMastDlg: "Manage Columns"
inline constexpr int kDialog = 266;
inline constexpr int List = 1004;
inline constexpr int Hidden = 1259;
inline constexpr int Width = 1113;
inline constexpr int DrCr = 1106;
inline constexpr int Sub = 1107;
inline constexpr int Up = 1369;
inline constexpr int Down = 1370;
inline constexpr int ShowAll = 1651;
inline constexpr int HideAll = 1652;
inline constexpr int Wider = 1661;
inline constexpr int Narrower = 1662;
}  // namespace dlgid::col_mast

namespace dlgid::daily_bal {  // CDailyBalDlg: "Daily Balances"
inline constexpr int kDialog = 260;
inline constexpr int Combo = 1283;
inline constexpr int Balances = 1462;
inline constexpr int Transactions = 1636;
inline constexpr int HideZeros = 1637;
inline constexpr int Minimum = 1279;
inline constexpr int Maximum = 1280;
inline constexpr int Average = 1281;
inline constexpr int Days = 1075;
inline constexpr int Month = 1004;
inline constexpr int Grid = 1634;
inline constexpr int Prev = 1336;
inline constexpr int Next = 1335;
inline constexpr int Month1 = 1632;  // the year's months in order from its first
inline constexpr int Month2 = 1638;
inline constexpr int Month3 = 1639;
inline constexpr int Month4 = 1640;
inline constexpr int Month5 = 1641;
inline constexpr int Month6 = 1642;
inline constexpr int Month7 = 1643;
inline constexpr int Month8 = 1644;
inline constexpr int Month9 = 1645;
inline constexpr int Month10 = 1646;
inline constexpr int Month11 = 1647;
inline constexpr int Month12 = 1648;
}  // namespace dlgid::daily_bal

namespace dlgid::percent {  // CPercentDlg: "Percentage Mode"
inline constexpr int kDialog = 223;
inline constexpr int Decimals = 1281;
inline constexpr int Selected = 1449;
inline constexpr int Total = 1044;
}  // namespace dlgid::percent

namespace dlgid::ratio {  // CRatioDlg: "Ratios"
inline constexpr int kDialog = 193;
inline constexpr int Title = 1000;
inline constexpr int Value = 1245;
inline constexpr int List = 1004;
inline constexpr int Explain = 1174;
inline constexpr int Range = 1507;
inline constexpr int Change = 1506;
inline constexpr int Details = 1;
}  // namespace dlgid::ratio

namespace dlgid::recon_date {  // CReconDate: "Reconciliation Date"
inline constexpr int kDialog = 271;
inline constexpr int VouDate = 1653;
inline constexpr int ReconDate = 1654;
inline constexpr int Clear = 1019;
}  // namespace dlgid::recon_date

namespace dlgid::sort_data {  // CSortDataDlg: "Sort Data"
inline constexpr int kDialog = 358;
inline constexpr int Key1 = 2061;
inline constexpr int Descending1 = 2062;
inline constexpr int Key2 = 2063;
inline constexpr int Descending2 = 2064;
inline constexpr int Key3 = 2065;
inline constexpr int Descending3 = 2066;
}  // namespace dlgid::sort_data

namespace dlgid::stat {  // CStatDlg: "Statistics"
inline constexpr int kDialog = 274;
inline constexpr int Range = 1745;
inline constexpr int List = 1004;
inline constexpr int Change = 1507;
inline constexpr int Details = 1790;
}  // namespace dlgid::stat

namespace dlgid::br_save {  // CBrSaveDlg: "Save Browser"
inline constexpr int kDialog = 277;
inline constexpr int Name = 1000;
inline constexpr int ForAll = 1911;
inline constexpr int Ask = 2065;
}  // namespace dlgid::br_save

namespace dlgid::lst_sv_br {  // CLstSvBr: "Saved Browsers"
inline constexpr int kDialog = 305;
inline constexpr int List = 1004;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_sv_br

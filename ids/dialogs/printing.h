// Control ids of the report-printing dialogs (printing/ui), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::as_rpt {  // CAsRpt: "Print Report"
// The number has to match the id the layout itself carries, so change the two together. The same
// goes for the control ids below it.
inline constexpr int kDialog = 275;
inline constexpr int Columns = 1281;
inline constexpr int Options = 1282;
// Control numbers repeat across layouts, so one means something only together with its dialog:
// 1104 is Area here and in prn_setup, but Preview in rpt_col. Take the constant from the namespace
// of the dialog being handled.
inline constexpr int Area = 1104;
inline constexpr int DateRange = 1105;
inline constexpr int View = 1106;
}  // namespace dlgid::as_rpt

namespace dlgid::br_prn_opt {  // CBrPrnOpt: "Print"
inline constexpr int kDialog = 299;
inline constexpr int Area = 1575;
// VScroll is 1574 both here and in dlg_view, but HScroll is 1573 here and 1204 there, so code
// serving both dialogs needs the horizontal id passed in.
inline constexpr int HScroll = 1573;
inline constexpr int VScroll = 1574;
inline constexpr int Status = 1811;
inline constexpr int Print = 1100;
inline constexpr int Options = 1282;
inline constexpr int Fit = 1283;
inline constexpr int FontUp = 1819;
inline constexpr int FontDown = 1821;
// The zoom pair differs from dlg_view's 1059 and 1569. In hdr_ftr, 1013 is AddLine, not a zoom
// control.
inline constexpr int ZoomIn = 1012;
inline constexpr int ZoomOut = 1013;
inline constexpr int Count = 1017;
inline constexpr int HeaderNote = 1425;
inline constexpr int FooterNote = 1426;
inline constexpr int SectionPage = 1922;
inline constexpr int Landscape = 1926;
inline constexpr int Widths = 1985;
inline constexpr int StartPage = 1834;
inline constexpr int StartBand = 1836;
// Each start label is numbered one below its control: 1833 goes with 1834, and 1835 with 1836.
inline constexpr int StartPageLabel = 1833;
inline constexpr int StartBandLabel = 1835;
}  // namespace dlgid::br_prn_opt

namespace dlgid::col_width {  // CColWidthDlg: "Column Widths"
inline constexpr int kDialog = 333;
inline constexpr int List = 1004;
inline constexpr int Edit = 1005;
}  // namespace dlgid::col_width

namespace dlgid::dlg_view {  // CDlgView: "View Report"
inline constexpr int kDialog = 250;
inline constexpr int Group = 1193;
inline constexpr int Area = 1755;
inline constexpr int VScroll = 1574;
// 1204 is also HorzLines in prn_setup, where it has nothing to do with scrolling.
inline constexpr int HScroll = 1204;
inline constexpr int ZoomIn = 1059;
inline constexpr int ZoomOut = 1569;
}  // namespace dlgid::dlg_view

namespace dlgid::hdr_ftr {  // CHdrFtrDlg: "Header / Footer"
inline constexpr int kDialog = 234;
inline constexpr int Preview = 1415;
// The four borders are not one run: top, bottom and left are 1232 to 1234, but right is 1238.
// Counting on from BorderTop would give 1235 for the fourth.
inline constexpr int BorderTop = 1232;
inline constexpr int BorderBottom = 1233;
inline constexpr int BorderLeft = 1234;
inline constexpr int BorderRight = 1238;
inline constexpr int BackColor = 1281;
inline constexpr int AddLine = 1013;
inline constexpr int Delete = 1015;
inline constexpr int MoveUp = 1369;
inline constexpr int MoveDown = 1370;
inline constexpr int InsertVar = 1608;
inline constexpr int Hint = 1038;
// Left, centre and right form three cells, numbered c = 0, 1, 2 in the notes below. Text is 1491 +
// c, and the faces, size labels, indent labels, colours, alignments and logos also step by one per
// cell.
inline constexpr int LeftText = 1491;
inline constexpr int CentreText = 1492;
inline constexpr int RightText = 1493;
inline constexpr int LeftFace = 1511;
inline constexpr int CentreFace = 1512;
inline constexpr int RightFace = 1513;
// The size buttons alternate plus and minus, so they step by two per cell: plus is 1505 + 2c and
// minus 1506 + 2c. The centre cell gives 1507 and 1508.
inline constexpr int LeftPlus = 1505;
inline constexpr int CentrePlus = 1507;
inline constexpr int RightPlus = 1509;
inline constexpr int LeftMinus = 1506;
inline constexpr int CentreMinus = 1508;
inline constexpr int RightMinus = 1510;
inline constexpr int LeftSizeLabel = 1517;
inline constexpr int CentreSizeLabel = 1518;
inline constexpr int RightSizeLabel = 1519;
// The indent buttons follow no per-cell formula. Left has 1500 and 1501, right has 1502 and 1503,
// and centre has 1504 for less but 1016 for more, because 1505 is already LeftPlus. Look them up
// by name.
inline constexpr int LeftIndentLess = 1500;
inline constexpr int CentreIndentLess = 1504;
inline constexpr int RightIndentLess = 1502;
inline constexpr int LeftIndentMore = 1501;
inline constexpr int CentreIndentMore = 1016;
inline constexpr int RightIndentMore = 1503;
inline constexpr int LeftIndentLabel = 1514;
inline constexpr int CentreIndentLabel = 1515;
inline constexpr int RightIndentLabel = 1516;
// The style buttons are grouped by cell, three to each: bold is 1520 + 3c, with italic and
// underline the next two. The right cell (c = 2) gives 1526, 1527 and 1528.
inline constexpr int LeftBold = 1520;
inline constexpr int CentreBold = 1523;
inline constexpr int RightBold = 1526;
inline constexpr int LeftItalic = 1521;
inline constexpr int CentreItalic = 1524;
inline constexpr int RightItalic = 1527;
inline constexpr int LeftUnderline = 1522;
inline constexpr int CentreUnderline = 1525;
inline constexpr int RightUnderline = 1528;
inline constexpr int LeftColor = 1529;
inline constexpr int CentreColor = 1530;
inline constexpr int RightColor = 1531;
inline constexpr int LeftAlign = 1532;
inline constexpr int CentreAlign = 1533;
inline constexpr int RightAlign = 1534;
inline constexpr int LeftLogo = 1604;
inline constexpr int CentreLogo = 1605;
inline constexpr int RightLogo = 1606;
// Choice k (0 to 2) of cell c is 1595 + 3c + k, so the nine choices fill 1595 to 1603 and end just
// before LeftLogo. The centre cell's last choice is 1598 + 2 = 1600. Only the first of each three
// has a name, so treat the numbers between as taken.
inline constexpr int LeftLogo1 = 1595;  // the first of three logo choices per cell, the next two follow
inline constexpr int CentreLogo1 = 1598;
inline constexpr int RightLogo1 = 1601;
}  // namespace dlgid::hdr_ftr

namespace dlgid::lst_r_var {  // CLstRVar: "Insert Variable"
inline constexpr int kDialog = 324;
inline constexpr int Categories = 1942;
inline constexpr int Variables = 1004;
inline constexpr int Field = 1608;
inline constexpr int EntryLabel = 1943;
inline constexpr int Entry = 1944;
inline constexpr int CusLabel = 1950;
inline constexpr int CusName = 1459;
inline constexpr int CusSelect = 1951;
inline constexpr int AmountGroup = 1028;
inline constexpr int DigitsGroup = 1996;
// These amount choices are not one unbroken run: 1946 to 1949 are followed by OnlyDr and OnlyCr at
// 1953 and 1954. A range test from first to last would also catch CusLabel (1950) and CusSelect
// (1951).
inline constexpr int WithCrDr = 1946;
inline constexpr int WithoutCrDr = 1947;
inline constexpr int Minus = 1948;
inline constexpr int Words = 1949;
inline constexpr int OnlyDr = 1953;
inline constexpr int OnlyCr = 1954;
inline constexpr int Currency = 1989;  // Currency, UnitDigits, Digits0 to Digits4: one row of radios
inline constexpr int UnitDigits = 1990;
// Digit count n is 1991 + n for n = 0 to 4, so two digits is 1993. DigitsGroup, at 1996, comes
// directly after the last radio and must stay outside any loop over the row.
inline constexpr int Digits0 = 1991;
inline constexpr int Digits4 = 1995;
}  // namespace dlgid::lst_r_var

namespace dlgid::prn_fonts {  // CPrnFontsDlg: "Printer Fonts"
inline constexpr int kDialog = 282;
inline constexpr int Face = 1408;
inline constexpr int Size = 1409;
inline constexpr int BodyColor = 1414;
inline constexpr int BodySample = 1415;
inline constexpr int AltFill = 1133;
inline constexpr int AltColor = 1138;
inline constexpr int AltSwatch = 1433;
inline constexpr int TitleSample = 1425;
// Title and total ids interleave: TotalBold (1423) lies between TitleItalic (1422) and TitleColor
// (1424), so neither set can be handled as a range.
inline constexpr int TitleBold = 1421;
inline constexpr int TitleItalic = 1422;
inline constexpr int TitleColor = 1424;
inline constexpr int TitleBack = 1131;
inline constexpr int TotalSample = 1431;
inline constexpr int TotalBold = 1423;
inline constexpr int TotalItalic = 1428;
inline constexpr int TotalColor = 1432;
inline constexpr int TotalBack = 1135;
}  // namespace dlgid::prn_fonts

namespace dlgid::prn_opt {  // CPrnOptDlg: "Printer Options"
inline constexpr int kDialog = 301;
inline constexpr int Text = 1800;
inline constexpr int Windows = 1801;
inline constexpr int Make = 1604;
inline constexpr int MakeLabel = 1603;
inline constexpr int HeightLabel = 1802;
inline constexpr int Height = 1803;
inline constexpr int WidthLabel = 1804;
inline constexpr int Width = 1805;
inline constexpr int CompWider = 1809;
inline constexpr int AlwaysComp = 1810;
inline constexpr int Ascii = 1605;
// Here the label follows its control, 1808 after 1807, while the make, height and width labels
// come one before theirs.
inline constexpr int PrinterLabel = 1808;
inline constexpr int Printer = 1807;
inline constexpr int Properties = 1123;
inline constexpr int Paper = 1932;
inline constexpr int Landscape = 1933;
inline constexpr int Left = 1812;
inline constexpr int Right = 1813;
inline constexpr int Top = 1814;
inline constexpr int Bottom = 1815;
inline constexpr int NoLines = 1822;
inline constexpr int HorzLines = 1823;
inline constexpr int BoxLines = 1824;
// Not the number rpt_fmt uses under this name: there FirstHeader is 1136 and 1500 is DiffFirst.
inline constexpr int FirstHeader = 1500;
inline constexpr int Header = 1633;
inline constexpr int FirstHeaderBtn = 1817;
inline constexpr int Footer = 1634;
inline constexpr int Font = 1408;
}  // namespace dlgid::prn_opt

namespace dlgid::prn_setup {  // CPrnSetupDlg: "Printer Setup"
inline constexpr int kDialog = 281;
inline constexpr int Text = 1115;
inline constexpr int Make = 1116;
inline constexpr int PageLen = 1117;
inline constexpr int CustomLen = 1118;
inline constexpr int Windows = 1119;
inline constexpr int PageWidth = 1120;
inline constexpr int Printer = 1121;
inline constexpr int Properties = 1123;
// The four sides skip 1130, so Right is Left + 2. In prn_opt the same four names run unbroken from
// 1812 to 1815.
inline constexpr int Left = 1129;
inline constexpr int Right = 1131;
inline constexpr int Top = 1132;
inline constexpr int Bottom = 1133;
inline constexpr int Paper = 1383;
inline constexpr int Quality = 1391;
inline constexpr int Portrait = 1386;
inline constexpr int Landscape = 1387;
inline constexpr int DivHorz = 1388;
inline constexpr int DivVert = 1389;
inline constexpr int Copies = 1390;
// The two line options are far apart, and Ascii (1247) sits just before VertLines (1248).
inline constexpr int HorzLines = 1204;
inline constexpr int Ascii = 1247;
inline constexpr int VertLines = 1248;
inline constexpr int Economy = 1352;
inline constexpr int Continuous = 1353;
inline constexpr int FitWidth = 1399;
inline constexpr int Font = 1408;
inline constexpr int Area = 1104;
}  // namespace dlgid::prn_setup

namespace dlgid::rpt_col {  // CRptColDlg: "Report Columns"
inline constexpr int kDialog = 280;
inline constexpr int Printer = 1349;
// In prn_setup 1121 is Printer, whereas this dialog's Printer is 1349, so the two namespaces'
// constants cannot be swapped.
inline constexpr int ReportFormat = 1121;
inline constexpr int List = 1004;
inline constexpr int Hide = 1111;
inline constexpr int Repeat = 1105;
inline constexpr int AmountGroup = 1110;
inline constexpr int TwoColumns = 1106;
inline constexpr int SubAmounts = 1107;
inline constexpr int Totals = 1109;
inline constexpr int Spin = 1112;
inline constexpr int WidthEdit = 1113;
inline constexpr int WidthText = 1114;
inline constexpr int Preview = 1104;
inline constexpr int Scroll = 1011;
inline constexpr int Compressed = 1350;
// The three follow Compressed (1350) without a gap, so a loop over them has to start at 1351.
inline constexpr int NoFit1 = 1351;
inline constexpr int NoFit2 = 1352;
inline constexpr int NoFit3 = 1353;
inline constexpr int Title = 1267;
inline constexpr int PrintToFile = 1115;
inline constexpr int ExportToFile = 1116;
inline constexpr int StartPage = 1488;
inline constexpr int StartBand = 1489;
inline constexpr int CountPages = 1017;
}  // namespace dlgid::rpt_col

namespace dlgid::rpt_fmt {  // CRptFmtDlg: "Report Format"
inline constexpr int kDialog = 239;
// Header and Footer share their numbers with HeaderNote and FooterNote in br_prn_opt, but prn_opt
// uses 1633 and 1634 for its own pair.
inline constexpr int Header = 1425;
inline constexpr int DiffFirst = 1500;
inline constexpr int FirstHeader = 1136;
inline constexpr int Footer = 1426;
inline constexpr int DiffLast = 1501;
inline constexpr int LastFooter = 1138;
inline constexpr int Options = 1537;
}  // namespace dlgid::rpt_fmt

namespace dlgid::rpt_type {  // CRptTypeDlg: "Select Report to Print"
inline constexpr int kDialog = 194;
inline constexpr int Report = 1201;
inline constexpr int Selected = 1254;
inline constexpr int All = 1255;
inline constexpr int VoucherFormats = 1382;
}  // namespace dlgid::rpt_type

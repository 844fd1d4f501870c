// Control ids of the voucher-print dialogs (vouprint/), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::sticker_fmt {  // CStickerFmtDlg: "Barcode Sticker Format"
inline constexpr int kDialog = 191;
inline constexpr int Width = 1113;
inline constexpr int Height = 1385;
inline constexpr int HSpacing = 1115;
inline constexpr int VSpacing = 1386;
inline constexpr int PageLeft = 1114;
inline constexpr int PageRight = 1116;
inline constexpr int PageTop = 1117;
inline constexpr int PageBottom = 1118;
inline constexpr int StickLeft = 1119;
inline constexpr int StickRight = 1034;
inline constexpr int StickTop = 1121;
inline constexpr int StickBottom = 1122;
inline constexpr int Border = 1222;
inline constexpr int CutLines = 1223;
inline constexpr int Printer = 1203;
inline constexpr int Preview = 1415;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int MoveUp = 1369;
inline constexpr int MoveDown = 1370;
}  // namespace dlgid::sticker_fmt

namespace dlgid::sticker_line {  // CStickerLineDlg: "Barcode Format Line"
inline constexpr int kDialog = 195;
inline constexpr int Cell1Barcode = 1211;
inline constexpr int Cell1Text = 1210;
inline constexpr int Cell1Font = 1212;
inline constexpr int Cell1Size = 1213;
inline constexpr int Cell1Color = 1214;
inline constexpr int Cell1Bold = 1215;
inline constexpr int Cell1Italic = 1216;
inline constexpr int Cell1Underline = 1423;
inline constexpr int Cell2Barcode = 1218;
inline constexpr int Cell2Text = 1217;
inline constexpr int Cell2Font = 1219;
inline constexpr int Cell2Size = 1220;
inline constexpr int Cell2Color = 1221;
inline constexpr int Cell2Bold = 1224;
inline constexpr int Cell2Italic = 1225;
inline constexpr int Cell2Underline = 1424;
inline constexpr int Cell3Barcode = 1228;
inline constexpr int Cell3Text = 1227;
inline constexpr int Cell3Font = 1229;
inline constexpr int Cell3Size = 1230;
inline constexpr int Cell3Color = 1231;
inline constexpr int Cell3Bold = 1232;
inline constexpr int Cell3Italic = 1233;
inline constexpr int Cell3Underline = 1425;
}  // namespace dlgid::sticker_line

namespace dlgid::lst_bar_code {  // CLstBarCode: "Print Barcode Stickers"
inline constexpr int kDialog = 225;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int EditQty = 1005;
inline constexpr int Delete = 1015;
inline constexpr int Format = 1962;
inline constexpr int Counter = 1956;
inline constexpr int FirstPage = 2066;
}  // namespace dlgid::lst_bar_code

namespace dlgid::deo_fmt {  // CDeoFmtDlg: "Deonagri Bill Format"
inline constexpr int kDialog = 306;
inline constexpr int Serial = 1848;
inline constexpr int SerialTitle = 1849;
inline constexpr int SerialWidth = 1850;
inline constexpr int Item = 1085;
inline constexpr int ItemTitle = 1852;
inline constexpr int ItemWidth = 1853;
inline constexpr int Qty = 1088;
inline constexpr int QtyTitle = 1855;
inline constexpr int QtyWidth = 1856;
inline constexpr int Rate = 1089;
inline constexpr int RateTitle = 1857;
inline constexpr int RateWidth = 1858;
inline constexpr int Amount = 1029;
inline constexpr int AmountTitle = 1859;
inline constexpr int AmountWidth = 1860;
inline constexpr int PageWidth = 1113;
inline constexpr int TotalTitle = 1861;
inline constexpr int Prompt = 1326;
inline constexpr int PromptLabel = 1327;
inline constexpr int Jit = 1544;
inline constexpr int Ask = 1517;
inline constexpr int QtyTotal = 1851;
inline constexpr int Header = 1845;
inline constexpr int Footer = 1846;
inline constexpr int DoubleHeight = 1863;  // this and the four below: the same ids in layouts 306 and 307
inline constexpr int DoubleWidth = 1864;
inline constexpr int Density = 1870;
inline constexpr int Narrow = 1868;
inline constexpr int Wide = 1869;
}  // namespace dlgid::deo_fmt

namespace dlgid::deo_line {  // CDeoLineDlg: "Deonagri Invoice"
inline constexpr int kDialog = 307;
inline constexpr int Left = 1222;
inline constexpr int Centre = 1647;
inline constexpr int Right = 1223;
inline constexpr int DateButton = 1030;
inline constexpr int NumberButton = 1866;
inline constexpr int Roman = 1867;
inline constexpr int DoubleHeight = 1863;  // this and the four below: the same ids in layouts 306 and 307
inline constexpr int DoubleWidth = 1864;
inline constexpr int Density = 1870;
inline constexpr int Narrow = 1868;
inline constexpr int Wide = 1869;
}  // namespace dlgid::deo_line

namespace dlgid::deo_lines {  // CDeoLinesDlg: the header's or footer's lines
inline constexpr int kDialog = 308;
inline constexpr int List = 1425;
inline constexpr int Add = 1841;
inline constexpr int Edit = 1843;
inline constexpr int Delete = 1842;
}  // namespace dlgid::deo_lines

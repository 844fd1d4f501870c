// Control ids of the voucher-print dialogs (vouprint/), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::sticker_fmt {  // CStickerFmtDlg: "Barcode Sticker Format"
// The layout ids differ from namespace to namespace, but a control id has to be unique only inside
// its own layout. The same number therefore returns in other roles: 1113 is Width here and
// PageWidth in deo_fmt, 1222 is Border here and Left in deo_line. Use a control id only with the
// dialog of its own namespace.
inline constexpr int kDialog = 191;
inline constexpr int Width = 1113;
inline constexpr int Height = 1385;
inline constexpr int HSpacing = 1115;
inline constexpr int VSpacing = 1386;
// The four page ids are no unbroken run: 1115, between PageLeft and PageRight, is HSpacing.
inline constexpr int PageLeft = 1114;
inline constexpr int PageRight = 1116;
inline constexpr int PageTop = 1117;
inline constexpr int PageBottom = 1118;
inline constexpr int StickLeft = 1119;
// StickRight stands apart from its neighbours 1119, 1121 and 1122. A loop from StickLeft to
// StickBottom would miss it, and PageRight + 5 gives 1121, which is StickTop, so address each side
// by its name.
inline constexpr int StickRight = 1034;
inline constexpr int StickTop = 1121;
inline constexpr int StickBottom = 1122;
inline constexpr int Border = 1222;
inline constexpr int CutLines = 1223;
inline constexpr int Printer = 1203;
inline constexpr int Preview = 1415;
// Add, Edit and Delete have the numbers that lst_bar_code gives to Add, EditQty and Delete; a
// handler copied between the two dialogs would compile with either namespace.
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int MoveUp = 1369;
inline constexpr int MoveDown = 1370;
}  // namespace dlgid::sticker_fmt

namespace dlgid::sticker_line {  // CStickerLineDlg: "Barcode Format Line"
inline constexpr int kDialog = 195;
// The three cells have the same eight controls but no fixed distance between them. From cell 1 to
// cell 2 the text, barcode, font, size and colour ids grow by 7, bold and italic by 9 and
// underline by 1; from cell 2 to cell 3 the steps are 10, 8 and 1. Code that treats the cells
// alike needs a table of ids, not an offset.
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
// The same number as Counter in lst_vou_fmt.
inline constexpr int Counter = 1956;
inline constexpr int FirstPage = 2066;
}  // namespace dlgid::lst_bar_code

namespace dlgid::deo_fmt {  // CDeoFmtDlg: "Deonagri Bill Format"
inline constexpr int kDialog = 306;
// In each of the five columns the width id is the title id plus one, as in 1849 and 1850 or 1859
// and 1860. The id of the column itself follows no such rule: only Serial directly precedes its
// title, while Item is 1085 and its title 1852.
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
// QtyTotal takes the number between SerialWidth (1850) and ItemTitle (1852), so the ids from 1848
// to 1853 are not purely column fields.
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
// Left and Right are adjacent, but Centre is far off at 1647. A range from Left to Right would
// leave Centre out, so the three have to be handled one by one.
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
// The numbers run Add, Delete, Edit, not in the order of these lines; do not derive one from
// another by position.
inline constexpr int Add = 1841;
inline constexpr int Edit = 1843;
inline constexpr int Delete = 1842;
}  // namespace dlgid::deo_lines

namespace dlgid::ed_v_fmt_col {  // CEdVFmtCol: "Edit Column"
inline constexpr int kDialog = 259;
inline constexpr int Width = 1113;
inline constexpr int Title = 1033;
inline constexpr int Carry = 1034;
inline constexpr int Total = 1044;
// The same three numbers as Left, Centre and Right in deo_line. Here a range from 1222 to 1647
// would also take in InsertVar (1608).
inline constexpr int Left = 1222;
inline constexpr int Center = 1647;
inline constexpr int Right = 1223;
inline constexpr int InsertVar = 1608;
}  // namespace dlgid::ed_v_fmt_col

namespace dlgid::lst_v_fmt_col {  // CLstVFmtCol: "Columns"
inline constexpr int kDialog = 261;
inline constexpr int List = 1004;
// 1222 is Left in ed_v_fmt_col, the layout for a single column, although Titles, Totals and Carry
// do share their numbers with Title, Total and Carry there.
inline constexpr int Border = 1222;
inline constexpr int Vertical = 1588;
inline constexpr int Titles = 1033;
inline constexpr int TitleHeight = 1592;
inline constexpr int TitleHeightLabel = 1593;
inline constexpr int Totals = 1044;
inline constexpr int Carry = 1034;
inline constexpr int Margin = 1607;
inline constexpr int TitleFont = 1591;
inline constexpr int TotalFont = 1590;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
// Delete is 1007 in this layout, not the 1015 of sticker_fmt, copies and lst_vou_fmt.
inline constexpr int Delete = 1007;
inline constexpr int Up = 1369;
inline constexpr int Down = 1370;
inline constexpr int Wider = 1661;
inline constexpr int Narrower = 1662;
}  // namespace dlgid::lst_v_fmt_col

namespace dlgid::copies {  // CCopiesDlg: "Voucher Copies"
inline constexpr int kDialog = 298;
inline constexpr int List = 1004;
inline constexpr int Count = 1017;
inline constexpr int Add = 1013;
inline constexpr int Delete = 1015;
}  // namespace dlgid::copies

namespace dlgid::ed_v_fmt {  // CEdVFmt: "Edit Voucher Format"
inline constexpr int kDialog = 258;
inline constexpr int Group = 1193;
inline constexpr int Page = 1575;
inline constexpr int HScroll = 1573;
inline constexpr int VScroll = 1574;
// The six ids are consecutive, three headers and then three footers, in matching order. Adding 3
// leads from a header to its footer: 1612 to 1615, 1613 to 1616, 1614 to 1617. Renumbering one of
// them breaks that relation.
inline constexpr int DiffHdr = 1612;
inline constexpr int FirstHdr = 1613;
inline constexpr int RestHdr = 1614;
inline constexpr int DiffFtr = 1615;
inline constexpr int LastFtr = 1616;
inline constexpr int RestFtr = 1617;
inline constexpr int ZoomIn = 1059;
inline constexpr int ZoomOut = 1569;
inline constexpr int Columns = 1525;
inline constexpr int Options = 1593;
// The field ids run add, delete, edit, while the loop ids below run add, edit.
inline constexpr int AddField = 1642;
inline constexpr int DeleteField = 1643;
inline constexpr int EditField = 1644;
inline constexpr int AddLoop = 1757;
inline constexpr int EditLoop = 1758;
// DeleteLoop does not continue the run of 1757 and 1758; it has the number that the list dialogs
// use for Delete.
inline constexpr int DeleteLoop = 1015;
inline constexpr int MoveUp = 1369;
inline constexpr int MoveDown = 1370;
inline constexpr int Copies = 1792;
inline constexpr int Variables = 1955;
}  // namespace dlgid::ed_v_fmt

namespace dlgid::lst_vou_fmt {  // CLstVouFmt: "Voucher Printing Format"
inline constexpr int kDialog = 263;
inline constexpr int List = 1004;
inline constexpr int Counter = 1956;
inline constexpr int Add = 1013;
// Design has the number 1005, which is Edit in sticker_fmt and lst_v_fmt_col.
inline constexpr int Design = 1005;
inline constexpr int Delete = 1015;
inline constexpr int AppliesTo = 1969;
inline constexpr int Copy = 1792;
}  // namespace dlgid::lst_vou_fmt

namespace dlgid::new_v_fmt {  // CNewVFmt: "Create New Voucher Format"
inline constexpr int kDialog = 268;
inline constexpr int Name = 1000;
inline constexpr int Standard = 1608;
inline constexpr int Custom = 1699;
inline constexpr int Counter = 1610;
// The combos run in the order Standard, Custom, Counter. Adding 3 gives the right combo for
// Standard (1608 to 1611) and Counter (1610 to 1613), but not for Custom, which is 1699.
inline constexpr int TypeCombo = 1611;
inline constexpr int CustomCombo = 1612;
inline constexpr int CounterCombo = 1613;
inline constexpr int Html = 1448;
inline constexpr int Deo = 1838;
}  // namespace dlgid::new_v_fmt

namespace dlgid::ed_v_fmt_text {  // CEdVFmtText: "Edit Text"
inline constexpr int kDialog = 262;
inline constexpr int Text = 1644;
// The second logo has no constant; its id is Logo1 + 1 = 1646. The row must stay unbroken, so
// neither end can be renumbered alone.
inline constexpr int Logo1 = 1645;  // Logo1 to Logo3 in a row
inline constexpr int Logo3 = 1647;
// Edit is 1115 here, not the 1005 of the list dialogs.
inline constexpr int Edit = 1115;
inline constexpr int InsertVar = 1608;
inline constexpr int Font = 1408;
}  // namespace dlgid::ed_v_fmt_text

namespace dlgid::ed_surf {  // CEdSurf: "Details"
inline constexpr int kDialog = 292;
inline constexpr int Height = 1385;
inline constexpr int Loop = 1763;
}  // namespace dlgid::ed_surf

namespace dlgid::vf_html {  // CVfHtml: "HTML Voucher Format"
inline constexpr int kDialog = 270;
inline constexpr int Header = 1633;
inline constexpr int Item = 1085;
inline constexpr int Account = 1044;
inline constexpr int Footer = 1634;
inline constexpr int Blank = 1127;
// The four detail ids run from 1638 to 1641 without a gap, unlike the five above them.
inline constexpr int DetLines = 1638;
inline constexpr int AccDetails = 1639;
inline constexpr int ItemDetails = 1640;
inline constexpr int SundryItems = 1641;
}  // namespace dlgid::vf_html

namespace dlgid::ed_v_fmt_opt {  // CEdVFmtOpt: "Options"
inline constexpr int kDialog = 265;
inline constexpr int DotMatrix = 1115;
inline constexpr int Compress = 1595;
inline constexpr int Make = 1604;
// This label comes one before its field, whereas PromptLabel comes one after Prompt, so a label's
// id cannot be computed from the field's.
inline constexpr int MakeLabel = 1603;
inline constexpr int Ascii = 1605;
// Text and custom sizes alternate: 1599 and 1601 are the text width and height, 1600 and 1602 the
// custom ones. Neither pair is adjacent.
inline constexpr int TextWidth = 1599;
inline constexpr int TextWidthLabel = 1606;
inline constexpr int TextHeight = 1601;
inline constexpr int TextHeightLabel = 1608;
inline constexpr int TextHeightUnit = 1609;
inline constexpr int Continuous = 1659;
inline constexpr int Graphic = 1596;
inline constexpr int Printer = 1597;
inline constexpr int Properties = 1598;
inline constexpr int Paper = 1932;
inline constexpr int Landscape = 1933;
inline constexpr int CustomWidth = 1600;
inline constexpr int CustomHeight = 1602;
inline constexpr int WidthInches = 2165;
inline constexpr int HeightInches = 2166;
inline constexpr int BottomLoop = 1927;
// Jit, Ask, Prompt and PromptLabel have the same four numbers in deo_fmt, so code that handles
// this group can serve both layouts as long as the numbers stay equal.
inline constexpr int Jit = 1544;
inline constexpr int Ask = 1517;
inline constexpr int Prompt = 1326;
inline constexpr int PromptLabel = 1327;
inline constexpr int PrintGrid = 1660;
}  // namespace dlgid::ed_v_fmt_opt

// Control ids of the script dialogs (script/ui), one namespace per dialog
// layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::script_panel {  // CScriptPanelDlg
// A control id has to be unique only within its own layout, so the same numbers return in the
// other namespaces with other meanings. Always take the id from the namespace of the dialog at
// hand.
inline constexpr int kDialog = 210;
// Only the first button has a name; button n is Button1 + n - 1. Button 7 is 1253 + 6 = 1259, a
// number that is Combo4 in script_form.
inline constexpr int Button1 = 1253;  // Button 1 to Button 20: 1253 to 1272 in a row
}  // namespace dlgid::script_panel

namespace dlgid::profile {  // CProfileDlg: "Profile"
inline constexpr int kDialog = 245;
inline constexpr int List = 1004;
}  // namespace dlgid::profile

namespace dlgid::ins_var {  // CInsVarDlg: "Insert Variable"
inline constexpr int kDialog = 316;
// The same number as profile::List. The two lists sit in different layouts, so they do not clash.
inline constexpr int List = 1004;
inline constexpr int Common = 1899;
inline constexpr int Vouchers = 1110;
inline constexpr int AccountingEntry = 1044;
inline constexpr int ItemEntries = 1085;
inline constexpr int Advanced = 1904;
}  // namespace dlgid::ins_var

namespace dlgid::script_form {  // CScriptForm: "Form"
inline constexpr int kDialog = 211;
inline constexpr int Frame = 1193;
// Slot numbers can't be turned into ids with one formula. Labels 1 to 8 follow 1775 + n, so Label8
// is 1783, but the run breaks at Label9. Code that loops over the slots needs a table of these
// constants.
inline constexpr int Label1 = 1776;  // Label slots in order
inline constexpr int Label2 = 1777;
inline constexpr int Label3 = 1778;
inline constexpr int Label4 = 1779;
inline constexpr int Label5 = 1780;
inline constexpr int Label6 = 1781;
inline constexpr int Label7 = 1782;
inline constexpr int Label8 = 1783;
inline constexpr int Label9 = 1802;
inline constexpr int Label10 = 1803;
inline constexpr int Label11 = 1078;
inline constexpr int Label12 = 1495;
inline constexpr int Label13 = 1080;
// Labels 14 to 31 form a run of their own, 1770 + n: Label14 is 1784 and Label31 is 1801.
inline constexpr int Label14 = 1784;
inline constexpr int Label15 = 1785;
inline constexpr int Label16 = 1786;
inline constexpr int Label17 = 1787;
inline constexpr int Label18 = 1788;
inline constexpr int Label19 = 1789;
inline constexpr int Label20 = 1790;
inline constexpr int Label21 = 1791;
inline constexpr int Label22 = 1792;
inline constexpr int Label23 = 1793;
inline constexpr int Label24 = 1794;
inline constexpr int Label25 = 1795;
inline constexpr int Label26 = 1796;
inline constexpr int Label27 = 1797;
inline constexpr int Label28 = 1798;
inline constexpr int Label29 = 1799;
inline constexpr int Label30 = 1800;
inline constexpr int Label31 = 1801;
// Label32 takes the number after Label35, so sorting by id would put it three slots late. The
// steady run resumes at Label36, where the id is 1772 + n.
inline constexpr int Label32 = 1807;
inline constexpr int Label33 = 1804;
inline constexpr int Label34 = 1805;
inline constexpr int Label35 = 1806;
inline constexpr int Label36 = 1808;
inline constexpr int Label37 = 1809;
inline constexpr int Label38 = 1810;
inline constexpr int Label39 = 1811;
inline constexpr int Label40 = 1812;
inline constexpr int Label41 = 1813;
inline constexpr int Label42 = 1814;
inline constexpr int Label43 = 1815;
inline constexpr int Label44 = 1816;
inline constexpr int Label45 = 1817;
inline constexpr int Label46 = 1818;
inline constexpr int Label47 = 1819;
inline constexpr int Label48 = 1820;
inline constexpr int Label49 = 1821;
inline constexpr int Label50 = 1822;
inline constexpr int Label51 = 1823;
inline constexpr int Label52 = 1824;
inline constexpr int Label53 = 1825;
inline constexpr int Label54 = 1826;
inline constexpr int Label55 = 1827;
inline constexpr int Label56 = 1828;
inline constexpr int Label57 = 1829;
inline constexpr int Label58 = 1830;
inline constexpr int Label59 = 1831;
inline constexpr int Label60 = 1832;
// Labels 61 to 63 each lie one above Labels 11 to 13: 1079 after 1078, 1496 after 1495 and 1081
// after 1080.
inline constexpr int Label61 = 1079;
inline constexpr int Label62 = 1496;
inline constexpr int Label63 = 1081;
inline constexpr int Label64 = 1833;
// Edits and combos together fill 1254 to 1293 without a gap, so a new control in this layout can't
// take a number from that range. Edits 2 to 9 hold the even numbers up to 1268, as 1250 + 2n.
inline constexpr int Edit1 = 1270;  // Edit slots in order
inline constexpr int Edit2 = 1254;
inline constexpr int Edit3 = 1256;
inline constexpr int Edit4 = 1258;
inline constexpr int Edit5 = 1260;
inline constexpr int Edit6 = 1262;
inline constexpr int Edit7 = 1264;
inline constexpr int Edit8 = 1266;
inline constexpr int Edit9 = 1268;
inline constexpr int Edit10 = 1271;
inline constexpr int Edit11 = 1272;
inline constexpr int Edit12 = 1274;
inline constexpr int Edit13 = 1275;
inline constexpr int Edit14 = 1276;
inline constexpr int Edit15 = 1277;
inline constexpr int Edit16 = 1278;
inline constexpr int Edit17 = 1279;
inline constexpr int Edit18 = 1280;
inline constexpr int Edit19 = 1281;
// Edits 12 to 31 follow 1262 + n except here: slot 20 would be 1282, which belongs to Edit32, and
// it has 1273 instead.
inline constexpr int Edit20 = 1273;
inline constexpr int Edit21 = 1283;
inline constexpr int Edit22 = 1284;
inline constexpr int Edit23 = 1285;
inline constexpr int Edit24 = 1286;
inline constexpr int Edit25 = 1287;
inline constexpr int Edit26 = 1288;
inline constexpr int Edit27 = 1289;
inline constexpr int Edit28 = 1290;
inline constexpr int Edit29 = 1291;
inline constexpr int Edit30 = 1292;
inline constexpr int Edit31 = 1293;
inline constexpr int Edit32 = 1282;
// Combos hold the odd numbers from 1255 to 1269, between the edits. From Combo3 on the id is 1251
// + 2n, but Combo2 has the last number, 1269, not 1257.
inline constexpr int Combo1 = 1255;  // Combo slots in order
inline constexpr int Combo2 = 1269;
inline constexpr int Combo3 = 1257;
inline constexpr int Combo4 = 1259;
inline constexpr int Combo5 = 1261;
inline constexpr int Combo6 = 1263;
inline constexpr int Combo7 = 1265;
inline constexpr int Combo8 = 1267;
}  // namespace dlgid::script_form

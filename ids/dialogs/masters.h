// Control ids of the masters' dialogs (masters/), one namespace per dialog
// layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::aux_asset {  // CAuxAssetDlg: "Depreciation Information"
inline constexpr int kDialog = 290;
inline constexpr int Rounding = 1244;  // one id in layouts 251 and 290 (RoundType)
inline constexpr int Year = 1366;
inline constexpr int HalfYear = 1367;
inline constexpr int RoundTo = 1368;
}  // namespace dlgid::aux_asset

namespace dlgid::aux_duty {  // CAuxDutyDlg: "Tax Information"
inline constexpr int kDialog = 251;
inline constexpr int Rounding = 1244;  // one id in layouts 251 and 290 (RoundType)
inline constexpr int Percent = 1442;
inline constexpr int RoundTo = 1368;
}  // namespace dlgid::aux_duty

namespace dlgid::aux_item {  // CAuxItemDlg: "Item Information"
inline constexpr int kDialog = 200;
inline constexpr int Primary = 1278;
inline constexpr int Digits = 1281;
inline constexpr int Batches = 1086;
inline constexpr int MinQty = 1279;
inline constexpr int MaxQty = 1280;
inline constexpr int Units = 1004;
inline constexpr int AddUnit = 1013;
inline constexpr int EditUnit = 1005;
inline constexpr int Sale = 1351;
inline constexpr int Purchase = 1109;
inline constexpr int OpVal = 1031;
inline constexpr int OpValDrCr = 1033;
inline constexpr int SaleTaxes = 1327;
inline constexpr int AddSaleTax = 1085;
inline constexpr int DelSaleTax = 1330;
inline constexpr int PurcTaxes = 1328;
inline constexpr int AddPurcTax = 1087;
inline constexpr int DelPurcTax = 1331;
}  // namespace dlgid::aux_item

namespace dlgid::batch_details {  // CBatchDetails: "Batch Details"
inline constexpr int kDialog = 159;
inline constexpr int BatchName = 1000;
inline constexpr int Mfg = 1001;
inline constexpr int Expiry = 1002;
inline constexpr int Days = 1003;
}  // namespace dlgid::batch_details

namespace dlgid::cus_data {  // CCusDataDlg: "Custom Data"
inline constexpr int kDialog = 150;
inline constexpr int FirstLabel = 2086;   // slot s: label 2086 + 2s, combo box 2087 + 2s (s = 0..23)
inline constexpr int FirstCombo = 2087;
inline constexpr int LastLabel = 2132;
inline constexpr int LastCombo = 2133;
inline constexpr int FirstNumber = 2134;  // slot s: number edit 2134 + s, drop list 2158 + s
inline constexpr int LastNumber = 2157;
inline constexpr int FirstDrop = 2158;
inline constexpr int LastDrop = 2181;
inline constexpr int Group = 1193;
inline constexpr int Next = 1335;
inline constexpr int Prev = 1336;
inline constexpr int Emblem = 1365;
}  // namespace dlgid::cus_data

namespace dlgid::cus_lst {  // CCusLst: "Custom Fields"
inline constexpr int kDialog = 157;
inline constexpr int Groups = 1044;
inline constexpr int Items = 1085;
inline constexpr int Vouchers = 1110;
inline constexpr int Panel = 1038;
}  // namespace dlgid::cus_lst

namespace dlgid::def_c_split {  // CDefCSplitDlg: "Default Cost Center Split"
inline constexpr int kDialog = 229;
inline constexpr int ParentTick = 1420;
inline constexpr int AskTick = 1517;
inline constexpr int List = 1004;
inline constexpr int Counter = 1956;
inline constexpr int Add = 1013;
inline constexpr int Delete = 1015;
}  // namespace dlgid::def_c_split

namespace dlgid::do_recon {  // CDoRecon: "Reconsolidate Company"
inline constexpr int kDialog = 254;
inline constexpr int From = 1073;
inline constexpr int To = 1074;
inline constexpr int Log = 1004;
inline constexpr int Status = 1556;
}  // namespace dlgid::do_recon

namespace dlgid::ed_acc {  // CEdAccDlg: "Edit Account"
inline constexpr int kDialog = 138;
inline constexpr int NewGroup = 1439;
inline constexpr int CostCentres = 1417;
inline constexpr int LockNotice = 1241;  // this and LockPicture: ShowLockNotice's, one id in layouts 138 and 139
inline constexpr int LockPicture = 1365;
inline constexpr int Name = 1000;
inline constexpr int CodeLabel = 2057;
inline constexpr int Code = 1001;
inline constexpr int Descr = 1002;
inline constexpr int Group = 1029;
inline constexpr int OpeningLabel = 2059;
inline constexpr int Opening = 1003;
inline constexpr int DrCr = 1032;
}  // namespace dlgid::ed_acc

namespace dlgid::ed_cus_fld {  // CEdCusFld: "Custom Fields"
inline constexpr int kDialog = 147;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Hide = 1259;
inline constexpr int Up = 1369;
inline constexpr int Down = 1370;
inline constexpr int History = 1371;
}  // namespace dlgid::ed_cus_fld

namespace dlgid::ed_cus_fld_def {  // CEdCusFldDef: "Custom Field Definition"
inline constexpr int kDialog = 149;
inline constexpr int Name = 1000;
inline constexpr int Type = 1337;
}  // namespace dlgid::ed_cus_fld_def

namespace dlgid::ed_cus_hist {  // CEdCusHist: "History"
inline constexpr int kDialog = 354;
inline constexpr int List = 1004;
inline constexpr int Others = 2053;
inline constexpr int Update = 2054;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int Clear = 1019;
}  // namespace dlgid::ed_cus_hist

namespace dlgid::ed_cus_vou_def {  // CEdCusVouDef: "Custom Voucher Definition"
inline constexpr int kDialog = 216;
inline constexpr int Name = 1000;  // this and the four below: the same ids in layouts 216, 217 and 309 (CusVouDefDlg)
inline constexpr int Series = 1473;
inline constexpr int NewSeries = 1470;
inline constexpr int EditSeries = 1458;
inline constexpr int Fields = 1459;
inline constexpr int Party = 1279;
inline constexpr int Sale = 1280;
inline constexpr int SundLabel = 1286;
inline constexpr int List = 1004;
inline constexpr int Add = 1285;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::ed_cus_vou_def

namespace dlgid::ed_cus_vou_def_fa {  // CEdCusVouDefFa: "Custom Voucher Definition"
inline constexpr int kDialog = 217;
inline constexpr int Name = 1000;  // this and the four below: the same ids in layouts 216, 217 and 309 (CusVouDefDlg)
inline constexpr int Series = 1473;
inline constexpr int NewSeries = 1470;
inline constexpr int EditSeries = 1458;
inline constexpr int Fields = 1459;
inline constexpr int Restrict = 1463;
inline constexpr int FirstDebit = 1465;
inline constexpr int RestDebit = 1466;
inline constexpr int FirstCredit = 1467;
inline constexpr int RestCredit = 1468;
inline constexpr int Fixed = 1464;
inline constexpr int List = 1004;
inline constexpr int Add = 1285;
inline constexpr int AddCr = 1014;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::ed_cus_vou_def_fa

namespace dlgid::ed_cus_vou_oth {  // CEdCusVouOth: "Custom Voucher Definition"
inline constexpr int kDialog = 309;
inline constexpr int Name = 1000;  // this and the four below: the same ids in layouts 216, 217 and 309 (CusVouDefDlg)
inline constexpr int Series = 1473;
inline constexpr int NewSeries = 1470;
inline constexpr int EditSeries = 1458;
inline constexpr int Fields = 1459;
}  // namespace dlgid::ed_cus_vou_oth

namespace dlgid::ed_cus_vou_sund {  // CEdCusVouSund: "Edit Sundry Entry"
inline constexpr int kDialog = 218;
inline constexpr int Prompt = 1326;
inline constexpr int Acc = 1044;
inline constexpr int EditAcc = 1288;
inline constexpr int UnderGrp = 1289;
inline constexpr int SelGrp = 1282;
inline constexpr int RadBal = 1290;
inline constexpr int RadGiven = 1291;
inline constexpr int Amt = 1029;
inline constexpr int RadBased = 1292;
inline constexpr int Base = 1084;
inline constexpr int MulLabel = 1760;
inline constexpr int Mul = 1030;
inline constexpr int Tax = 1018;
inline constexpr int EditPerc = 1019;
inline constexpr int FormulaLabel = 1753;
inline constexpr int Formula = 1752;
inline constexpr int FormulaHelp = 1754;
inline constexpr int RadRound = 1293;
inline constexpr int RoundLabel = 1761;
inline constexpr int RoundType = 1244;
inline constexpr int RoundTo = 1245;
inline constexpr int RadItems = 1294;
inline constexpr int EditAmt = 1017;
inline constexpr int SignGroup = 1762;
inline constexpr int Add = 1013;
inline constexpr int Less = 1521;
inline constexpr int User = 1124;
}  // namespace dlgid::ed_cus_vou_sund

namespace dlgid::ed_grp {  // CEdGrp: "Edit Group"
inline constexpr int kDialog = 139;
inline constexpr int NewGroup = 1439;
inline constexpr int CostCentres = 1417;
inline constexpr int LockNotice = 1241;  // this and LockPicture: ShowLockNotice's, one id in layouts 138 and 139
inline constexpr int LockPicture = 1365;
inline constexpr int Name = 1000;
inline constexpr int Parent = 1029;
}  // namespace dlgid::ed_grp

namespace dlgid::ed_item_prices {  // CEdItemPrices: "Prices"
inline constexpr int kDialog = 224;
inline constexpr int Price1 = 1371;
inline constexpr int Unit1 = 1372;
inline constexpr int Price2 = 1373;
inline constexpr int Unit2 = 1374;
inline constexpr int Price3 = 1375;
inline constexpr int Unit3 = 1376;
inline constexpr int Price4 = 1377;
inline constexpr int Unit4 = 1378;
inline constexpr int Per1 = 1379;
inline constexpr int Per2 = 1380;
inline constexpr int Per3 = 1381;
inline constexpr int Per4 = 1382;
}  // namespace dlgid::ed_item_prices

namespace dlgid::ed_item_tax {  // CEdItemTax: "Item Taxes"
inline constexpr int kDialog = 221;
inline constexpr int TaxAccount = 1044;
inline constexpr int TaxPercent = 1029;
}  // namespace dlgid::ed_item_tax

namespace dlgid::ed_lst_col {  // CEdLstCol: "Edit Columns"
inline constexpr int kDialog = 337;
inline constexpr int List = 1004;
inline constexpr int FieldLabel = 1950;
inline constexpr int Field = 1451;
inline constexpr int Hide = 1259;
inline constexpr int Up = 1369;
inline constexpr int Down = 1370;
inline constexpr int SetField = 2006;
}  // namespace dlgid::ed_lst_col

namespace dlgid::ed_ltr {  // CEdLtr: "Letter"
inline constexpr int kDialog = 320;
inline constexpr int Name = 1000;
inline constexpr int Note = 1447;
inline constexpr int InsertVar = 1608;
}  // namespace dlgid::ed_ltr

namespace dlgid::ed_party_aux {  // CEdPartyAux: "Party Information"
inline constexpr int kDialog = 202;
inline constexpr int Addr1 = 1006;
inline constexpr int Addr2 = 1007;
inline constexpr int Addr3 = 1008;
inline constexpr int Addr4 = 1009;
inline constexpr int PhoneO = 1230;
inline constexpr int PhoneM = 1231;
inline constexpr int PhoneR = 1232;
inline constexpr int PhoneF = 1233;
inline constexpr int Email = 1234;
inline constexpr int Cst = 1235;
inline constexpr int Sst = 1236;
inline constexpr int Pan = 1237;
inline constexpr int Bills = 1238;
inline constexpr int PrLabel = 1239;
inline constexpr int PrList = 1240;
inline constexpr int CrLimit = 1601;
}  // namespace dlgid::ed_party_aux

namespace dlgid::ed_pkg {  // CEdPkg: "Edit Packaged Item"
inline constexpr int kDialog = 163;
inline constexpr int NewItem = 1439;  // this and FindItem: ItemCombo's buttons, one id in layouts 162, 163, 169
inline constexpr int FindItem = 1440;
inline constexpr int Packed = 1085;
inline constexpr int Sentence = 1277;
inline constexpr int Ratio = 1118;
inline constexpr int LooseUnit = 1275;
inline constexpr int LooseName = 1119;
}  // namespace dlgid::ed_pkg

namespace dlgid::ed_pkg_grp {  // CEdPkgGrp: "Edit Package"
inline constexpr int kDialog = 162;
inline constexpr int Name = 1000;
inline constexpr int Loose = 1119;
inline constexpr int NewItem = 1439;  // this and FindItem: ItemCombo's buttons, one id in layouts 162, 163, 169
inline constexpr int FindItem = 1440;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::ed_pkg_grp

namespace dlgid::ed_pr_list {  // CEdPrList: "Price List"
inline constexpr int kDialog = 201;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int Sales = 1351;
inline constexpr int Purchases = 1109;
}  // namespace dlgid::ed_pr_list

namespace dlgid::ed_prices {  // CEdPrices: "Sales Prices"
inline constexpr int kDialog = 288;
inline constexpr int List = 1004;
inline constexpr int Edit = 1005;
}  // namespace dlgid::ed_prices

namespace dlgid::ed_prod {  // CEdProd: "Edit Production Procedure"
inline constexpr int kDialog = 168;
inline constexpr int Name = 1000;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::ed_prod

namespace dlgid::ed_prod_item {  // CEdProdItem: "Production Item"
inline constexpr int kDialog = 169;
inline constexpr int NewItem = 1439;  // this and FindItem: ItemCombo's buttons, one id in layouts 162, 163, 169
inline constexpr int FindItem = 1440;
inline constexpr int Kind = 1048;
inline constexpr int Item = 1044;
inline constexpr int Qty = 1029;
inline constexpr int Unit = 1103;
}  // namespace dlgid::ed_prod_item

namespace dlgid::ed_rm {  // CEdRm: "Reminder"
inline constexpr int kDialog = 318;
inline constexpr int Created = 1913;
inline constexpr int ForUser = 1009;
inline constexpr int DoneBy = 1914;
inline constexpr int Public = 1911;
inline constexpr int Start = 1030;
inline constexpr int Subject = 1011;
inline constexpr int Note = 1447;
}  // namespace dlgid::ed_rm

namespace dlgid::ed_stk {  // CEdStk: "Edit Stock"
inline constexpr int kDialog = 185;
inline constexpr int Fifo = 1190;
inline constexpr int Lifo = 1191;
inline constexpr int WtAvg = 1192;
inline constexpr int LastSale = 1194;
inline constexpr int LastPurc = 1195;
inline constexpr int List = 1004;
inline constexpr int Edit = 1005;
inline constexpr int Toggle = 1189;
inline constexpr int Landed = 1196;
inline constexpr int ClearAll = 1019;
}  // namespace dlgid::ed_stk

namespace dlgid::ed_v_num {  // CEdVNum: "Voucher Numbering Series"
inline constexpr int kDialog = 166;
inline constexpr int Name = 1000;
inline constexpr int Type = 1150;
inline constexpr int Auto = 1124;
inline constexpr int Manual = 1125;
inline constexpr int Renumber = 1126;
inline constexpr int Editable = 1149;
inline constexpr int Blank = 1127;
inline constexpr int ResetGroup = 2041;
inline constexpr int Never = 1128;
inline constexpr int Daily = 1131;
inline constexpr int StartLabel = 2042;
inline constexpr int Start = 1132;
inline constexpr int FormatLabel = 2043;
inline constexpr int Format = 1133;
inline constexpr int SampleLabel = 2048;
inline constexpr int Sample = 1428;
inline constexpr int TokNumber = 1134;
inline constexpr int TokDigits4 = 1135;
inline constexpr int TokDigits5 = 1136;
inline constexpr int TokDigits6 = 1137;
inline constexpr int TokDigits7 = 1138;
inline constexpr int TokDigits8 = 1139;
inline constexpr int TokYear4 = 1143;
inline constexpr int TokYear2 = 1144;
inline constexpr int TokMonthPadded = 1140;
inline constexpr int TokMonthNumber = 1142;
inline constexpr int TokMonthName = 1141;
inline constexpr int TokDayPadded = 1151;
inline constexpr int TokDayName = 1152;
inline constexpr int TokFinYear1Long = 1145;
inline constexpr int TokFinYear1Short = 1146;
inline constexpr int TokFinYear2Long = 1147;
inline constexpr int TokFinYear2Short = 1148;
inline constexpr int NumberGroup = 2044;
inline constexpr int YearGroup = 2045;
inline constexpr int MonthGroup = 2046;
inline constexpr int DayGroup = 2047;
}  // namespace dlgid::ed_v_num

namespace dlgid::edit_watch {  // CEditWatch: "Add Watch"
inline constexpr int kDialog = 287;
inline constexpr int NetProfit = 1195;
inline constexpr int AccBalance = 1190;
inline constexpr int AccTrans = 1191;
inline constexpr int GrpBalance = 1192;
inline constexpr int GrpTrans = 1194;
inline constexpr int ItemBalance = 1196;
inline constexpr int ItemTrans = 1197;
inline constexpr int Date = 1030;
}  // namespace dlgid::edit_watch

namespace dlgid::find_acc {  // CFindAccDlg: "Search Accounts"
inline constexpr int kDialog = 231;
inline constexpr int InName = 1432;
inline constexpr int InDescription = 1433;
inline constexpr int InCustomFields = 1436;
inline constexpr int InParentGroup = 1666;
inline constexpr int GroupBox = 1193;
inline constexpr int Text = 1430;
inline constexpr int Go = 1431;
inline constexpr int ItemCode = 1434;
inline constexpr int PartyInformation = 1435;
inline constexpr int ItemUnits = 1437;
inline constexpr int List = 1004;
inline constexpr int Found = 1017;
inline constexpr int Edit = 1005;
}  // namespace dlgid::find_acc

namespace dlgid::lst_acc {  // CLstAcc: "Accounts"
inline constexpr int kDialog = 133;
inline constexpr int GroupBox = 1193;
inline constexpr int List = 1004;
inline constexpr int Count = 1017;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int MultiDelete = 1016;
inline constexpr int Find = 1431;
inline constexpr int Lock = 1365;
}  // namespace dlgid::lst_acc

namespace dlgid::lst_auto {  // CLstAuto: "Production Procedure"
inline constexpr int kDialog = 297;
inline constexpr int List = 1004;
inline constexpr int Edit = 1005;
}  // namespace dlgid::lst_auto

namespace dlgid::lst_cus_vou {  // CLstCusVou: "Custom Vouchers"
inline constexpr int kDialog = 215;
inline constexpr int List = 1004;
inline constexpr int Counter = 1956;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_cus_vou

namespace dlgid::lst_ltr {  // CLstLtr: "Letters to Parties"
inline constexpr int kDialog = 319;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_ltr

namespace dlgid::lst_members {  // CLstMembers: "Member Companies"
inline constexpr int kDialog = 199;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_members

namespace dlgid::lst_pkg_grp {  // CLstPkgGrp: "Packaging"
inline constexpr int kDialog = 161;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_pkg_grp

namespace dlgid::lst_prod {  // CLstProd: "Production Procedures"
inline constexpr int kDialog = 167;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_prod

namespace dlgid::lst_rm {  // CLstRm: "Reminders"
inline constexpr int kDialog = 317;
inline constexpr int List = 1004;
inline constexpr int Done = 1917;
inline constexpr int ShowAll = 1255;
inline constexpr int Counter = 1956;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int Reopen = 1918;
}  // namespace dlgid::lst_rm

namespace dlgid::lst_std_rem {  // CLstStdRem: "Standard Remarks"
inline constexpr int kDialog = 187;
inline constexpr int List = 1004;
inline constexpr int Type = 1191;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_std_rem

namespace dlgid::lst_v_cus {  // CLstVCus: "Custom Fields"
inline constexpr int kDialog = 310;
inline constexpr int ForVouchers = 1110;
inline constexpr int DrLines = 1111;
inline constexpr int CrLines = 1112;
inline constexpr int InLines = 1113;
inline constexpr int OutLines = 1114;
}  // namespace dlgid::lst_v_cus

namespace dlgid::lst_v_num {  // CLstVNum: "Voucher Numbering Series"
inline constexpr int kDialog = 241;
inline constexpr int List = 1004;
inline constexpr int YearStart = 1888;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int NextNumber = 1999;
}  // namespace dlgid::lst_v_num

namespace dlgid::osb_slabs {  // COsbSlabs: "Outstanding Slabs"
inline constexpr int kDialog = 253;
inline constexpr int FirstSlab = 1553;
}  // namespace dlgid::osb_slabs

namespace dlgid::pr_list_prop {  // CPrListProp: "Price List"
inline constexpr int kDialog = 205;
inline constexpr int Name = 1000;
inline constexpr int Basis = 1351;
inline constexpr int PercentLabel = 1248;
inline constexpr int Percent = 1243;
inline constexpr int Round = 1244;
inline constexpr int RoundTo = 1245;
inline constexpr int LearnSale = 1247;
inline constexpr int LearnPurc = 1250;
}  // namespace dlgid::pr_list_prop

namespace dlgid::repl_acc {  // CReplAccDlg: "Replace Account"
inline constexpr int kDialog = 186;
inline constexpr int Source = 1186;
inline constexpr int Target = 1187;
}  // namespace dlgid::repl_acc

namespace dlgid::sec_unit {  // CSecUnitDlg: "Secondary Units"
inline constexpr int kDialog = 203;
inline constexpr int Name = 1000;
inline constexpr int Digits = 1281;
inline constexpr int NameEcho = 1286;
inline constexpr int Ratio = 1118;
inline constexpr int PrimaryEcho = 1278;
}  // namespace dlgid::sec_unit

namespace dlgid::sel_cus_fld_hist {  // CSelCusFldHist: "Select"
inline constexpr int kDialog = 341;
inline constexpr int Label = 1000;
inline constexpr int Pick = 1065;
}  // namespace dlgid::sel_cus_fld_hist

namespace dlgid::service {  // CServiceDlg: "Service Heads"
inline constexpr int kDialog = 227;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::service

namespace dlgid::set_cus_fld {  // CSetCusFld: "Select Custom Field Name"
inline constexpr int kDialog = 338;
inline constexpr int Field = 1451;
inline constexpr int Select = 1951;
}  // namespace dlgid::set_cus_fld

namespace dlgid::stock_check {  // CStockCheck: "Stock Check"
inline constexpr int kDialog = 212;
inline constexpr int List = 1004;
inline constexpr int Set = 1272;
inline constexpr int Reset = 1273;
}  // namespace dlgid::stock_check

namespace dlgid::watch_set {  // CWatchSet: "Edit Watch Set"
inline constexpr int kDialog = 247;
inline constexpr int Name = 1000;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Delete = 1015;
}  // namespace dlgid::watch_set

namespace dlgid::watch_set_name {  // CWatchSetName: "Watch Sets"
inline constexpr int kDialog = 246;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::watch_set_name


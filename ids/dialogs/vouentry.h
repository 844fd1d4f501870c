// Control ids of voucher entry's dialogs (vouentry/), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

// The header every voucher entry layout carries (checked against the
// account voucher's layout).
namespace dlgid::vou {
// This is the account voucher's layout, although the ids below serve the other voucher layouts
// too. A sales voucher, for example, takes its layout from vou_sp::kDialog, 151, and its date
// field from here. A control added to one of those layouts must therefore avoid the numbers in
// this namespace.
inline constexpr int kDialog = 141;
inline constexpr int DateLbl = 1450;
inline constexpr int Date = 1030;
inline constexpr int WeekDay = 1274;
inline constexpr int NumLbl = 1273;
inline constexpr int Num = 1267;
inline constexpr int RefLbl = 1449;
inline constexpr int Ref = 1095;
inline constexpr int RemarkLbl = 1448;
inline constexpr int Remark = 1036;
inline constexpr int AddRemark = 2049;
inline constexpr int Posted = 1404;
inline constexpr int Canceled = 1453;
inline constexpr int Audited = 1406;
// The item, sundry, account and cost-centre lines, the outstanding bills and the party information
// use the same 1365 under the name Lock, so code shared between them can rely on one number.
inline constexpr int LockPic = 1365;
inline constexpr int Status = 2075;
inline constexpr int EditNote = 1447;
inline constexpr int NoteText = 2095;
// Prev is the higher number of this pair, while in CfPrev and CfNext below it is the lower one.
// Adding or subtracting one to get from a button to its partner works in opposite directions for
// the two pairs.
inline constexpr int Prev = 1336;
inline constexpr int Next = 1335;
inline constexpr int CfData = 1083;
inline constexpr int CfPrev = 1338;
inline constexpr int CfNext = 1339;
}  // namespace dlgid::vou

// The account lines of the account voucher layouts (141, 321).
namespace dlgid::acc_lines {
inline constexpr int kDialog = 141;
// List, Add and Delete appear again in vou_edit with equal values. They are still separate
// constants, so bringing both namespaces in with using directives makes the bare names ambiguous;
// qualify them.
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
// The lists of this area often give 1005 to their edit button, but in vou_sp it is the sundries
// list itself. Code that treats 1005 as a button must not be carried over to that layout.
inline constexpr int Modify = 1005;
inline constexpr int Delete = 1015;
inline constexpr int DrTotal = 1098;
inline constexpr int CrTotal = 1099;
}  // namespace dlgid::acc_lines

// Account vouchers.
namespace dlgid::vou_edit {
inline constexpr int kDialog = 141;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Delete = 1015;
inline constexpr int BillBox = 1107;
// This falls between the header's Prev, 1336, and CfPrev, 1338, so the numbers from 1335 to 1339
// are not all step buttons. A range test on them would catch Type as well.
inline constexpr int Type = 1337;
// The Ind and Grey constants with the same prefix lie two apart: CostInd 1376 goes with CostGrey
// 1378, BillInd 1377 with BillGrey 1379. Neighbouring numbers belong to different prefixes.
inline constexpr int CostInd = 1376;
inline constexpr int BillInd = 1377;
inline constexpr int CostGrey = 1378;
inline constexpr int BillGrey = 1379;
}  // namespace dlgid::vou_edit

// Party vouchers.
namespace dlgid::vou_party_edit {
inline constexpr int kDialog = 321;
// Only the two buttons are named here. The list, the Modify button and the totals of layout 321
// come from acc_lines, whose Add and Delete have these same values.
inline constexpr int Add = 1013;
inline constexpr int Delete = 1015;
}  // namespace dlgid::vou_party_edit

// Sales and purchase vouchers.
namespace dlgid::vou_sp {
inline constexpr int kDialog = 151;
inline constexpr int Party = 1055;
inline constexpr int PartyLbl = 1407;
// The item line's NewAcc is 1429, ten lower, and its FindAcc is 1440, which in this layout is
// PartyInfo. Equal names in the voucher and its line dialogs do not mean equal ids.
inline constexpr int NewAcc = 1439;
inline constexpr int FindAcc = 1442;
inline constexpr int Closing = 1462;
inline constexpr int Items = 1004;
// The three item buttons run Add, Del, Mod from 1085, and the sundry buttons repeat that order
// from 1088. In the item line's dialog 1085, 1086 and 1088 are Name, Batch and Qty.
inline constexpr int ItemAdd = 1085;
inline constexpr int ItemDel = 1086;
inline constexpr int ItemMod = 1087;
inline constexpr int Return = 1031;
inline constexpr int ItemTotal = 1102;
inline constexpr int SundLbl = 1749;
// The second list of this layout. It takes 1005 because the items list already has 1004.
inline constexpr int Sundries = 1005;
inline constexpr int SundAdd = 1088;
inline constexpr int SundDel = 1089;
inline constexpr int SundMod = 1090;
inline constexpr int GrandTotal = 1044;
inline constexpr int Closed = 1931;
inline constexpr int BillBox = 1107;
inline constexpr int BasedOn = 1084;
inline constexpr int CostCenters = 1417;
inline constexpr int PartyInfo = 1440;
inline constexpr int PostItems = 1108;
inline constexpr int CumChallan = 1427;
inline constexpr int NoInventory = 1428;
}  // namespace dlgid::vou_sp

// An item line of a sales or purchase voucher.
namespace dlgid::vou_sp_ent {
inline constexpr int kDialog = 152;
inline constexpr int AccLabel = 1250;
// Both this dialog and the sundry line use 1044 for the account, while the voucher that owns the
// lines uses it for GrandTotal.
inline constexpr int Acc = 1044;
inline constexpr int NewAcc = 1429;
inline constexpr int FindAcc = 1440;
inline constexpr int UseItem = 1091;
inline constexpr int ItemLabel = 1203;
inline constexpr int Name = 1085;
// The cash counter's Code is 1202, which in this layout is Other. Code moved between the two
// dialogs must switch namespaces, even though Name, Qty, Unit and Rate do share their numbers with
// the counter.
inline constexpr int Code = 1001;
inline constexpr int OtherLabel = 1201;
inline constexpr int Other = 1202;
inline constexpr int UseCodes = 1199;
inline constexpr int NewItem = 1114;
inline constexpr int FindItem = 1441;
inline constexpr int Stock = 1462;
inline constexpr int BatchLabel = 1113;
inline constexpr int Batch = 1086;
inline constexpr int NewBatch = 1112;
inline constexpr int QtyLabel = 1100;
inline constexpr int Qty = 1088;
inline constexpr int UnitLabel = 1103;
inline constexpr int Unit = 1278;
inline constexpr int OneUnit = 1516;
inline constexpr int PriLabel = 1102;
// The Pri controls don't follow the numbers of Qty and Unit. PriQty is 1090, just after Rate at
// 1089, so the range from Qty to PriQty also takes in the rate.
inline constexpr int PriQty = 1090;
inline constexpr int PriUnit = 1104;
inline constexpr int RateLabel = 1101;
inline constexpr int Rate = 1089;
inline constexpr int Per = 1248;
inline constexpr int RateUnit = 1286;
inline constexpr int DiscKind = 1799;
inline constexpr int DiscAmt = 1509;
inline constexpr int DiscPct = 1510;
inline constexpr int PctSign = 1526;
inline constexpr int Clear = 1513;
inline constexpr int AmtLabel = 1028;
inline constexpr int Amt = 1029;
inline constexpr int DescrLabel = 1408;
inline constexpr int Descr = 1653;
inline constexpr int EditDescr = 1983;
inline constexpr int Custom = 1083;
inline constexpr int BillLabel = 1988;
inline constexpr int Bill = 1987;
inline constexpr int BasedText = 2163;
inline constexpr int AdjText = 2164;
inline constexpr int Lock = 1365;
inline constexpr int Group = 1193;
}  // namespace dlgid::vou_sp_ent

// A sundry line of a sales or purchase voucher.
namespace dlgid::vou_sp_snd {
inline constexpr int kDialog = 153;
inline constexpr int Kind = 1048;
inline constexpr int Acc = 1044;
inline constexpr int NewAcc = 1439;
inline constexpr int FindAcc = 1440;
// In the owning voucher 1442 is FindAcc, so a handler for that button must not be shared with this
// dialog by number.
inline constexpr int Pct = 1442;
inline constexpr int Amt = 1029;
inline constexpr int Descr = 1653;
inline constexpr int EditDescr = 1983;
inline constexpr int Custom = 1083;
inline constexpr int Bill = 1987;
inline constexpr int Lock = 1365;
}  // namespace dlgid::vou_sp_snd

// What the packaging and production item lines share (165, 172).
namespace dlgid::stock_line {
inline constexpr int kDialog = 165;
// All the control ids in this namespace have the same values in vou_sp_ent, so batch, unit, stock
// and description code can serve the sales, packaging and production lines alike. Changing a
// number here means changing it there and in both layouts.
inline constexpr int BatchLabel = 1113;
inline constexpr int Batch = 1086;
inline constexpr int NewBatch = 1112;
inline constexpr int Unit = 1278;
inline constexpr int Stock = 1462;
inline constexpr int DescrLabel = 1408;
inline constexpr int Descr = 1653;
inline constexpr int EditDescr = 1983;
inline constexpr int Custom = 1083;
inline constexpr int Lock = 1365;
}  // namespace dlgid::stock_line

// An item line of a packaging voucher.
namespace dlgid::vou_pkg_item {
inline constexpr int kDialog = 165;
inline constexpr int ItemLabel = 1410;
inline constexpr int Item = 1085;
inline constexpr int QtyLabel = 1100;
// Label and field match the sales item line, 1100 and 1088. The production line below differs,
// which is why the quantity is not part of stock_line.
inline constexpr int Qty = 1088;
}  // namespace dlgid::vou_pkg_item

// An item line of a production voucher.
namespace dlgid::vou_prod_item {
inline constexpr int kDialog = 172;
inline constexpr int ItemLabel = 1202;
// A production line keeps its item at 1044 and its quantity at 1029, where a packaging line has
// 1085 and 1088. Shared code has to be given these two ids by the dialog, not read them from one
// common place.
inline constexpr int Item = 1044;
inline constexpr int QtyLabel = 1028;
inline constexpr int Qty = 1029;
inline constexpr int Kind = 1048;
inline constexpr int NewItem = 1439;
inline constexpr int FindItem = 1440;
}  // namespace dlgid::vou_prod_item

// An account line.
namespace dlgid::asplit {
inline constexpr int kDialog = 143;
inline constexpr int Side = 1048;
// Account, amount, description, custom data and the New and Find buttons have the same numbers as
// in vou_sp_snd. The description label is 1652 here, not the 1408 of the item lines.
inline constexpr int Acc = 1044;
inline constexpr int Amount = 1029;
inline constexpr int Descr = 1653;
inline constexpr int DescrLbl = 1652;
inline constexpr int EditDescr = 1983;
inline constexpr int CusData = 1083;
inline constexpr int NewAcc = 1439;
inline constexpr int FindAcc = 1440;
inline constexpr int Guide = 1415;
inline constexpr int Closing = 1462;
inline constexpr int Lock = 1365;
}  // namespace dlgid::asplit

// The cost centres of an account line.
namespace dlgid::csplit {
inline constexpr int kDialog = 145;
inline constexpr int Info = 1424;
inline constexpr int CcLbl = 1202;
// Label, choice, amount label and amount use the same four numbers as the production line: 1202,
// 1044, 1028 and 1029.
inline constexpr int Cc = 1044;
inline constexpr int AmtLbl = 1028;
inline constexpr int Amount = 1029;
inline constexpr int List = 1004;
inline constexpr int Total = 1425;
inline constexpr int Add = 1013;
inline constexpr int Delete = 1015;
inline constexpr int Lock = 1365;
}  // namespace dlgid::csplit

// The list of cost-centre lines.
namespace dlgid::lst_csplit {
inline constexpr int kDialog = 303;
inline constexpr int List = 1004;
inline constexpr int Edit = 1005;
}  // namespace dlgid::lst_csplit

// What the bill and document pickers share (146, 158, 335).
namespace dlgid::row_pick {
// The number of just one of the three layouts. The other pickers open with os_picker::kDialog,
// 158, or lst_os_item::kDialog, 335, and use the ids below for the list and its sorting.
inline constexpr int kDialog = 146;
inline constexpr int List = 1004;
inline constexpr int SortCol = 1443;
inline constexpr int QuickCol = 1444;
inline constexpr int Asc = 1445;
inline constexpr int Desc = 1446;
}  // namespace dlgid::row_pick

// Outstanding bills of a line's party.
namespace dlgid::lst_osb {
inline constexpr int kDialog = 146;
inline constexpr int List = 1004;
inline constexpr int AccName = 1055;
// In this picker 1029 shows up beside the list, while in the line dialogs it is the amount or
// quantity being entered.
inline constexpr int LineAmt = 1029;
inline constexpr int OnAccount = 1056;
inline constexpr int Edit = 1005;
inline constexpr int Lock = 1365;
}  // namespace dlgid::lst_osb

// Outstanding documents (and what the items picker shares with it).
namespace dlgid::os_picker {
inline constexpr int kDialog = 158;
inline constexpr int List = 1004;
inline constexpr int Party = 1055;
inline constexpr int Quotes = 1152;
inline constexpr int Orders = 1153;
inline constexpr int Columns = 1281;
}  // namespace dlgid::os_picker

// Outstanding items.
namespace dlgid::lst_os_item {
inline constexpr int kDialog = 335;
// The only id this picker adds; its list and sort controls come from row_pick and what it shares
// with the documents picker from os_picker.
inline constexpr int EditQty = 1005;
}  // namespace dlgid::lst_os_item

// Job work vouchers.
namespace dlgid::vou_job {
inline constexpr int kDialog = 293;
inline constexpr int PartyLbl = 1407;
inline constexpr int Party = 1055;
inline constexpr int NewAcc = 1439;
inline constexpr int FindAcc = 1442;
inline constexpr int ProducedLbl = 1563;
// The layout has two lists, so neither uses the usual 1004. Code that looks for a voucher's lines
// under 1004 finds nothing here.
inline constexpr int Produced = 1240;
inline constexpr int AddProduced = 1285;
inline constexpr int DelProduced = 1774;
inline constexpr int ModProduced = 1775;
inline constexpr int Consumed = 1241;
// The two button sets are not parallel. Add goes from 1285 to 1014, while Del and Mod move up by
// two, from 1774 and 1775 to 1776 and 1777, so no fixed offset leads from a Produced button to its
// Consumed one.
inline constexpr int AddConsumed = 1014;
inline constexpr int DelConsumed = 1776;
inline constexpr int ModConsumed = 1777;
inline constexpr int Production = 1183;
inline constexpr int Same = 1786;
inline constexpr int Closed = 1931;
}  // namespace dlgid::vou_job

// Service vouchers.
namespace dlgid::vou_serv {
inline constexpr int kDialog = 228;
inline constexpr int HeadLbl = 1408;
inline constexpr int Head = 1056;
inline constexpr int NewHead = 1650;
inline constexpr int PartyLbl = 1407;
inline constexpr int Party = 1055;
// The party's New and Find buttons are 1651 and 1652 here, not the 1439 and 1442 of the sales and
// job work vouchers, though Party and PartyLbl are the same in all three.
inline constexpr int NewParty = 1651;
inline constexpr int FindParty = 1652;
inline constexpr int NoParty = 1426;
inline constexpr int AmtLbl = 1028;
inline constexpr int Amt = 1029;
inline constexpr int Note = 1424;
}  // namespace dlgid::vou_serv

// Packaging vouchers.
namespace dlgid::vou_pack {
inline constexpr int kDialog = 164;
inline constexpr int Loose = 1120;
inline constexpr int BatchLbl = 1113;
inline constexpr int Batch = 1086;
inline constexpr int NewBatch = 1112;
// Stock has its own number here, not the 1462 of the item lines. The block from Loose at 1120 to
// Closing at 1124 has no gaps, but LessLbl, 1123, comes after Total, 1122.
inline constexpr int Stock = 1121;
inline constexpr int LessLbl = 1123;
inline constexpr int Total = 1122;
inline constexpr int Closing = 1124;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Modify = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::vou_pack

// Production vouchers.
namespace dlgid::vou_prod {
inline constexpr int kDialog = 171;
inline constexpr int List = 1004;
// Produce and Consume equal AddProduced and AddConsumed in vou_job. Both feed one list here, so a
// single Modify and a single Delete are enough.
inline constexpr int Produce = 1285;
inline constexpr int Consume = 1014;
inline constexpr int Modify = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::vou_prod

// The fixed entries of a custom type through their formulas.
namespace dlgid::ed_vou_sund {
inline constexpr int kDialog = 220;
inline constexpr int Total = 1102;
// The same two numbers as the voucher header's step buttons, again with Next below Prev.
inline constexpr int Next = 1335;
inline constexpr int Prev = 1336;
inline constexpr int Recompute = 1788;
inline constexpr int RecomputeText = 1789;
inline constexpr int Frame = 1193;
}  // namespace dlgid::ed_vou_sund

// The voucher types to enter.
namespace dlgid::lst_vou {
inline constexpr int kDialog = 183;
inline constexpr int HintPanel = 1038;
inline constexpr int Custom = 1699;
inline constexpr int Paste = 1895;
inline constexpr int CashBank = 1896;
inline constexpr int Multiple = 1897;
// The voucher buttons from Receipt, 1165, to Production, 1183, leave no number free. Purchase,
// Packaging, Service and the two ProductionCum buttons lie outside, so a test for that range
// misses five types.
inline constexpr int Contra = 1168;
inline constexpr int Journal = 1167;
inline constexpr int Payment = 1166;
inline constexpr int Purchase = 1109;
inline constexpr int Receipt = 1165;
inline constexpr int Sales = 1169;
// From 1171 to 1174 the opposite direction is six higher: ChallanOut 1171 and ChallanIn 1177. The
// rule stops there, since 1175 + 6 = 1181 leads from CreditAssetPurchase to DcInForJobWork.
inline constexpr int ChallanIn = 1177;
inline constexpr int ChallanOut = 1171;
inline constexpr int Production = 1183;
inline constexpr int QuotationOut = 1173;
inline constexpr int QuotationIn = 1179;
inline constexpr int PurchaseOrderOut = 1178;
inline constexpr int PurchaseOrderIn = 1172;
inline constexpr int SalesReturn = 1174;
inline constexpr int PurchaseReturn = 1180;
inline constexpr int Packaging = 1110;
inline constexpr int Unpackaging = 1182;
inline constexpr int Service = 1628;
inline constexpr int DcOutForJobWork = 1176;
inline constexpr int ProductionCumDcIn = 1770;
inline constexpr int DcInForJobWork = 1181;
inline constexpr int ProductionCumDcOut = 1771;
inline constexpr int CreditExpense = 1170;
inline constexpr int CreditAssetPurchase = 1175;
inline constexpr int ProductionGroup = 1901;
inline constexpr int JobworkGivenGroup = 1902;
inline constexpr int JobworkReceivedGroup = 1903;
}  // namespace dlgid::lst_vou

// Party information of a voucher.
namespace dlgid::c_addr {
inline constexpr int kDialog = 289;
inline constexpr int FirstLabel = 1497;
inline constexpr int Lock = 1365;
}  // namespace dlgid::c_addr

// Cash and bank entries.
namespace dlgid::cb_vou {
inline constexpr int kDialog = 269;
inline constexpr int Date = 1030;
inline constexpr int WeekDay = 1274;
inline constexpr int Num = 1267;
inline constexpr int Ref = 1095;
inline constexpr int Acc = 1044;
inline constexpr int NewAcc = 1439;
inline constexpr int FindAcc = 1440;
inline constexpr int OutLabel = 1616;
// Out and In are far apart, 1618 and 1031, although their labels are neighbours at 1616 and 1617.
// No offset leads from a label to its field.
inline constexpr int Out = 1618;
inline constexpr int InLabel = 1617;
inline constexpr int In = 1031;
inline constexpr int Remark = 1036;
inline constexpr int RemarkBtn = 2049;
inline constexpr int Add = 1013;
inline constexpr int BalBefore = 1664;
inline constexpr int List = 1004;
inline constexpr int SelInfo = 1930;
inline constexpr int Count = 1547;
inline constexpr int BalAfter = 1665;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
// The six Box ids run on from 1620 in the order Date, Num, Ref, Out, In, Remark, the same order as
// the entry fields above. Keep them in step if a column is added.
inline constexpr int BoxDate = 1620;
inline constexpr int BoxNum = 1621;
inline constexpr int BoxRef = 1622;
inline constexpr int BoxOut = 1623;
inline constexpr int BoxIn = 1624;
inline constexpr int BoxRemark = 1625;
}  // namespace dlgid::cb_vou

// One cash or bank entry.
namespace dlgid::ed_cb_entry {
inline constexpr int kDialog = 331;
inline constexpr int Date = 1030;
inline constexpr int WeekDay = 1274;
inline constexpr int Num = 1267;
inline constexpr int Ref = 1095;
inline constexpr int Acc = 1044;
// One side and one amount take the place of the Out and In fields of cb_vou. 1028 is the amount's
// label in several other dialogs, and the account line has its Side at 1048.
inline constexpr int Side = 1028;
inline constexpr int Amt = 1029;
inline constexpr int Remark = 1036;
}  // namespace dlgid::ed_cb_entry

// Paste Voucher.
namespace dlgid::paste_vou {
inline constexpr int kDialog = 197;
inline constexpr int List = 1004;
inline constexpr int Delete = 1015;
inline constexpr int Rename = 1224;
}  // namespace dlgid::paste_vou

// Which vouchers to delete.
namespace dlgid::mrk_del {
inline constexpr int kDialog = 272;
inline constexpr int Selected = 1254;
inline constexpr int AllMarked = 1668;
}  // namespace dlgid::mrk_del

// Multiple vouchers.
namespace dlgid::mul_vou {
inline constexpr int kDialog = 249;
inline constexpr int Type = 1150;
inline constexpr int Ref = 1095;
// Debit is the higher number of the two, 1032 against 1031 for Credit.
inline constexpr int Debit = 1032;
inline constexpr int Credit = 1031;
inline constexpr int Remark = 1036;
inline constexpr int RemarkBtn = 2049;
inline constexpr int Amount = 1029;
inline constexpr int Vary = 1532;
inline constexpr int Percent = 1060;
inline constexpr int PercentSign = 1248;
inline constexpr int Step = 1368;
inline constexpr int From = 1980;
inline constexpr int To = 1981;
inline constexpr int MonthlyBetween = 1536;
inline constexpr int FirstDay = 1537;
inline constexpr int LastDay = 1539;
inline constexpr int MonthlyBefore = 1540;
inline constexpr int DaysBefore = 1541;
inline constexpr int Weekly = 1535;
inline constexpr int WeekDay = 1274;
inline constexpr int Daily = 1131;
inline constexpr int Generate = 1543;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int Clear = 1019;
inline constexpr int Count = 1547;
inline constexpr int Total = 1044;
// The pattern buttons in their tab order, one radio group.
inline constexpr int PatternFirst = 1131;
// First and last go by tab order, not by number. The numbers from 1131 to 1540 also take in Type,
// PercentSign, WeekDay, Step, Vary, FirstDay and LastDay, so walk the group in tab order and never
// count from one id to the other.
inline constexpr int PatternLast = 1540;
}  // namespace dlgid::mul_vou

// One of the multiple vouchers.
namespace dlgid::ed_mul_vou {
inline constexpr int kDialog = 252;
inline constexpr int Date = 1030;
inline constexpr int WeekDay = 1274;
// WeekDay and Amount have the same numbers as in the parent list's dialog, where they describe the
// whole series; here they belong to one voucher.
inline constexpr int Amount = 1029;
}  // namespace dlgid::ed_mul_vou

// The cash counter.
namespace dlgid::cash_ctr {
inline constexpr int kDialog = 226;
inline constexpr int CfgCombo = 1487;
inline constexpr int Date = 1030;
inline constexpr int WeekDay = 1274;
inline constexpr int VouNum = 1403;
inline constexpr int DebitTo = 1032;
inline constexpr int ItemLabel = 1410;
// Not the same as vou_sp_ent::Code, which is 1001. The other item fields of the two dialogs do
// agree, for example NameCombo with Name at 1085.
inline constexpr int Code = 1202;
inline constexpr int NameCombo = 1085;
inline constexpr int ItemInfo = 1389;
inline constexpr int Qty = 1088;
inline constexpr int QtyLabel = 1100;
inline constexpr int Unit = 1278;
inline constexpr int Rate = 1089;
inline constexpr int RateLabel = 1101;
inline constexpr int Return = 1031;
inline constexpr int List = 1004;
// A discount here, but 1028 is the line's amount in ed_cc_item, the dialog for a single line of
// this counter.
inline constexpr int Disc = 1028;
inline constexpr int DiscLabel = 1528;
inline constexpr int CashGiven = 1881;
inline constexpr int Total = 1044;
inline constexpr int Change = 1045;
inline constexpr int Custom = 1083;
inline constexpr int Clear = 1019;
inline constexpr int History = 1880;
inline constexpr int CodeBtn = 1957;
inline constexpr int NameBtn = 1958;
inline constexpr int EditLine = 1005;
inline constexpr int DeleteLine = 1015;
inline constexpr int PlusOne = 1391;
inline constexpr int MinusOne = 1392;
inline constexpr int AddInfo = 1489;
}  // namespace dlgid::cash_ctr

// A cash counter line.
namespace dlgid::ed_cc_item {
inline constexpr int kDialog = 325;
inline constexpr int ItemLabel = 1410;
inline constexpr int Unit = 1278;
inline constexpr int Qty = 1088;
inline constexpr int Rate = 1089;
// The line's amount (a static).
inline constexpr int LineAmount = 1028;
}  // namespace dlgid::ed_cc_item

// Cash counter configurations.
namespace dlgid::lst_ccnf {
inline constexpr int kDialog = 242;
inline constexpr int List = 1004;
inline constexpr int Add = 1013;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
}  // namespace dlgid::lst_ccnf

// A cash counter configuration.
namespace dlgid::ed_ccnf {
inline constexpr int kDialog = 243;
inline constexpr int Name = 1000;
inline constexpr int Sale = 1476;
inline constexpr int Debit = 1474;
inline constexpr int DiscOn = 1478;
inline constexpr int Disc = 1475;
inline constexpr int DiscLabel = 1527;
// The New buttons run Sale, Debit, Disc from 1429, while the fields themselves are 1476, 1474 and
// 1475. Pair them by name, since the distance changes from one to the next.
inline constexpr int NewSale = 1429;
inline constexpr int NewDebit = 1430;
inline constexpr int NewDisc = 1431;
inline constexpr int Series = 1473;
inline constexpr int NewSeries = 1470;
inline constexpr int EditSeries = 1458;
inline constexpr int PriceList = 1240;
inline constexpr int HotKey = 1587;
inline constexpr int AddInfo = 1489;
inline constexpr int CusFld = 1641;
inline constexpr int CusFldSale = 1644;
// Several options carry the number of the counter control they are named after: 1030 is
// cash_ctr::Date, 1089 its Rate, 1088 its Qty and 1031 its Return. In this layout they are the
// options, not the fields.
inline constexpr int AllowDateChange = 1030;
inline constexpr int DefaultType = 1589;
inline constexpr int AllowRateChange = 1089;
inline constexpr int UseItemCodes = 1481;
inline constexpr int AllowQtyChange = 1088;
inline constexpr int UseBarcodeGun = 1482;
inline constexpr int AcceptReturn = 1031;
inline constexpr int CusFldItem = 1642;
}  // namespace dlgid::ed_ccnf

// What a cash counter voucher asks of its party.
namespace dlgid::ed_add_inf {
inline constexpr int kDialog = 244;
inline constexpr int Name = 1000;
// Elsewhere in these dialogs 1013 is an Add button; here it is the address, so a shared Add
// handler must not be attached to this layout.
inline constexpr int Address = 1013;
inline constexpr int Phone = 1499;
inline constexpr int ChequeNumber = 1500;
inline constexpr int DrawnOnBank = 1501;
inline constexpr int ChequeDated = 1502;
inline constexpr int CardNumber = 1503;
inline constexpr int CardExpiry = 1002;
inline constexpr int ReferredBy = 1095;
}  // namespace dlgid::ed_add_inf

// Cash counter history.
namespace dlgid::cc_hist {
inline constexpr int kDialog = 312;
inline constexpr int Date = 1030;
// The All choice has the higher number, so a loop or range over the two buttons has to start at
// OneRadio, 1254.
inline constexpr int AllRadio = 1255;
inline constexpr int OneRadio = 1254;
inline constexpr int CfgCombo = 1487;
inline constexpr int List = 1004;
inline constexpr int Total = 1882;
inline constexpr int Open = 1883;
inline constexpr int Print = 1100;
}  // namespace dlgid::cc_hist

// A cash counter voucher viewed.
namespace dlgid::cc_view_vou {
inline constexpr int kDialog = 313;
inline constexpr int Number = 1403;
inline constexpr int Position = 1017;
inline constexpr int Date = 1030;
inline constexpr int Name = 1887;
inline constexpr int Address = 1886;
inline constexpr int List = 1004;
inline constexpr int Discount = 2009;
inline constexpr int Total = 1044;
inline constexpr int Prev = 1336;
inline constexpr int Next = 1335;
// In both step pairs the forward button comes first: Next 1335, Prev 1336, TenOn 1337, TenBack
// 1338. The voucher header uses 1338 and 1339 for CfPrev and CfNext, so its handlers don't fit
// this viewer.
inline constexpr int TenOn = 1337;
inline constexpr int TenBack = 1338;
inline constexpr int First = 1339;
inline constexpr int Last = 1340;
inline constexpr int Print = 1100;
}  // namespace dlgid::cc_view_vou

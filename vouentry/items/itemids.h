// Control ids of the item-line dialog (template 152).
#pragma once

namespace vouentry::item_ids {

// Names the numbers by which code reaches the controls of the item-line dialog, set out roughly
// row by row: account, item, batch, quantity, rate, discount, amount and description. Each value
// must equal the control's id in the dialog template, so the two can only be changed together.
constexpr int kAccLabel = 1250, kAcc = 1044, kNewAcc = 1429, kFindAcc = 1440, kUseItem = 1091;
constexpr int kItemLabel = 1203, kName = 1085, kCode = 1001, kOtherLabel = 1201, kOther = 1202;
constexpr int kUseCodes = 1199, kNewItem = 1114, kFindItem = 1441, kStock = 1462;
constexpr int kBatchLabel = 1113, kBatch = 1086, kNewBatch = 1112;
constexpr int kQtyLabel = 1100, kQty = 1088, kUnitLabel = 1103, kUnit = 1278, kOneUnit = 1516;
constexpr int kPriLabel = 1102, kPriQty = 1090, kPriUnit = 1104;
constexpr int kRateLabel = 1101, kRate = 1089, kPer = 1248, kRateUnit = 1286;
constexpr int kDiscKind = 1799, kDiscAmt = 1509, kDiscPct = 1510, kPctSign = 1526, kClear = 1513;
constexpr int kAmtLabel = 1028, kAmt = 1029, kDescrLabel = 1408, kDescr = 1653, kEditDescr = 1983;
constexpr int kCustom = 1083, kBillLabel = 1988, kBill = 1987, kBasedText = 2163, kAdjText = 2164;
constexpr int kLock = 1365, kGroup = 1193;

}  // namespace vouentry::item_ids

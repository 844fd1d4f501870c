// Control ids of the counter sale screen (template 226) and its Edit Item
// dialog (325).
#pragma once

namespace vouentry::cashctr_ids {

constexpr int kCfgCombo = 1487, kDate = 1030, kWeekDay = 1274, kVouNum = 1403, kDebitTo = 1032, kItemLabel = 1410,
              kCode = 1202, kNameCombo = 1085, kItemInfo = 1389, kQty = 1088, kQtyLabel = 1100, kUnit = 1278,
              kRate = 1089, kRateLabel = 1101, kReturn = 1031, kList = 1004, kDisc = 1028, kDiscLabel = 1528,
              kCashGiven = 1881, kTotal = 1044, kChange = 1045, kCustom = 1083, kClear = 1019, kHistory = 1880,
              kCodeBtn = 1957, kNameBtn = 1958, kEditLine = 1005, kDeleteLine = 1015, kPlusOne = 1391,
              kMinusOne = 1392, kAddInfo = 1489;
// Edit Item: the amount static reuses the discount edit's id.
constexpr int kLineAmount = 1028;

}  // namespace vouentry::cashctr_ids

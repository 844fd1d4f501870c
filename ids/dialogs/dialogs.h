// Control ids of the shared dialogs (dialogs/), one namespace per dialog
// layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::calc {  // CCalcDlg: "KORVO Calculator"
inline constexpr int kDialog = 103;
inline constexpr int Capture = 1005;  // hidden edit that takes the keyboard
inline constexpr int Display = 1021;  // frame the display is painted into
inline constexpr int Digit0 = 1009;
inline constexpr int Digit1 = 1165;
inline constexpr int Digit2 = 1166;
inline constexpr int Digit3 = 1167;
inline constexpr int Digit4 = 1168;
inline constexpr int Digit5 = 1218;
inline constexpr int Digit6 = 1219;
inline constexpr int Digit7 = 1220;
inline constexpr int Digit8 = 1221;
inline constexpr int Digit9 = 1222;
inline constexpr int Point = 1169;
inline constexpr int Plus = 1059;
inline constexpr int Minus = 1011;
inline constexpr int Times = 1013;
inline constexpr int Divide = 1012;
inline constexpr int Percent = 1060;
inline constexpr int Clear = 1019;
inline constexpr int Lakhs = 1014;
inline constexpr int Thousands = 1015;
inline constexpr int Hundreds = 1016;
}  // namespace dlgid::calc

namespace dlgid::accept {  // CAcceptDlg: the caller's caption
inline constexpr int kDialog = 132;
inline constexpr int Group = 1193;
inline constexpr int Field = 1005;
inline constexpr int DrCr = 1032;
inline constexpr int IntField = 1375;
}  // namespace dlgid::accept

namespace dlgid::lst {  // CLstDlg: "Select"
inline constexpr int kDialog = 135;
inline constexpr int SingleList = 1004;
inline constexpr int MultiList = 1005;
inline constexpr int SelectAll = 1558;
inline constexpr int ClearAll = 1559;
}  // namespace dlgid::lst

namespace dlgid::msg_box {  // CMsgBoxDlg: "KORVO"
inline constexpr int kDialog = 188;
inline constexpr int Text = 1008;
inline constexpr int Frame = 1193;
inline constexpr int PictureInfo = 1241;
inline constexpr int PictureQuestion = 1242;
inline constexpr int PictureWarning = 1174;
}  // namespace dlgid::msg_box

namespace dlgid::show_audit {  // CShowAuditDlg: "Company Usage"
inline constexpr int kDialog = 189;
inline constexpr int List = 1004;
inline constexpr int Total = 1044;
inline constexpr int Group = 1193;
}  // namespace dlgid::show_audit

namespace dlgid::retry {  // CRetryDlg: "Data Locking "
inline constexpr int kDialog = 190;
}  // namespace dlgid::retry

namespace dlgid::sel_drive {  // CSelDriveDlg: "Select Drive"
inline constexpr int kDialog = 198;
inline constexpr int Prompt = 1008;
inline constexpr int Drives = 1004;
}  // namespace dlgid::sel_drive

namespace dlgid::rtf_msg {  // CRtfMsgDlg: "KORVO"
inline constexpr int kDialog = 255;
inline constexpr int Text = 1008;
inline constexpr int Suppress = 1320;
}  // namespace dlgid::rtf_msg

namespace dlgid::radio_list {  // CRadioListDlg: "Select"
inline constexpr int kDialog = 273;
inline constexpr int Group = 1193;
inline constexpr int FirstRadio = 1671;  // the ten options run 1671..1680
inline constexpr int LastRadio = 1680;
inline constexpr int Format = 2012;
}  // namespace dlgid::radio_list

namespace dlgid::sel_menu {  // CSelMenuDlg: "Select Menu Option"
inline constexpr int kDialog = 278;
inline constexpr int Path = 1695;
inline constexpr int Items = 1004;
}  // namespace dlgid::sel_menu

namespace dlgid::date_range {  // CDateRangeDlg: "Select Date Range"
inline constexpr int kDialog = 286;
inline constexpr int From = 1073;
inline constexpr int To = 1074;
inline constexpr int Months = 1004;
inline constexpr int Today = 1002;
inline constexpr int Quarter1 = 1087;
inline constexpr int Quarter2 = 1088;
inline constexpr int Quarter3 = 1089;
inline constexpr int Quarter4 = 1090;
inline constexpr int Half1 = 1091;
inline constexpr int Half2 = 1092;
inline constexpr int WholeYear = 1001;
}  // namespace dlgid::date_range

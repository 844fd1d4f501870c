// Control ids of the exchange dialogs (exchange/ui), one namespace per dialog
// layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::exl_tmpl {  // CExlTmplDlg: "EXCEL Templates"
inline constexpr int kDialog = 314;
inline constexpr int List = 1004;
inline constexpr int Add = 1889;
inline constexpr int Edit = 1005;
inline constexpr int Delete = 1015;
inline constexpr int Run = 1188;
}  // namespace dlgid::exl_tmpl

namespace dlgid::exp {  // CExpDlg: "Export"
inline constexpr int kDialog = 322;
inline constexpr int All = 1928;
inline constexpr int NoVouchers = 1929;
inline constexpr int Formats = 1930;
inline constexpr int Masters = 1044;
inline constexpr int NextYear = 2055;
inline constexpr int Method = 2164;
}  // namespace dlgid::exp

namespace dlgid::html_param {  // CHtmlParamDlg: "HTML Parameters"
inline constexpr int kDialog = 291;
inline constexpr int File = 1496;
inline constexpr int Scheme = 3;
inline constexpr int Comments = 1498;
inline constexpr int Browse = 1201;
}  // namespace dlgid::html_param

namespace dlgid::imp_opt {  // CImpOptDlg: "Import Options"
inline constexpr int kDialog = 339;
inline constexpr int Ignore = 2007;
inline constexpr int Overwrite = 2008;
}  // namespace dlgid::imp_opt

namespace dlgid::restore {  // CRestoreDlg: "Select Company to Restore"
inline constexpr int kDialog = 352;
inline constexpr int Source = 2039;
inline constexpr int Frame = 1193;
inline constexpr int List = 1004;
inline constexpr int ChangeDrive = 2040;
inline constexpr int Count = 2041;  // the archives read and listed so far
}  // namespace dlgid::restore


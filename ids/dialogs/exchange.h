// Control ids of the exchange dialogs (exchange/ui), one namespace per dialog
// layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::exl_tmpl {  // CExlTmplDlg: "EXCEL Templates"
inline constexpr int kDialog = 314;
}  // namespace dlgid::exl_tmpl

namespace dlgid::exp {  // CExpDlg: "Export"
inline constexpr int kDialog = 322;
}  // namespace dlgid::exp

namespace dlgid::html_param {  // CHtmlParamDlg: "HTML Parameters"
inline constexpr int kDialog = 291;
}  // namespace dlgid::html_param

namespace dlgid::imp_opt {  // CImpOptDlg: "Import Options"
inline constexpr int kDialog = 339;
}  // namespace dlgid::imp_opt

namespace dlgid::restore {  // CRestoreDlg: "Select Company to Restore"
inline constexpr int kDialog = 352;
inline constexpr int Source = 2039;
inline constexpr int Frame = 1193;
}  // namespace dlgid::restore


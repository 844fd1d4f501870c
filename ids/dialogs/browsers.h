// Control ids of the browsers' dialogs (browsers/ui), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::browse {  // CBrowseDlg: the browser window
inline constexpr int kDialog = 134;
inline constexpr int FontLarger = 1012;
inline constexpr int FontSmaller = 1013;
inline constexpr int Filtered = 1302;
inline constexpr int FilteredIcon = 1303;
inline constexpr int AllVouchers = 1301;
inline constexpr int AllVouchersIcon = 1304;
inline constexpr int Options = 1282;
inline constexpr int Mode = 1065;
}  // namespace dlgid::browse

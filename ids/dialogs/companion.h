// Control ids of the companion's dialogs (companion/, layout set "tamsel"),
// one namespace per layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::tamsel::about {  // CAboutDlg: "About tamsel"
inline constexpr int kDialog = 100;
}  // namespace dlgid::tamsel::about

namespace dlgid::tamsel::mgr {  // CMgrDlg: "KORVO Manager"
inline constexpr int kDialog = 102;
inline constexpr int Version = 1013;
inline constexpr int Folder = 1014;
inline constexpr int CheckNow = 1015;
inline constexpr int StopExit = 1016;
}  // namespace dlgid::tamsel::mgr

namespace dlgid::tamsel::upd {  // CUpdDlg: "KORVO Updates"
inline constexpr int kDialog = 134;
inline constexpr int UpToDate = 1039;
inline constexpr int FetchFailed = 1044;
inline constexpr int CurrentVersion = 1041;
inline constexpr int NewVersion = 1042;
inline constexpr int ChangesLabel = 1043;
inline constexpr int Changes = 1040;
inline constexpr int Recommend = 1045;
inline constexpr int HowToUpgrade = 1046;
}  // namespace dlgid::tamsel::upd

namespace dlgid::tamsel::user_info {  // CUserInfoDlg: "User Information"
inline constexpr int kDialog = 131;
}  // namespace dlgid::tamsel::user_info


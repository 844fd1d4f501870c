// Control ids of the main program's own dialogs (shell/), one namespace per
// dialog layout: `kDialog` is the layout's id, the rest its controls.
#pragma once

namespace dlgid::login {
inline constexpr int kDialog = 284;
inline constexpr int UserName = 1009;
inline constexpr int Password = 1010;
}  // namespace dlgid::login

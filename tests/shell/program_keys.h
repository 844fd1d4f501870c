// Keys as a person presses them in the assembled program's dialogs, and what
// the dialogs and the browser window show, for the program's tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "tests/browsers/ui/shown_cell.h"

namespace testing_support {

inline constexpr ui::KeyMods kAlt{false, false, true};
inline constexpr ui::KeyMods kCtrl{true, false, false};

// Alt+`letter`: the focus to the field whose label underlines it.
inline void AltKey(ui::testing::DialogDriver& d, char letter) { d.Key(letter, kAlt); }
// Enter moves to the next field (the users' default); Ctrl+Enter is OK.
inline void Enter(ui::testing::DialogDriver& d) { d.Key(ui::kVkReturn); }
inline void Ok(ui::testing::DialogDriver& d) { d.Key(ui::kVkReturn, kCtrl); }
inline void Esc(ui::testing::DialogDriver& d) { d.Key(ui::kVkEscape); }

// The text a drop-down list shows.
inline std::string ComboText(ui::testing::DialogDriver& d, int id) {
  return d.dialog().GetItemText(id, d.dialog().GetCurSel(id));
}

// The shown text of a cell (its parts joined) of the browser window.
inline std::string Cell(int32_t row, int declared) { return browse_test::ShownCell(row, declared); }

}  // namespace testing_support

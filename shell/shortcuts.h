// The shortcut sets of a user's record: ten sets of a name (52 bytes) and 16
// hot-key slots (int32 each), kept as raw bytes in UserRec at 372 + 116 * s
// (their rules: core/company/hdrrules.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/company/comphdr.h"
#include "core/company/hdrrules.h"

namespace shell {

using core::kShortcutButtons;
using core::kShortcutSets;

// The set's name as shown: the stored one, or "Shortcut Set %d" when empty.
std::string ShortcutSetName(const core::UserRec& user, int set);
void SetShortcutSetName(core::UserRec& user, int set, const std::string& name);
// The slot (1 to 152) of a button, 0 empty.
int32_t ShortcutSlot(const core::UserRec& user, int set, int button);
void SetShortcutSlot(core::UserRec& user, int set, int button, int32_t slot);

}  // namespace shell

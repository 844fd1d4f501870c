// The companion's dialog layouts live in a set of their own
// (resources/dialogs/tamsel/), apart from korvo's template ids.
#pragma once

namespace companion {

inline constexpr const char* kLayoutSet = "tamsel";

}  // namespace companion

// The per-user "defBrMode" file: 200 int32 slots, slot g the browser last
// run in browser group g of the browse script, -1 none.
#pragma once

#include <cstdint>
#include <string>

namespace script {
class CScript;
}

namespace browsers {

inline constexpr int kDefBrModeSlots = 200;

// Stores `browser` in slot `group` (the file made with -1 slots first);
// slots outside 0-199 are refused. 1 written, 0 not.
int SetDefBrMode(int group, int32_t browser);
// The browser of slot `group` when it is a browser of `script` in that
// group; otherwise `def`.
int32_t GetDefBrMode(const script::CScript& script, int group, int32_t def);
// The file's path for the current user.
std::string DefBrModePath();

}  // namespace browsers

// Remembering the browser last used in each browser group.
#include "browsers/defbrmode.h"

#include <vector>

#include "core/company/company.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "script/script.h"

namespace browsers {

// Keeps one int32 per browser group in a per-user file, at byte offset group * 4. SetDefBrMode
// creates or completes the file before it writes a slot; GetDefBrMode checks what it reads against
// the script and falls back to the caller's default.
std::string DefBrModePath() { return core::Company().UserFileName("defBrMode"); }

int SetDefBrMode(int group, int32_t browser) {
  if (group < 0 || group >= kDefBrModeSlots) return 0;
  const std::string path = DefBrModePath();
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenAlways);
  if (!f.IsOpen()) return 0;
  // A short file is filled up from its present end, so slots already stored survive. With 400
  // bytes present, the remaining 400 are written as -1. This must come before the slot write, or
  // the gap would not hold -1.
  if (f.Size() < int64_t(kDefBrModeSlots) * 4) {
    std::vector<uint8_t> all(size_t(kDefBrModeSlots) * 4);
    for (int i = 0; i < kDefBrModeSlots; ++i) plat::PutI32(all.data(), size_t(i) * 4, -1);
    const int64_t have = f.Size() > 0 ? f.Size() : 0;
    if (f.WriteAt(all.data() + have, all.size() - size_t(have), have) != all.size() - size_t(have)) return 0;
  }
  uint8_t b[4];
  plat::PutI32(b, 0, browser);
  return f.WriteAt(b, 4, int64_t(group) * 4) == 4 ? 1 : 0;
}

int32_t GetDefBrMode(const script::CScript& s, int group, int32_t def) {
  if (group < 0 || group >= kDefBrModeSlots) return def;
  plat::File f = plat::OpenFile(DefBrModePath(), plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  uint8_t b[4];
  if (!f.IsOpen() || f.ReadAt(b, 4, int64_t(group) * 4) != 4) return def;
  const int32_t v = plat::GetI32(b, 0);
  const script::KsbFile& k = s.File();
  // The stored number may come from another state of the script, so it must be in range and still
  // belong to this group.
  if (v < 0 || v >= k.Count(script::kTabBrowsers)) return def;
  if (script::GetWord(k.Rec(script::kTabBrowsers, v), script::brw::kGroup) != group) return def;
  return v;
}

}  // namespace browsers

// A writer that stopped inside a write section, as the company folder keeps
// it: its flag left set in "sync", naming the computer and the section.
#pragma once

#include <cstdint>
#include <string>

#include "core/store/sync.h"
#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// Sets the flag in the "sync" of the company in `folder`; false when there
// is no whole "sync" to set it in.
inline bool LeaveStoppedWriter(const std::string& folder, int sectionId, const std::string& computer = "ELSEWHERE") {
  core::SyncRec rec;
  rec.inSection = 1;
  rec.computer = computer;
  rec.id = sectionId;
  uint8_t mark[core::SyncRec::kSize] = {};
  rec.Encode(mark);
  const std::string sync = plat::JoinPath(folder, "sync");
  std::string bytes = ReadFileBytes(sync);
  if (bytes.size() < sizeof mark) return false;
  bytes.replace(0, sizeof mark, reinterpret_cast<const char*>(mark), sizeof mark);
  WriteFileBytes(sync, bytes);
  return true;
}

}  // namespace testing_support

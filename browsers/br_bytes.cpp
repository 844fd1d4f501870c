// Whole-file reads and writes of the browsers' own small files.
#include "browsers/br_bytes.h"

#include "platform/sys/file.h"

namespace browsers {

// Moves a small file between disk and a byte vector in one step, true only when the full byte
// count went through; a failed read may already have resized `out`.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) {
  plat::File file = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!file.IsOpen()) return false;
  const int64_t size = file.Size();
  if (size < 0 || size > (64 << 20)) return false;
  out.resize(size_t(size));
  return file.ReadAt(out.data(), out.size(), 0) == out.size();
}

// The old content is replaced at opening, so false does not mean that the earlier file is still
// there.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  plat::File file = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyWrite, plat::Disposition::CreateAlways);
  if (!file.IsOpen()) return false;
  return file.WriteAt(bytes.data(), bytes.size(), 0) == bytes.size();
}

}  // namespace browsers

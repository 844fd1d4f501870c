// Sequential row files: never a read past a short row.
#include "model/consol/consol_file.h"

namespace model {

// Writes and reads files of equal-sized rows from front to back, moving the offset on only after a
// whole row has gone through. A failed open or write sticks in the writer, so a caller may ignore
// single Put results and rely on Finish.
ConsolWriter::ConsolWriter(const std::string& path, size_t size) : size_(size) {
  file_ = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyWrite, plat::Disposition::CreateAlways);
  ok_ = file_.IsOpen();
}

bool ConsolWriter::Put(const uint8_t* row) {
  if (!ok_) return false;
  if (file_.WriteAt(row, size_, at_) != size_) return ok_ = false;
  at_ += int64_t(size_);
  return true;
}

bool ConsolWriter::Finish() {
  if (ok_ && !file_.Sync()) ok_ = false;
  file_.Close();
  return ok_;
}

ConsolReader::ConsolReader(const std::string& path, size_t size) : size_(size) {
  file_ = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyWrite, plat::Disposition::OpenExisting);
}

int ConsolReader::Next(std::vector<uint8_t>& row) {
  if (!file_.IsOpen()) return -1;
  row.assign(size_, 0);
  const size_t got = file_.ReadAt(row.data(), size_, at_);
  if (got == 0) return 0;
  // With 5000 bytes left of a 9800-byte row this gives -1, and the offset stays put.
  if (got != size_) return -1;
  at_ += int64_t(size_);
  return 1;
}

}  // namespace model

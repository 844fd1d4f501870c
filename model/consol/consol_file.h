// Whole-row reading and writing of the consolidation files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/file.h"

namespace model {

// Writes rows of `size` bytes one after another to a new file.
class ConsolWriter {
 public:
  // Creates (or empties) the file; ok() tells whether it opened.
  ConsolWriter(const std::string& path, size_t size);
  bool ok() const { return ok_; }
  bool Put(const uint8_t* row);
  // Makes the rows durable; false when any write failed.
  bool Finish();

 private:
  plat::File file_;
  size_t size_;
  int64_t at_ = 0;
  bool ok_ = false;
};

// Reads rows of `size` bytes one after another.
class ConsolReader {
 public:
  ConsolReader(const std::string& path, size_t size);
  bool ok() const { return file_.IsOpen(); }
  // 1 with a whole row in `row`, 0 at the end of the file, -1 for a short
  // (torn) last row or a read error.
  int Next(std::vector<uint8_t>& row);

 private:
  plat::File file_;
  size_t size_;
  int64_t at_ = 0;
};

}  // namespace model

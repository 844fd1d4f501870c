// The consolidated company's files as a reconsolidation found them, kept
// inside its section before it empties the books, and put back in the same
// section when a member's import fails: no other computer sees the half
// state, and the last sound consolidation stays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/file.h"

namespace model {

class KeptBooks {
 public:
  // Keeps a copy of every plain file of the company folder `dir` that is
  // part of the shared books (not the locking protocol's, the journal, the
  // members' exports, nor the files other computers write outside write
  // sections). False when a copy could not be made (the books must not be
  // emptied then).
  bool Keep(const std::string& dir);
  // Writes every kept file back in place (an open of it sees the content
  // again), cuts it to its kept length, and removes the files made since.
  // The caller reads the company again afterwards. False when a file could
  // not be put back whole.
  bool PutBack();

 private:
  struct Kept {
    std::string name;
    plat::File copy;  // a temporary file, gone when closed
    int64_t length = 0;
  };
  std::string dir_;
  std::vector<Kept> kept_;
};

}  // namespace model

// CSync: keeps computers that share a company apart with share-mode opens of
// files in the company folder ("access", "sync", "exUser"), and the share-mode
// open with retries and the "Data Locking" question used for every shared file.
#pragma once

#include <string>

#include "platform/sys/file.h"

namespace core {

class CSync {
 public:
  // Share modes of ShareOpen:
  //   0 read,        others may read and write
  //   1 read-write,  others may read and write
  //   2 read-write,  others may nothing
  //   3 read,        others may read only
  //   4 read-write,  others may nothing
  //   5 read,        others may nothing
  //   6 create/truncate read-write, others may nothing
  enum ShareMode { kShareRead = 0, kShareUpdate = 1, kExclusiveUpdate = 2, kReadDenyWrite = 3,
                   kLockWrite = 4, kExclusiveRead = 5, kExclusiveCreate = 6 };

  // Opens `path` in `mode`. Tries up to the retry count (500) with a pause
  // (20 ms) between tries; with `noWait` it tries once. After the tries are
  // used up the host's "Data Locking" question decides: retry starts another
  // round, cancel gives up. Returns &out (holding the open) or nullptr (out
  // is then closed). `err` (optional) receives the last failure.
  static plat::File* ShareOpen(plat::File& out, const std::string& path, int mode, bool noWait = false,
                               plat::SysError* err = nullptr);

  // Tries per round and pause between tries; tests shorten them.
  static void SetRetryPolicy(int tries, int pauseMs);
  static int RetryTries();
  static int RetryPauseMs();
};

}  // namespace core

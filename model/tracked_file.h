// A file the books write directly (posting files, matrices), listed in the
// written-files registry after each write so that the end of the change
// section makes it durable with the record files.
#pragma once

#include "core/store/durability.h"
#include "platform/sys/file.h"

namespace model {

struct TrackedFile {
  plat::File file;
  core::WriteTracker mark{&file};

  TrackedFile() = default;
  TrackedFile(const TrackedFile&) = delete;
  TrackedFile& operator=(const TrackedFile&) = delete;
  ~TrackedFile() { Close(); }

  bool IsOpen() const { return file.IsOpen(); }
  // Syncs what was written since the last commit point, then closes.
  void Close() {
    mark.Sync();
    mark.Forget();
    file.Close();
  }
  // Takes over a freshly opened handle, written through a map where it can
  // be (plat::OpenWriteMaps).
  void Adopt(plat::File&& f) {
    Close();
    file = std::move(f);
    file.AllowWriteMap();
  }
};

}  // namespace model

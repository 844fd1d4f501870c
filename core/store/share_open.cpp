// CSync::ShareOpen: a share-mode open that waits for other holders, asking
// the user ("Data Locking") when the wait runs long.
#include <chrono>
#include <thread>

#include "core/host/host.h"
#include "core/store/sync.h"

namespace core {
namespace {

int retryTries = 500;
int retryPauseMs = 20;

struct ModeSpec {
  plat::Access access;
  plat::Share share;
  plat::Disposition disposition;
};

// Modes 0..6 as the stdio open strings and sharing flags of the system map them.
constexpr ModeSpec kModes[] = {
    {plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting},        // "rb"
    {plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenExisting},   // "r+b"
    {plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting},    // "r+b"
    {plat::Access::Read, plat::Share::DenyWrite, plat::Disposition::OpenExisting},       // "rb"
    {plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting},    // "r+b"
    {plat::Access::Read, plat::Share::DenyAll, plat::Disposition::OpenExisting},         // "rb"
    {plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::CreateAlways},    // "w+b"
};

}  // namespace

void CSync::SetRetryPolicy(int tries, int pauseMs) {
  retryTries = tries < 1 ? 1 : tries;
  retryPauseMs = pauseMs < 0 ? 0 : pauseMs;
}
int CSync::RetryTries() { return retryTries; }
int CSync::RetryPauseMs() { return retryPauseMs; }

plat::File* CSync::ShareOpen(plat::File& out, const std::string& path, int mode, bool noWait,
                             plat::SysError* err) {
  out.Close();
  if (mode < 0 || mode > 6) mode = 0;
  const ModeSpec& m = kModes[mode];
  plat::SysError e;
  for (;;) {
    for (int i = 0; i < retryTries; ++i) {
      out = plat::OpenFile(path, m.access, m.share, m.disposition, &e);
      if (out.IsOpen()) {
        if (err) *err = plat::SysError{};
        return &out;
      }
      // Only a refusal by another holder can clear by waiting; a missing
      // file or a denied permission fails at once.
      if (noWait || !e.SharingViolation()) {
        if (err) *err = e;
        return nullptr;
      }
      if (retryPauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(retryPauseMs));
    }
    if (!GetHost().RetryLocking(path)) {
      if (err) *err = e;
      return nullptr;
    }
  }
}

}  // namespace core

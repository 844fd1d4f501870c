// The stop mark a backup carries (see stop_mark.h).
#include "exchange/stop_mark.h"

#include "core/company/company.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"

namespace exchange {

// Turns a sync record that still says its writer is in a section into a request file in the
// folder, reason number first and writer detail after; a sync too short to hold a record counts as
// nothing to note.
bool CarryStopMark(const std::string& folder, plat::File& sync) {
  uint8_t bytes[core::SyncRec::kSize] = {};
  if (sync.ReadAt(bytes, sizeof bytes, 0) != sizeof bytes) return true;
  core::SyncRec rec;
  rec.Decode(bytes);
  if (!rec.inSection) return true;
  // A request noted already holds its own reason.
  const std::string path = plat::JoinPath(folder, core::CCompany::kRebuildMarker);
  if (plat::FileExists(path)) return true;
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  const std::string text =
      std::to_string(core::StoppedWriterReason(rec.id)) + "\n" + core::WriterDetail(rec.computer, rec.id);
  const bool ok = f.IsOpen() && f.WriteAt(text.data(), text.size(), 0) == text.size() && f.Sync();
  f.Close();
  // Synced after the file, so that its new folder entry lasts too.
  if (ok) plat::SyncFolder(folder);
  return ok;
}

}  // namespace exchange

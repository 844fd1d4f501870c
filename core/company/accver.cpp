// CAccVer: the account-list version file.
#include "core/company/accver.h"

#include "core/company/global.h"
#include "core/host/seam.h"
#include "core/store/durability.h"
#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

// Process-wide state: the version this program last took up, compared with the one in the file to
// detect changes made elsewhere. mark points at file, so file must be declared first and outlive
// it.
struct AccVerState {
  int32_t version = 0;
  plat::File file;
  WriteTracker mark{&file};  // a bump inside a section is synced at its end
  Seam<void()> reload{"CAccVer::SetReloader"};
};

AccVerState& AccVer() {
  static AccVerState s;
  return s;
}

std::string AccVerPath() { return plat::JoinPath(Global().CompanyPath(), "accver"); }

bool WriteVersion(plat::File& f, int32_t v) {
  uint8_t b[4];
  plat::PutI32(b, 0, v);
  if (f.WriteAt(b, 4, 0) != 4) return false;
  FlushStream(f);
  return true;
}

}  // namespace

// Writes through a handle of its own, closed on return; Open then opens the shared one.
int CAccVer::Create() {
  plat::File f = plat::OpenFile(AccVerPath(), plat::Access::ReadWrite, plat::Share::DenyNone,
                                plat::Disposition::CreateAlways);
  if (!f.IsOpen() || !WriteVersion(f, 1) || !SyncFile(f)) return 0;
  AccVer().version = 1;
  return 1;
}

int CAccVer::Open() {
  AccVerState& s = AccVer();
  // Pending marks belong to the handle about to be closed, so they are dropped first.
  s.mark.Forget();
  s.file.Close();
  if (!CSync::ShareOpen(s.file, AccVerPath(), CSync::kShareUpdate, false)) {
    if (!Create() || !CSync::ShareOpen(s.file, AccVerPath(), CSync::kShareUpdate, false)) return 0;
  }
  uint8_t b[4] = {};
  if (s.file.ReadAt(b, 4, 0) == 4) s.version = plat::GetI32(b, 0);
  return 1;
}

void CAccVer::Close() {
  // Must come before the file closes, since the tracker syncs through that handle.
  AccVer().mark.Sync();
  AccVer().file.Close();
}

void CAccVer::Bump() {
  AccVerState& s = AccVer();
  // Memory and file move together, so this computer's next Check finds them equal and does not
  // reload for its own change.
  ++s.version;
  if (s.file.IsOpen() && WriteVersion(s.file, s.version)) s.mark.Written();
}

void CAccVer::Check() {
  AccVerState& s = AccVer();
  if (!s.file.IsOpen()) return;
  uint8_t b[4] = {};
  if (s.file.ReadAt(b, 4, 0) != 4) return;
  int32_t v = plat::GetI32(b, 0);
  if (v == s.version) return;
  // Taken up only after the reload: should that throw, the versions still differ and the next
  // Check tries again. With 5 here and 6 in the file, the list reloads and version becomes 6.
  if (s.reload) s.reload();
  s.version = v;
}

int32_t CAccVer::Get() { return AccVer().version; }

void CAccVer::SetReloader(std::function<void()> reload) { AccVer().reload = std::move(reload); }

}  // namespace core

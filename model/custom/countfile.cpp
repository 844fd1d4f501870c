// The use-count files: creation, zeroing and the open that remakes a lost or
// cut file.
#include "model/custom/countfile.h"

#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace model {

int CreateCountFile(const std::string& path, size_t size) {
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  if (!f.IsOpen()) return 0;
  const std::vector<uint8_t> zero(size, 0);
  return f.WriteAt(zero.data(), zero.size(), 0) == zero.size() ? 1 : 0;
}

int ZeroCountFile(plat::File& f, core::WriteTracker& mark, size_t size) {
  const std::vector<uint8_t> zero(size, 0);
  const bool ok = f.WriteAt(zero.data(), zero.size(), 0) == zero.size();
  if (!ok) core::NoteRefusedWrite();
  mark.Written();
  core::FlushStream(f);
  return ok ? 1 : 0;
}

int OpenCountFile(plat::File& f, core::WriteTracker& mark, const std::string& path, size_t size, const char* name) {
  // A count file is remade when lost; one that still does not open (a
  // folder or a link in its place) is named, the open cannot go on.
  auto refuse = [&] {
    f.Close();
    core::MsgBoxIdWarn(core::kMsgFileWontOpen, name);
    return 0;
  };
  // A company closed to writing remakes none: a lost file's counts read as
  // none, a cut one's missing counts too (only writes use them).
  if (plat::IsClosedToWriting(path)) {
    if (plat::FileExists(path) && !core::CSync::ShareOpen(f, path, core::CSync::kShareUpdate)) return refuse();
    return 1;
  }
  bool recount = false;
  if (!plat::FileExists(path)) {
    if (!CreateCountFile(path, size)) return refuse();
    recount = true;
  }
  if (!core::CSync::ShareOpen(f, path, core::CSync::kShareUpdate)) return refuse();
  if (f.Size() < int64_t(size)) {
    if (!ZeroCountFile(f, mark, size)) return refuse();
    recount = true;
  }
  if (recount) core::Global().SetRebuild(core::CGlobal::kRebuildCounterMismatch, name);
  return 1;
}

}  // namespace model

// The mark of a company an import is still making, and what becomes of a
// company an import left unfinished.
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/durability.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"

namespace core {

bool CCompany::MarkImportUnfinished(const std::string& folderPath, bool on) {
  const std::string path = plat::JoinPath(folderPath, kImportMarker);
  if (!on) {
    if (plat::FileExists(path) && !plat::RemoveFile(path)) return false;
    SyncFolder(folderPath);
    return true;
  }
  plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
  if (!f.IsOpen()) return false;
  const bool ok = SyncFile(f);
  f.Close();
  SyncFolder(folderPath);
  return ok;
}

bool CCompany::RemoveUnfinishedImport() {
  if (!isOpen) return false;
  const std::string folder = FolderPath();
  Global().ClearRebuild();  // the books are going, not to be rebuilt
  Close(0);
  const bool removed = plat::RemoveTree(folder);
  SyncFolder(Global().DataPath());
  return removed;
}

int CCompany::RefuseUnfinishedImport(const std::string& dir) {
  if (!plat::FileExists(plat::JoinPath(dir, kImportMarker))) return 1;
  // The locks are this program's: no other computer is still importing it.
  const std::string name = hdr.name;
  Abandon(false);
  if (MsgBoxIdNoYes(kMsgImportUnfinished, name)) {
    plat::RemoveTree(dir);
    SyncFolder(Global().DataPath());
  }
  return 0;
}

}  // namespace core

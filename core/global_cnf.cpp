// Reading and writing "korvo.cnf".
//
// Invariants:
//  1. A good settings file is never replaced by defaults: defaults are
//     written only when the file is missing or holds another version or
//     too few bytes. A file held by another program past the waiting (and
//     the user's patience) or unreadable is left alone; this run then uses
//     defaults in memory.
//  2. Readers never see a partly written file: SaveCnf writes the whole
//     image to "korvo.cnf.$$$" (taken exclusively, so two savers take
//     turns), syncs it, renames it over "korvo.cnf", then syncs the folder.
//  3. The last writer wins (each copy of the program writes its whole block).
#include <cerrno>
#include <vector>

#include "core/global.h"
#include "core/sync.h"
#include "platform/sys/fs.h"

namespace core {

void CGlobal::LoadCnf() {
  cnf = ProgCnf();
  dataPath_ = programPath_;
  const std::string path = CnfPath();
  bool loaded = false;
  bool replace = false;
  plat::File f;
  plat::SysError err;
  if (CSync::ShareOpen(f, path, CSync::kReadDenyWrite, false, &err)) {
    std::vector<uint8_t> buf(ProgCnf::kFileSize);
    size_t n = f.ReadAt(buf.data(), buf.size(), 0);
    f.Close();
    loaded = cnf.FromFile(buf.data(), n);
    replace = !loaded;
  } else {
    replace = err.code == ENOENT;
  }
  if (!loaded) {
    cnf = ProgCnf::Defaults();
    if (replace) SaveCnf();
  }
  int32_t count = cnf.DataFolderCount();
  int32_t def = cnf.DefaultDataFolder();
  if (count >= 2 && def > 0 && def < count && def < ProgCnf::kMaxDataFolders) {
    std::string folder = cnf.DataFolder(def);
    if (IsDataPathOk(folder)) dataPath_ = folder;
  }
}

int CGlobal::SaveCnf() {
  const std::string path = CnfPath();
  const std::string temp = path + ".$$$";
  plat::File f;
  if (!CSync::ShareOpen(f, temp, CSync::kExclusiveCreate)) return 0;
  auto image = cnf.ToFile();
  bool ok = f.WriteAt(image.data(), image.size(), 0) == image.size() && f.Sync() && plat::RenameFile(temp, path);
  f.Close();
  if (!ok) {
    plat::RemoveFile(temp);
    return 0;
  }
  plat::SyncFolder(programPath_.empty() ? "." : programPath_);
  return 1;
}

}  // namespace core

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
//     A run that had to start on stand-in defaults (invariant 1) reads the
//     file again before its first save and writes back the file's block with
//     only the bytes this run changed, so the stand-in never lands on disk.
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"

namespace core {

// The settings file (or its new copy) is not a plain file.
constexpr int kMsgCnfNotPlain = 61311;

int ReadCnf(const std::string& path, ProgCnf& out, plat::SysError* err, bool noWait) {
  plat::File f;
  plat::SysError e;
  if (!CSync::ShareOpen(f, path, CSync::kReadDenyWrite, noWait, &e)) {
    if (err) *err = e;
    return e.code == ENOENT ? 0 : -1;
  }
  if (err) *err = plat::SysError{};
  std::vector<uint8_t> buf(ProgCnf::kFileSize);
  size_t n = f.ReadAt(buf.data(), buf.size(), 0);
  f.Close();
  return out.FromFile(buf.data(), n) ? 1 : 0;
}

namespace {

// Copies onto `disk` every field that `now` changed against `base`, whole
// (a shorter text leaves zeros behind it that must go along).
void MergeChangedFields(const ProgCnf& base, const ProgCnf& now, ProgCnf& disk) {
  std::vector<std::pair<size_t, size_t>> fields = {
      {ProgCnf::kFontHeightOff, 4}, {ProgCnf::kFontFaceOff, 100},  {ProgCnf::kSuppressOff, 4},
      {ProgCnf::kLastCompanyOff, 16}, {ProgCnf::kFolderCountOff, 4}, {ProgCnf::kDefaultFolderOff, 4}};
  for (size_t t = 0; t < 24; ++t) fields.emplace_back(ProgCnf::kCusTypeOff + 4 * t, 4);
  for (size_t i = 0; i < ProgCnf::kMaxDataFolders; ++i)
    fields.emplace_back(ProgCnf::kFoldersOff + ProgCnf::kFolderWidth * i, ProgCnf::kFolderWidth);
  for (auto [off, width] : fields) {
    if (std::memcmp(base.Bytes().data() + off, now.Bytes().data() + off, width) != 0)
      std::memcpy(disk.Bytes().data() + off, now.Bytes().data() + off, width);
  }
}

}  // namespace

void CGlobal::LoadCnf() {
  cnf = ProgCnf();
  // The default data folder is made on first run; a company can only be
  // created in a folder that exists.
  dataPath_ = DefaultDataFolder();
  plat::MakePath(dataPath_);
  int r = ReadCnf(CnfPath(), cnf);
  if (r != 1) cnf = ProgCnf::Defaults();
  cnfKnown_ = r != -1;
  cnfBase_ = cnf;
  if (r == 0) SaveCnf();
  int32_t count = cnf.DataFolderCount();
  int32_t def = cnf.DefaultDataFolder();
  if (count >= 2 && def > 0 && def < count && def < ProgCnf::kMaxDataFolders) {
    std::string folder = cnf.DataFolder(def);
    if (IsDataPathOk(folder)) dataPath_ = folder;
  }
}

int CGlobal::SaveCnf() {
  const std::string path = CnfPath();
  // A link, folder or pipe in its place is neither replaced nor written
  // through; the user is told which file keeps the settings from being saved.
  for (const std::string& p : {path, path + ".$$$"})
    if (plat::IsNonPlainFile(p)) {
      MsgBoxId(kMsgCnfNotPlain, p);
      return 0;
    }
  if (!cnfKnown_) {
    ProgCnf disk;
    int r = ReadCnf(path, disk);
    if (r == -1) return 0;  // still unreadable: the file stays as it is
    if (r == 1) {
      MergeChangedFields(cnfBase_, cnf, disk);
      cnf = disk;
    }
    cnfKnown_ = true;
    cnfBase_ = cnf;
  }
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

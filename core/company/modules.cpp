// Reading the command-module table from the module headers.
#include "core/company/modules.h"

#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {

bool ReadModuleHeader(const std::string& path, ModuleRow& row) {
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return false;
  uint8_t header[kScriptHeaderSize];
  // A file shorter than 356 bytes fails here, before key or title is touched.
  if (f.ReadAt(header, sizeof header, 0) != sizeof header) return false;
  row.key = plat::GetI32(header, kScriptKeyOff);
  // The cut holds the title to the 81 characters ModuleRow allows, even if no zero byte ends the
  // field.
  row.title = plat::GetStr(header, kScriptTitleOff, 82).substr(0, 81);
  return true;
}

void LoadModuleTable() {
  CGlobal& g = Global();
  g.modules.clear();
  const std::string folder = plat::JoinPath(g.ProgramPath(), "mods");
  for (const std::string& name : plat::ListFolder(folder, "*.ksb")) {
    // The limit counts rows kept, not files seen: a skipped file takes no slot, and once 20 are
    // in, later files in listing order are left out.
    if (static_cast<int>(g.modules.size()) >= CGlobal::kMaxModules) break;
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) continue;
    ModuleRow row;
    row.stem = name.substr(0, dot);
    if (!ReadModuleHeader(plat::JoinPath(folder, name), row) || row.key == 0) continue;
    g.modules.push_back(row);
  }
}

}  // namespace core

// Opening the custom tables and noting repairs in "rebuild.log".
#include "model/custom/cusfiles.h"

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace model {

int OpenOrCreate(core::CRecFile& table) {
  if (!plat::FileExists(table.DataPath()) && !table.Create()) return 0;
  if (table.Open()) return 1;
  core::MsgBoxIdWarn(kMsgFileWontOpen, table.Name());
  return 0;
}

void NoteInRebuildLog(const std::string& text) {
  if (core::Global().rebuildRunning) {
    core::Company().RebuildLog("%s", text.c_str());
    return;
  }
  const std::string folder = core::Global().CompanyPath();
  // A company closed to writing mends nothing on disk: nothing to note.
  if (folder.empty() || plat::IsClosedToWriting(plat::JoinPath(folder, "rebuild.log"))) return;
  plat::File log = plat::OpenFile(plat::JoinPath(folder, "rebuild.log"), plat::Access::ReadWrite,
                                  plat::Share::DenyNone, plat::Disposition::OpenAlways);
  if (!log.IsOpen()) return;
  const std::string line = text + "\n";
  log.WriteAt(line.data(), line.size(), log.Size());
}

}  // namespace model

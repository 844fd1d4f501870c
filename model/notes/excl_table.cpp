// The exclusive open shared by the reminders and the letters.
#include "model/notes/excl_table.h"

#include "platform/sys/fs.h"

namespace model {

int OpenExclTable(core::CRecFile& table, int* cut) {
  if (cut) *cut = 0;
  if (!plat::FileExists(table.DataPath())) {
    if (!table.Create()) return 0;
    return table.OpenExcl();
  }
  // An existing file that cannot be opened is somebody else's: never
  // recreated, so their records survive.
  if (!table.OpenExcl()) return 0;
  if (table.IsSizeWhole()) return 1;
  // A torn last record (a write cut short): keep every whole record.
  int32_t whole = table.GetCount();
  if (!table.Truncate(whole)) {
    table.Close();
    return 0;
  }
  if (cut) *cut = 1;
  return table.OpenExcl();
}

}  // namespace model

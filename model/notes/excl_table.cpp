// The exclusive open shared by the reminders and the letters.
#include "model/notes/excl_table.h"

#include "core/company/company.h"
#include "platform/sys/fs.h"

namespace model {

int OpenExclTable(core::CRecFile& table, int* cut) {
  if (cut) *cut = 0;
  // A company closed to writing makes none and cuts none.
  const bool closed = core::Company().ClosedToWriting();
  if (!plat::FileExists(table.DataPath())) {
    if (closed) return 1;  // read as empty, nothing open
    if (!table.Create()) return 0;
    return table.OpenExcl();
  }
  // An existing file that cannot be opened is somebody else's: never
  // recreated, so their records survive.
  if (!table.OpenExcl()) return 0;
  if (table.IsSizeWhole() || closed) return 1;  // a torn tail is not read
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

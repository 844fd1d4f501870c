// The hook-up of voucher entry: the families this folder builds register
// their dialogs, and the voucher store's edit seam opens them.
#include "vouentry/enternew.h"

namespace vouentry {

void InstallVoucherEntry() {
  model::VouList().hooks.entryDialog = [](model::VouEntryCall& call) { return RunEntryDialog(call); };
}

}  // namespace vouentry

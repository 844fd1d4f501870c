// The hook-up of voucher entry: the families this folder builds register
// their dialogs, and the voucher store's edit seam opens them.
#include "core/host/progress.h"
#include "model/vouchers/buffer/voutype.h"
#include "vouentry/enternew.h"
#include "vouentry/vouedit.h"
#include "vouentry/vouparty.h"
#include "vouentry/sales/vousp.h"
#include "vouentry/stock/vouprodpack.h"
#include "vouentry/jobwork/voujob.h"

namespace vouentry {

void InstallVoucherEntry(core::Joins& joins) {
  JoinEntryDialog(model::kUiJournal, [](const EntryArgs& a) { return std::make_unique<CVouEdit>(a); }, joins);
  JoinEntryDialog(kUiPartyEdit, [](const EntryArgs& a) { return std::make_unique<CVouPartyEdit>(a); }, joins);
  InstallSalesPurchase(joins);
  InstallStockVouchers(joins);
  InstallJobwork(joins);
  joins.Fill(model::VouList().hooks.entryDialog, [](model::VouEntryCall& call) { return RunEntryDialog(call); });
  // The status bar's voucher count follows every voucher added or deleted.
  joins.Listen(model::VouList().hooks.refreshPanes, [] { core::UpdateStatusPanes(); });
}

}  // namespace vouentry

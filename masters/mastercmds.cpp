// The master commands and the installation of the master dialogs.
#include "masters/mastercmds.h"

#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/pickdlg.h"
#include "ids/commands.h"
#include "masters/edaccdlg.h"
#include "masters/edstk.h"
#include "masters/lstacc.h"
#include "masters/prlistdlgs.h"
#include "masters/servicedlg.h"
#include "masters/smalldlgs.h"
#include "masters/stockcheck.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"

namespace masters {

// Ties the menu's command ids to the master dialogs and gives the model the callbacks through
// which it opens them. A command either opens its dialog directly or calls a model command, whose
// questions come back through the joins, so the joins must be filled before such a command runs.
// Group lists, account replacement and the stock check hold exclusive use for their whole run;
// when it is refused the command ends at once, without a matching EndExclusive.
void RunMasterList(int kind, bool groupList) {
  // The group lists hold exclusive use for the whole dialog: a group's
  // masks and parents are company-wide definitions. A company closed to
  // writing still shows them; the store refuses their changes.
  if (groupList && !core::Sync().BeginExclusive(core::CSync::ExclusiveFor::kRead)) return;
  CLstAcc dlg(kind, groupList);
  dlg.DoModal();
  if (groupList) core::Sync().EndExclusive();
}

void RunStockInHand() {
  model::CAccList& a = model::AccList();
  // The filter must be set first: the count below and the picker both read this one shared index.
  a.FilterUnderGroup(model::UnderGroup::kOnly, model::kGrpStock);
  if (a.NameIndex().VisibleCount() == 0) {
    core::MsgBoxIdWarn(57723);
    return;
  }
  dialogs::CLstDlg pick(&a.NameIndex(), "Select Stock Account", {.mustChoose = true});
  if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) return;
  if (a.IsLocked(pick.ResultId())) {
    core::MsgBoxIdWarn(1283);
    return;
  }
  a.EditStock(pick.ResultId());
}

void InstallMasterDialogs(core::Joins& joins) {
  model::CAccList::Dialogs& acc = model::AccList().dialogs;
  joins.Fill(acc.editAccount, [](model::AccRec& rec, int kind, double& salePrice, double& purcPrice) {
    // The dialog works on a local pair of prices; the caller's two values change only after OK.
    ItemPrices prices{salePrice, purcPrice};
    CEdAccDlg dlg(rec, kNewMaster, MasterKindOf(kind), prices, false);
    if (dlg.DoModal() != ui::kIdOk) return false;
    salePrice = prices.sale;
    purcPrice = prices.purchase;
    return true;
  });
  joins.Fill(acc.editStock, [](int account) {
    CEdStk dlg(account);
    dlg.DoModal();
  });
  joins.Fill(acc.askDate, [](const std::string& caption, int32_t& date) {
    return dialogs::AskDate(caption, date) != 0;
  });
  joins.Fill(acc.stockCheck, [](int32_t date) {
    CStockCheck dlg(date);
    dlg.DoModal();
  });
  joins.Fill(acc.replaceAccount, [](int& from, int& to) {
    CReplAccDlg dlg;
    // On Cancel `from` and `to` keep what the caller put there.
    if (dlg.DoModal() != ui::kIdOk) return false;
    from = dlg.Source();
    to = dlg.Target();
    return true;
  });
  joins.Fill(model::PrList().dialogs.editPriceLists, [] {
    CEdPrList dlg;
    dlg.DoModal();
  });
}

void RegisterMasterCommands(const CommandRegistrar& reg) {
  const struct {
    int id, kind;
    bool groupList;
  } lists[] = {{cmdid::Accounts, 0, false}, {cmdid::Groups, 0, true}, {cmdid::Items, 1, false},
               {cmdid::ItemGroups, 1, true},  {cmdid::CostCentres, 2, false}, {cmdid::CostCentreGroups, 2, true}};
  reg(cmdid::StockInHand, RunStockInHand);
  reg(cmdid::PriceLists, [] { model::PrList().EditPriceLists(); });
  reg(cmdid::ServiceHeads, [] {
    CServiceDlg dlg;
    dlg.DoModal();
  });
  reg(cmdid::ReplaceAccount, [] {
    // EndExclusive is called just on the path where BeginExclusive succeeded, so an early return
    // added between them would leave the bracket open.
    if (!core::Sync().BeginExclusive()) return;
    model::AccList().ReplaceAccCmd();
    core::Sync().EndExclusive();
  });
  reg(cmdid::StockCheck, [] {
    if (!core::Sync().BeginExclusive()) return;
    model::AccList().StockCheck();
    core::Sync().EndExclusive();
  });
  // The handlers run long after this array is gone, so each one captures its kind and flag by
  // value.
  for (const auto& l : lists) reg(l.id, [kind = l.kind, groupList = l.groupList] { RunMasterList(kind, groupList); });
}

}  // namespace masters

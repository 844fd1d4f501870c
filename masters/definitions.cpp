// The definition dialogs' commands and seams, in one table.
#include "masters/definitions.h"

#include "core/store/sync.h"
#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "ids/commands.h"
#include "masters/consol/membersdlg.h"
#include "masters/consol/recondlg.h"
#include "masters/custom/cuslst.h"
#include "masters/custom/lstcusvou.h"
#include "masters/exclusive.h"
#include "masters/notes/notesdlgs.h"
#include "masters/numbering/vnumdlgs.h"
#include "model/notes/stdrem.h"
#include "masters/stock/pkgdlgs.h"
#include "masters/watch/watchdlgs.h"
#include "model/watch/watch.h"
#include "masters/stock/proddlgs.h"
#include "model/stock/pack.h"
#include "model/stock/prod.h"
#include "model/custom/cusvou.h"
#include "vouprint/vouprn.h"

namespace masters {

namespace {
// Must stay equal to the kind number that the shell's removeHotKeyTarget uses for custom voucher
// types.
constexpr int kHotKeyCustomType = 4;

// The member list on a copy; saving it is a change of the company.
void EditMembers(const ShellServices& services) {
  core::CCompany& c = core::Company();
  // Edits go to a copy, so neither Cancel nor a missing right touches the company's list.
  core::MemberCoList copy = c.members;
  CLstMembers dlg(copy, services.selectCompanyFolder);
  if (dlg.DoModal() != ui::kIdOk) return;
  // The right is checked after OK, not before the dialog: a user without it can look at the
  // members, but the changes are dropped with a message.
  if (!c.HasRight(core::kRightCompanyModify, 0, {.change = true, .tell = true})) return;
  c.members = copy;
  c.SaveMembers();
}
}  // namespace

// The handlers run long after this call returns, so the one that needs `services` captures it by
// value; a captured reference could dangle.
std::vector<DefinitionCommand> DefinitionCommands(const ShellServices& services) {
  return {
      {cmdid::MemberCompanies, [services] { EditMembers(services); }},
      {cmdid::Reconsolidate, [] {
         CDoRecon dlg;
         dlg.DoModal();
       }},
      {cmdid::CustomFields, [] { RunCustomFields(); }},
      {cmdid::CustomVoucherTypes, [] { Exclusive([] { model::CusVou().OnCustomVouchers(); }); }},
      {cmdid::VoucherNumbering, [] {
         Exclusive([] {
           CLstVNum dlg;
           dlg.DoModal();
         });
       }},
      {cmdid::Packaging, [] { model::Pack().Edit(); }},
      {cmdid::ProductionProcedures, [] { model::Prod().Edit(); }},
      {cmdid::EditWatches, [] { model::Watch().EditSets(0); }},
      {cmdid::StandardRemarks, [] { Exclusive([] { model::StdRem().Edit(); }); }},
      {cmdid::Reminders, [] {
         CLstRm dlg(1);
         dlg.DoModal();
       }},
  };
}

// Several commands above only call a model object, which opens its dialog through the seams filled
// here. Install these before such a command runs, or it has no dialog to open.
void InstallDefinitionDialogs(ShellServices services, core::Joins& joins) {
  InstallCustomFieldDialogs(joins);
  InstallNumberingDialogs(joins);
  InstallWatchDialogs(joins);
  InstallNotesDialogs(services.insertVariable, joins);
  joins.Fill(model::Pack().dialogs.listPackaging, [] {
    CLstPkgGrp dlg;
    dlg.DoModal();
  });
  joins.Fill(model::Prod().dialogs.listProcedures, [] {
    CLstProd dlg;
    dlg.DoModal();
  });
  // The hooks are made afresh at each opening from the copied services. The exclusive bracket is
  // not taken here but by the menu command.
  joins.Fill(model::CusVou().dialogs.customVouchers, [services](model::CCusVou& types) {
    CLstCusVou::Hooks hooks;
    hooks.hasPrintFormat = [](int slot) { return vouprint::VouPrn().UsesCusVou(slot) != 0; };
    // The hook stays unset when the shell gives no function, and CLstCusVou tests for that before
    // calling. Wrapping an empty function would pass that test and then throw when called.
    if (services.removeHotKeyTarget)
      hooks.removeHotKeys = [services](int slot) { services.removeHotKeyTarget(kHotKeyCustomType, slot); };
    CLstCusVou dlg(types, hooks);
    dlg.DoModal();
  });
}

}  // namespace masters

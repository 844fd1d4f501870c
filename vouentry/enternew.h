// The way into voucher entry: EnterNewVou for every new voucher (type
// buttons, Custom Vouchers, hot keys, Paste Voucher, scripts), the edit seam
// of the voucher store, and the registration point where each entry-dialog
// family plugs its constructor in by the type's uiMode.
#pragma once

#include <functional>
#include <memory>

#include "core/host/event.h"
#include "model/vouchers/store/voulist.h"
#include "vouentry/voudlg.h"

namespace vouentry {

// Makes the entry dialog of one family over the eight entry arguments.
using EntryFactory = std::function<std::unique_ptr<CVouDlg>(const EntryArgs& args)>;

// Entry mode of the party voucher dialog (no type row names it).
constexpr int kUiPartyEdit = 7;

// The entry dialog of each entry mode, one seam each: a family whose join
// is missing fails the program's join test by name (without it a voucher
// of its types silently cannot be entered).
struct EntryDialogSeams {
  using Make = std::unique_ptr<CVouDlg>(const EntryArgs& args);
  core::Seam<Make> journal{"EntryDialogs().journal"};              // kUiJournal
  core::Seam<Make> salesPurchase{"EntryDialogs().salesPurchase"};  // kUiSalesPurc
  core::Seam<Make> packaging{"EntryDialogs().packaging"};          // kUiPackage
  core::Seam<Make> production{"EntryDialogs().production"};        // kUiProduction
  core::Seam<Make> service{"EntryDialogs().service"};              // kUiService
  core::Seam<Make> jobWork{"EntryDialogs().jobWork"};              // kUiJobWork
  core::Seam<Make> partyVoucher{"EntryDialogs().partyVoucher"};    // kUiPartyEdit
  // The seam of entry mode `uiMode`, null for a mode without a dialog.
  core::Seam<Make>* Of(int uiMode);
};
EntryDialogSeams& EntryDialogs();

// Joins the dialog of entry mode `uiMode` for as long as `joins` holds it.
void JoinEntryDialog(int uiMode, EntryFactory make, core::Joins& joins);
// Replaces the dialog of a mode until the join's end (tests' stand-ins).
void RegisterEntryDialog(int uiMode, EntryFactory make);
// The dialog of a mode, or null when none is joined.
std::unique_ptr<CVouDlg> MakeEntryDialog(int uiMode, const EntryArgs& args);

// How EnterNewVou enters a new voucher.
struct NewVouAsk {
  // Its item lines post to stock (PostItemsChoice gives the type's default).
  int postItems = 1;
  // The person picks one of the type's custom voucher types first.
  bool askCustom = false;
  // The custom voucher type entered, -1 none (when not asked).
  int customId = -1;
  // A buffer the caller owns, entered as it stands: its own type and custom
  // type count, nothing is asked.
  model::CVoucher* prefilled = nullptr;
};
// A new voucher of `type` (or the `prefilled` buffer the caller owns):
// add right, custom type, number preview, the entry dialog of the type's
// mode, then CVouList::Add. A voucher the store refuses reopens in its
// dialog until stored or cancelled. 1 when at least one voucher was stored.
int EnterNewVou(int type, const NewVouAsk& ask);

// The store's edit seam (CVouList::hooks.entryDialog): the dialog of the
// call's mode over the working copy; 1 on OK with `changed` and `more`
// (the dialog's exitCode) filled.
int RunEntryDialog(model::VouEntryCall& call);

// Registers the families this folder builds (account vouchers, the party
// voucher dialog), fills the store's edit seam and follows added and deleted
// vouchers in the status bar, for as long as `joins` holds them.
void InstallVoucherEntry(core::Joins& joins);

}  // namespace vouentry

// What korvo hands the lower folders at start-up; see seams_join.h.
#include "shell/seams_join.h"

#include <cstdio>

#include "browsers/ui/svbr_join.h"
#include "core/company/company.h"
#include "exchange/txtblocks.h"
#include "exchange/txtcmd.h"
#include "model/accounts/acc.h"
#include "model/vouchers/voulist.h"
#include "model/vouchers/voutype.h"
#include "script/sys_builtins.h"
#include "script/voucher_builtins.h"
#include "shell/hotkeys.h"
#include "shell/korvoapp.h"
#include "vouentry/enternew.h"
#include "vouentry/lstvou.h"

namespace shell {
namespace {

// vouExport: the voucher as a voucher block of the text command format,
// written where the handle's writes go (its end, as every script write) so
// that other handles on the file are not overwritten.
bool ExportVoucher(const model::CVoucher& v, script::ScriptObject* object) {
  auto* h = dynamic_cast<script::FileObject*>(object);
  if (!h || !h->file || h->mode != 0) return false;
  std::fseek(h->file, 0, SEEK_END);
  exchange::CTxtCmd writer;
  exchange::ExportVouTxt(writer, h->file, v);
  const bool ok = std::fflush(h->file) == 0 && !std::ferror(h->file);
  std::clearerr(h->file);
  h->position = std::ftell(h->file);
  return ok;
}

}  // namespace

void JoinProgramSeams(CKorvoApp& app) {
  script::VoucherSeams& vou = script::GetVoucherSeams();
  // VouOpenDialog: one new voucher, asking for a custom type, with the
  // company's post-items default of the type.
  vou.openDialog = [](int32_t type) {
    if (!model::IsVouType(type)) return 0;
    return vouentry::EnterNewVou(type, vouentry::PostItemsChoice(type), 1, -1, nullptr) ? 1 : 0;
  };
  vou.exportVoucher = ExportVoucher;

  // Hot keys of type 3: the company's saved browsers.
  CHotKeys::Hooks& keys = HotKeys().hooks;
  keys.savedBrowserName = [](int id, std::string& title) { return browsers::SavedBrowserName(id, title); };
  keys.openSavedBrowser = [](int id) { browsers::OpenSavedBrowser(id); };

  // The recent-companies list, written at each close.
  core::Company().hooks.recentCounts = [](int32_t& accounts, int32_t& items, int32_t& vouchers) {
    accounts = model::AccList().GetOtherCount();
    items = model::AccList().GetItemCount();
    vouchers = model::VouList().curYearCount;
  };

  // An account added or deleted: the "Ledger :" list again.
  CKorvoApp* a = &app;
  model::AccList().dialogs.ledgerListChanged = [a] { a->Frame().RefreshLedgerCombo(); };
}

void UnjoinProgramSeams() {
  script::VoucherSeams& vou = script::GetVoucherSeams();
  vou.openDialog = nullptr;
  vou.exportVoucher = nullptr;
  HotKeys().hooks.savedBrowserName = nullptr;
  HotKeys().hooks.openSavedBrowser = nullptr;
  core::Company().hooks.recentCounts = nullptr;
  model::AccList().dialogs.ledgerListChanged = nullptr;
}

}  // namespace shell

// Every join of korvo in one place (see korvo_join.h).
#include "shell/korvo_join.h"

#include <cstdio>
#include <string>

#include "browsers/runner.h"
#include "browsers/script_set.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/ui/svbr_join.h"
#include "core/company/audit.h"
#include "exchange/txtimport.h"
#include "exchange/voutools.h"
#include "model/accounts/books_join.h"
#include "model/join/store_join.h"
#include "model/notes/notes_join.h"
#include "model/stock/stock_join.h"
#include "model/watch/watch_join.h"
#include "printing/page/page_join.h"
#include "printing/report_join.h"
#include "printing/ui/script_report.h"
#include "shell/counter_join.h"
#include "shell/open_check.h"
#include "shell/script_panels.h"
#include "shell/vouprint_join.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/modules.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/auditdlg.h"
#include "dialogs/basedlg.h"
#include "dialogs/cmdrunner.h"
#include "dialogs/daterangedlg.h"
#include "dialogs/keyroute.h"
#include "dialogs/skin.h"
#include "exchange/txtblocks.h"
#include "ids/commands.h"
#include "exchange/txtcmd.h"
#include "masters/edcuracc.h"
#include "masters/findaccdlg.h"
#include "masters/mastercmds.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/watch/watch.h"
#include "printing/ui/lstrvar.h"
#include "script/script.h"
#include "script/sys_builtins.h"
#include "script/voucher_builtins.h"
#include "shell/companycmds.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"
#include "platform/ui/sys.h"
#include "shell/hotkeys.h"
#include "shell/hotkeysdlg.h"
#include "shell/korvoapp.h"
#include "shell/notesdlg.h"
#include "shell/userdlgs.h"
#include "shell/qthost.h"
#include "vouentry/enternew.h"
#include "vouentry/lstvou.h"
#include "vouentry/voudlg.h"
#include "vouprint/page/graphic_device.h"
#include "vouprint/vouprn.h"

namespace shell {
namespace {

// vouExport: the voucher as a voucher block of the text command format,
// written where the handle's writes go (its end, as every script write) so
// that other handles on the file are not overwritten. A voucher the user
// may not view is not written (the built-in's 0).
bool ExportVoucher(const model::CVoucher& v, script::ScriptObject* object) {
  auto* h = dynamic_cast<script::FileObject*>(object);
  if (!h || !h->file || h->mode != 0) return false;
  model::VouLeaving leaving;
  const auto out = leaving.Check(v);
  if (!out) return false;
  std::fseek(h->file, 0, SEEK_END);
  exchange::CTxtCmd writer;
  exchange::ExportVouTxt(writer, h->file, *out);
  const bool ok = std::fflush(h->file) == 0 && !std::ferror(h->file);
  std::clearerr(h->file);
  h->position = std::ftell(h->file);
  return ok;
}

// The runner's Date Range (1072): the range dialog, or the as-on date.
void AskBrowserPeriod(script::Period& period, uint32_t brFlags) {
  if (brFlags & browsers::kBrDateRange) {
    core::DateRange range{period.from, period.to};
    if (dialogs::CDateRangeDlg(&range).DoModal() == ui::kIdOk) {
      period.from = range.from;
      period.to = range.to;
    }
    period.yearStart = core::RangeYearStart({period.from, period.to});
  } else if (brFlags & browsers::kBrAsOn) {
    core::PackedDate to = period.to;
    if (dialogs::AskDate("As on date", to)) period.to = to;
  }
}

void JoinMainView(CKorvoApp& app, core::Joins& joins) {
  CMainView::Hooks& view = app.Frame().View().hooks;
  joins.Fill(view.keyText, [](int slot) { return HotKeys().KeyText(slot); });
  joins.Fill(view.actionText, [](int slot) {
    std::string text = HotKeys().ActionText(slot);
    return text.rfind("Menu : ", 0) == 0 ? text.substr(7) : text;
  });
  joins.Fill(view.dispatch, [](int slot) { HotKeys().Dispatch(0, {}, slot); });
  joins.Fill(view.dispatchKey, [](int vk, ui::KeyMods mods) { return HotKeys().Dispatch(vk, mods) != 0; });
  CKorvoApp* a = &app;
  joins.Fill(view.pickSlot, [a] {
    ui::MenuItem menu = a->Frame().Bars().MenuTree();
    CHotKeysDlg dlg(HotKeys(), menu, {.pickMode = true, .showButtons = false});
    if (dlg.DoModal() != ui::kIdOk) return 0;
    HotKeys().Save();
    return dlg.ChosenSlot();
  });
  joins.Fill(view.about, [a] { a->Commands().Run(cmdid::About); });
  joins.Fill(view.saveShortcuts, [] {
    // Shortcut sets are saved when changed (a reader changes them for this run).
    core::CCompany& c = core::Company();
    if (c.isOpen && c.HasRight(0, 0, {.change = true})) c.SaveHdr();
  });
}

void JoinHotKeys(CKorvoApp& app, core::Joins& joins) {
  CHotKeys::Hooks& keys = HotKeys().hooks;
  CKorvoApp* a = &app;
  joins.Fill(keys.runCommand, [a](int id) { return a->Commands().Run(id); });
  joins.Fill(keys.isMenuCommand, [a](int id) { return a->Frame().Bars().MenuTree().FindCommand(id) != nullptr; });
  joins.Fill(keys.enterNewVou, [](int type, int customType) {
    return customType == -1 ? vouentry::EnterNewVou(type, {.postItems = 1})
                            : vouentry::EnterNewVou(type, {.postItems = 0, .customId = customType});
  });
  joins.Fill(keys.customType, [](int id, std::string& name, int& baseType) {
    const model::CusVouRec* def = model::CusVou().GetDef(id);
    if (!def) return false;
    name = def->name;
    baseType = def->vouType;
    return true;
  });
  core::Company().Join(core::CCompany::kHotKeys,
                       core::CCompany::TableOps{nullptr, [] { return HotKeys().Load(); }, [] { HotKeys().Close(); },
                                                nullptr},
                       joins);
  core::Company().NameRecordFiles(core::CCompany::kHotKeys, {{"hotkey", kHotKeyRecSize, nullptr, true}});
  joins.Fill(core::Company().hooks.validateHotKeys, [] { return HotKeys().Validate(); });
}

}  // namespace

std::unique_ptr<CKorvoApp> JoinKorvo(const std::string& programFolder, CQtHost& host, core::Joins& joins,
                                     bool startCompanion) {
  // A file size limit refuses writes as a full disk does (61253, 61254),
  // never ends the program inside a change.
  plat::IgnoreFileSizeSignal();
  // Questions of the storage and model code reach the user through the dialogs.
  core::SetHost(&host);
  // Program folder, settings file and data root.
  core::Global().Init(plat::JoinPath(programFolder, "korvo"));
  JoinProgram(joins);
  // A true-colour screen paints every style of a skin but the gray one with
  // its true-colour fill.
  dialogs::Skin().CheckDepth(ui::ScreenBitsPerPixel());
  int32_t skinWord = 0;  // the user's choice replaces it at company open
  if (!dialogs::Skin().LoadUserSkin(skinWord, core::Global().ProgramPath()))
    dialogs::Skin().LoadUserSkin(skinWord, core::Global().ProgramPath());
  auto app = std::make_unique<CKorvoApp>();
  try {
    JoinCompany(*app, joins);
    // A restore opens the company it unpacked in a process of its own first.
    JoinOpenCheck(joins);
    StartApplication(*app, joins, startCompanion);
    JoinProgramSeams(*app, host, joins);
  } catch (...) {
    // The joins fill seams of the application (its frame, view and hooks):
    // they are undone while it still lives, not by the caller after it.
    joins.Reset();
    throw;
  }
  return app;
}

void StartApplication(CKorvoApp& app, core::Joins& joins, bool startCompanion) {
  dialogs::Keys().Install(joins);
  app.RegisterCommands();
  JoinDialogs(joins);
  core::LoadModuleTable();
  app.Frame().Create();
  JoinFrame(app, joins);
  app.WireHotKeys();
  app.RefreshMenus();
  JoinFolders(app, joins);
  JoinApplication(app, joins);
  app.ShowMainWindow(startCompanion);
}

void JoinProgram(core::Joins& joins) {
  dialogs::InstallAuditViewer();
  joins.Hold(core::Listening([] { core::CAudit::SetViewer(nullptr); }));
  dialogs::SetReturnForNextSource([] { return core::Company().UseReturnForNext() != 0; });
  joins.Hold(core::Listening([] { dialogs::SetReturnForNextSource(nullptr); }));
  // At company open: the user's skin (a file that cannot be used resets the
  // user's choice to the default skin).
  joins.Fill(core::Company().hooks.loadSkin, [](int user) {
    return dialogs::Skin().LoadUserSkin(core::Company().hdr.users[size_t(user)].skin, core::Global().ProgramPath()) != 0;
  });
}

void JoinCompany(CKorvoApp& app, core::Joins& joins, std::shared_ptr<CBkupCmds> backup) {
  CKorvoApp* a = &app;
  joins.Fill(app.hooks.openingScreen, [a] { return OpeningScreenOnce(a); });
  joins.Fill(app.hooks.selectCompany, [a] { SelectCompanyLoop(a); });
  joins.Fill(app.hooks.createCompany, [a] { CreateCompany(true, a); });
  RegisterCompanyCommands(app);
  joins.Fill(core::Company().hooks.editUsers, EditUsersDialog);
  joins.Fill(core::Company().hooks.askNewPassword, AskOwnNewPassword);
  joins.Fill(app.Frame().hooks.tutorialStep, TutorialStepper(app));
  RegisterBackupCommands(app, backup);
  joins.Fill(app.hooks.restoreCompany, [backup] { backup->Restore(true); });
}

masters::ShellServices DefinitionServices() {
  masters::ShellServices services;
  services.removeHotKeyTarget = [](int type, int id) { HotKeys().RemoveTarget(type, id); };
  services.selectCompanyFolder = [](std::string& folder) { return PickMemberFolder(folder); };
  services.insertVariable = [](int flags, std::string& text) { return printing::InsertVariable(flags, text); };
  return services;
}

void JoinFrame(CKorvoApp& app, core::Joins& joins) {
  CKorvoApp* a = &app;
  // Dialogs run menu commands (the "&Vou.Prn.Fmt" button) through the same
  // runner as the menu, so the enable rule holds there too.
  dialogs::SetMenuCommandRunner([a](int id) { return a->Commands().Run(id); });
  joins.Hold(core::Listening([] { dialogs::SetMenuCommandRunner(nullptr); }));
  joins.Fill(core::Global().onShutdown, [a] { a->OnShutdown(); });
  JoinHotKeys(app, joins);
  JoinMainView(app, joins);
}

void JoinDialogs(core::Joins& joins) {
  masters::InstallMasterDialogs(joins);
  vouentry::InstallVoucherEntry(joins);
  masters::InstallDefinitionDialogs(DefinitionServices(), joins);
}

void JoinFolders(CKorvoApp& app, core::Joins& joins) {
  // The books first: the voucher store and the watches extend its hooks.
  // The watches join the end of a change section before the window does
  // (JoinApplication), so the values are recomputed before the panel is
  // drawn again.
  model::JoinBooks(joins);
  model::JoinVoucherStore(joins);
  model::JoinStock(joins);  // after the store: it extends the account list's seams
  model::JoinNotes(joins);
  model::JoinWatches(joins);
  // Text command files: the import driver behind the company's hook and
  // account replacement in the vouchers.
  exchange::JoinTxtCmd(joins);
  exchange::JoinVouTools(joins);
  // The report formats with the company; page printing and the logos.
  printing::JoinReportPrinter(joins);
  printing::JoinPagePrinting(joins);
  printing::JoinScriptReports(joins);  // "rptStart" and View Report
  JoinVoucherPrinting(joins);
  JoinCashCounter(joins);
  // The company's scripts load at each open; their menu commands (from
  // 34000) run through the same runner as every other command, and the
  // ledger and register selectors open the browse script's groups.
  // The panels are left after the scripts are freed. The scripts' host is
  // the one that shows their windows; the browsers run through it.
  CKorvoApp* a = &app;
  JoinScriptPanels([a](int id) { return a->Commands().Run(id); }, joins);
  browsers::JoinScripts(joins);
  browsers::JoinSavedBrowsers(joins);
}

void JoinApplication(CKorvoApp& app, core::Joins& joins) {
  CKorvoApp* a = &app;
  core::CCompany::Hooks& co = core::Company().hooks;
  // At company open, after a year change or a rebuild: lists, menus, window.
  joins.Listen(co.refreshUi, [a] {
    a->Frame().RefreshLedgerCombo();
    a->Frame().FillRegistersCombo();
    a->RefreshMenus();
    a->Frame().Redraw();
  });
  // After the watches' own listener has recomputed the values.
  joins.Listen(co.sectionEnded, [a] { a->Frame().RefreshWatches(); });
  // A company script may add menu items in its company-open handler, which
  // the scripts' listener runs before this one.
  joins.Listen(co.onCompanyOpen, [a] { a->RefreshMenus(); });
  joins.Fill(model::Watch().panelChanged, [a] { a->Frame().RefreshWatches(); });

  // The browser window's Stock in Hand (command 32831) and its Jump list,
  // the main menu's "&Browsers".
  browsers::CBrowseDlg& brw = browsers::BrowseDlg();
  joins.Fill(brw.stockInHand, [a] { a->Commands().Run(cmdid::StockInHand); });
  joins.Fill(brw.browseMenu, [a] {
    const ui::MenuItem& root = a->Frame().Bars().MenuTree();
    return root.items.size() > 2 ? root.items[2] : ui::MenuItem{};
  });
  // The runner's Edit Account (33000) and Date Range (1072); the browser's
  // minimise (107) hides the whole program until it is restored.
  browsers::BrRunner& runner = browsers::Runner();
  joins.Install(runner.view, static_cast<browsers::BrowserView*>(&brw));
  joins.Fill(runner.editAccount, [](int32_t account) { masters::EditCurAcc(account); });
  joins.Fill(runner.minimise, [a] { a->Frame().MinimiseAndWait(); });
  joins.Fill(runner.dateRange, AskBrowserPeriod);
  joins.Fill(a->Frame().hooks.openBrowser, [](const std::string& group, int32_t account) {
    browsers::OpenBrowserByName(group, account);
  });

  // Voucher printing: Graphic formats on the page printer; the cash
  // counter's names and the formats a counter uses.
  vouprint::CVouPrn& prn = vouprint::VouPrn();
  joins.Fill(prn.Out().pagePrinter, [](const vouprint::VPrnFmt& f) { return vouprint::MakeGraphicDevice(f); });
  joins.Fill(prn.links.ccName, [](int32_t slot) { return model::CcConfig().GetNameSafe(slot); });
  joins.Fill(model::CcConfig().seams.usedByFormat, [](int slot) { return vouprint::VouPrn().UsedByCounter(slot); });
}

void JoinVoucherEntry(CKorvoApp& app, core::Joins& joins) {
  CKorvoApp* a = &app;
  // The voucher entry dialogs' notes, remarks and account finder; their
  // buttons run menu commands through the same runner as the menu.
  vouentry::EntryServices& vs = vouentry::Services();
  joins.Fill(vs.editNote, [](std::string& text, bool readOnly) {
    CNotesDlg dlg(text, readOnly, nullptr, CNotesDlg::kPrintText);
    return dlg.DoModal() == ui::kIdOk;
  });
  joins.Fill(vs.editRemark, [](std::string& text, bool readOnly) {
    CNotesDlg dlg(text, readOnly, nullptr, CNotesDlg::kRemark);
    return dlg.DoModal() == ui::kIdOk;
  });
  joins.Fill(vs.findAccount, [](int items, int& account) {
    masters::CFindAccDlg dlg({.items = items != 0, .pick = true});
    if (dlg.DoModal() != ui::kIdOk || dlg.ResultId() < 0) return false;
    account = dlg.ResultId();
    return true;
  });
  joins.Fill(vs.runCommand, [a](int id) { a->Commands().Run(id); });
}

void JoinProgramSeams(CKorvoApp& app, CQtHost& host, core::Joins& joins) {
  CKorvoApp* a = &app;
  script::VoucherSeams& vou = script::GetVoucherSeams();
  // VouOpenDialog: one new voucher, asking for a custom type, with the
  // company's post-items default of the type.
  joins.Fill(vou.openDialog, [](int32_t type) {
    if (!model::IsVouType(type)) return 0;
    return vouentry::EnterNewVou(type, {.postItems = vouentry::PostItemsChoice(type), .askCustom = true}) ? 1 : 0;
  });
  joins.Fill(vou.exportVoucher, ExportVoucher);
  JoinVoucherEntry(app, joins);

  // Hot keys of type 3: the company's saved browsers.
  CHotKeys::Hooks& keys = HotKeys().hooks;
  joins.Fill(keys.savedBrowserName, [](int id, std::string& title) { return browsers::SavedBrowserName(id, title); });
  joins.Fill(keys.openSavedBrowser, [](int id) { browsers::OpenSavedBrowser(id); });

  // The recent-companies list, written at each close.
  joins.Fill(core::Company().hooks.recentCounts, [](int32_t& accounts, int32_t& items, int32_t& vouchers) {
    accounts = model::AccList().GetOtherCount();
    items = model::AccList().GetItemCount();
    vouchers = model::VouList().curYearCount;
  });

  // An account added or deleted: the "Ledger :" list again.
  joins.Fill(model::AccList().dialogs.ledgerListChanged, [a] { a->Frame().RefreshLedgerCombo(); });
  joins.Fill(host.statusPanes, [a] { a->Frame().UpdateStatusPanes(); });
}

}  // namespace shell

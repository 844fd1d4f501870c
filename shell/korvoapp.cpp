// CKorvoApp: start-up, the menu-command runner and shut-down.
#include "ids/commands.h"
#include "shell/korvoapp.h"
#include "shell/counter_join.h"

#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "browsers/ui/ratiodlg.h"
#include "browsers/ui/statdlg.h"
#include "browsers/ui/svbr_join.h"
#include "browsers/script_menu.h"
#include "browsers/script_set.h"
#include "masters/edcuracc.h"
#include "masters/notes/notesdlgs.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/daterangedlg.h"
#include "script/script.h"
#include "model/stock/stock_join.h"
#include "shell/script_panels.h"

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/company/mgrlock.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/company/modules.h"
#include "core/store/sync.h"
#include "exchange/txtimport.h"
#include "exchange/voutools.h"
#include "model/accounts/books_join.h"
#include "model/notes/notes_join.h"
#include "model/custom/cusvou.h"
#include "model/join/store_join.h"
#include "vouentry/enternew.h"
#include "model/watch/watch.h"
#include "model/watch/watch_join.h"
#include "printing/page/page_join.h"
#include "printing/report_join.h"
#include "printing/ui/script_report.h"
#include "shell/hotkeys.h"
#include "shell/hotkeysdlg.h"
#include "shell/vouprint_join.h"
#include "dialogs/cmdrunner.h"
#include "dialogs/keyroute.h"
#include "dialogs/skin.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"
#include "platform/ui/app.h"

namespace shell {

CKorvoApp::CKorvoApp() : frame_(std::make_unique<CMainFrame>(commands_)) {}

CKorvoApp::~CKorvoApp() {
  SetMenuCommandRunner(nullptr);
  HotKeys().hooks.runCommand = nullptr;
  HotKeys().hooks.isMenuCommand = nullptr;
  HotKeys().hooks.enterNewVou = nullptr;
  HotKeys().hooks.customType = nullptr;
  core::Company().Join(core::CCompany::kHotKeys, core::CCompany::TableOps{});
  core::Company().hooks.validateHotKeys = nullptr;
  core::Company().hooks.refreshUi = nullptr;
  core::Company().hooks.sectionEnded = nullptr;
  model::Watch().panelChanged = nullptr;
  browsers::BrowseDlg().stockInHand = nullptr;
  browsers::Runner().editAccount = nullptr;
  browsers::Runner().dateRange = nullptr;
  browsers::Runner().minimise = nullptr;
  core::Global().onShutdown = nullptr;
  browsers::Scripts().FreeScripts();
  browsers::UnjoinScripts();
  UnjoinScriptPanels();
  printing::UnjoinScriptReports();
}

int CKorvoApp::InitInstance(bool startCompanion) {
  Keys().Install();
  RegisterCommands();
  // Dialogs run menu commands (the "&Vou.Prn.Fmt" button) through the same
  // runner as the menu, so the enable rule holds there too.
  SetMenuCommandRunner([this](int id) { return commands_.Run(id); });
  core::Global().onShutdown = [this] { OnShutdown(); };
  core::LoadModuleTable();
  frame_->Create();
  WireHotKeys();
  RefreshMenus();
  // At company open, after a year change or a rebuild: lists, menus, window.
  core::Company().hooks.refreshUi = [this] {
    frame_->RefreshLedgerCombo();
    frame_->FillRegistersCombo();
    RefreshMenus();
    frame_->Redraw();
  };
  core::Company().hooks.sectionEnded = [this] { frame_->RefreshWatches(); };
  JoinModel();
  frame_->InitLedgerCombo();
  frame_->RefreshLedgerCombo();
  frame_->FillRegistersCombo();
  frame_->Show();
  // The companion runs on the server computer, once.
  if (startCompanion && core::Global().serverComputer) {
    std::string folder = core::Global().ProgramPath();
    if (!core::IsMgrRunning(folder))
      plat::StartDetached({plat::JoinPath(folder, "tamsel")}, folder);
  }
  return 1;
}

void CKorvoApp::JoinModel() {
  // The books first: the voucher store and the watches extend its hooks.
  // The watches last: they wrap the frame's section-end handler, so the
  // values are recomputed before the panel is drawn again.
  model::JoinBooks();
  model::JoinVoucherStore();
  model::JoinStock();  // after the store: it extends the account list's seams
  model::JoinNotes();
  model::JoinWatches();
  // Text command files: the import driver behind the company's hook and
  // account replacement in the vouchers.
  exchange::JoinTxtCmd();
  exchange::JoinVouTools();
  // The report formats with the company; page printing and the logos.
  printing::JoinReportPrinter();
  printing::JoinPagePrinting();
  printing::JoinScriptReports();  // "rptStart" and View Report
  JoinVoucherPrinting();
  RegisterVouFormatDesign(commands_);
  JoinCashCounter(commands_);
  model::Watch().panelChanged = [this] { frame_->RefreshWatches(); };
  // The company's scripts load at each open; their menu commands (from
  // 34000) run through the same runner as every other command, and the
  // ledger and register selectors open the browse script's groups.
  browsers::JoinScripts();
  // A company script may add menu items in its company-open handler, which
  // runs after the window was refreshed.
  core::Company().hooks.onCompanyOpen = [scriptsOpened = core::Company().hooks.onCompanyOpen, this] {
    if (scriptsOpened) scriptsOpened();
    RefreshMenus();
  };
  JoinScriptPanels([this](int id) { return commands_.Run(id); });
  browsers::Runner().SetView(&browsers::BrowseDlg());
  browsers::JoinSavedBrowsers();
  commands_.Register(cmdid::SavedBrowsers, [] { browsers::ShowSavedBrowsers(SavedBrowserKeyText); });
  commands_.Register(cmdid::internal::SelectBrowser, [] {
    if (script::CScript* browse = browsers::Scripts().Browse()) browsers::SelectBr(*browse);
  });
  // The browser window's Stock in Hand (command 32831).
  browsers::BrowseDlg().stockInHand = [this] { commands_.Run(cmdid::StockInHand); };
  // The runner's Edit Account (33000) and Date Range (1072).
  browsers::Runner().editAccount = [](int32_t account) { masters::EditCurAcc(account); };
  // The browser's minimise (107) hides the whole program until it is restored.
  browsers::Runner().minimise = [this] { frame_->MinimiseAndWait(); };
  browsers::Runner().dateRange = [](script::Period& period, uint32_t brFlags) {
    if (brFlags & browsers::kBrDateRange) {
      core::DateRange range{period.from, period.to};
      if (shell::CDateRangeDlg(&range).DoModal() == ui::kIdOk) {
        period.from = range.from;
        period.to = range.to;
      }
      period.yearStart = core::RangeYearStart({period.from, period.to});
    } else if (brFlags & browsers::kBrAsOn) {
      core::PackedDate to = period.to;
      if (shell::AskDate("As on date", to)) period.to = to;
    }
  };
  commands_.Register(cmdid::Ratios, [] { if (core::Company().isOpen) browsers::CRatioDlg(-1).DoModal(); });
  commands_.Register(cmdid::Statistics, [] { if (core::Company().isOpen) browsers::CStatDlg().DoModal(); });
  // Import From Excel: the browse script's import commands.
  for (const auto& [id, name] :
       {std::pair{cmdid::ImportExcelItemGroups, "cmdImpIGrp"}, std::pair{cmdid::ImportExcelItems, "cmdImpItems"},
        std::pair{cmdid::ImportExcelGroups, "cmdImpGroups"}, std::pair{cmdid::ImportExcelAccounts, "cmdImpAccounts"},
        std::pair{cmdid::ImportExcelItemPrices, "cmdUpdPrlist"},
        std::pair{cmdid::ImportExcelVouchers, "cmdImpVouchers"}}) {
    commands_.Register(id, [name = std::string(name)] {
      if (script::CScript* s = browsers::Scripts().Browse()) s->RunCommand(name);
    });
  }
  browsers::BrowseDlg().browseMenu = [this] {
    const ui::MenuItem& root = frame_->Bars().MenuTree();
    return root.items.size() > 2 ? root.items[2] : ui::MenuItem{};
  };
  commands_.SetScriptCommands([](int id) { return browsers::ScriptCmds().IsEnabled(id) != 0; },
                              [](int id) { browsers::ScriptCmds().Run(id, nullptr); });
  frame_->hooks.openBrowser = [](const std::string& group, int32_t account) {
    browsers::OpenBrowserByName(group, account);
  };
}

void CKorvoApp::WireHotKeys() {
  CHotKeys& keys = HotKeys();
  keys.hooks.runCommand = [this](int id) { return commands_.Run(id); };
  keys.hooks.isMenuCommand = [this](int id) { return frame_->Bars().MenuTree().FindCommand(id) != nullptr; };
  keys.hooks.enterNewVou = [](int type, int customType) {
    return customType == -1 ? vouentry::EnterNewVou(type, 1, 0, -1, nullptr)
                            : vouentry::EnterNewVou(type, 0, 0, customType, nullptr);
  };
  keys.hooks.customType = [](int id, std::string& name, int& baseType) {
    const model::CusVouRec* def = model::CusVou().GetDef(id);
    if (!def) return false;
    name = def->name;
    baseType = def->vouType;
    return true;
  };
  core::Company().Join(core::CCompany::kHotKeys, core::CCompany::TableOps{nullptr, [] { return HotKeys().Load(); },
                                                                       [] { HotKeys().Close(); }, nullptr});
  core::Company().hooks.validateHotKeys = [] { return HotKeys().Validate(); };
  CMainView::Hooks& view = frame_->View().hooks;
  view.keyText = [](int slot) { return HotKeys().KeyText(slot); };
  view.actionText = [](int slot) {
    std::string text = HotKeys().ActionText(slot);
    return text.rfind("Menu : ", 0) == 0 ? text.substr(7) : text;
  };
  view.dispatch = [](int slot) { HotKeys().Dispatch(0, {}, slot); };
  view.dispatchKey = [](int vk, ui::KeyMods mods) { return HotKeys().Dispatch(vk, mods) != 0; };
  view.pickSlot = [this] {
    ui::MenuItem menu = frame_->Bars().MenuTree();
    CHotKeysDlg dlg(HotKeys(), menu, true, false);
    if (dlg.DoModal() != ui::kIdOk) return 0;
    HotKeys().Save();
    return dlg.ChosenSlot();
  };
  view.about = [this] { commands_.Run(cmdid::About); };
  view.saveShortcuts = [this] { SaveShortcuts(); };
  commands_.Register(cmdid::CustomizeKeyboard, [this] { CustomizeKeyboard(); });
}

void CKorvoApp::SaveShortcuts() {
  // Shortcut sets are saved when changed (a reader changes them for this run).
  core::CCompany& c = core::Company();
  if (c.isOpen && c.HasRight(0, 0, 1, 0)) c.SaveHdr();
}

namespace {

ui::MenuItem ToUiMenu(const browsers::MenuItem& from) {
  ui::MenuItem to;
  to.text = from.text;
  to.id = from.id;
  to.popup = from.isPopup;
  to.separator = from.separator;
  for (const browsers::MenuItem& item : from.popup) to.items.push_back(ToUiMenu(item));
  return to;
}

// The main menu's popups that mirror the scripts' "&Browsers" and "&My
// Commands" (popups 2 and 3).
constexpr size_t kBrowsersPopup = 2, kCommandsPopup = 3;

}  // namespace

void CKorvoApp::RefreshMenus() {
  ui::MenuItem menu = frame_->Bars().MenuTree();
  // Before the first company open the scripts have built nothing: the
  // menu's own items stay.
  browsers::ScriptMenuModel& scripts = browsers::ScriptCmds().Menus();
  if (!scripts.browsers.popup.empty() && menu.items.size() > kCommandsPopup) {
    menu.items[kBrowsersPopup].items = ToUiMenu(scripts.browsers).items;
    menu.items[kCommandsPopup].items = ToUiMenu(scripts.commands).items;
  }
  HotKeys().MarkMenu(menu);
  frame_->Bars().SetMenu(menu);
}

void CKorvoApp::CustomizeKeyboard() {
  if (!core::Sync().BeginExclusive()) return;
  ui::MenuItem menu = frame_->Bars().MenuTree();
  CHotKeysDlg dlg(HotKeys(), menu, false);
  dlg.DoModal();
  HotKeys().Save();
  core::Sync().EndExclusive();
  RefreshMenus();
  frame_->Redraw();
}

bool CKorvoApp::RunOpeningScreen() {
  if (!hooks.openingScreen) return true;  // no company dialogs in this build
  while (!core::Company().isOpen) {
    if (hooks.openingScreen()) continue;
    if (core::MsgBoxIdYesNo(57734)) {
      core::Global().Shutdown();
      return false;
    }
  }
  frame_->Redraw();
  core::RtfMsgId(61222);
  return true;
}

void CKorvoApp::OnShutdown() {
  if (core::Company().isOpen) core::Company().Close(1);
  browsers::Scripts().FreeScripts();
  ui::Application::Quit(0);
}

}  // namespace shell

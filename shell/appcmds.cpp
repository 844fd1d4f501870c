// The shell's own command handlers and the update handlers of the commands
// whose state is not a row of the enable table.
#include <algorithm>

#include "browsers/runner.h"
#include "browsers/script_menu.h"
#include "browsers/script_set.h"
#include "browsers/ui/ratiodlg.h"
#include "browsers/ui/statdlg.h"
#include "browsers/ui/svbr_join.h"
#include "core/store/section.h"
#include "script/script.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/calcdlg.h"
#include "exchange/exp902_blocks.h"
#include "exchange/ui/txtdlgs.h"
#include "ids/commands.h"
#include "platform/ui/sys.h"
#include "masters/mastercmds.h"
#include "model/vouchers/store/voulist.h"
#include "printing/page/page_join.h"
#include "printing/ui/lstrvar.h"
#include "printing/ui/prnoptdlg.h"
#include "vouprint/ui/lstbarcode.h"
#include "masters/definitions.h"
#include "platform/sys/fs.h"
#include "platform/ui/sys.h"
#include "shell/aboutdlg.h"
#include "shell/counter_join.h"
#include "shell/hotkeys.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "shell/script_panels.h"
#include "shell/vouprint_join.h"
#include "vouentry/bulk/cbvou.h"
#include "vouentry/bulk/mulvou.h"
#include "vouentry/bulk/pastevou.h"
#include "vouentry/enternew.h"
#include "vouentry/lstvou.h"

namespace shell {

namespace {

constexpr int kMsgCannotCopyFile = 61401;
constexpr int kMsgRenumbered = 61466;
constexpr int kMsgRenumberedButLocked = 61782;
// With the audited count; the second of each pair for one audited voucher.
constexpr int kMsgRenumberedButAudited = 61963, kMsgRenumberedButOneAudited = 61972;
constexpr int kMsgRenumberedButBoth = 61964, kMsgRenumberedButBothOneAudited = 61973;

bool MayChangeDate() { return core::Company().HasRight(core::kRightChangeDate, 0, {.change = false}) != 0; }
bool DateIsToday() { return core::Company().CurUser().dateToday != 0; }

// Tells what Renumber Vouchers did: how many vouchers it renumbered, and
// how many it left with their numbers for the lock and the audited mark.
void TellRenumbered(const model::CVouList::RenumberResult& r) {
  if (r.refused) return;  // the refusal has been told
  const std::string upto = core::DateText(core::Company().hdr.lockDate - 1);
  if (r.locked && r.audited == 1) core::MsgBoxIdWarn(kMsgRenumberedButBothOneAudited, r.changed, r.locked, upto);
  else if (r.locked && r.audited) core::MsgBoxIdWarn(kMsgRenumberedButBoth, r.changed, r.locked, upto, r.audited);
  else if (r.locked) core::MsgBoxIdWarn(kMsgRenumberedButLocked, r.changed, r.locked, upto);
  else if (r.audited == 1) core::MsgBoxIdWarn(kMsgRenumberedButOneAudited, r.changed);
  else if (r.audited) core::MsgBoxIdWarn(kMsgRenumberedButAudited, r.changed, r.audited);
  else core::MsgBoxId(kMsgRenumbered, r.changed);
}

// Runs `action` inside the company's exclusive-use bracket; nothing when it
// cannot start (the bracket tells the user why).
void Exclusive(const std::function<void()>& action) {
  if (!core::Sync().BeginExclusive()) return;
  action();
  core::Sync().EndExclusive();
}

// The file pickers of the text command file commands: text files only; a
// name typed without an extension gets ".txt".
exchange::TxtFilePicker TxtFilePickers() {
  static const char* const kFilter = "Text Files (*.txt)";
  exchange::TxtFilePicker pick;
  pick.open = [](std::string& path) { return ui::PickOpenFile("Open", kFilter, path); };
  pick.save = [](const std::string& defaultName, std::string& path) {
    path = defaultName;
    if (!ui::PickSaveFile("Save As", kFilter, path)) return false;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') == std::string::npos) path += ".txt";
    return true;
  };
  return pick;
}

// Logo Bitmap n: a bitmap file copied over the company's "LOGO<n>.BMP",
// then the logos loaded again.
void ReplaceLogo(int n) {
  // The logo is a file of the company: refused, before a file is asked
  // for, in a company closed to writing.
  if (core::RefuseIfBooksClosed()) return;
  std::string chosen;
  if (!ui::PickOpenFile("Open", "Bitmaps (*.bmp)", chosen)) return;
  if (!plat::FileExists(chosen)) return;  // the picker asks for an existing file
  const std::string target = plat::JoinPath(core::Company().FolderPath(), "LOGO" + std::to_string(n) + ".BMP");
  if (!printing::CompanyLogos().logo[n - 1].IsNull() && !core::MsgBoxIdYesNo(1671, n)) return;
  if (!plat::CopyWholeFile(chosen, target, true)) {
    core::MsgBoxIdWarn(kMsgCannotCopyFile, chosen, target);
    return;
  }
  core::Company().LoadLogos();
  core::MsgBoxId(1670, target);
}

}  // namespace

// Voucher entry: the Vouchers dialog (32776), Custom Vouchers (32882) and
// what the entry dialogs need of the shell.
void CKorvoApp::RegisterVoucherEntry() {
  CommandTable& t = commands_;
  t.Register(cmdid::Vouchers, [] { vouentry::RunVouchersDialog(); });
  t.Register(cmdid::CustomVouchers, [] { vouentry::RunCustomVouchers(); });
  t.Register(cmdid::PasteVoucher, [] { vouentry::RunPasteVoucher(); });
  t.Register(cmdid::CashBankVouchers, [] { vouentry::RunCashBankVouchers(); });
  t.Register(cmdid::MultipleVouchers, [] {
    vouentry::CMulVou dlg;
    dlg.DoModal();
  });
}

void CKorvoApp::RegisterCommands() {
  CommandTable& t = commands_;
  t.Register(cmdid::Exit, [] {
    if (core::MsgBoxIdYesNo(57734)) core::Global().Shutdown();
  });
  t.Register(cmdid::Calculator, [] {
    dialogs::CCalcDlg calc;
    calc.DoModal();
  });
  t.Register(cmdid::About, [this] { RunAboutBox(&frame_->Window()); });
  t.Register(cmdid::KeyT, [] {});  // the T accelerator: no action
  // "Script Commands" explains the empty "My Commands" menu: only while no
  // script has added a command there.
  t.Register(cmdid::ScriptCommands, [] { core::MsgBoxIdWarn(57740); });
  t.RegisterUpdate(cmdid::ScriptCommands, [] {
    const browsers::MenuItem& mine = browsers::ScriptCmds().Menus().commands;
    const bool placeholder = mine.popup.empty() || mine.popup.front().id == cmdid::ScriptCommands;
    return CmdState{placeholder, false};
  });
  t.Register(cmdid::RenumberVouchers, [this] {
    Exclusive([] { TellRenumbered(model::VouList().Renumber()); });
    frame_->Redraw();
  });
  for (int n = 1; n <= 3; ++n) t.Register(cmdid::Logo1 - 1 + n, [n] { Exclusive([n] { ReplaceLogo(n); }); });
  t.Register(cmdid::HelpTopics, [] { dialogs::ShowHelpTopic("index.htm"); });
  t.Register(cmdid::TurnOnAllMessages, [] {
    core::Global().cnf.ClearSuppressWords();
    core::Global().SaveCnf();
  });
  t.Register(cmdid::NextYear, [this] {
    core::Company().NextYear();
    frame_->Redraw();
  });
  t.Register(cmdid::PreviousYear, [this] {
    core::Company().PrevYear();
    frame_->Redraw();
  });
  t.Register(cmdid::RebuildBooks, [] {
    if (!core::Company().RebuildBooks()) core::MsgBoxId(57659);
  });
  t.Register(cmdid::Users, [] { Exclusive([] { core::Company().EditUsers(); }); });
  // Import brackets itself with exclusive use; export reads only.
  t.Register(cmdid::ImportTxtCmd, [] { exchange::OnImportTxtCmd(TxtFilePickers()); });
  t.Register(cmdid::ExportTxtCmd, [] { exchange::OnExportTxtCmd(TxtFilePickers()); });
  t.Register(cmdid::Export902, [] { exchange::OnExport902(TxtFilePickers().save); });
  t.Register(cmdid::ViewUsage, [] { core::CAudit::Show(); });
  t.Register(cmdid::ChangePassword, [] { core::Company().ChangePassword(); });
  t.Register(cmdid::ChangeUser, [this] { OnChangeUser(); });
  t.Register(cmdid::CompanyNote, [this] { OnNote(); });
  t.Register(cmdid::NetworkMode, [this] { OnNetworkMode(); });
  t.Register(cmdid::ChangeCurrentDate, [this] { OnChangeCurrentDate(); });
  t.Register(cmdid::CurrentDateIsToday, [this] { OnDateIsToday(); });
  t.Register(cmdid::LockData, [this] {
    Exclusive([] { core::Company().LockData(); });
    frame_->UpdateStatusPanes();
  });
  t.Register(cmdid::UnlockData, [this] { OnUnlockData(); });
  // The stationery: Printer Options on the report or the letterhead format.
  t.Register(cmdid::ReportFormat, [] { Exclusive([] { printing::EditStationery(0); }); });
  t.Register(cmdid::LetterheadFormat, [] { Exclusive([] { printing::EditStationery(1); }); });
  t.Register(cmdid::StickerFormat, [] { vouprint::OnBarcodeFormat(); });
  t.Register(cmdid::PrintStickers, [] { vouprint::OnPrintBarcodeStickers(); });
  const auto reg = [&t](int id, std::function<void()> handler) { t.Register(id, std::move(handler)); };
  masters::RegisterMasterCommands(reg);
  RegisterVoucherEntry();
  for (auto& [id, run] : masters::DefinitionCommands(DefinitionServices())) t.Register(id, run);
  if (hooks.selectCompany) t.Register(cmdid::CompanySelect, hooks.selectCompany);
  if (hooks.createCompany) t.Register(cmdid::CompanyCreate, hooks.createCompany);
  RegisterFolderCommands();
  RegisterUpdates();
}

void CKorvoApp::RegisterFolderCommands() {
  CommandTable& t = commands_;
  RegisterVouFormatDesign(t);
  RegisterCashCounterCommands(t);
  t.Register(cmdid::SavedBrowsers, [] { browsers::ShowSavedBrowsers(SavedBrowserKeyText); });
  t.Register(cmdid::internal::SelectBrowser, [] {
    if (script::CScript* browse = browsers::Scripts().Browse()) browsers::SelectBr(*browse);
  });
  t.Register(cmdid::Ratios, [] {
    if (core::Company().isOpen) browsers::CRatioDlg(browsers::kAllRatiosFigure).DoModal();
  });
  t.Register(cmdid::Statistics, [] { if (core::Company().isOpen) browsers::CStatDlg().DoModal(); });
  // Both show figures of the books: the report rights guard them as they
  // guard the reports.
  for (const auto& [id, window] : {std::pair{cmdid::Ratios, browsers::kRatios},
                                   std::pair{cmdid::Statistics, browsers::kStatistics}})
    t.RegisterGuard(id, [window = window](int show) {
      return browsers::MayOpen(browsers::NeedOfGroup(window), show);
    });
  // Import From Excel: the browse script's import commands, their file
  // picker captioned by the command.
  const struct {
    int id;
    const char* name;
    const char* what;
  } imports[] = {{cmdid::ImportExcelItemGroups, "cmdImpIGrp", "Item Groups"},
                 {cmdid::ImportExcelItems, "cmdImpItems", "Items"},
                 {cmdid::ImportExcelGroups, "cmdImpGroups", "Groups"},
                 {cmdid::ImportExcelAccounts, "cmdImpAccounts", "Accounts"},
                 {cmdid::ImportExcelItemPrices, "cmdUpdPrlist", "Item Prices"},
                 {cmdid::ImportExcelVouchers, "cmdImpVouchers", "Vouchers"}};
  for (const auto& imp : imports) {
    t.Register(imp.id, [name = std::string(imp.name), what = std::string(imp.what)] {
      PickCaption caption("Import From Excel: " + what + " - choose the workbook");
      if (script::CScript* s = browsers::Scripts().Browse()) s->RunCommand(name);
    });
  }
  // The company's scripts' menu commands (from 34000) run through the same
  // runner as every other command.
  t.SetScriptCommands([](int id) { return browsers::ScriptCmds().IsEnabled(id) != 0; },
                      [](int id) { browsers::ScriptCmds().Run(id, nullptr); },
                      [](int id) { browsers::ScriptCmds().IsEnabled(id, 1); });
}

void CKorvoApp::RegisterUpdates() {
  CommandTable& t = commands_;
  t.RegisterUpdate(cmdid::PreviousYear, [] {
    bool firstYear = core::Company().hdr.firstMonth < 12;
    return CmdState{MayChangeDate() && !firstYear && !DateIsToday(), false};
  });
  t.RegisterUpdate(cmdid::NextYear, [] { return CmdState{MayChangeDate() && !DateIsToday(), false}; });
  t.RegisterUpdate(cmdid::ChangeCurrentDate, [] { return CmdState{MayChangeDate() && !DateIsToday(), false}; });
  t.RegisterUpdate(cmdid::CurrentDateIsToday, [] {
    if (MayChangeDate()) return CmdState{true, DateIsToday()};
    return CmdState{false, core::Company().HasRight(core::kRightDateAlwaysToday, 0, {.change = false}) != 0};
  });
  // Switching the company between single and multi-user use is the
  // administrator's (the check mark shows the mode to everybody).
  t.RegisterUpdate(cmdid::NetworkMode, [] {
    return CmdState{RuleAllows(cmdid::NetworkMode), core::Global().networkFlag != 0};
  });
}

void CKorvoApp::OnChangeCurrentDate() {
  core::CCompany& c = core::Company();
  for (;;) {
    core::PackedDate date = c.hdr.curDate;
    if (!dialogs::AskDate("Current Date", date)) return;
    int32_t month = core::MonthOf(date);
    if (month < c.hdr.firstMonth || month >= c.hdr.firstMonth + 12) {
      core::MsgBoxId(1388);
      continue;
    }
    c.hdr.curDate = date;
    c.UpdateContext();
    c.SaveHdr();
    frame_->Redraw();
    return;
  }
}

void CKorvoApp::OnDateIsToday() {
  core::CCompany& c = core::Company();
  core::UserRec& u = c.CurUser();
  u.dateToday = u.dateToday ? 0 : 1;
  if (u.dateToday) {
    core::PackedDate today = core::TodayDate();
    if (today == core::kNoDate) {
      u.dateToday = 0;
    } else if (core::MonthOf(today) >= c.hdr.booksCount) {
      std::string todayText = std::to_string(core::DayOf(today)) + " " + core::MonthName(core::MonthOf(today), 1);
      std::string last = core::MonthName(c.hdr.booksCount - 1, 1);
      if (c.ClosedToWriting()) {
        // No books are offered where nothing may be written: the date stays.
        core::MsgBoxId(core::kMsgNoBooksMadeClosed, todayText, last, core::DateText(c.hdr.curDate));
        today = core::kNoDate;
      } else if (!core::MsgBoxIdYesNo(57732, todayText, last, last, core::MonthName(core::MonthOf(today), 1))) {
        u.dateToday = 0;
      }
    }
    if (u.dateToday && today != core::kNoDate) {
      c.hdr.curDate = today;
      c.SetYearFromDate();
    }
  }
  c.SaveHdr();
  frame_->Redraw();
}

void CKorvoApp::OnNetworkMode() {
  if (core::Global().networkFlag) {
    core::Sync().GoExclusive();
    if (core::Global().networkFlag) core::MsgBoxId(1360);
  } else {
    core::Sync().GoNetwork();
  }
  frame_->Redraw();
}

void CKorvoApp::OnChangeUser() {
  // Login is made for the inside of a change section (it leaves it for its
  // dialog and enters it again on every way out): the section is opened
  // here and closed on every path, before the reminders, so that no write
  // section outlives the command.
  core::SectionSlot section;
  if (!section.emplace(core::SectionId::kChangeUser)) return;
  const int ok = core::Company().Login(section);
  section.reset();
  if (!ok) return;
  frame_->Redraw();
  if (core::Company().hooks.showDueReminders) core::Company().hooks.showDueReminders();
}

void CKorvoApp::OnNote() {
  core::CCompany& c = core::Company();
  bool mayWrite = c.HasRight(0, 0, {.change = true}) != 0;
  std::string note = c.hdr.note;
  if (!core::GetHost().ShowNotes("Note", note, mayWrite)) return;
  if (!mayWrite) return;  // a reader may look, not save
  c.hdr.note = core::Trim(note).substr(0, 2000);
  c.SaveHdr();
}

void CKorvoApp::OnUnlockData() {
  core::CCompany& c = core::Company();
  if (c.hdr.lockDate <= 0) return;
  Exclusive([&] {
    if (core::MsgBoxIdYesNo(1389, core::DateText(c.hdr.lockDate - 1))) {
      c.UnlockData();
      frame_->UpdateStatusPanes();
    }
  });
}

}  // namespace shell

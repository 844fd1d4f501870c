// korvo put together as its main does (shell::KorvoProgram): every hook,
// seam and callback of the lower folders is filled, and the features behind
// the ones that were left empty work in the assembled program (saved-browser
// hot keys kept at company open, real counts in "reclist", the ledger list
// after an account is added).
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "browsers/br_builtins.h"
#include "browsers/runner.h"
#include "browsers/svbr_file.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "core/company/modules.h"
#include "core/company/password.h"
#include "core/store/reclist.h"
#include "core/host/host.h"
#include "core/host/seam.h"
#include "dialogs/basedlg.h"
#include "dialogs/cmdrunner.h"
#include "dialogs/keyroute.h"
#include "dialogs/scriptpanel.h"
#include "exchange/bkup.h"
#include "exchange/exp902.h"
#include "ids/dialogs/dialogs.h"
#include "ids/dialogs/shell.h"
#include "exchange/exp902_blocks.h"
#include "exchange/txtcmd.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/groups/grprec.h"
#include "model/notes/ltr.h"
#include "model/notes/remind.h"
#include "model/notes/stdrem.h"
#include "model/stock/pack.h"
#include "model/stock/prlist.h"
#include "model/stock/prod.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/watch/watch.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/help.h"
#include "printing/report.h"
#include "printing/statn.h"
#include "script/run_watch.h"
#include "script/script.h"
#include "script/seams.h"
#include "script/sys_builtins.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"
#include "shell/hotkeys.h"
#include "shell/hotkeysdlg.h"
#include "shell/korvoapp.h"
#include "shell/qthost.h"
#include "shell/script_panels.h"
#include "shell/slideshowdlg.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/temp_dir.h"
#include "vouentry/enternew.h"
#include "vouentry/voudlg.h"
#include "vouprint/vouprn.h"

namespace {

using ui::testing::DialogDriver;
using ui::testing::ModalScript;

class KorvoJoinTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // The help pages the build puts in the program folder.
    const std::string help = plat::JoinPath(programDir.path(), "help");
    ASSERT_TRUE(plat::MakePath(help));
    for (const std::string& page : plat::ListFolder(plat::JoinPath(testing_support::BuiltProgramFolder(), "help"), "*.htm"))
      ASSERT_TRUE(plat::CopyWholeFile(plat::JoinPath(plat::JoinPath(testing_support::BuiltProgramFolder(), "help"), page),
                                      plat::JoinPath(help, page), false));
  }
  void TearDown() override {
    ui::CloseHelp();
    ProgramFixture::TearDown();
  }
  // A new company opened as its administrator after a close; its folder.
  std::string OpenJoinCompany() {
    core::CompHdr h;
    core::InitCompHdr(h, 2025, 3);
    h.name = "Join Traders";
    core::ApplyPreset(h.users[0], core::kPresetAdmin);
    EXPECT_EQ(core::Company().Create(h), 1);
    EXPECT_EQ(Reopen(h.folder), 1);
    return h.folder;
  }
  static int Reopen(const std::string& folder) {
    core::Company().Close(0);
    return core::Company().Open(folder);
  }

  testing_support::TempDir data;
};

struct Member {
  const char* name;
  std::function<bool()> filled;
};

#define MEMBER(expr) \
  Member { #expr, [&] { return static_cast<bool>(expr); } }

// Every member of the program-wide objects through which a lower folder
// reaches a higher one. A member added without a join fails here.
TEST_F(KorvoJoinTest, EveryHookSeamAndCallbackIsFilled) {
  OpenJoinCompany();  // some are filled with the company's context
  core::CCompany::Hooks& co = core::Company().hooks;
  model::CAccList& acc = model::AccList();
  model::CVouList::Hooks& vou = model::VouList().hooks;
  model::CVNum& vnum = model::VNum();
  model::CWatch& watch = model::Watch();
  browsers::BrRunner& runner = browsers::Runner();
  browsers::CBrowseDlg& brw = browsers::BrowseDlg();
  shell::CHotKeys::Hooks& keys = shell::HotKeys().hooks;
  script::VoucherSeams& vs = script::GetVoucherSeams();
  shell::CKorvoApp::Hooks& app = App().hooks;
  shell::CMainFrame::Hooks& frame = App().Frame().hooks;
  shell::CMainView::Hooks& view = App().Frame().View().hooks;
  ui::MenuItem menu = App().Frame().Bars().MenuTree();
  shell::CHotKeysDlg keysDlg(shell::HotKeys(), menu, {.pickMode = false});
  shell::CSlideShowDlg slideShow(data.path());
  const std::vector<Member> members = {
      MEMBER(co.checkGroupTree), MEMBER(co.repairGroupLinks), MEMBER(co.repairAccountChains),
      MEMBER(co.validateHotKeys), MEMBER(co.loadScripts), MEMBER(co.freeScripts), MEMBER(co.extendPostings),
      MEMBER(co.extendVoucherStats), MEMBER(co.extendNumbering), MEMBER(co.countYearVouchers),
      MEMBER(co.refreshMasks), MEMBER(co.addInternalAccs), MEMBER(co.loadWatches), MEMBER(co.refreshWatches),
      MEMBER(co.clearAddedVouchers), MEMBER(co.refreshUi), MEMBER(co.resetScriptContext),
      MEMBER(co.onCompanyOpen), MEMBER(co.importTxtCmdFile), MEMBER(co.showDueReminders), MEMBER(co.loadSkin),
      MEMBER(co.rebuildEpilogue), MEMBER(co.finishAccRebuild), MEMBER(co.sectionEnded), MEMBER(co.sectionRolledBack),
      MEMBER(co.editUsers),
      MEMBER(co.askNewPassword), MEMBER(co.recentCounts), MEMBER(co.loadLogo), MEMBER(co.freeLogos),
      MEMBER(core::CompanyCtx().mayChangeCurYear), MEMBER(core::CompanyCtx().createBooks),
      MEMBER(core::CompanyCtx().takeUpBooks), MEMBER(core::Global().onShutdown),
      MEMBER(core::Global().sectionStarted), MEMBER(core::Global().writeSectionStarted),
      MEMBER(core::Global().exclusiveStarted), MEMBER(core::Global().sectionEnded),
      MEMBER(core::Global().sectionRolledBack), MEMBER(core::Global().booksRefusal),
      MEMBER(core::Global().keepRebuildRequest), MEMBER(core::Global().booksPutBack),
      MEMBER(core::Global().booksCommitted), MEMBER(core::Global().userName),
      MEMBER(acc.dialogs.editAccount), MEMBER(acc.dialogs.setCommonPrices), MEMBER(acc.dialogs.askDate),
      MEMBER(acc.dialogs.stockCheck), MEMBER(acc.dialogs.editStock), MEMBER(acc.dialogs.replaceAccount),
      MEMBER(acc.dialogs.replaceInVouchers), MEMBER(acc.dialogs.ledgerListChanged), MEMBER(acc.onListFilter),
      MEMBER(acc.onItemEvent), MEMBER(acc.packItemsOf), MEMBER(acc.customFieldsOf),
      MEMBER(vou.beforeAdd), MEMBER(vou.afterAdd), MEMBER(vou.printOnSave), MEMBER(vou.beforeEdit),
      MEMBER(vou.beforeDelete), MEMBER(vou.entryDialog), MEMBER(vou.refreshPanes), MEMBER(vou.cusVouUse),
      MEMBER(vou.ccUse), MEMBER(vou.packUse), MEMBER(vou.cusVouType), MEMBER(vou.ccHeld),
      MEMBER(vnum.users.cusVouSeries), MEMBER(vnum.users.ccSeries), MEMBER(vnum.users.cusVouUsing),
      MEMBER(vnum.users.ccUsing), MEMBER(vnum.editDialog),
      MEMBER(model::CcConfig().seams.editConfig), MEMBER(model::CcConfig().seams.listDialog),
      MEMBER(model::CcConfig().seams.usedByFormat),
      MEMBER(model::CusData().dialogs.editDefs), MEMBER(model::CusData().dialogs.editValues),
      MEMBER(model::CusData().dialogs.pickHistory), MEMBER(model::CusVou().dialogs.customVouchers),
      MEMBER(model::Ltr().editDialog), MEMBER(model::Remind().editDialog), MEMBER(model::StdRem().editDialog),
      MEMBER(model::Pack().dialogs.listPackaging), MEMBER(model::PrList().dialogs.editPriceLists),
      MEMBER(model::Prod().dialogs.listProcedures),
      MEMBER(watch.setCurAcc), MEMBER(watch.openBrowser), MEMBER(watch.editSetDialog),
      MEMBER(watch.editSetsDialog), MEMBER(watch.panelChanged),
      MEMBER(printing::Report().showView), MEMBER(printing::Report().makePageOutput),
      MEMBER(printing::Report().defaultPrinter), MEMBER(printing::Statn().defaultPrinter),
      MEMBER(printing::Statn().printerNames),
      MEMBER(vouprint::VouPrn().links.cusVouExists), MEMBER(vouprint::VouPrn().links.cusVouName),
      MEMBER(vouprint::VouPrn().links.ccName),
      MEMBER(vs.openDialog), MEMBER(vs.exportVoucher), MEMBER(vs.selectCustomType), MEMBER(vs.customTypeName),
      MEMBER(script::Watch().breakPressed), MEMBER(script::Watch().sinceWoke),
      MEMBER(runner.browseScript), MEMBER(runner.runMenuCommand), MEMBER(runner.dateRange),
      MEMBER(runner.editAccount), MEMBER(runner.saveBrowser), MEMBER(runner.minimise),
      MEMBER(brw.browseMenu), MEMBER(brw.stockInHand),
      MEMBER(keys.runCommand), MEMBER(keys.isMenuCommand), MEMBER(keys.enterNewVou),
      MEMBER(keys.savedBrowserName), MEMBER(keys.openSavedBrowser), MEMBER(keys.customType),
      MEMBER(keysDlg.pickSavedBrowser), MEMBER(keysDlg.pickCustomType), MEMBER(slideShow.playSound),
      MEMBER(app.openingScreen), MEMBER(app.selectCompany), MEMBER(app.createCompany),
      MEMBER(app.restoreCompany),
      MEMBER(frame.openBrowser), MEMBER(frame.tutorialStep),
      MEMBER(view.keyText), MEMBER(view.actionText), MEMBER(view.dispatch), MEMBER(view.dispatchKey),
      MEMBER(view.pickSlot), MEMBER(view.about), MEMBER(view.saveShortcuts), MEMBER(view.invalidate),
      MEMBER(view.invalidateWatches),
      MEMBER(program->Host().statusPanes),
  };
  for (const Member& m : members) EXPECT_TRUE(m.filled()) << m.name << " is empty: nothing reaches it";
}

// The holders built on first use: built here as any feature would build
// them, so that their seams are walked even when nothing joined them.
void BuildSeamHolders() {
  const std::vector<std::function<void()>> holders = {
      [] { core::Company(); }, [] { core::CompanyCtx(); }, [] { core::Global(); }, [] { model::AccList(); },
      [] { model::VouList(); }, [] { model::VNum(); }, [] { model::CcConfig(); }, [] { model::CusData(); },
      [] { model::CusVou(); }, [] { model::Ltr(); }, [] { model::Remind(); }, [] { model::StdRem(); },
      [] { model::Pack(); }, [] { model::PrList(); }, [] { model::Prod(); }, [] { model::Watch(); },
      [] { printing::Report(); }, [] { printing::Statn(); }, [] { vouprint::VouPrn(); },
      [] { script::GetVoucherSeams(); }, [] { script::GetScriptHostSeam(); }, [] { browsers::Runner(); },
      [] { browsers::BrowseDlg(); }, [] { shell::HotKeys(); }, [] { exchange::TxtCmd(); }, [] { exchange::OpensAsItIs(); },
      [] { exchange::Exp902Hooks(); }, [] { exchange::Exp902(); }, [] { vouentry::Services(); },
      [] { dialogs::HasMenuCommandRunner(); }, [] { dialogs::GetScriptPanelHooks(); }, [] { dialogs::ReturnForNextField(); },
      [] { vouentry::EntryDialogs(); }, [] { dialogs::Keys(); }, [] { script::Watch(); },
  };
  for (const auto& build : holders) build();
}

// A seam has one filler; an event as many listeners as parts listen to it.
// The events several parts listen to, with their number: taking out one
// listener of these (the watches' or the window's section end, the
// scripts' or the menu's company open) fails here, as an empty seam does.
const std::map<std::string, int> kListenedToBySeveral = {
    // The watches' panel, a script stopped inside the section told, the main window.
    {"Company().hooks.sectionEnded", 3},
    {"Company().hooks.onCompanyOpen", 2},  // the scripts, then the menu's refresh
    // The delete checks of custom voucher types, cash counters, packaging
    // and production; the price lists and the watches dropping a reused row.
    {"AccList().AddUseCheck", 4},
    {"AccList().AddSlotReuseHook", 2},
};

// Every table of the company's registry joined by its subsystem, with the
// files its open needs and what a restore checks of it: a table nobody
// joined is silently skipped at creation, open, close and rebuild; one
// without its names opens without saying which file failed; one whose
// record files a restore does not read, or without its check, lets a
// restore replace a company with damaged files.
struct TableJoin {
  const char* name;
  std::vector<std::string> files;    // named for the open's message, in order
  bool check;                        // a restore's check of its own
  std::vector<std::string> records;  // record files a restore reads as the open will
};
const TableJoin kTables[] = {
    {"kLetters", {}, false, {"ltrlist"}},
    {"kReminders", {}, false, {"remind"}},
    {"kGroups", {"groups"}, true, {"groups"}},
    {"kReportFormats", {}, true, {}},
    {"kStationery", {}, true, {"statnopt"}},
    {"kAccounts", {"accounts"}, true, {"accounts"}},
    {"kAccountsAgain", {}, false, {}},  // the accounts' files again
    {"kPriceLists", {"prNames", "prlist"}, true, {"prNames", "prlist"}},
    {"kVouchers",
     {"voulist", "asplit", "isplit", "csplit", "osb", "remark", "addInfo", "stat", "regTot"},
     true,
     {"voulist", "isplit", "asplit", "csplit", "osb", "prboes", "stat", "regTot"}},
    {"kNumbering", {"vnumsch", "vnum"}, true, {"vnumsch"}},
    {"kCustomFields", {}, true, {"cusdef", "cushist"}},
    {"kBatches", {"batch", "batchOs"}, true, {"batch", "batchOs"}},
    {"kStdRemarks", {}, false, {"stdrem"}},
    {"kPackaging", {"pkggrp", "pkgitem"}, false, {"pkggrp", "pkgitem"}},
    {"kProduction", {"prodHdr", "prodItem"}, false, {"prodHdr", "prodItem"}},
    {"kOsBills", {"osblist"}, true, {"osblist"}},
    {"kOsDocs", {"osDoclst"}, true, {"osDoclst"}},
    {"kCusVouTypes", {}, true, {"cusvou"}},
    {"kCashCounters", {}, true, {"ctrcnf"}},
    {"kVouPrint", {}, false, {"vprn"}},
    {"kCopiedVouchers", {}, false, {"cpvou"}},
    {"kHotKeys", {}, false, {"hotkey"}},
};
static_assert(std::size(kTables) == core::CCompany::kTableCount);

std::string Joined(const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& f : files) out += (out.empty() ? "" : " ") + f;
  return out.empty() ? "none" : out;
}

void ExpectEveryTableJoined(bool joined) {
  const core::CCompany& co = core::Company();
  for (int t = 0; t < core::CCompany::kTableCount; ++t) {
    const auto table = core::CCompany::Table(t);
    const TableJoin& want = kTables[t];
    EXPECT_EQ(co.IsJoined(table), joined)
        << "company table " << want.name << (joined ? " is not joined" : " is still joined after the program ended");
    const std::vector<std::string> files = joined ? want.files : std::vector<std::string>{};
    EXPECT_EQ(co.NamedFiles(table), files) << "company table " << want.name << " names the files "
                                           << Joined(co.NamedFiles(table)) << ", not " << Joined(files);
    EXPECT_EQ(co.HasCheck(table), joined && want.check)
        << "company table " << want.name << (joined && want.check ? " has no check of its files" : " keeps a check");
    std::vector<std::string> records;
    for (const core::CCompany::RecordFile& r : co.RecordFiles(table)) records.push_back(r.name);
    const std::vector<std::string> wantRecords = joined ? want.records : std::vector<std::string>{};
    EXPECT_EQ(records, wantRecords) << "company table " << want.name << " has the record files " << Joined(records)
                                    << " read by a restore, not " << Joined(wantRecords);
    // The named files are the company's own: a new company has each of them.
    if (!joined || !co.isOpen) continue;
    for (const std::string& f : want.files) {
      EXPECT_TRUE(plat::FileExists(plat::JoinPath(co.FolderPath(), f)))
          << "company table " << want.name << " names " << f << ", which a new company has not";
    }
  }
}

// Every live seam filled and joined by as many parts as the table above says.
void ExpectEverySeamJoinedOnce() {
  std::set<std::string> names;
  for (const core::SeamState& seam : core::LiveSeams()) {
    names.insert(seam.name);
    EXPECT_TRUE(seam.filled) << seam.name << " is empty: nothing reaches it";
  }
  for (const core::SeamState& seam : core::LiveSeams()) {
    if (!seam.filled) continue;  // named above
    const auto several = kListenedToBySeveral.find(seam.name);
    EXPECT_EQ(seam.joined, several == kListenedToBySeveral.end() ? 1 : several->second)
        << seam.name << " is joined by " << seam.joined << " parts";
  }
  for (const auto& [name, count] : kListenedToBySeveral)
    EXPECT_EQ(names.count(name), 1u) << name << " is not in the registry";
}

// Every seam and event any program-wide object declares, walked from the
// registry they declare themselves into: a seam added without a join, or a
// join taken out of korvo_join.cpp or a folder's join, fails here by name.
TEST_F(KorvoJoinTest, EveryDeclaredSeamAndEventOfTheProgramIsJoined) {
  OpenJoinCompany();
  BuildSeamHolders();
  ExpectEverySeamJoinedOnce();
  ExpectEveryTableJoined(true);

  std::set<std::string> names;
  for (const core::SeamState& seam : core::LiveSeams()) names.insert(seam.name);
  // The walk sees the seams of the objects above, not only some of them.
  for (const char* name : {"Company().hooks.refreshUi", "VouList().hooks.beforeAdd", "TxtCmd().seams.importCashCounter",
                           "Exp902Hooks().cashCounterKeys", "Exp902().ccConfigName", "vouentry::Services().findAccount",
                           "CAudit::SetViewer", "SetMenuCommandRunner", "script::SetScriptHostSeam",
                           "Host().statusPanes", "View().hooks.pickSlot", "AccList().SetBatchQtyHook",
                           "CAccVer::SetReloader", "VouList().SetBatchStore", "VouList().SetCusHeap", "EntryDialogs().jobWork",
                           "Runner().view", "script::BuiltinProvider(kBrowser)", "Keys().filter"})
    EXPECT_EQ(names.count(name), 1u) << name << " is not in the registry";
}

// The program's end undoes every join: no seam is left filled and no event
// keeps a listener (a join that nothing undoes would call into a program
// that is gone, and would be joined twice by the next one). Built again,
// every seam is joined exactly as often as the first time.
TEST_F(KorvoJoinTest, ProgramEndLeftJoinsBehind) {
  OpenJoinCompany();
  BuildSeamHolders();
  core::Company().Close(0);
  host.reset();
  program.reset();
  // Filled by the objects that hold them, not by a join of the program: the
  // scripts' custom type picker and names over the model, and the company's
  // own rule for its context (set at every open).
  const std::set<std::string> filledByTheirHolder = {
      "VoucherSeams().selectCustomType", "VoucherSeams().customTypeName", "CompanyCtx().mayChangeCurYear",
      "CompanyCtx().createBooks", "CompanyCtx().takeUpBooks", "CompanyCtx().takeUpGuards"};
  for (const core::SeamState& seam : core::LiveSeams()) {
    if (filledByTheirHolder.count(seam.name)) continue;
    EXPECT_FALSE(seam.filled) << seam.name << " is still joined by " << seam.joined
                              << " part(s) after the program ended";
  }
  ExpectEveryTableJoined(false);

  program = std::make_unique<shell::KorvoProgram>(programDir.path(), false);
  host = std::make_unique<testing_support::ScriptedHost>();
  OpenJoinCompany();
  ExpectEverySeamJoinedOnce();
  ExpectEveryTableJoined(true);
}

// A seam has one filler. The program's script host had two: the shell's,
// which shows the scripts' windows, and then the browsers' plain one over
// it, which asks nobody. Each second fill is refused where it happens and
// names the seam; the program's own filler stays.
TEST_F(KorvoJoinTest, ASecondFillerReplacedTheScriptHostWithoutAWord) {
  OpenJoinCompany();
  script::ScriptHostSeam* const programs = script::ScriptHost().Get();
  ASSERT_NE(programs, nullptr);
  struct SecondFill {
    const char* seam;
    std::function<void()> fill;
  };
  core::Joins again;
  const SecondFill fills[] = {
      {"script::SetScriptHostSeam", [] { script::SetScriptHostSeam(&browsers::PlainBrowserHost()); }},
      {"script::SetScriptHostSeam", [&again] { shell::JoinScriptPanels(nullptr, again); }},
      {"Runner().editAccount", [&again] { again.Fill(browsers::Runner().editAccount, [](int32_t) {}); }},
      {"Runner().view", [&again] { again.Install(browsers::Runner().view, static_cast<browsers::BrowserView*>(nullptr)); }},
  };
  for (const SecondFill& f : fills) {
    try {
      f.fill();
      ADD_FAILURE() << f.seam << " took a second filler";
    } catch (const core::SeamTaken& e) {
      EXPECT_NE(std::string(e.what()).find(f.seam), std::string::npos) << e.what();
    }
  }
  again.Reset();
  EXPECT_EQ(script::ScriptHost().Get(), programs) << "the program's host stays";
  EXPECT_TRUE(browsers::Runner().editAccount);
  ExpectEverySeamJoinedOnce();
}

// Each seam through which a lower folder asks the person is filled by what
// shows a window, not by a stand-in that answers for them: asked through
// the program's joins, each shows its dialog or picker.
TEST_F(KorvoJoinTest, ASeamThatAsksThePersonWasFilledByAStandInThatAnsweredForThem) {
  OpenJoinCompany();
  host.reset();  // the program's own host, as its main leaves it
  ASSERT_EQ(&core::GetHost(), static_cast<core::Host*>(&program->Host()));
  struct PersonFacing {
    const char* seam;
    int dialog;          // the window it shows: a dialog template, or
    const char* picker;  // a system picker
    std::function<void()> ask;
  };
  const PersonFacing seams[] = {
      {"Host: message box", dlgid::msg_box::kDialog, nullptr, [] { core::GetHost().Message(0, "Saved.", 0); }},
      {"Host: text entry", dlgid::accept::kDialog, nullptr,
       [] {
         std::string value = "x";
         core::GetHost().Prompt("Name", "Name", value);
       }},
      {"Host: pick list", dlgid::lst::kDialog, nullptr,
       [] {
         core::PickRequest req;
         req.caption = "Select";
         req.rows.emplace_back("Cash", 0);
         core::GetHost().PickFromList(req);
       }},
      {"script::SetScriptHostSeam: AcceptAmount", dlgid::accept::kDialog, nullptr,
       [] {
         double amount = 1;
         script::GetScriptHostSeam().AskAmount("Amount", amount);
       }},
      {"script::SetScriptHostSeam: SelectFile", 0, "open",
       [] {
         std::string path;
         script::GetScriptHostSeam().SelectFile("xlsx", path);
       }},
      {"script::SetScriptHostSeam: PostCommand", 100, nullptr, [] { script::GetScriptHostSeam().PostCommand(57664); }},
      {"AccList().askDate", dlgid::accept::kDialog, nullptr,
       [] {
         int32_t date = core::Company().hdr.firstMonth;
         model::AccList().dialogs.askDate("Date", date);
       }},
  };
  for (const PersonFacing& p : seams) {
    ModalScript script;
    if (p.picker) script.ExpectPicker(p.picker, "", false);
    else script.Expect(p.dialog, [](DialogDriver& d) { d.Key(ui::kVkEscape); });
    p.ask();
    EXPECT_EQ(script.Pending(), 0u) << p.seam << " showed nothing: a stand-in answered for the person";
    EXPECT_TRUE(script.Failures().empty()) << p.seam << ": " << script.Failures().front();
  }
  host = std::make_unique<testing_support::ScriptedHost>();
}

// The command modules of the program folder's "mods" are read as the
// program starts: Create New offers each as a company type (without the
// read, a company of a module type cannot be made, nor its module loaded).
TEST_F(KorvoJoinTest, CommandModulesOfTheProgramFolderWereNeverRead) {
  ASSERT_TRUE(plat::MakePath(plat::JoinPath(programDir.path(), "mods")));
  std::string header(core::kScriptHeaderSize, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(header.data());
  plat::PutStr(bytes, core::kScriptTitleOff, 82, "Retail Shop");
  plat::PutI32(bytes, core::kScriptKeyOff, 7);
  testing_support::WriteFileBytes(plat::JoinPath(programDir.path(), "mods/retail.ksb"), header);
  host.reset();
  program.reset();
  program = std::make_unique<shell::KorvoProgram>(programDir.path(), false);
  host = std::make_unique<testing_support::ScriptedHost>();

  std::vector<std::string> types;
  ModalScript script;
  script.Expect(dlgid::ed_comp::kDialog, [&types](DialogDriver& d) {
    for (int i = 0; i < d.dialog().GetCount(dlgid::ed_comp::CompanyType); ++i)
      types.push_back(d.dialog().GetItemText(dlgid::ed_comp::CompanyType, i));
    d.Key(ui::kVkEscape);
  });
  EXPECT_TRUE(App().Commands().Run(MenuCommand({"Company", "Create New ..."})));
  EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(types, (std::vector<std::string>{"Default Type", "Retail Shop"}));
}

TEST_F(KorvoJoinTest, SavedBrowserHotKeysWereClearedAtCompanyOpen) {
  const std::string folder = OpenJoinCompany();
  browsers::SvBrFile saved;
  saved.SetText(browsers::kSvName, browsers::kSvNameSize, "Debtors This Year");
  saved.SetText(browsers::kSvScript, browsers::kSvScriptSize, "browse");
  saved.SetInt(browsers::kSvForAll, 1);
  ASSERT_EQ(browsers::SvBrWrite(browsers::SvBrPath(core::Company().FolderPath(), 3), saved), 1);
  shell::HotKeys().slots[6] = {shell::kHkBrowser, 3, ""};
  shell::HotKeys().slots[7] = {shell::kHkBrowser, 4, ""};  // no such saved browser
  ASSERT_EQ(shell::HotKeys().Save(), 1);
  EXPECT_EQ(shell::HotKeys().slots[7].type, shell::kHkNone);

  ASSERT_EQ(Reopen(folder), 1);
  EXPECT_EQ(shell::HotKeys().slots[6].type, shell::kHkBrowser);
  EXPECT_EQ(shell::HotKeys().slots[6].id, 3);
  EXPECT_EQ(shell::HotKeys().ActionText(6), "Browser : Debtors This Year");
  EXPECT_EQ(shell::SavedBrowserKeyText(3), "F");
  // The company's "hotkey" file still holds it after the open's check.
  shell::CHotKeys fresh;
  ASSERT_EQ(fresh.Load(), 1);
  EXPECT_EQ(fresh.slots[6].type, shell::kHkBrowser);
  EXPECT_EQ(fresh.slots[6].id, 3);
  // The Saved Browsers list shows the key beside the name.
  ModalScript script;
  script.Expect(305, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().GetRowCount(1004), 1);
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 0), "Debtors This Year");
    EXPECT_EQ(d.dialog().GetCell(1004, 0, 1), "F");
    d.Key(ui::kVkEscape);
  });
  EXPECT_TRUE(App().Commands().Run(32868));
  EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
  EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(KorvoJoinTest, HelpTopicsAndF1ShowedNothing) {
  EXPECT_TRUE(App().Commands().Run(57667));
  EXPECT_EQ(ui::HelpPageShown(), plat::JoinPath(programDir.path(), "help/index.htm"));
  ui::CloseHelp();
  OpenJoinCompany();
  ModalScript script;
  script.Expect(276, [this](DialogDriver& d) {
    d.Key(ui::kVkF1);
    EXPECT_EQ(ui::HelpPageShown(), plat::JoinPath(programDir.path(), "help/DLG_HOTKEYS.HTM"));
    d.Key(ui::kVkEscape);
  });
  EXPECT_TRUE(App().Commands().Run(32867));
  EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
  EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(KorvoJoinTest, RecentCompaniesListStoredZeroCounts) {
  const std::string folder = OpenJoinCompany();
  model::AccRec rec;
  model::CAccList::InitAccRec(rec);
  rec.parent = model::kGrpDebtors;
  std::vector<int> debtors;
  for (const char* name : {"Asha Stores", "Bala Agencies", "Chitra Mart"}) {
    rec.name = name;
    debtors.push_back(model::AccList().AddAcc(rec));
    ASSERT_GE(debtors.back(), 0);
  }
  // Two journals of the current year.
  for (int i = 0; i < 2; ++i) {
    model::CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtJournal;
    bookgen::VouGen::Line(v, debtors[0], 100.0 + i);
    bookgen::VouGen::Line(v, debtors[1], -100.0 - i);
    ASSERT_NE(model::VouList().Add(v, {.skipAfterHook = true}), 0);
  }
  rec.parent = model::kGrpItems;
  rec.name = "Rice 25 kg";
  ASSERT_GE(model::AccList().AddAcc(rec), 0);
  // The expected counts from the rows themselves, kind by kind.
  int32_t accounts = 0, items = 0;
  for (int i = 0; i < model::AccList().GetRecCount(); ++i) {
    if (!model::AccList().IsLive(i)) continue;
    const int kind = model::AccList().GetKind(i);
    if (kind == 1) ++items;
    else if (kind != 2) ++accounts;
  }
  ASSERT_GT(accounts, 3);
  ASSERT_EQ(items, 1);
  core::Company().Close(0);
  core::RecentList list;
  ASSERT_TRUE(list.Read(plat::JoinPath(core::Global().ProgramPath(), "reclist")));
  EXPECT_EQ(list.entries[0].folder, folder);
  EXPECT_EQ(list.entries[0].accounts, accounts);
  EXPECT_EQ(list.entries[0].items, items);
  EXPECT_EQ(list.entries[0].vouchers, 2);
}

TEST_F(KorvoJoinTest, LedgerListMissedAnAddedOrDeletedAccount) {
  OpenJoinCompany();
  const int before = App().Frame().Bar().ledger.Count();
  model::AccRec rec;
  model::CAccList::InitAccRec(rec);
  rec.parent = model::kGrpDebtors;
  rec.name = "Devi Traders";
  const int added = model::AccList().AddAcc(rec);
  ASSERT_GE(added, 0);
  EXPECT_EQ(App().Frame().Bar().ledger.Count(), before + 1);
  ASSERT_EQ(model::AccList().DeleteAcc(added), 1);
  EXPECT_EQ(App().Frame().Bar().ledger.Count(), before);
}

TEST_F(KorvoJoinTest, PeriodicRecountWasNeverRequested) {
  OpenJoinCompany();
  // The first tick of the 10-second timer asks for the recount, then every 600th.
  model::VouList().recountDue = false;
  App().Frame().OnTimer120();
  EXPECT_TRUE(model::VouList().recountDue);
  model::VouList().recountDue = false;
  for (int tick = 1; tick < 600; ++tick) App().Frame().OnTimer120();
  EXPECT_FALSE(model::VouList().recountDue);
  App().Frame().OnTimer120();
  EXPECT_TRUE(model::VouList().recountDue);
}

TEST_F(KorvoJoinTest, VoucherBuiltinsOfTheEntryDialogAndTheExportDidNothing) {
  OpenJoinCompany();
  script::CScript s;
  // VouOpenDialog: the entry dialog of the type; Esc leaves nothing stored: 0.
  ModalScript script;
  script.Expect(141, [](DialogDriver& d) { d.Key(ui::kVkEscape); });
  script::CallArgs a;
  a.a[0].word = model::kVtJournal;
  script::CallResult r;
  r.word = -1;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(s, 215, a, r));
  EXPECT_EQ(r.word, 0);
  EXPECT_TRUE(script.Failures().empty()) << script.Failures().front();
  EXPECT_EQ(script.Pending(), 0u);

  // vouExport: a voucher block at the end of what the handle wrote.
  auto voucher = std::make_shared<script::VoucherObject>(core::Company().hdr.curDate);
  voucher->v.hdr.type = model::kVtJournal;
  voucher->v.hdr.vNum = "JV-0077";
  auto file = std::make_shared<script::FileObject>();
  const std::string path = plat::JoinPath(data.path(), "export.txt");
  file->file = std::fopen(path.c_str(), "w+");
  ASSERT_NE(file->file, nullptr);
  std::fputs("first line\n", file->file);
  script::CallArgs e;
  e.a[0].object = voucher.get();
  e.a[1].object = file.get();
  r.word = -1;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(s, 364, e, r));
  EXPECT_EQ(r.word, 1);
  EXPECT_GT(file->position, 11);
  std::fflush(file->file);
  const std::string text = testing_support::ReadFileBytes(path);
  EXPECT_EQ(text.rfind("first line\n", 0), 0u);
  EXPECT_NE(text.find("VouBeg"), std::string::npos) << text;
  EXPECT_NE(text.find("JV-0077"), std::string::npos) << text;
  // A read handle, or no file: false.
  file->mode = 1;
  r.word = -1;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(s, 364, e, r));
  EXPECT_EQ(r.word, 0);
  e.a[1].object = nullptr;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(s, 364, e, r));
  EXPECT_EQ(r.word, 0);
}

}  // namespace

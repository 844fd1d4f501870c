// Samples of the shell's dialogs and the main window over a sample company.
#include "core/store/section.h"
#include "tools/dlgrender/samples.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "testdata/books_gen.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "model/groups/grprec.h"
#include "platform/sys/fs.h"
#include "model/vouchers/store/voulist.h"
#include "model/watch/watch.h"
#include "platform/ui/harness.h"
#include "shell/aboutdlg.h"
#include "shell/hotkeysdlg.h"
#include "shell/korvo_join.h"
#include "shell/korvoapp.h"
#include "shell/shortcuts.h"

namespace dlgrender {
namespace {

const Sample kDlg276{"", 276, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static shell::CHotKeys keys;
  keys.slots[5] = shell::HotKeySlot{shell::kHkVoucher, 4, ""};
  return std::make_unique<shell::CHotKeysDlg>(keys, SampleMenu(), shell::CHotKeysDlg::Ask{.pickMode = false});
}};


const Sample kDlg100{"", 100, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<shell::CAboutDlg>();
}};


// A sample company for the main window: generated books with a year of
// vouchers in a fresh folder under /tmp, made before the program starts up
// and then opened as the program opens a company.
bool MakeSampleBooks(bookgen::Books& books) {
  static char root[] = "/tmp/dlgrender-XXXXXX";
  if (!mkdtemp(root)) return false;
  // The main window loads the compiled scripts from the program's folder:
  // dlgrender's own, beside the built programs.
  std::error_code ignored;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().string();
  std::filesystem::copy_file(plat::JoinPath(program, "browse.ksb"), plat::JoinPath(root, "browse.ksb"), ignored);
  core::Global().SetProgramPath(root);
  if (!bookgen::MakeCompany(root, 40, 6, books)) return false;
  bookgen::VouGen gen(books, 7);
  model::CVoucher v(0);
  core::WriteSection section(core::SectionId::kBulkVouchers);
  for (int i = 0; i < 300; ++i) {
    gen.Next(v);
    if (model::VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, model::VouList().VouCount() - 1);
  }
  section.End();
  core::Company().Close(0);
  // The program fills the company's seams itself as it starts up: the
  // generator's own fillings are undone first, so each seam is filled once.
  bookgen::GeneratedJoins().Reset();
  return true;
}

// Opens the sample books with the user's panel, shortcut set and two pages
// of watches (profit, cash, banks, trade, parties).
bool OpenSampleCompany(const bookgen::Books& books, int variant) {
  core::CCompany& c = core::Company();
  if (!c.Open(books.folder, {.readOnly = variant == 3})) return false;
  c.hdr.name = "Shree Ganesh Enterprises";
  c.hdr.addr1 = "12, Station Road";
  c.hdr.addr2 = "Near Bus Stand";
  c.hdr.addr3 = "Mysore 570001";
  c.hdr.addr4 = "Karnataka";
  c.hdr.lockDate = core::MakeDate(c.hdr.firstMonth + 2, 30) + 1;
  core::UserRec& u = c.CurUser();
  u.name = "MEERA";
  u.shortcutPanel = variant == 2 ? 1 : 0;
  u.shortcutSet = 0;
  const int slots[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 0, 0, 0, 10, 0};
  for (int b = 0; b < 16; ++b) shell::SetShortcutSlot(u, 0, b, slots[b]);
  shell::SetShortcutSetName(u, 0, "Daily Work");
  // Two pages of watches: profit, bank and party balances, a group's total.
  model::Watch().editSetsDialog = [&books](model::CWatch::Pages& pages, int& count) {
    count = 2;
    const char* names[] = {"Daily Position", "Parties"};
    for (int p = 0; p < 2; ++p) {
      pages[size_t(p)] = model::WatchPage{};
      pages[size_t(p)].name = names[p];
    }
    auto add = [&](int page, int kind, int acc) {
      model::WatchItem w = model::CWatch::FreshItem();
      w.kind = kind;
      w.acc = acc;
      pages[size_t(page)].items[size_t(pages[size_t(page)].count++)] = w;
    };
    add(0, model::kWatchNetProfit, 0);
    add(0, model::kWatchAccBal, books.cash);
    for (int b : books.banks) add(0, model::kWatchAccBal, b);
    add(0, model::kWatchAccTrans, books.sales);
    add(0, model::kWatchAccTrans, books.purchase);
    add(0, model::kWatchGrpBal, model::kGrpDebtors);
    add(0, model::kWatchGrpBal, model::kGrpCreditors);
    for (size_t i = 0; i < 12 && i < books.customers.size(); ++i) add(1, model::kWatchAccBal, books.customers[i]);
    return true;
  };
  model::Watch().EditSets(0);
  model::Watch().editSetsDialog = nullptr;
  return true;
}

}  // namespace

int RenderFrame(const std::string& out, int variant) {
  core::CCompany& c = core::Company();
  bookgen::Books books;
  if (variant > 0 && !MakeSampleBooks(books)) {
    std::fprintf(stderr, "dlgrender: could not make the sample company\n");
    return 1;
  }
  shell::CKorvoApp app;
  core::Joins joins;
  shell::StartApplication(app, joins, false);
  if (variant > 0) {
    if (!OpenSampleCompany(books, variant)) {
      std::fprintf(stderr, "dlgrender: could not make the sample company\n");
      return 1;
    }
    // Sample bindings as the hot keys show them.
    const char* keys[] = {"", "Ctrl+A", "Ctrl+V", "Ctrl+I", "F5", "F6", "F7", "F8", "F9", "Ctrl+F12", "Alt+B"};
    const char* actions[] = {"", "Accounts", "Add Voucher", "Items", "Sales", "Purchase", "Receipt", "Payment",
                             "Trial Balance", "Balance Sheet", "Backup Company Data"};
    app.Frame().View().hooks.keyText = [keys](int slot) { return std::string(keys[slot]); };
    app.Frame().View().hooks.actionText = [actions](int slot) { return std::string(actions[slot]); };
    app.Frame().RefreshLedgerCombo();
    app.Frame().FillRegistersCombo();
    app.Frame().Redraw();
  }
  ui::testing::FrameDriver frame(app.Frame().Bars());
  frame.Pump(100);
  bool saved = frame.Render(out);
  if (c.isOpen) c.Close(0);
  if (!saved) {
    std::fprintf(stderr, "dlgrender: could not draw the main window into %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace dlgrender

// dlgrender: draws a dialog by template id into a PNG, for review.
//   dlgrender [<layout set>/]<template id> <out.png> [variant]
//   dlgrender --file <layout.dlg> <out.png> [variant]
//   dlgrender frame <out.png> [variant]   the main window (see RenderFrame)
// (the companion's dialogs are "tamsel/100", "tamsel/102", ...). With --file
// the layout is read from disk (no rebuild needed while tuning it), its faults
// by the layout check are listed on stderr, and its empty fields are filled
// with sample texts.
// The program's own dialogs are drawn through their classes with sample
// contents (message box 188 with variant 0/1/2 for its kind, 3 for a long
// message and 4 for one taller than the screen; rich message 255, Data
// Locking 190, Company Usage 189; 132 0 text, 1 amount, 2 date, 4 integer;
// 135 0 single, 1 multiple); any other layout is drawn as its controls
// stand. Runs on the offscreen platform unless another one is asked for.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/books_gen.h"
#include "core/audit.h"
#include "core/msgbox.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgcheck.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "core/company_context.h"
#include "core/listbox.h"
#include "dialogs/acceptdlg.h"
#include "dialogs/auditdlg.h"
#include "dialogs/calcdlg.h"
#include "dialogs/daterangedlg.h"
#include "dialogs/pickdlg.h"
#include "dialogs/seldlgs.h"
#include "dialogs/basedlg.h"
#include "dialogs/msgdlg.h"
#include "dialogs/retrydlg.h"
#include "dialogs/skin.h"
#include "core/company.h"
#include "model/groups/grprec.h"
#include "model/vouchers/voulist.h"
#include "model/watch/watch.h"
#include "shell/aboutdlg.h"
#include "shell/hotkeysdlg.h"
#include "shell/korvoapp.h"
#include "shell/shortcuts.h"

#include "companion/layouts.h"
#include "companion/mgrdlg.h"
#include "companion/upddlg.h"
#include "companion/userinfodlg.h"
#include "exchange/bkup.h"
#include "exchange/ui/restoredlg.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace {

// Sample names of a small trading company, for the pick lists.
core::ListboxServer& SampleAccounts() {
  static core::ListboxServer list;
  if (list.Count() == 0) {
    const char* names[] = {"A-1 Traders", "Abc Agencies", "Bank of Baroda", "Capital Account", "Cash",
                           "Electricity Charges", "Mysore Stores", "Office Rent", "Purchase Account",
                           "Sales Account", "Shree Ganesh Enterprises", "Telephone Charges", "Vat Payable"};
    list.Alloc(int(std::size(names)));
    for (int i = 0; i < int(std::size(names)); ++i) list.Add(names[i], i);
    list.Sort();
    list.ShowAll();
    list.UncheckAll();
    list.SetCheckEntry(1, true);
    list.SetCheckEntry(6, true);
  }
  return list;
}

const ui::MenuItem& SampleMenu() {
  static ui::MenuItem menu = ui::ParseMenu(R"(popup "&Company"
  item 32843 "&Open ...\tCtrl+O"
  item 32844 "&Close"
end
popup "&Masters"
  item 32801 "&Accounts ...\tCtrl+A"
  item 32802 "&Groups ..."
end
popup "&Vouchers"
end
popup "&Reports"
end
popup "&Utilities"
  item 32830 "&Calculator ...\tF2"
end
popup "&Help"
end
)");
  return menu;
}

// A backup folder with three sample archives (trailers only) for dialog 352.
std::string SampleBackups() {
  char tmpl[] = "/tmp/dlgrender-XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/KORVO901.BKU";
  plat::MakePath(dir);
  struct Sample {
    const char* file;
    const char* name;
    int32_t base, months, vouDate;
  } samples[] = {{"SAMPLE.bku", "Sample Traders", 2024, 14, (26 << 8) | 17},
                 {"GANESH.bku", "Ganesh Hardware Stores", 2023, 26, (38 << 8) | 30},
                 {"AMBIKAENT.bku", "Ambika Enterprises", 2025, 5, (5 << 8) | 8}};
  for (const Sample& s : samples) {
    const std::string path = plat::JoinPath(dir, s.file);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) continue;
    std::fputs("PK", f);
    std::fclose(f);
    exchange::BkuInfo info;
    info.name = s.name;
    info.version = exchange::BkuInfo::kVersion;
    info.backupTime = 1765700000u;
    info.baseYear = s.base;
    info.lastMonth = s.months;
    info.lastVouDate = s.vouDate;
    info.magic = exchange::BkuInfo::kMagic;
    exchange::AppendBkuInfo(path, info);
  }
  return dir;
}

std::unique_ptr<ui::Dialog> MakeDialog(int id, int variant) {
  switch (id) {
    case 132: {
      switch (variant) {
        case 1:
          return std::make_unique<shell::CAcceptDlg>(shell::CAcceptDlg::kAmount, "Closing Balance", -1, 0, nullptr,
                                                     -15250.5, 0, true, -1);
        case 2: {
          auto dlg = std::make_unique<shell::CAcceptDlg>(shell::CAcceptDlg::kDate, "Stock Check Date", -1, 0, nullptr,
                                                         0, 0, false, -1);
          dlg->date = core::MakeDate(core::CompanyCtx().firstMonth + 5, 30);
          return dlg;
        }
        case 4:
          return std::make_unique<shell::CAcceptDlg>(shell::CAcceptDlg::kInt, "Number of Copies", -1, 0, nullptr, 0, 2,
                                                     false, -1);
        default:
          return std::make_unique<shell::CAcceptDlg>(shell::CAcceptDlg::kText, "Enter new name", -1, 52,
                                                     "Shree Ganesh Enterprises", 0, 0, false, -1);
      }
    }
    case 135:
      return std::make_unique<shell::CLstDlg>(&SampleAccounts(), variant ? "Select Accounts" : "Select Account",
                                              variant != 0, 6, false);
    case 273: {
      auto dlg = std::make_unique<shell::CRadioListDlg>("What to Print", false);
      dlg->AddChoice("&Current Voucher", 1);
      dlg->AddChoice("&All Vouchers in the List", 2);
      dlg->AddChoice("&Selected Vouchers", 3);
      return dlg;
    }
    case 286: {
      static core::DateRange range{core::MakeDate(core::CompanyCtx().firstMonth, 1),
                                   core::MakeDate(core::CompanyCtx().firstMonth + 2, 30)};
      return std::make_unique<shell::CDateRangeDlg>(&range);
    }
    case 103:
      return std::make_unique<shell::CCalcDlg>();
    case 198: {
      auto dlg = std::make_unique<shell::CSelDriveDlg>(
          true, "Select Drive to Backup Data To\n(The backup will be created in KORVO901.BKU directory");
      dlg->listDrives = [] {
        return std::vector<plat::Drive>{{"/", plat::DriveType::kFixed},
                                        {"/home", plat::DriveType::kFixed},
                                        {"/media/usb-backup", plat::DriveType::kRemovable},
                                        {"/mnt/office-server", plat::DriveType::kNetwork}};
      };
      return dlg;
    }
    case 278:
      return std::make_unique<shell::CSelMenuDlg>(SampleMenu());
    case 276: {
      static shell::CHotKeys keys;
      keys.slots[5] = shell::HotKeySlot{shell::kHkVoucher, 4, ""};
      return std::make_unique<shell::CHotKeysDlg>(keys, SampleMenu(), false);
    }
    case 100:
      return std::make_unique<shell::CAboutDlg>();
    case 188: {
      const char* texts[3] = {
          "The company has been opened.\n\nThe financial year is 2025-26.",
          "Do you wish to delete the account 'Office Rent' ?\n\nThe account has no vouchers.",
          "The amount is too big.\n\nAmounts above 999,999,999,999 cannot be entered.",
      };
      if (variant == 3)  // a long message: the box grows
        return std::make_unique<shell::CMsgBoxDlg>(
            core::FormatMsgId(57760, "/srv/korvo/data/sample.cmp", "/srv/korvo/data", "/srv/korvo/data/sample.cmp",
                              "/srv/korvo/data/sample.new", "/srv/korvo/data/sample.cmp"),
            2);
      if (variant == 4) {  // longer than the screen: the text scrolls
        std::string text;
        for (int i = 1; i <= 80; ++i) text += "Line " + std::to_string(i) + " of a very long message.\n";
        return std::make_unique<shell::CMsgBoxDlg>(text, 0);
      }
      int kind = variant < 0 || variant > 2 ? 0 : variant;
      return std::make_unique<shell::CMsgBoxDlg>(texts[kind], kind);
    }
    case 255:
      return std::make_unique<shell::CRtfMsgDlg>(
          "{Lb}Welcome to KORVO{}\n\nYour company {b}Sample Traders{} is open. Use the {bl}Masters{} menu to add "
          "accounts and items, and {bl}Vouchers{} to enter your transactions.\n\nPress {b}F1{} in any dialog for help "
          "about it.",
          true);
    case 190:
      return std::make_unique<shell::CRetryDlg>("/srv/korvo/data/sample.cmp/access");
    case 189: {
      std::vector<core::AudSlot> periods(3);
      const char* users[3] = {"ADMIN", "Meera", "Ravi"};
      for (int i = 0; i < 3; ++i) {
        periods[size_t(i)].user = users[i];
        periods[size_t(i)].computer = "COUNTER-" + std::to_string(i + 1);
        periods[size_t(i)].start = 1765700000 + i * 7200;
        periods[size_t(i)].duration = 3600 + i * 125;
        periods[size_t(i)].added = 12 * i;
        periods[size_t(i)].edited = i;
      }
      return std::make_unique<shell::CShowAuditDlg>(periods);
    }
    case 352:
      return std::make_unique<exchange::CRestoreDlg>(SampleBackups(), nullptr);
    default:
      return nullptr;
  }
}

// Any other layout, its empty fields filled with sample texts.
class SampleDlg : public shell::CBaseDlg {
 public:
  explicit SampleDlg(int id) : shell::CBaseDlg(id, nullptr, "", 1, 0, 1) {}

 protected:
  bool OnInitDialog() override {
    shell::CBaseDlg::OnInitDialog();
    for (const ui::CtrlTemplate& c : Template().controls) {
      if (c.id == -1) continue;
      switch (c.kind) {
        case ui::CtrlKind::kEdit:
        case ui::CtrlKind::kRich:
          if (GetText(c.id).empty()) SetText(c.id, "Sample text");
          break;
        case ui::CtrlKind::kStatic:
          if (GetText(c.id).empty()) SetText(c.id, "Sample text");
          break;
        case ui::CtrlKind::kCombo:
        case ui::CtrlKind::kList:
          for (const char* item : {"Cash", "Sales Accounts", "Sundry Debtors"}) AddString(c.id, item);
          if (c.kind == ui::CtrlKind::kCombo) SetCurSel(c.id, 0);
          break;
        case ui::CtrlKind::kListView:
          AddColumn(c.id, "Name", 60);
          AddColumn(c.id, "Amount", 40, true);
          AddRow(c.id, {"Cash", "1,250.00"});
          AddRow(c.id, {"Sales Accounts", "48,000.00"});
          break;
        default:
          break;
      }
    }
    return true;
  }
};

// The companion's dialogs with sample contents; its other layouts as they stand.
std::unique_ptr<ui::Dialog> MakeCompanionDialog(int id, int variant) {
  switch (id) {
    case 102: {
      static companion::MgrSettings settings;
      static companion::BackupService service("/srv/korvo", {"/srv/korvo"}, "/srv/korvo/KORVO901.KBK");
      return std::make_unique<companion::CMgrDlg>("/srv/korvo", settings, service);
    }
    case 100:
      return std::make_unique<companion::CAboutDlg>();
    case 131: {
      static companion::MgrSettings settings;
      settings.user.name = "Asha Rao";
      settings.user.address = "12 Hill Road, Shivaji Nagar";
      settings.user.city = "Pune";
      settings.user.state = "Maharashtra";
      settings.user.country = "India";
      settings.user.zip = "411005";
      settings.user.email = "asha@example.com";
      return std::make_unique<companion::CUserInfoDlg>(settings, "/tmp");
    }
    case 134: {
      const char* replies[3] = {"BEGIN\nUPTODATE\n",
                                "BEGIN\nCHANGED\n902133\nFaster trial balance and ledgers\r\nBackup archives any "
                                "zip tool reads\r\nNew price list report\r\nMORE\nEND\n",
                                "no answer"};
      return std::make_unique<companion::CUpdDlg>(replies[variant < 0 || variant > 2 ? 0 : variant], "/tmp");
    }
    default:
      return std::make_unique<ui::Dialog>(companion::kLayoutSet, id);
  }
}

// A sample company for the main window: generated books with a year of
// vouchers in a fresh folder under /tmp, made before the program starts up
// and then opened as the program opens a company.
bool MakeSampleBooks(bookgen::Books& books) {
  static char root[] = "/tmp/dlgrender-XXXXXX";
  if (!mkdtemp(root)) return false;
  core::Global().SetProgramPath(root);
  if (!bookgen::MakeCompany(root, 40, 6, books)) return false;
  bookgen::VouGen gen(books, 7);
  model::CVoucher v(0);
  core::StartCritical(1);
  for (int i = 0; i < 300; ++i) {
    gen.Next(v);
    if (model::VouList().Add(v, 1, 0)) gen.Added(v, model::VouList().VouCount() - 1);
  }
  core::EndCritical();
  core::Company().Close(0);
  return true;
}

// Opens the sample books with the user's panel, shortcut set and two pages
// of watches (profit, cash, banks, trade, parties).
bool OpenSampleCompany(const bookgen::Books& books, int variant) {
  core::CCompany& c = core::Company();
  if (!c.Open(books.folder, "", 0, 0, variant == 3, 0, 0)) return false;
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

// The main window: variant 0 without a company, 1 with a company and the
// watch panel, 2 with the shortcut sets, 3 read-only.
int RenderFrame(const std::string& out, int variant) {
  core::CCompany& c = core::Company();
  bookgen::Books books;
  if (variant > 0 && !MakeSampleBooks(books)) {
    std::fprintf(stderr, "dlgrender: could not make the sample company\n");
    return 1;
  }
  shell::CKorvoApp app;
  app.InitInstance(false);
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

}  // namespace

int main(int argc, char** argv) {
  bool fromFile = argc > 1 && std::string(argv[1]) == "--file";
  int first = fromFile ? 2 : 1;
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: dlgrender [<layout set>/]<template id> <out.png> [variant]\n"
                         "       dlgrender --file <layout.dlg> <out.png> [variant]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string out = argv[first + 1];
  int variant = argc > first + 2 ? std::atoi(argv[first + 2]) : 0;
  // "tamsel/100" names a layout of the companion's set, "100" one of korvo's.
  std::string name = argv[first];
  std::string layoutSet;
  ui::Application app(argc, argv);
  int id = 0;
  if (fromFile) {
    std::ifstream in(argv[first], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "dlgrender: cannot read %s\n", argv[first]);
      return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ui::DlgTemplate t;
    try {
      t = ui::ParseDlgTemplate(text);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", argv[first], e.what());
      return 1;
    }
    for (const std::string& fault : ui::CheckDlgLayout(t)) std::fprintf(stderr, "%s: %s\n", argv[first], fault.c_str());
    ui::RegisterDlgTemplate(t);
    id = t.id;
  } else {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) layoutSet = name.substr(0, slash);
    id = std::atoi(name.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  }
  int32_t skinWord = 0;
  shell::Skin().LoadUserSkin(skinWord, ".");
  if (!fromFile && name == "frame") return RenderFrame(out, variant);
  // A sample company year: April 2026 to March 2027.
  core::CompanyCtx().bookStart = 2026;
  core::CompanyCtx().booksCount = 24;
  core::CompanyCtx().firstMonth = 3;
  if (!ui::LoadDlgTemplate(id, layoutSet)) {
    std::fprintf(stderr, "dlgrender: no dialog layout %s\n", name.c_str());
    return 1;
  }
  if (!layoutSet.empty() && layoutSet != companion::kLayoutSet) {
    std::fprintf(stderr, "dlgrender: no layout set %s\n", layoutSet.c_str());
    return 1;
  }
  std::unique_ptr<ui::Dialog> dialog =
      layoutSet.empty() ? MakeDialog(id, variant) : MakeCompanionDialog(id, variant);
  if (!dialog) dialog = std::make_unique<SampleDlg>(id);
  bool saved = false;
  ui::testing::ModalScript script;
  script.Expect(id, [&](ui::testing::DialogDriver& d) {
    if (id == 103) d.Type("12500+");  // the calculator with a figure and a pending operator
    d.Pump(50);
    saved = d.Render(out);
    d.dialog().EndDialog(ui::kIdCancel);
  });
  dialog->DoModal();
  if (!saved) {
    std::fprintf(stderr, "dlgrender: could not draw dialog %d into %s\n", id, out.c_str());
    return 1;
  }
  return 0;
}

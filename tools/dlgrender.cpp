// dlgrender: draws a dialog by template id into a PNG, for review.
//   dlgrender [<layout set>/]<template id> <out.png> [variant]
//   dlgrender --file <layout.dlg> <out.png> [variant]
// (the companion's dialogs are "tamsel/100", "tamsel/102", ...). With --file
// the layout is read from disk (no rebuild needed while tuning it), its faults
// by the layout check are listed on stderr, and its empty fields are filled
// with sample texts.
// The program's own dialogs (message box 188 with variant 0/1/2 for its kind,
// 3 for a long message and 4 for one taller than the screen,
// rich message 255, Data Locking 190, Company Usage 189) are drawn with
// sample contents; any other layout is drawn as its controls stand. Runs on
// the offscreen platform unless another one is asked for.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/audit.h"
#include "core/msgbox.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgcheck.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "dialogs/auditdlg.h"
#include "dialogs/basedlg.h"
#include "dialogs/msgdlg.h"
#include "dialogs/retrydlg.h"
#include "dialogs/skin.h"
#include "companion/layouts.h"
#include "companion/mgrdlg.h"
#include "companion/upddlg.h"
#include "companion/userinfodlg.h"
#include "exchange/bkup.h"
#include "exchange/ui/restoredlg.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace {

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

// dlgrender: draws a dialog by template id into a PNG, for review.
//   dlgrender [<layout set>/]<template id> <out.png> [variant]
// (the companion's dialogs are "tamsel/100", "tamsel/102", ...)
// The program's own dialogs (message box 188 with variant 0/1/2 for its kind,
// rich message 255, Data Locking 190, Company Usage 189) are drawn with
// sample contents; any other layout is drawn as its controls stand. Runs on
// the offscreen platform unless another one is asked for.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/audit.h"
#include "platform/ui/app.h"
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
  // A writable array, because mkdtemp replaces the X characters in place.
  char tmpl[] = "/tmp/dlgrender-XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/KORVO901.BKU";
  plat::MakePath(dir);
  struct Sample {
    const char* file;
    const char* name;
    // vouDate packs two numbers into one, the first above the low eight bits: (26 << 8) | 17 is
    // 6673.
    int32_t base, months, vouDate;
  } samples[] = {{"SAMPLE.bku", "Sample Traders", 2024, 14, (26 << 8) | 17},
                 {"GANESH.bku", "Ganesh Hardware Stores", 2023, 26, (38 << 8) | 30},
                 {"AMBIKAENT.bku", "Ambika Enterprises", 2025, 5, (5 << 8) | 8}};
  for (const Sample& s : samples) {
    const std::string path = plat::JoinPath(dir, s.file);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A sample that cannot be created is left out and the others are still made.
    if (!f) continue;
    // Only the two letters a zip file starts with; there are no entries behind them. AppendBkuInfo
    // then adds the trailer by path, so the file is closed first to have these bytes on disk ahead
    // of it.
    std::fputs("PK", f);
    std::fclose(f);
    exchange::BkuInfo info;
    info.name = s.name;
    info.version = exchange::BkuInfo::kVersion;
    // A fixed time, so that repeated runs draw the same picture.
    info.backupTime = 1765700000u;
    info.baseYear = s.base;
    info.lastMonth = s.months;
    info.lastVouDate = s.vouDate;
    info.magic = exchange::BkuInfo::kMagic;
    exchange::AppendBkuInfo(path, info);
  }
  // The folder has to outlast this function, as the dialog is given nothing but its path.
  return dir;
}

// Builds the dialog without showing it; main owns the result and runs it. An id without a case of
// its own gets a plain base dialog, which main has already made sure has a layout.
std::unique_ptr<ui::Dialog> MakeDialog(int id, int variant) {
  switch (id) {
    case 188: {
      const char* texts[3] = {
          "The company has been opened.\n\nThe financial year is 2025-26.",
          "Do you wish to delete the account 'Office Rent' ?\n\nThe account has no vouchers.",
          "The amount is too big.\n\nAmounts above 999,999,999,999 cannot be entered.",
      };
      // The same index picks the text and the kind, so the two stay matched. A variant outside 0
      // to 2 counts as 0: variant 7 draws the first text.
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
      // The rows differ so that each column shows distinct values. The last one, i = 2, gets
      // duration 3850, 24 added and 2 edited; the first shows how zeros are drawn.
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
      return std::make_unique<shell::CBaseDlg>(id, nullptr, "", 1, 0, 1);
  }
}

// The companion's dialogs with sample contents; its other layouts as they stand.
std::unique_ptr<ui::Dialog> MakeCompanionDialog(int id, int variant) {
  // These dialogs take their contents from objects passed to the constructor. The settings and the
  // service are static so that they outlive this call, since the dialog is run only after it has
  // returned.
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
      // One reply for each outcome: nothing new, a list of changes that ends in MORE, and text
      // without the BEGIN line the other two start with. A variant out of range draws the first.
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

// Returns 2 for wrong usage, 1 when the layout is unknown or the picture could not be written, and
// 0 once it is saved.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dlgrender [<layout set>/]<template id> <out.png> [variant]\n");
    return 2;
  }
  // The last argument 0 keeps a platform the caller has already set. This must come before the
  // application object, because Qt reads the variable when that is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // "tamsel/100" names a layout of the companion's set, "100" one of korvo's.
  const std::string name = argv[1];
  // "tamsel/100" splits into the set "tamsel" and id 100, while "100" has no slash and leaves the
  // set empty. Text that is no number gives id 0, which then has to pass the layout check like any
  // other.
  const size_t slash = name.rfind('/');
  const std::string layoutSet = slash == std::string::npos ? std::string() : name.substr(0, slash);
  int id = std::atoi(name.c_str() + (slash == std::string::npos ? 0 : slash + 1));
  std::string out = argv[2];
  int variant = argc > 3 ? std::atoi(argv[3]) : 0;
  ui::Application app(argc, argv);
  int32_t skinWord = 0;
  shell::Skin().LoadUserSkin(skinWord, ".");
  if (!ui::LoadDlgTemplate(id, layoutSet)) {
    std::fprintf(stderr, "dlgrender: no dialog layout %s\n", name.c_str());
    return 1;
  }
  // MakeCompanionDialog builds from the companion's set alone, so a layout found in some other set
  // would be drawn as the wrong dialog.
  if (!layoutSet.empty() && layoutSet != companion::kLayoutSet) {
    std::fprintf(stderr, "dlgrender: no layout set %s\n", layoutSet.c_str());
    return 1;
  }
  std::unique_ptr<ui::Dialog> dialog =
      layoutSet.empty() ? MakeDialog(id, variant) : MakeCompanionDialog(id, variant);
  bool saved = false;
  ui::testing::ModalScript script;
  // The script has to be in place before DoModal, which blocks until the dialog ends. The callback
  // runs inside that call: it lets pending events through, draws, and then ends the dialog,
  // without which DoModal would not return.
  script.Expect(id, [&](ui::testing::DialogDriver& d) {
    d.Pump(50);
    saved = d.Render(out);
    d.dialog().EndDialog(ui::kIdCancel);
  });
  dialog->DoModal();
  // The flag starts as false, so this also catches a callback that never ran, not only a picture
  // that could not be written.
  if (!saved) {
    std::fprintf(stderr, "dlgrender: could not draw dialog %d into %s\n", id, out.c_str());
    return 1;
  }
  return 0;
}

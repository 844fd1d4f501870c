// dlgrender: draws a dialog by template id into a PNG, for review.
//   dlgrender <template id> <out.png> [variant]
//   dlgrender --file <layout.dlg> <out.png> [variant]
// With --file the layout is read from disk (no rebuild needed while tuning
// it), its faults by the layout check are listed on stderr, and its empty
// fields are filled with sample texts.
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

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  bool fromFile = argc > 1 && std::string(argv[1]) == "--file";
  int first = fromFile ? 2 : 1;
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: dlgrender <template id> <out.png> [variant]\n"
                         "       dlgrender --file <layout.dlg> <out.png> [variant]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string out = argv[first + 1];
  int variant = argc > first + 2 ? std::atoi(argv[first + 2]) : 0;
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
    id = std::atoi(argv[1]);
  }
  int32_t skinWord = 0;
  shell::Skin().LoadUserSkin(skinWord, ".");
  if (!ui::LoadDlgTemplate(id)) {
    std::fprintf(stderr, "dlgrender: no dialog layout %d\n", id);
    return 1;
  }
  std::unique_ptr<ui::Dialog> dialog = MakeDialog(id, variant);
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

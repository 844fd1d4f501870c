// dlgrender: draws a dialog by template id into a PNG, for review.
//   dlgrender [<layout set>/]<template id> <out.png> [variant]
//   dlgrender --file <layout.dlg> <out.png> [variant]
//   dlgrender frame <out.png> [variant]   the main window
// (the companion's dialogs are "tamsel/100", "tamsel/102", ...). With --file
// the layout is read from disk (no rebuild needed while tuning it), its faults
// by the layout check are listed on stderr, and its empty fields are filled
// with sample texts.
// Dialogs with a registered sample (samples_*.cpp, one file per folder) are
// drawn through their classes with sample contents; any other layout is drawn
// as its controls stand, its empty fields filled with sample texts. Runs on
// the offscreen platform unless another one is asked for.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/values/company_context.h"
#include "dialogs/basedlg.h"
#include "dialogs/skin.h"
#include "platform/ui/app.h"
#include "platform/ui/dlgcheck.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/harness.h"
#include "tools/dlgrender/samples.h"

namespace {

// Any other layout, its empty fields filled with sample texts.
class SampleDlg : public dialogs::CBaseDlg {
 public:
  explicit SampleDlg(int id) : dialogs::CBaseDlg(id, nullptr, "") {}

 protected:
  bool OnInitDialog() override {
    dialogs::CBaseDlg::OnInitDialog();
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
  dialogs::Skin().LoadUserSkin(skinWord, ".");
  if (!fromFile && name == "frame") return dlgrender::RenderFrame(out, variant);
  // A sample company year: April 2026 to March 2027.
  core::CompanyCtx().bookStart = 2026;
  core::CompanyCtx().booksCount = 24;
  core::CompanyCtx().firstMonth = 3;
  if (!ui::LoadDlgTemplate(id, layoutSet)) {
    std::fprintf(stderr, "dlgrender: no dialog layout %s\n", name.c_str());
    return 1;
  }
  std::unique_ptr<ui::Dialog> dialog;
  if (const dlgrender::SampleMaker* make = dlgrender::FindSample(layoutSet, id)) dialog = (*make)(variant);
  if (!dialog) dialog = layoutSet.empty() ? std::make_unique<SampleDlg>(id) : std::make_unique<ui::Dialog>(layoutSet, id);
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

// CBaseDlg's script panel hooks over CScriptHooks.
#include "shell/script_panels.h"

#include <map>
#include <memory>

#include "dialogs/basedlg.h"
#include "dialogs/scriptdata.h"
#include "dialogs/scriptpanel.h"
#include "browsers/br_builtins.h"
#include "core/company/global.h"
#include "core/values/company_context.h"
#include "dialogs/acceptdlg.h"
#include "platform/sys/fs.h"
#include "platform/ui/busy.h"
#include "platform/ui/sys.h"
#include "printing/band_vars.h"
#include "script/hooks.h"
#include "script/script.h"
#include "script/sys_builtins.h"
#include "script/ui/paneldlg.h"
#include "script/ui/profiledlg.h"
#include "script/ui/scriptform.h"

namespace shell {
namespace {

// A dialog's data table seen through the panel's typed interface. Dates are
// words of their own; they are not handed to integer variables.
class TableData : public script::PanelData {
 public:
  explicit TableData(const dialogs::ScriptDataTable& t) : t_(t) {}
  bool GetWord(size_t n, int32_t& out) const override { return IsWord(n) && t_.Get(n, out); }
  bool GetAmount(size_t n, double& out) const override { return t_.Get(n, out); }
  bool SetWord(size_t n, int32_t value) const override { return IsWord(n) && t_.Set(n, value); }
  bool SetAmount(size_t n, double value) const override { return t_.Set(n, value); }

 private:
  bool IsWord(size_t n) const { return n < t_.Size() && std::holds_alternative<int32_t*>(t_.At(n)); }
  const dialogs::ScriptDataTable& t_;
};

// The dialog's controls as the panel's built-ins reach them.
class DialogWindow : public script::PanelWindow {
 public:
  explicit DialogWindow(dialogs::CBaseDlg& d) : d_(d) {}
  std::string GetText(int id) const override { return d_.HasControl(id) ? d_.GetText(id) : std::string(); }
  void SetText(int id, const std::string& text) override {
    if (d_.HasControl(id)) d_.SetText(id, text);
  }
  void Show(int id, bool show) override {
    if (d_.HasControl(id)) d_.Show(id, show);
  }
  int32_t ComboSel(int id) const override { return d_.GetComboSel(id); }

 private:
  dialogs::CBaseDlg& d_;
};

class PanelJoin : public dialogs::ScriptPanelHooks {
 public:
  int AttachPanel(int dialogId, dialogs::CBaseDlg& dialog) override {
    auto window = std::make_unique<DialogWindow>(dialog);
    const int panel = script::ScriptHooks().AttachPanel(dialogId, window.get());
    if (panel != -1) windows_[panel] = std::move(window);
    return panel;
  }
  void SetPanelData(int panel, const dialogs::ScriptDataTable* data) override {
    if (data) data_[panel] = std::make_unique<TableData>(*data);
    else data_.erase(panel);
    script::ScriptHooks().SetPanelData(panel, data ? data_[panel].get() : nullptr);
  }
  int OnShow(int panel) override { return script::ScriptHooks().OnShow(panel); }
  void OnKillFocus(int panel, int id) override { script::ScriptHooks().OnKillFocus(panel, id); }
  void OnSetFocus(int panel, int id) override { script::ScriptHooks().OnSetFocus(panel, id); }
  void OnClick(int panel, int id) override { script::ScriptHooks().OnClick(panel, id); }
  int Validate(int panel) override { return script::ScriptHooks().Validate(panel); }
  void DetachPanel(int panel) override {
    script::ScriptHooks().DetachPanel(panel);
    data_.erase(panel);
    windows_.erase(panel);
  }

 private:
  std::map<int, std::unique_ptr<TableData>> data_;
  std::map<int, std::unique_ptr<DialogWindow>> windows_;
};

// The browsers' host seam with the scripts' windows added.
class WindowSeam : public browsers::BrowserHostSeam {
 public:
  void ShowPanel(script::CScript& s, int panel) override {
    if (panel < 0 || panel >= s.File().Count(script::kTabDrawPanels)) return;
    script::CScriptPanelDlg dlg(s, panel);
    dlg.DoModal();
  }
  int ShowForm(script::CScript& s, int form, int focusField) override {
    if (form < 0 || form >= s.File().Count(script::kTabForms)) return 0;
    script::CScriptForm dlg(s, form, focusField);
    return dlg.DoModal() == ui::kIdOk ? 1 : 0;
  }
  void PostCommand(int commandId) override {
    if (runCommand) runCommand(commandId);
  }
  // The files of the type the script names, a name typed without an
  // extension taking the type's; the picker starts in the folder a file of
  // the type was last chosen from, else in the data folder.
  bool SelectFile(const std::string& extension, std::string& path) override {
    const script::PickFileType type = script::PickFileTypeOf(extension);
    const auto last = lastFolder_.find(type.filter);
    std::string chosen = last != lastFolder_.end() ? last->second : core::Global().DataPath();
    std::string caption = pickCaption;
    if (caption.empty()) caption = "Choose a file: " + type.filter.substr(0, type.filter.find(" ("));
    if (!ui::PickOpenFileOfType(caption, type.filter, type.suffix, chosen)) return false;
    lastFolder_[type.filter] = plat::ParentFolder(chosen);
    path = chosen;
    return true;
  }
  bool AskAmount(const std::string& prompt, double& amount) override {
    return dialogs::AskAmount(prompt, amount, false, core::CompanyCtx().decimals, 0) == 1;
  }
  std::function<bool(int)> runCommand;
  std::string pickCaption;
  void ForgetFolders() { lastFolder_.clear(); }

 private:
  std::map<std::string, std::string> lastFolder_;  // by the picker's filter
};

WindowSeam& Seam() {
  static WindowSeam seam;
  return seam;
}

PanelJoin& Join() {
  static PanelJoin join;
  return join;
}

// The print-format variables as Insert Variable lists them: the display
// name, the picker mask (0 for the rows pickers do not offer) and, as
// "Advanced", the codes that take operands.
std::vector<script::PrintVarRow> PrintVarRows() {
  std::vector<script::PrintVarRow> rows;
  rows.reserve(printing::kVarDefCount);
  for (const printing::VarDef& v : printing::kVarDefs) rows.push_back({v.display, v.pickMask, v.opCount > 0});
  return rows;
}

}  // namespace

void JoinScriptPanels(std::function<bool(int)> runCommand, core::Joins& joins) {
  // The scripts' one host: the browsers run through it too (a
  // BrowserHostSeam), and a second host is refused here by name.
  joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&Seam()));
  dialogs::SetScriptPanelHooks(&Join());
  Seam().runCommand = std::move(runCommand);
  script::PrintVarTable() = PrintVarRows;
  // A script that runs on sees Ctrl+Break and the time since the program
  // last waited on the person in the window layer.
  script::RunWatch& watch = script::Watch();
  joins.Fill(watch.breakPressed, [] { return ui::BreakKeyPressed(); });
  joins.Fill(watch.sinceWoke, [] { return ui::MsSinceWoke(); });
  joins.Fill(watch.catchBreak, [](bool on) { ui::CatchBreak(on); });
  joins.Hold(core::Listening([] {
    if (dialogs::GetScriptPanelHooks() == &Join()) dialogs::SetScriptPanelHooks(nullptr);
    Seam().runCommand = nullptr;
    Seam().ForgetFolders();
    script::PrintVarTable() = nullptr;
  }));
}

PickCaption::PickCaption(std::string caption) : before_(std::move(caption)) { std::swap(before_, Seam().pickCaption); }

PickCaption::~PickCaption() { Seam().pickCaption = std::move(before_); }

}  // namespace shell

// The script browser runner: runs a browser of a script (parameter handler,
// private period, passes of generating, showing and acting on the window's
// end code), opens browser groups by name and nests drill-downs. The window
// comes in through BrowserView; one runner serves the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browsers/browse_context.h"
#include "browsers/browser_view.h"
#include "browsers/report_rights.h"
#include "browsers/svbr_file.h"
#include "ids/commands.h"
#include "core/host/seam.h"

namespace script {
class CScript;
struct Period;
}

namespace browsers {

inline constexpr int kMsgBadVoucherBrowser = 65111;
// A browser whose attribute and setup handlers make no definition
// (brSetAttrib): its attribute handler missing or never calling it.
inline constexpr int kMsgNoDefinition = 65120;

// End codes the runner acts on without the window.
enum BrEndCode : int {
  kEndClose = 2,
  kEndMode = 33003,
  kEndCusCols = 108,
  kEndMinimise = 107,
  kEndAccount = cmdid::browser::AccLedger,
  kEndAccBal = cmdid::browser::AccBalances,
  kEndGrpLed = cmdid::browser::GrpLedger,
  kEndGrpBal = cmdid::browser::GrpBalances,
  kEndEditAcc = cmdid::browser::EditAccount,
  kEndRegenerate = 33004,
  kEndSave = cmdid::browser::Save,
  kEndMenuCmd = cmdid::browser::Jump,
  kEndDateRange = cmdid::browser::DateRange,
  kEndCloseAll = cmdid::browser::Close,
};

class BrRunner {
 public:
  // The window; without one a pass generates its rows and ends as if closed
  // (every browser of the program would close at once).
  core::InterfaceSeam<BrowserView> view{"Runner().view"};
  void SetView(BrowserView* v) { view.Set(v); }
  // The browse script, whose groups the drill-down codes open by name.
  core::Seam<script::CScript*()> browseScript{"Runner().browseScript"};
  // The script menu command of end code 1455 (filled by the script menus).
  core::Seam<void(script::CScript&, int32_t command, script::BrowseContext&)> runMenuCommand{"Runner().runMenuCommand"};
  // The date-range (or as-on date) dialog of end code 1072 on the active period.
  core::Seam<void(script::Period& period, uint32_t brFlags)> dateRange{"Runner().dateRange"};
  // The Edit Account dialog of end code 33000 and Save Browser of 1669.
  core::Seam<void(int32_t account)> editAccount{"Runner().editAccount"};
  core::Seam<void(script::BrowseContext&)> saveBrowser{"Runner().saveBrowser"};
  // End code 107: minimises the main window and dispatches messages until it
  // is restored or maximised (or cannot be minimised, the company closes or
  // the program quits). Filled by the shell; nothing when unset.
  core::Seam<void()> minimise{"Runner().minimise"};

  // Runs browser `index` of `script`; skipParam suppresses its parameter handler.
  // With `saved` the run takes the saved browser's period, account, filter,
  // voucher selection, sort keys, options, columns and texts; its parameter
  // handler runs only when the saved browser asks for it.
  void RunBrowser(script::CScript& script, int index, int skipParam, const SvBrFile* saved = nullptr);
  // Runs the remembered (or default) browser of the group named `name`.
  void OpenBrowser(script::CScript& script, const std::string& name, int skipParam);
  // Runs the remembered or default browser of group `group`.
  void RunGroup(script::CScript& script, int group, int skipParam);
  // One pass of building, showing and acting; 1 when the window named
  // another browser of the group (in *next), else 0.
  int RunBrOnce(script::CScript& script, int index, int32_t* next, const SvBrFile* saved = nullptr);

  // What browser `index` of `script` needs: for the browse script's
  // browsers the table's need of their group; a browser of another script
  // is guarded by that script's own menu items.
  ReportNeed NeedOf(const script::CScript& script, int index);
  // 1 when the current user may open browser `index` of `script`; 0 told
  // (with `show`) and refused.
  int MayRun(const script::CScript& script, int index, int show) { return MayOpen(NeedOf(script, index), show); }

  // The relayout flag: the main frame sets it after it was restored or
  // maximised; the next pass lays its window out again.
  void RequestRelayout() { relayout_ = true; }
  bool RelayoutDue() const { return relayout_; }

  int Depth() const { return depth_; }
  // The drill-down value the window left last.
  int32_t DrillValue() const { return drill_; }
  // The browse context of the innermost running browser (or parameter
  // handler), null when none; the browser built-ins work on it.
  script::BrowseContext* Current() const { return stack_.empty() ? nullptr : stack_.back(); }

 private:
  bool BuildColumns(script::CScript& script, script::BrowseContext& ctx, const uint8_t* rec, bool fromDyn);
  bool Pass(script::CScript& script, script::BrowseContext& ctx, const uint8_t* rec);
  void OpenByKind(int32_t value, int kind, const char* name);
  // The steps of RunBrOnce. The columns with the user's choices and the
  // options (the path of the custom-column file returned); one showing of
  // the window with its trail and saved layout (the end code returned).
  std::string SetUpColumns(script::CScript& script, script::BrowseContext& ctx, const uint8_t* rec,
                           const SvBrFile* saved);
  int ShowOnce(script::BrowseContext& ctx, const uint8_t* rec, const std::string& cusPath);
  // What an end code of the window leads to: another pass, the end of the
  // run, or the end naming another browser of the group.
  enum class AfterEnd { kStay, kLeave, kNext };
  AfterEnd ActOnEnd(script::CScript& script, script::BrowseContext& ctx, const uint8_t* rec, int code, int32_t value);
  // kEndAccount: the ledger browser of the account's kind.
  void OpenLedgerOf(script::Period& period, int32_t value);
  // kEndEditAcc: Edit Account on the period's account, unless it is locked.
  void EditCurrentAccount(const script::Period& period);

  // Pushes a context for the lifetime of a scope.
  struct Enter {
    Enter(BrRunner& r, script::BrowseContext& c) : runner(r) { r.stack_.push_back(&c); }
    ~Enter() { runner.stack_.pop_back(); }
    BrRunner& runner;
  };

  std::vector<script::BrowseContext*> stack_;
  int depth_ = 0;
  int closeAll_ = 0;
  int32_t drill_ = 0;
  bool relayout_ = false;
};

// The runner of the program.
BrRunner& Runner();

// Script Browsers: every browser of `script` by name in the picker "Select
// Browser"; the chosen one runs. Nothing for a script that is not loaded or
// has no browsers.
void SelectBr(script::CScript& script);

// True when the browser of `def` has a command handler of its own (it takes
// Enter on its key column and the window's other end codes).
bool HasCommandHandler(const BrDef& def);

// The browser group named `name` (without case) in `script`, -1 none.
int FindBrGroup(const script::CScript& script, const std::string& name);

}  // namespace browsers

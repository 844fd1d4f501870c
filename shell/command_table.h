// The command table: command id -> enable rule + handler. Every way of
// running a command (menu, toolbar, accelerator, hot key, shortcut button,
// script, dialog button) goes through Run, which tests the enable rule just
// before it runs the handler. Each subsystem registers its own handlers; a
// command without a handler is disabled.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace shell {

// Option flags of a command's rule.
enum CmdOption : int32_t {
  kCmdConsolidated = 0x1,     // only in a consolidated company
  kCmdNotConsolidated = 0x2,  // only in a company that is not consolidated
  kCmdCostCentres = 0x8,      // only with cost centres on
  kCmdInventory = 0x10,       // only with inventory on
};

// One row of the enable table: the rights (masks A and B of the user's
// record) and whether the command changes data.
struct CmdRule {
  int32_t id;
  int32_t options;
  uint32_t maskA;
  uint32_t maskB;
  int32_t write;
};

// The rows, in their order; FindCmdRow gives a row's index or -1.
const std::vector<CmdRule>& CommandRules();
int FindCmdRow(int id);

struct CmdState {
  bool enabled = false;
  bool checked = false;
};

// Ids of the commands that scripts add to the menus: from 34000 (the
// program's standard commands 57xxx lie above the range and keep their own
// rules); those up to 34200 reach the script engine's handler.
constexpr int kFirstScriptCmd = 34000;
constexpr int kLastScriptCmdHandled = 34200;
constexpr int kLastScriptCmd = 34999;
constexpr bool IsScriptCommand(int id) { return id >= kFirstScriptCmd && id <= kLastScriptCmd; }

class CommandTable {
 public:
  using Handler = std::function<void()>;
  using Update = std::function<CmdState()>;

  void Register(int id, Handler handler);
  // A command with its own update handler (it wins over the table's rule).
  void RegisterUpdate(int id, Update update);
  // A command whose right is asked of `may` (show 0: quietly; 1: a refusal
  // told) instead of a row of the table: enabled while it allows.
  void RegisterGuard(int id, std::function<int(int show)> may);
  // The script engine's commands (ids from 34000): enabled as it says, run
  // for ids up to 34200. `refused` tells a person why a disabled one (a hot
  // key, a command a script sends) ran nothing; it never runs it.
  void SetScriptCommands(std::function<bool(int id)> isEnabled, std::function<void(int id)> run,
                         std::function<void(int id)> refused = {});

  bool HasHandler(int id) const;
  // The state a menu item, toolbar button or hot key shows now.
  CmdState State(int id) const;
  // Runs the command when it is enabled now; false when it was not run.
  // A command refused by the user's rights (or a read-only open) is told
  // why (57727, 57726) on every route that reaches here: hot keys, the
  // toolbar, a script's command.
  bool Run(int id);

 private:
  void TellRefusal(int id) const;

  std::map<int, Handler> handlers_;
  std::map<int, Update> updates_;
  std::map<int, std::function<int(int)>> guards_;
  std::function<bool(int)> scriptEnabled_;
  std::function<void(int)> scriptRun_;
  std::function<void(int)> scriptRefused_;
};

// The table's rule for a command with a row, over the open company: rights
// (a write fails read-only) and the company options. True without a row.
bool RuleAllows(int id);

// Commands that need no open company (the rest are disabled without one).
bool WorksWithoutCompany(int id);

}  // namespace shell

// CScript: one loaded compiled script with its tables, its variables and its
// persistent values, and the interpreter that runs its statement lists.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/host/quiet.h"
#include "core/store/aside.h"
#include "core/store/section.h"
#include "model/accounts/masterpick.h"
#include "model/lock_refusal.h"
#include "platform/sys/codec.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"
#include "script/builtins.h"
#include "script/run_watch.h"
#include "script/seams.h"

namespace model {
class CVoucher;
}

namespace script {

class PanelData;
class PanelWindow;

// {year start, from, to, current account (-1 none)}: the period scripts and
// browsers work on. Dates are packed dates.
struct Period {
  int32_t yearStart = -1;
  int32_t from = -1;
  int32_t to = -1;
  int32_t curAcc = -1;
};

// Message ids of the engine.
constexpr int kMsgScriptDamaged = 65101;
constexpr int kMsgBuiltinMissing = 65102;
// Run-time errors: the script stops with the message, its name and the line.
constexpr int kMsgTextTooLong = 65103;
constexpr int kMsgScriptNoMemory = 65104;
// A run stopped in its own section whose writes there could not be undone.
constexpr int kMsgStoppedKept = 65109;
// A run-time error (its text the placeholder) ended a run inside its own
// batch, which was rolled back whole.
constexpr int kMsgErrorUndone = 65222;
// FailScript ended a run inside its own batch, which was rolled back whole.
constexpr int kMsgFailedUndone = 65223;

// The longest text a script may hold: far above any text a built-in gives
// or a file line holds, far below what would exhaust the memory. A text
// that would grow past it stops the script.
constexpr size_t kMaxScriptText = size_t(4) << 20;

class CScript {
 public:
  CScript();
  ~CScript();
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;

  // Loads "<name>.ksb" from the program folder (fromProgramFolder != 0) or
  // the company folder; reads the persistent values and runs the on-load
  // handler. 1 when loaded. A damaged file is refused with a message.
  int Load(const std::string& name, int fromProgramFolder);
  // Loads from bytes already read (path names the file in messages).
  int LoadBytes(const std::string& name, const std::string& path, const uint8_t* data, size_t size);
  void LoadVars();
  void SaveVars();
  void FreeTables();
  void ResetContext();
  const std::string& GetName() const { return name_; }
  bool IsLoaded() const { return loaded_; }
  // FailScript clears it: the script keeps its tables but runs nothing more.
  void SetLoaded(bool on) { loaded_ = on; }
  // For tests that run damaged or hostile files: once this many statement
  // lists and statements have been started, every running list ends (0, the
  // default, sets no limit).
  void SetStepLimit(uint64_t steps) {
    stepLimit_ = steps;
    steps_ = 0;
  }
  // Counts `steps` against the step limit for work heavier than a statement
  // (a browser run builds its tables and reads the user's files); false when
  // the limit is reached and the work should not start.
  bool ChargeSteps(uint64_t steps) {
    steps_ += steps;
    return Running();
  }
  const KsbFile& File() const { return file_; }
  KsbFile& File() { return file_; }
  // The ".cnf" file of the persistent values.
  std::string VarsPath() const;

  // Running. An outermost call (not from a running list of this script) is
  // the engine's boundary: a run-time error or a failed allocation below it
  // ends the run there with its message; the script stays loaded.
  void Exec(int32_t first, const RunArgs& args);
  void Exec(int32_t first) { Exec(first, RunArgs{}); }
  // Runs the named command (the browse script's workbook imports). The
  // refusals the books give its master creators meanwhile are kept for the
  // command's summary, not told a box each: its next Alert names them, and
  // those no Alert named are told once the command has ended.
  void RunCommand(const std::string& name);
  // A master creator's refusal: kept while a command runs, else told now.
  void TellRefusal(const model::MasterRefusal& why);
  // The words of the refusals kept, each once with how many times it was
  // met, for a summary (empty when none); they are no longer kept.
  std::string TakeKeptRefusals();
  // Asked by a built-in before it writes the company's books or a file in
  // its folder: 0 when it may, else the closure's refusal (57726 read-only
  // open, 57727 Read Only Access), which is told once per run of the
  // script (not a box per call) once its sections have ended, or named in
  // the summary of a command run by name.
  int RefuseIfClosed();
  // The header's handlers (statement index at a header offset) with no context.
  void RunHandler(int headerOffset);

  // Whether the script is loaded with a handler at `headerOffset` (hdr::k...).
  bool HasHandler(int headerOffset) const;
  // Event hooks and dialog panels (script_hooks.cpp). A handler entry point
  // returns 0 without running anything when the script is not loaded or has
  // no handler, else 1 after running it.
  int OnCompanyOpen();
  int AfterVouAdd(model::CVoucher& v);
  int BeforeVouAdd(model::CVoucher& v);
  int BeforeVouDelete(model::CVoucher& v);
  int BeforeVouEdit(model::CVoucher& v);
  int OnAccListFilter(int a, int b, int c);
  int OnItemEvent1();
  int OnItemEvent2();
  // The index of the first panel whose key is idd, -1 none.
  int AttachPanel(int idd, PanelWindow* window = nullptr);
  // The attached panel's dialog; null when the panel is not attached or has none.
  PanelWindow* PanelWindowOf(int index) const;
  bool PanelAttached(int index) const { return panels_.count(index) != 0; }
  void DetachPanel(int index);
  // The dialog's data (not owned; valid until DetachPanel).
  void SetPanelData(int index, const PanelData* data);
  int OnPanelShow(int index);
  int OnPanelValidate(int index);
  int OnPanelKillFocus(int index, int id);
  int OnPanelSetFocus(int index, int id);
  int OnPanelClick(int index, int id);
  void BindPanelIn(int index);
  void BindPanelOut(int index);
  // The control a panel's validation named (-1 none), set by a built-in.
  int32_t PanelFailCtl(int index) const;
  void SetPanelFailCtl(int index, int32_t control);

  // Tooling (script_tools.cpp): the pickers of a command or a drawn panel,
  // which run or show the choice, and the lines of the Profile dialog.
  void SelectCommand();
  void SelectPanel();
  std::vector<std::string> ProfileLines() const;
  // A text of the string pool (empty for an offset outside it).
  std::string PoolString(int32_t offset) const { return PoolText(offset); }

  // Operand readers.
  int GetType(int32_t op) const;
  double GetAmount(int32_t op);
  int32_t GetInt(int32_t op);
  int32_t GetAcc(int32_t op) { return GetInt(op); }
  int32_t GetGrp(int32_t op) { return GetInt(op); }
  int32_t GetDate(int32_t op) { return GetInt(op); }
  int32_t GetBool(int32_t op) { return GetInt(op); }
  int32_t GetHandle(int32_t op) const;
  std::optional<std::string> GetString(int32_t op);
  void CallForEffect(int32_t op);

  // Stops the running statement lists with message `msgId` (kMsgTextTooLong,
  // kMsgScriptNoMemory), naming the script and the running statement's line;
  // once per run.
  void RuntimeError(int msgId);
  // Whether a text of `size` bytes may be made; false after stopping the run
  // with kMsgTextTooLong.
  bool TextFits(size_t size);
  // The source line of the running statement (0 when none runs).
  int32_t RunningLine() const { return line_; }
  // Loaded, not stopped by an error or the watch, within the step limit:
  // statements may run. Loops over the books end when it turns false.
  bool Running() const {
    return loaded_ && !stopped_ && !watch_.Stopping() && (stepLimit_ == 0 || steps_ < stepLimit_);
  }
  // The latest run of this script, or the run it is part of, was stopped by
  // the watch (run_watch.h): a handler so stopped is a failed one.
  bool RunStopped() const { return runStopped_ || watch_.Stopping(); }

  // Expression evaluators.
  double EvalAmount(int32_t e);
  int32_t EvalInt(int32_t e);
  std::optional<std::string> EvalString(int32_t e);
  int32_t EvalHandle(int32_t e);
  int EvalCond(int32_t e);

  // Built-in dispatchers.
  double CallNumeric(int32_t op);
  int32_t CallGeneral(int32_t op);
  std::optional<std::string> CallString(int32_t op);

  // Variables.
  int VarCount() const { return int(vals_.size()); }
  int FindVar(const std::string& name) const;  // case-insensitive; -1 none
  int VarType(int v) const;
  double VarAmount(int v) const;
  int32_t VarWord(int v) const;
  const std::optional<std::string>& VarText(int v) const;
  ScriptObject* VarObject(int v) const;
  // The variable's object shared, for a caller that must keep it alive while
  // script code it runs may replace or release the variable.
  std::shared_ptr<ScriptObject> VarObjectRef(int v) const;
  void SetVarAmount(int v, double x);
  void SetVarWord(int v, int32_t x);
  void SetVarText(int v, std::optional<std::string> text);
  void SetVarObject(int v, std::shared_ptr<ScriptObject> object);

  // Script state read and set by statements, hooks and built-ins.
  int32_t result = 0;  // a handler's answer: 1 allows, 0 refuses
  int32_t eventArg1 = -1, eventArg2 = 0, eventArg3 = 0;
  int32_t eventValue = 0;
  int32_t formFieldKey = -1;
  std::string formTitle;
  int32_t loadWord = 0;  // cleared at load, read by a built-in
  // The masters this script's finds, creations and pickers returned, each
  // row as it was then (its latest return): a voucher line set from the row
  // names that master, and the save refuses it when another took the row.
  std::vector<model::MasterPick> found;
  int stopFlag = 0;      // set by SelectFailed
  int nestedParam = 0;
  // Sections StartExclusive began and EndExclusive has not ended: an entry
  // point that returns with some open has them ended for it.
  std::vector<std::unique_ptr<core::WriteSection>> exclusiveOpen;
  // While the script waits on the person (a pick list, a form, a file or an
  // amount asked, a voucher dialog, a browser): the sections held, when
  // their holders allow it (the run's own sections, a report's read
  // section), are set aside for the wait (core::SetAside: what was written
  // in them is committed) and entered again after it. One that cannot be
  // had again is gone, as if EndExclusive had ended it; a report whose read
  // section another computer wrote under meanwhile is stopped, since what
  // its rows read before no longer holds.
  // Inside the run's own batch (a script's section held outermost) the wait
  // is asked with the batch held (core::SetAside leaves it held), so that
  // the batch stays one change that Ctrl+Break rolls back whole: other
  // computers wait on it as on any exclusive use, and a Ctrl+Break pressed
  // in the wait stops the run once the wait has returned.
  class AskAside {
   public:
    explicit AskAside(CScript& s);
    ~AskAside() noexcept(false);
    AskAside(const AskAside&) = delete;
    AskAside& operator=(const AskAside&) = delete;

   private:
    CScript& s_;
    bool inBatch_ = false;
    std::optional<core::SetAside> aside_;
  };
  // Row context of custom-field cells: the voucher, the line indexes, and
  // four candidate accounts with the columns they come from.
  ScriptObject* rowVoucher = nullptr;
  int32_t rowAccLine = -1, rowItemLine = -1;
  int32_t candAccount[4] = {-1, -1, -1, -1};
  int32_t candColumn[4] = {-1, -1, -1, -1};
  // The browser runner's custom-column memory for saved browsers.
  struct CustomColumns {
    int kept = 0;
    int32_t slots[60][2] = {};
    int count = 0;
  } customColumns;

  // A text of the string pool by its offset (browser parameter texts and
  // option captions).
  std::string StringAt(int32_t offset) const { return PoolText(offset); }

  // The period in use: the base period unless a browser points it at its copy.
  Period& ActivePeriod() { return *active_; }
  void UsePeriod(Period* p) { active_ = p ? p : &BasePeriod(); }
  static Period& BasePeriod();
  static Period& ProgramPeriod();
  static void SetPeriod(int32_t from, int32_t to);
  static void SetCurAcc(int32_t account);
  // The run arguments of the latest Exec call of any script.
  static RunArgs& CurrentRun();

 private:
  // The end of a run: the sections StartExclusive left open end, the
  // latest first. A failed run (stopped, ended by a run-time error or by
  // FailScript) undoes its writes in them first and tells that once: a
  // failed run leaves no half batch.
  void EndOwnSections(bool erred, bool failedScript);
  friend class Interp;
  struct VarValue {
    uint8_t word[8] = {};
    std::optional<std::string> text;
    std::shared_ptr<ScriptObject> object;
  };
  // What the interpreter runs: the file's statements, expressions and
  // built-in calls decoded once at load (Prepare), so that a statement run
  // in a loop is not decoded again from its record bytes on every pass. The
  // records stay the file and keep the profile's counters.
  struct Operand {
    int32_t word = kNoOperand;
    int32_t kind = -1;   // OperandKind, -1 for no operand
    int32_t index = -1;  // the variable; the prepared call (-1: decoded when run); the pool offset
    int32_t type = -1;   // GetType(word)
  };
  struct PrepExpr {
    Operand l, r;
    int32_t op = -1;
  };
  struct PrepCall {
    int32_t word = kNoOperand;
    int32_t row = 0;
    int kind = 0;  // 0 numeric, 1 general, 2 text: the dispatcher that runs it
    int argc = 0;
    BuiltinRoute route;
    struct Arg {
      Operand op;
      int32_t ref = -1;  // the variable the argument names, -1 none
      int32_t type = 0;  // the argument's value type
    } args[kMaxBuiltinArgs];
  };
  struct PrepStmt;
  using StmtFn = void (*)(CScript&, const PrepStmt&, const RunArgs&);
  struct PrepStmt {
    StmtFn run = nullptr;  // null: the kind does nothing
    int32_t next = -1;
    int32_t line = 0;
    bool quick = false;     // see IsQuick in script_exec.cpp
    int32_t varType = -1;   // an assignment's variable type
    int32_t f[7] = {};      // the operand fields A to G
  };
  struct Prepared {
    std::vector<PrepStmt> stmts;
    std::vector<PrepExpr> exprs;
    std::vector<PrepCall> calls;
    std::vector<int32_t> callByFirst;  // a call's index by its first argument's place
    std::unordered_map<int32_t, int32_t> callByWord;  // the calls whose place another took
  };
  void Prepare();
  void PrepareStmts(Prepared& p) const;
  Operand PrepOperand(Prepared& p, int32_t word, int nesting) const;
  int32_t PrepCallOf(Prepared& p, int32_t word, int nesting) const;
  void FillCall(const Prepared& p, int32_t word, PrepCall& c) const;
  // Replaces the prepared form; one still in use by a running list or call
  // is kept until the outermost run ends.
  void SetPrepared(std::unique_ptr<Prepared> p);
  const PrepExpr& Expr(int32_t e) const;
  double Amount(const Operand& o);
  int32_t Int(const Operand& o);
  std::optional<std::string> Text(const Operand& o);
  int32_t Handle(const Operand& o) const;
  void DropOperand(const Operand& o);
  int CallOperand(const Operand& o, int wantKind, CallResult& r);
  int RunCall(const PrepCall& c, int wantKind, CallResult& r);
  // Keeps an object a variable lets go of while a built-in call that takes
  // it as an argument runs (its arguments point at it unshared), until no
  // running call takes it.
  void HoldDropped(std::shared_ptr<ScriptObject>& object);
  bool IsRunningArg(const ScriptObject* object) const;
  void HoldDroppedVars();

  int32_t EvalOne(int32_t e);
  int32_t OpWord(int32_t index) const;
  std::string PoolText(int32_t offset) const;
  bool Var(int32_t v) const { return v >= 0 && v < int32_t(vals_.size()); }
  void ReadAndDrop(int32_t op);
  int Dispatch(int32_t op, int wantKind, CallResult& r);
  void ExecList(int32_t first, const RunArgs& args);
  void ExecAssign(const PrepStmt& p);
  void ExecForm(const int32_t* f, const RunArgs& args);
  void ExecCountedLoop(const int32_t* f, const RunArgs& args);
  void ExecWalk(const int32_t* f, const RunArgs& args);
  void ReportMissing(int row);
  int RunVoucherHook(int headerOffset, model::CVoucher& v, bool withResult);
  int RunPanelHandler(int index, int recordOffset);

  std::string name_;
  KsbFile file_;
  std::unique_ptr<Prepared> prep_;
  std::vector<std::unique_ptr<Prepared>> retired_;
  std::vector<VarValue> vals_;
  bool loaded_ = false;
  uint64_t stepLimit_ = 0, steps_ = 0;
  RunWatch& watch_ = Watch();
  bool stopped_ = false;     // a run-time error ended the current run
  bool runStopped_ = false;  // see RunStopped
  // The run-time error met while the run held its own sections (its
  // message id, 0 none, and line): told by their end, with what it undid.
  int errorInSections_ = 0;
  int32_t errorLine_ = 0;
  int32_t line_ = 0;      // source line of the running statement
  Period* active_;
  int depth_ = 0;      // nesting of statement lists
  int callDepth_ = 0;  // nesting of built-in calls in arguments
  // The argument block of each call nesting level (Dispatch), reused.
  std::vector<std::unique_ptr<CallArgs>> argSlots_;
  std::vector<std::shared_ptr<ScriptObject>> dropped_;  // see HoldDropped
  std::set<int> reported_;
  struct PanelSlot {
    const PanelData* data = nullptr;
    PanelWindow* window = nullptr;
  };
  std::map<int, PanelSlot> panels_;  // attached panels, their dialog and its data
  // See RunCommand: whether a command runs, and the refusals kept for its
  // summary with how many times each was met, in the order first met.
  bool inCommand_ = false;
  bool closedTold_ = false;  // this run has told the closure's refusal
  std::vector<std::pair<model::MasterRefusal, int>> keptRefusals_;
};

// The variable accessors run on nearly every statement: inline, each one
// bounds check and one load or store.
inline int CScript::VarType(int v) const { return Var(v) ? GetWord(file_.Rec(kTabVars, v), var::kType) : -1; }
inline double CScript::VarAmount(int v) const { return Var(v) ? plat::GetF64(vals_[size_t(v)].word, 0) : 0.0; }
inline int32_t CScript::VarWord(int v) const { return Var(v) ? plat::GetI32(vals_[size_t(v)].word, 0) : 0; }
inline void CScript::SetVarAmount(int v, double x) {
  if (Var(v)) plat::PutF64(vals_[size_t(v)].word, 0, x);
}
inline void CScript::SetVarWord(int v, int32_t x) {
  if (Var(v)) plat::PutI32(vals_[size_t(v)].word, 0, x);
}

}  // namespace script

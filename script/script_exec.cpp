// The statement interpreter: runs a statement list of a loaded script, with
// the profile counters of each statement, and the statement kinds of control
// flow, assignment, object lifetime, events, runs of other script parts and
// forms. The kinds over the books, menus and outputs go to the host seam.
#include <array>
#include <utility>
#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/values/amount.h"
#include "core/values/date.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"
#include "platform/sys/codec.h"
#include "platform/sys/tick.h"
#include "script/script.h"
#include "script/report_seam.h"
#include "script/sys_builtins.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "script/format/stmt_kinds.h"
#include "platform/sys/text.h"

namespace script {
namespace {

// Statement lists nest no deeper than this: a script that recurses without
// end stops here instead of overflowing the stack.
constexpr int kMaxDepth = 400;

// A counted loop whose counter, limit and step stay as they were for this
// many passes in a row can only go on for ever (a step of 0 that nothing
// changes): it is stopped there.
constexpr int kMaxStuckPasses = 1000000;

// A statement that calls nothing and runs no list: a number, date or
// account set from variables and constants, a word set, a result, no
// operation. It takes no measurable time on the profile's millisecond clock,
// which is not read for it: its duration is 0. (A text set is not one: a
// text grown too long stops the run with a message.)
bool IsQuick(const CScript& s, const uint8_t* st) {
  switch (StmtKind(GetWord(st, stmt::kKind))) {
    case StmtKind::kNop:
    case StmtKind::kNop33:
    case StmtKind::kResult:
    case StmtKind::kSetWord: return true;
    case StmtKind::kSet: {
      const int32_t var = GetWord(st, stmt::kA), how = GetWord(st, stmt::kA + 4), e = GetWord(st, stmt::kA + 8);
      if (how == kAsCall || s.VarType(var) == kTypeString) return false;
      const KsbFile& file = s.File();
      if (e < 0 || e >= file.Count(kTabExprs)) return true;
      const uint8_t* x = file.Rec(kTabExprs, e);
      auto noCall = [](int32_t op) { return op == kNoOperand || OperandKind(op) != kOperandCall; };
      return noCall(GetWord(x, expr::kLeft)) && noCall(GetWord(x, expr::kRight));
    }
    default: return false;
  }
}

// A run-time error's message (kMsgTextTooLong, kMsgScriptNoMemory) for
// script `name` at `line`: its text, or its box.
std::string RunErrorText(int msgId, const std::string& name, int32_t line) {
  return msgId == kMsgTextTooLong ? core::FormatMsgId(msgId, name, line, int(kMaxScriptText))
                                  : core::FormatMsgId(msgId, name, line);
}

void TellRunError(int msgId, const std::string& name, int32_t line) {
  if (msgId == kMsgTextTooLong)
    core::MsgBoxIdWarn(msgId, name, line, int(kMaxScriptText));
  else
    core::MsgBoxIdWarn(msgId, name, line);
}

class StuckLoop {
 public:
  // Records one pass; true once kMaxStuckPasses passes in a row saw the same three values.
  bool Seen(double counter, double limit, double step) {
    if (any_ && counter == counter_ && limit == limit_ && step == step_) return ++same_ >= kMaxStuckPasses;
    any_ = true;
    same_ = 0;
    counter_ = counter, limit_ = limit, step_ = step;
    return false;
  }

 private:
  bool any_ = false;
  int same_ = 0;
  double counter_ = 0, limit_ = 0, step_ = 0;
};

}  // namespace

void CScript::Exec(int32_t first, const RunArgs& args) {
  if (depth_ > 0) return ExecList(first, args);
  const RunWatch::Run watched(watch_);
  stopped_ = false;
  runStopped_ = false;
  closedTold_ = false;
  errorInSections_ = 0;
  const bool wasLoaded = loaded_;
  try {
    ExecList(first, args);
  } catch (const std::bad_alloc&) {
    // Unwound past every list: their counts are reset here.
    depth_ = 0;
    callDepth_ = 0;
    RuntimeError(kMsgScriptNoMemory);
  } catch (const std::length_error&) {
    depth_ = 0;
    callDepth_ = 0;
    RuntimeError(kMsgScriptNoMemory);
  }
  const bool erred = stopped_;
  stopped_ = false;
  runStopped_ = watch_.Stopping();
  line_ = 0;
  if (callDepth_ == 0) {
    retired_.clear();
    dropped_.clear();
  }
  EndOwnSections(erred, wasLoaded && !loaded_);
}

void CScript::EndOwnSections(bool erred, bool failedScript) {
  // A failed run leaves no half batch: what it wrote in its own sections is
  // undone (as far as the store can undo the outermost of them) before
  // they end, and the failure is told once, with that.
  const bool undo = (runStopped_ || erred || failedScript) && !exclusiveOpen.empty();
  bool undone = !undo;
  bool rolledBack = false;
  // The latest first, each ended before it goes: a failure of telling what
  // it kept comes out here rather than from its destruction.
  while (!exclusiveOpen.empty()) {
    const std::unique_ptr<core::WriteSection> last = std::move(exclusiveOpen.back());
    exclusiveOpen.pop_back();
    if (core::Sync().WriteDepth() == 1) {
      if (undo) {
        undone = rolledBack = core::Sync().RollBackSection();
        // Before the end, whose listeners tell the stop.
        if (undone) watch_.BatchUndone();
      }
      watch_.BatchEnds();
    }
    last->End();
  }
  if (const int error = std::exchange(errorInSections_, 0)) {
    core::TellAfterSection([error, name = name_, line = errorLine_, rolledBack] {
      if (rolledBack) core::MsgBoxIdWarn(kMsgErrorUndone, RunErrorText(error, name, line));
      else TellRunError(error, name, line);
    });
  } else if (failedScript && rolledBack && !watch_.Stopping()) {
    core::TellAfterSection([name = name_] { core::MsgBoxIdWarn(kMsgFailedUndone, name); });
  }
  if (!undone) core::TellAfterSection([name = name_] { core::MsgBoxIdWarn(kMsgStoppedKept, name); });
}

void CScript::RuntimeError(int msgId) {
  if (stopped_) return;
  stopped_ = true;
  // Inside the run's own sections their end tells it, with what it undid.
  if (!exclusiveOpen.empty()) {
    errorInSections_ = msgId;
    errorLine_ = line_;
    return;
  }
  TellRunError(msgId, name_, line_);
}

bool CScript::TextFits(size_t size) {
  if (size <= kMaxScriptText) return true;
  RuntimeError(kMsgTextTooLong);
  return false;
}

void CScript::ExecList(int32_t first, const RunArgs& args) {
  if (depth_ >= kMaxDepth) return;
  RunArgs& cur = CurrentRun();
  cur.value = args.value;
  cur.browse = args.browse;
  cur.panel = args.panel;
  ++depth_;
  ++steps_;
  const int32_t outerLine = line_;  // the statement that ran this list
  int32_t s = first;
  // The loaded flag is tested before every statement: FailScript ends every
  // running list of the script, nested ones included.
  // At most one clock reading per statement: a statement's end is the next
  // one's start, and a quick statement's end is not read.
  uint32_t start = plat::TickMs();
  // Every list run looks at the watch: a loop's body, a recursion's call.
  watch_.Passed(*this, start);
  while (s >= 0 && size_t(s) < prep_->stmts.size() && Running()) {
    ++steps_;
    // The prepared form outlives this statement even if it reloads the
    // scripts (SetPrepared keeps it while anything of it runs).
    const PrepStmt& p = prep_->stmts[size_t(s)];
    uint8_t* st = file_.Rec(kTabStmts, s);
    PutWord(st, stmt::kRunCount, int32_t(uint32_t(GetWord(st, stmt::kRunCount)) + 1));
    const int32_t next = p.next;
    line_ = p.line;
    const bool quick = p.quick;
    if (p.run) p.run(*this, p, args);
    // The tables were freed meanwhile, or replaced by a reload with fewer
    // statements: the counters have no record to go to.
    if (file_.Count(kTabStmts) <= s) break;
    st = file_.Rec(kTabStmts, s);
    if (quick) {
      PutWord(st, stmt::kDuration, 0);
      watch_.Tick(*this);
    } else {
      const uint32_t end = plat::TickMs();
      PutWord(st, stmt::kDuration, int32_t(end - start));
      start = end;
      watch_.Passed(*this, end);
    }
    s = next;
  }
  --depth_;
  line_ = outerLine;
}

void CScript::RunCommand(const std::string& name) {
  if (!loaded_) return;
  for (int i = 0; i < file_.Count(kTabCmds); ++i) {
    const uint8_t* c = file_.Rec(kTabCmds, i);
    if (!plat::EqualNoCase(GetText(c, cmd::kName, cmd::kNameSize), name)) continue;
    const bool outer = !inCommand_;
    inCommand_ = true;
    Exec(GetWord(c, cmd::kFirst));
    if (!outer) return;
    inCommand_ = false;
    // What no summary named is told now, each refusal once.
    std::vector<std::pair<model::MasterRefusal, int>> left;
    left.swap(keptRefusals_);
    for (const auto& kept : left) kept.first.Show();
    return;
  }
}

void CScript::TellRefusal(const model::MasterRefusal& why) {
  if (!why.msg) return;
  if (!inCommand_) {
    why.Show();
    return;
  }
  const std::string text = why.Text();
  for (auto& kept : keptRefusals_)
    if (kept.first.Text() == text) {
      ++kept.second;
      return;
    }
  keptRefusals_.push_back({why, 1});
}

std::string CScript::TakeKeptRefusals() {
  std::string text;
  for (const auto& [why, times] : keptRefusals_)
    text += "\n\n" + why.Text() + (times > 1 ? " (" + std::to_string(times) + " times)" : "");
  keptRefusals_.clear();
  return text;
}

int CScript::RefuseIfClosed() {
  const int why = core::BooksClosedRefusal();
  if (!why || closedTold_) return why;
  closedTold_ = true;
  // A command's summary names it with the other refusals (RunCommand).
  if (inCommand_) TellRefusal(model::MasterRefusal{why, {}});
  else core::TellAfterSection([why] { core::MsgBoxId(why); });
  return why;
}

// The handlers of the statement kinds, one per kind, each given the
// statement's operand fields A to G.
class Interp {
 public:
  using Fn = CScript::StmtFn;
  using PrepStmt = CScript::PrepStmt;
  // The handler of each kind; null for the kinds that do nothing.
  static const std::array<Fn, kStmtKindCount>& Table();

 private:
  static void Set(CScript& s, const PrepStmt& p, const RunArgs&) {
    if (p.f[1] == kAsCall) s.CallForEffect(p.f[2]);
    else s.ExecAssign(p);
  }
  static void If(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.Exec(s.EvalCond(f[0]) ? f[1] : f[2], args);
  }
  static void Create(CScript& s, const PrepStmt& p, const RunArgs&) {
    const int32_t* f = p.f;
    if (!s.Var(f[0]) || GetWord(s.file_.Rec(kTabVars, f[0]), var::kExternal)) return;
    int type = s.VarType(f[0]);
    if (type == kTypeLayout) {
      s.SetVarObject(f[0], std::make_shared<ReportLayout>());
    } else if (type == kTypeVoucher || type == kTypeExcel || type == kTypeMatrix) {
      ObjectFactory* factory = GetObjectFactory();
      s.SetVarObject(f[0], factory ? factory->Create(s, type) : nullptr);
    }
  }
  static void Release(CScript& s, const PrepStmt& p, const RunArgs&) {
    const int32_t* f = p.f;
    if (!s.Var(f[0])) return;
    int type = s.VarType(f[0]);
    // An external variable's object belongs to whoever set it: the variable
    // only lets go of it.
    if (GetWord(s.file_.Rec(kTabVars, f[0]), var::kExternal) || type == kTypeVoucher || type == kTypeExcel ||
        type == kTypeMatrix || type == kTypeLayout)
      s.SetVarObject(f[0], nullptr);
  }
  static void For(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.ExecCountedLoop(f, args);
  }
  static void While(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    while (s.Running() && s.EvalCond(f[0])) s.Exec(f[1], args);
  }
  static void Exclusive(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    ScriptHostSeam& seam = GetScriptHostSeam();
    if (seam.BeginExclusive()) {
      s.Exec(f[0], args);
      seam.EndExclusive();
    } else {
      s.Exec(f[1], args);
    }
  }
  static void Walk(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.ExecWalk(f, args);
  }
  static void OnEvent(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    if (f[0] == s.eventArg1) s.Exec(f[1], args);
  }
  static void IfArg2(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.Exec(s.eventArg2 ? f[0] : f[1], args);
  }
  static void IfArg3(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.Exec(s.eventArg3 ? f[0] : f[1], args);
  }
  static void Run(CScript& s, const PrepStmt& p, const RunArgs& args);
  // The kinds over the books, menus and their outputs run in the host.
  template <StmtKind K>
  static void BooksKind(CScript& s, const PrepStmt& p, const RunArgs& args) {
    GetScriptHostSeam().ExecBooks(s, int(K), p.f, args);
  }
  static void Form(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.ExecForm(f, args);
  }
  static void FailForm(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    if (args.index < 0 || args.index >= s.file_.Count(kTabForms)) return;
    uint8_t* form = s.file_.Rec(kTabForms, args.index);
    PutWord(form, form::kOkFlag, 0);
    PutWord(form, form::kFailing, f[0]);
    // Told once the script's own section (if any) has ended.
    core::TellAfterSection([text = s.EvalString(f[1]).value_or("")] { core::GetHost().Message(0, text, core::kMbOk); });
  }
  static void OnValue(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.Exec(f[0] == s.eventValue ? f[1] : f[2], args);
  }
  static void Result(CScript& s, const PrepStmt& p, const RunArgs&) {
    const int32_t* f = p.f;
    s.result = f[0];
  }
  static void SetWord(CScript& s, const PrepStmt& p, const RunArgs&) {
    const int32_t* f = p.f;
    s.SetVarWord(f[0], f[1]);
  }
  static void ReportLine(CScript& s, const PrepStmt& p, const RunArgs&) {
    const int32_t* f = p.f;
    ExecReportLine(s, f);
  }
  static void OnField(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    s.Exec(f[0] == s.formFieldKey ? f[1] : f[2], args);
  }
  static void Odbc(CScript& s, const PrepStmt& p, const RunArgs& args) {
    const int32_t* f = p.f;
    ExecOdbcLoop(s, f, args);
  }
};

void Interp::Run(CScript& s, const PrepStmt& p, const RunArgs& args) {
  const int32_t* f = p.f;
  ScriptHostSeam& seam = GetScriptHostSeam();
  const KsbFile& file = s.file_;
  const int32_t arg = f[1];
  // A browser, a drawn panel or a group waits on the person.
  std::optional<CScript::AskAside> aside;
  if (f[0] != kRunCommand && f[0] != kRunMenuCommand) aside.emplace(s);
  switch (f[0]) {
    case kRunCommand:
      if (arg >= 0 && arg < file.Count(kTabCmds)) s.Exec(GetWord(file.Rec(kTabCmds, arg), cmd::kFirst), args);
      break;
    case kRunBrowser:
      if (arg >= 0 && arg < file.Count(kTabBrowsers)) seam.RunBrowser(s, arg);
      break;
    case kRunDrawPanel:
      if (arg >= 0 && arg < file.Count(kTabDrawPanels)) seam.ShowPanel(s, arg);
      break;
    case kRunMenuCommand:
      seam.PostCommand(arg);
      break;
    case kRunGroup:
      if (arg >= 0 && arg < file.Count(kTabGroups) && GetWord(file.Rec(kTabGroups, arg), group::kDefault) >= 0)
        seam.RunGroup(s, arg);
      break;
    case kRunOpenGroup:
      seam.OpenBrowser(s.PoolText(arg));
      break;
    default:
      break;
  }
}

const std::array<Interp::Fn, kStmtKindCount>& Interp::Table() {
  using K = StmtKind;
  static const std::array<Fn, kStmtKindCount> table = [] {
    const std::pair<K, Fn> rows[] = {
        {K::kSet, Set},
        {K::kIf, If},
        {K::kCreate, Create},
        {K::kRelease, Release},
        {K::kFor, For},
        {K::kWhile, While},
        {K::kExclusive, Exclusive},
        {K::kWalk, Walk},
        {K::kOnEvent, OnEvent},
        {K::kIfArg2, IfArg2},
        {K::kIfArg3, IfArg3},
        {K::kRun, Run},
        {K::kForm, Form},
        {K::kFailForm, FailForm},
        {K::kOnValue, OnValue},
        {K::kResult, Result},
        {K::kSetWord, SetWord},
        {K::kReportLine, ReportLine},
        {K::kOnField, OnField},
        {K::kOdbc, Odbc},
        {K::kForAccounts, BooksKind<K::kForAccounts>},
        {K::kForVouchers, BooksKind<K::kForVouchers>},
        {K::kRow, BooksKind<K::kRow>},
        {K::kForTree, BooksKind<K::kForTree>},
        {K::kBalanceSheet, BooksKind<K::kBalanceSheet>},
        {K::kTradingPL, BooksKind<K::kTradingPL>},
        {K::kTradingAcc, BooksKind<K::kTradingAcc>},
        {K::kBrowsersMenu, BooksKind<K::kBrowsersMenu>},
        {K::kSubMenu, BooksKind<K::kSubMenu>},
        {K::kMenuItem, BooksKind<K::kMenuItem>},
        {K::kForItems, BooksKind<K::kForItems>},
        {K::kMyMenu, BooksKind<K::kMyMenu>},
        {K::kForCostCentres, BooksKind<K::kForCostCentres>},
        {K::kForCostShares, BooksKind<K::kForCostShares>},
        {K::kForAdded, BooksKind<K::kForAdded>},
        {K::kForAdjustments, BooksKind<K::kForAdjustments>},
        // kNop and kNop33: nothing.
    };
    std::array<Fn, kStmtKindCount> byKind{};
    for (const auto& [kind, fn] : rows) byKind[size_t(kind)] = fn;
    return byKind;
  }();
  return table;
}

void CScript::PrepareStmts(Prepared& p) const {
  const int n = file_.Count(kTabStmts);
  p.stmts.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    const uint8_t* st = file_.Rec(kTabStmts, i);
    PrepStmt& ps = p.stmts[size_t(i)];
    for (int k = 0; k < 7; ++k) ps.f[k] = GetWord(st, stmt::kA + 4 * k);
    ps.next = GetWord(st, stmt::kNext);
    ps.line = GetWord(st, stmt::kRef);
    ps.quick = IsQuick(*this, st);
    const int kind = GetWord(st, stmt::kKind);
    // An unknown kind does nothing.
    ps.run = kind >= 0 && kind < kStmtKindCount ? Interp::Table()[size_t(kind)] : nullptr;
    if (kind == int(StmtKind::kSet)) ps.varType = VarType(ps.f[0]);
  }
}

void CScript::Prepare() {
  auto p = std::make_unique<Prepared>();
  p->callByFirst.assign(size_t(file_.Count(kTabOperands)) + 1, -1);
  // Every call word of the file: the expressions', the operand table's (call
  // arguments and the lists statements name) and the statements' own.
  const int exprs = file_.Count(kTabExprs);
  p->exprs.resize(size_t(exprs));
  for (int e = 0; e < exprs; ++e) {
    const uint8_t* r = file_.Rec(kTabExprs, e);
    PrepExpr x;
    x.l = PrepOperand(*p, GetWord(r, expr::kLeft), 0);
    x.r = PrepOperand(*p, GetWord(r, expr::kRight), 0);
    x.op = GetWord(r, expr::kOp);
    p->exprs[size_t(e)] = x;
  }
  for (int i = 0; i < file_.Count(kTabOperands); ++i) PrepCallOf(*p, OpWord(i), 0);
  PrepareStmts(*p);
  for (const PrepStmt& ps : p->stmts)
    for (int32_t w : ps.f) PrepCallOf(*p, w, 0);
  SetPrepared(std::move(p));
}

void CScript::SetPrepared(std::unique_ptr<Prepared> p) {
  // A list or a call of the replaced form may still be running (a built-in
  // that reloads the scripts): the statement and the call running keep the
  // form they started with; a list then goes on with the statements now loaded.
  if (depth_ > 0 || callDepth_ > 0) retired_.push_back(std::move(prep_));
  else retired_.clear();
  prep_ = p ? std::move(p) : std::make_unique<Prepared>();
}

void CScript::ExecAssign(const PrepStmt& p) {
  const int32_t v = p.f[0], op = p.f[1], e = p.f[2];
  if (!Var(v)) return;
  switch (p.varType) {
    case kTypeAmount: {
      double x = VarAmount(v);
      switch (op) {
        case kAsSet: x = EvalAmount(e); break;
        case kAsAdd: x = core::ExactSum(x, EvalAmount(e)); break;
        case kAsSub: x = core::ExactDifference(x, EvalAmount(e)); break;
        case kAsInc: x = core::ExactSum(x, 1.0); break;
        case kAsDec: x = core::ExactDifference(x, 1.0); break;
        case kAsMul: x *= EvalAmount(e); break;
        case kAsDiv: x /= EvalAmount(e); break;
        default: return;
      }
      SetVarAmount(v, x);
      break;
    }
    case kTypeInt: {
      uint32_t x = uint32_t(VarWord(v));
      switch (op) {
        case kAsSet: x = uint32_t(EvalInt(e)); break;
        case kAsAdd: x += uint32_t(EvalInt(e)); break;
        case kAsSub: x -= uint32_t(EvalInt(e)); break;
        case kAsInc: x += 1; break;
        case kAsDec: x -= 1; break;
        case kAsMul: x *= uint32_t(EvalInt(e)); break;
        case kAsDiv: {
          int32_t d = EvalInt(e), a = int32_t(x);
          x = uint32_t((d == 0 || (a == INT32_MIN && d == -1)) ? 0 : a / d);
          break;
        }
        default: return;
      }
      SetVarWord(v, int32_t(x));
      break;
    }
    case kTypeBool:
      if (op == kAsSet) SetVarWord(v, EvalCond(e));
      break;
    case kTypeAccount:
    case kTypeDate:
    case kTypeGroup:
      if (op == kAsSet) SetVarWord(v, EvalOne(e));
      break;
    case kTypeMatrix: {
      if (op != kAsSet) break;
      // Both variables then name the same object.
      const int32_t left = e >= 0 && e < file_.Count(kTabExprs) ? Expr(e).l.word : -1;
      EvalHandle(e);
      int src = left != kNoOperand && OperandKind(left) == kOperandVar ? OperandVar(left) : -1;
      if (Var(src) && src != v) {
        HoldDropped(vals_[size_t(v)].object);
        vals_[size_t(v)].object = vals_[size_t(src)].object;
      }
      SetVarWord(v, vals_[size_t(v)].object ? 1 : 0);
      break;
    }
    case kTypeString:
      if (op == kAsSet) {
        std::optional<std::string> text = EvalString(e);
        if (!stopped_) SetVarText(v, std::move(text));  // a stopped run keeps the text it had
      } else if (op == kAsAdd) {
        // Appended in place: a loop of appends costs what it adds, not a copy
        // of the whole text each pass.
        const std::optional<std::string> add = EvalString(e);
        std::optional<std::string>& text = vals_[size_t(v)].text;
        const size_t have = text ? text->size() : 0, more = add ? add->size() : 0;
        if (!TextFits(have + more)) break;
        if (!text) text.emplace();
        if (add) text->append(*add);
      }
      break;
    default:
      break;
  }
}

void CScript::ExecCountedLoop(const int32_t* f, const RunArgs& args) {
  int32_t v = f[0];
  int type = VarType(v);
  StuckLoop stuck;
  if (type == kTypeAmount) {
    // Amount loops compare exactly, without the tolerance. A counter or limit
    // that is not a number compares with nothing: no pass could ever end it.
    double c = EvalAmount(f[1]), step = 0;
    while (Running()) {
      double limit = EvalAmount(f[2]);
      if (std::isnan(c) || std::isnan(limit) || limit < c || stuck.Seen(c, limit, step)) break;
      SetVarAmount(v, c);
      Exec(f[4], args);
      step = EvalAmount(f[3]);
      c = core::ExactSum(c, step);
    }
  } else if (type == kTypeInt) {
    int64_t c = EvalInt(f[1]), step = 0;
    while (Running()) {
      int64_t limit = EvalInt(f[2]);
      if (limit < c || stuck.Seen(double(c), double(limit), double(step))) break;
      SetVarWord(v, int32_t(c));
      Exec(f[4], args);
      step = EvalInt(f[3]);
      c += step;
      if (c > INT32_MAX || c < INT32_MIN) break;  // the counter would wrap: no limit can stop it
    }
  }
}

void CScript::ExecWalk(const int32_t* f, const RunArgs& args) {
  int32_t mode = GetInt(f[3]);
  const Period& p = ActivePeriod();
  if (p.from < 0 || p.to < 0) return;
  int32_t fm = p.from >> 8, tm = p.to >> 8;
  switch (mode) {
    case kWalkMonths:
      for (int32_t m = fm; m <= tm && Running(); ++m) {
        SetVarWord(f[0], core::MakeDate(m, 1));
        SetVarWord(f[1], core::MakeDate(m, core::DaysInMonth(m)));
        Exec(f[2], args);
      }
      break;
    case kWalkQuarters:
      for (int32_t q = fm / 3 * 3; q <= tm / 3 * 3 && Running(); q += 3) {
        SetVarWord(f[0], core::MakeDate(q, 1));
        SetVarWord(f[1], core::MakeDate(q + 2, core::DaysInMonth(q + 2)));
        Exec(f[2], args);
      }
      break;
    case kWalkDays:
      for (int32_t m = fm; m <= tm && Running(); ++m) {
        int first = m == fm ? (p.from & 0xff) + 1 : 1;
        int last = m == tm ? (p.to & 0xff) + 1 : core::DaysInMonth(m);
        for (int d = first; d <= last && Running(); ++d) {
          SetVarWord(f[0], core::MakeDate(m, d));
          SetVarWord(f[1], core::MakeDate(m, d));
          Exec(f[2], args);
        }
      }
      break;
    default:
      break;
  }
}

void CScript::ExecForm(const int32_t* f, const RunArgs& args) {
  int32_t form = f[0];
  if (form < 0 || form >= file_.Count(kTabForms)) return;
  RunArgs inForm = args;
  inForm.index = form;
  formTitle.clear();
  Exec(GetWord(file_.Rec(kTabForms, form), form::kInit), inForm);
  int32_t focus = -1;
  int ok = 0;
  while (Running()) {
    {
      const AskAside aside(*this);
      ok = GetScriptHostSeam().ShowForm(*this, form, focus);
    }
    if (!ok) break;
    PutWord(file_.Rec(kTabForms, form), form::kOkFlag, 1);
    focus = -1;
    Exec(GetWord(file_.Rec(kTabForms, form), form::kOk), inForm);
    const uint8_t* rec = file_.Rec(kTabForms, form);
    if (GetWord(rec, form::kOkFlag)) break;
    int32_t failing = GetWord(rec, form::kFailing);
    int32_t n = std::min(GetWord(rec, form::kFieldCount), int32_t(form::kMaxFields));
    for (int32_t i = 0; i < n; ++i)
      if (GetWord(rec + form::kFields + i * form::kFieldSize, form::kFldVar) == failing) focus = i;
  }
  Exec(ok ? f[1] : f[2], args);
}

}  // namespace script

// Operand words, expression records and built-in calls: how every value of a
// script is read. What a context does not support gives 0, none, an empty
// text or false; the one error is a text grown past kMaxScriptText, which
// stops the run.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/values/amount.h"
#include "platform/sys/codec.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/format/stmt_kinds.h"
#include "platform/sys/text.h"

namespace script {
namespace {

// Integer arithmetic wraps as the 32-bit machine did; division by zero and
// the one overflowing division (INT_MIN / -1) give 0.
int32_t IntOp(int32_t a, int32_t b, int32_t op) {
  switch (op) {
    case kOpPlus: return int32_t(uint32_t(a) + uint32_t(b));
    case kOpMinus: return int32_t(uint32_t(a) - uint32_t(b));
    case kOpTimes: return int32_t(uint32_t(a) * uint32_t(b));
    case kOpDiv: return (b == 0 || (a == INT32_MIN && b == -1)) ? 0 : a / b;
    case kOpNone: return a;
    default: return 0;
  }
}

// A call's row, result kind, argument count and route, from its word.
template <class Call>
const BuiltinRow& FillCallHead(int32_t word, Call& c) {
  c.word = word;
  c.row = CallRow(word);
  const BuiltinRow& row = BuiltinAt(c.row);
  c.kind = row.result == kTypeAmount ? 0 : row.result == kTypeString ? 2 : 1;
  c.argc = row.argc;
  c.route = RouteOf(c.row);
  return row;
}

}  // namespace

int32_t CScript::OpWord(int32_t index) const {
  if (index < 0 || index >= file_.Count(kTabOperands)) return kNoOperand;
  return GetWord(file_.Rec(kTabOperands, index), 0);
}

std::string CScript::PoolText(int32_t offset) const {
  const std::vector<uint8_t>& pool = file_.tables[kTabPool];
  if (offset < 0 || size_t(offset) >= pool.size()) return std::string();
  size_t end = size_t(offset);
  while (end < pool.size() && pool[end]) ++end;
  return std::string(reinterpret_cast<const char*>(pool.data()) + offset, end - size_t(offset));
}

int CScript::GetType(int32_t op) const {
  if (op == kNoOperand) return -1;
  switch (OperandKind(op)) {
    case kOperandVar: return VarType(OperandVar(op));
    case kOperandCall: return CallRow(op) < kBuiltinCount ? BuiltinAt(CallRow(op)).result : -1;
    default: return -1;
  }
}

double CScript::GetAmount(int32_t op) {
  if (op == kNoOperand) return 0.0;
  if (OperandKind(op) == kOperandVar) return VarAmount(OperandVar(op));
  if (OperandKind(op) == kOperandCall) return CallNumeric(op);
  return 0.0;
}

int32_t CScript::GetInt(int32_t op) {
  if (op == kNoOperand) return 0;
  if (OperandKind(op) == kOperandVar) return VarWord(OperandVar(op));
  if (OperandKind(op) == kOperandCall) return CallGeneral(op);
  return 0;
}

int32_t CScript::GetHandle(int32_t op) const {
  if (op != kNoOperand && OperandKind(op) == kOperandVar) return VarWord(OperandVar(op));
  return 0;
}

std::optional<std::string> CScript::GetString(int32_t op) {
  if (op == kNoOperand) return std::nullopt;
  switch (OperandKind(op)) {
    case kOperandVar: {
      const std::optional<std::string>& t = VarText(OperandVar(op));
      return t ? *t : std::string();
    }
    case kOperandCall: return CallString(op);
    case kOperandText: return PoolText(PoolOffset(op));
    default: return std::nullopt;
  }
}

void CScript::CallForEffect(int32_t op) {
  switch (GetType(op)) {
    case kTypeAmount: CallNumeric(op); break;
    case kTypeBool:
    case kTypeInt:
    case kTypeAccount:
    case kTypeDate:
    case kTypeGroup: CallGeneral(op); break;
    default: break;  // texts, handles and objects: the call is not run
  }
}

// Reads an operand for its effect only (a call in it runs).
void CScript::ReadAndDrop(int32_t op) {
  switch (GetType(op)) {
    case kTypeAmount: GetAmount(op); break;
    case kTypeString: GetString(op); break;
    default: GetInt(op); break;
  }
}

// The prepared form. Every expression and every call word of the operand
// table and of the statements is decoded here once; a call word met only
// while running (a built-in reading an operand list of its own) is decoded
// then, the same way.
CScript::Operand CScript::PrepOperand(Prepared& p, int32_t word, int nesting) const {
  Operand o;
  o.word = word;
  o.type = GetType(word);
  if (word == kNoOperand) return o;
  o.kind = OperandKind(word);
  switch (o.kind) {
    case kOperandVar: o.index = OperandVar(word); break;
    case kOperandCall: o.index = PrepCallOf(p, word, nesting); break;
    case kOperandText: o.index = PoolOffset(word); break;
    default: break;
  }
  return o;
}

int32_t CScript::PrepCallOf(Prepared& p, int32_t word, int nesting) const {
  if (word == kNoOperand || OperandKind(word) != kOperandCall || CallRow(word) >= kBuiltinCount) return -1;
  const size_t first = size_t(CallFirstArg(word));
  if (first < p.callByFirst.size()) {
    const int32_t known = p.callByFirst[first];
    if (known >= 0 && p.calls[size_t(known)].word == word) return known;
  }
  // A word whose place another call word took first (only a damaged file has
  // two): found by the word, so that it is decoded once, not again at every
  // level of a nesting that names it.
  if (const auto other = p.callByWord.find(word); other != p.callByWord.end()) return other->second;
  // A file the check passed nests no deeper; one that would is left to be
  // decoded when run, where the nesting limit stops it.
  if (nesting >= kMaxCallNesting) return -1;
  PrepCall c;
  const BuiltinRow& row = FillCallHead(word, c);
  for (int i = 0; i < row.argc; ++i) {
    const int32_t w = OpWord(int32_t(first) + i);
    PrepCall::Arg& a = c.args[i];
    a.op = PrepOperand(p, w, nesting + 1);
    a.ref = w != kNoOperand && OperandKind(w) == kOperandVar && Var(OperandVar(w)) ? OperandVar(w) : -1;
    a.type = ArgType(row.args[i]);
  }
  const int32_t index = int32_t(p.calls.size());
  p.calls.push_back(c);
  if (first < p.callByFirst.size() && p.callByFirst[first] < 0) p.callByFirst[first] = index;
  else p.callByWord.emplace(word, index);
  return index;
}

void CScript::FillCall(const Prepared& p, int32_t word, PrepCall& c) const {
  const BuiltinRow& row = FillCallHead(word, c);
  const int32_t first = CallFirstArg(word);
  for (int i = 0; i < row.argc; ++i) {
    const int32_t w = OpWord(first + i);
    PrepCall::Arg& a = c.args[i];
    a.op.word = w;
    a.op.type = GetType(w);
    a.op.kind = w == kNoOperand ? -1 : OperandKind(w);
    a.op.index = -1;
    if (a.op.kind == kOperandVar) a.op.index = OperandVar(w);
    if (a.op.kind == kOperandText) a.op.index = PoolOffset(w);
    if (a.op.kind == kOperandCall) {
      // Only a call prepared at load is taken by index; another is decoded when run.
      const size_t at = size_t(CallFirstArg(w));
      const int32_t known = at < p.callByFirst.size() ? p.callByFirst[at] : -1;
      if (known >= 0 && p.calls[size_t(known)].word == w) a.op.index = known;
    }
    a.ref = a.op.kind == kOperandVar && Var(OperandVar(w)) ? OperandVar(w) : -1;
    a.type = ArgType(row.args[i]);
  }
}

const CScript::PrepExpr& CScript::Expr(int32_t e) const {
  static const PrepExpr none;
  return e >= 0 && size_t(e) < prep_->exprs.size() ? prep_->exprs[size_t(e)] : none;
}

double CScript::Amount(const Operand& o) {
  if (o.kind == kOperandVar) return VarAmount(o.index);
  if (o.kind != kOperandCall) return 0.0;
  CallResult r;
  CallOperand(o, 0, r);
  return r.amount;
}

int32_t CScript::Int(const Operand& o) {
  if (o.kind == kOperandVar) return VarWord(o.index);
  if (o.kind != kOperandCall) return 0;
  CallResult r;
  CallOperand(o, 1, r);
  return r.word;
}

std::optional<std::string> CScript::Text(const Operand& o) {
  switch (o.kind) {
    case kOperandVar: {
      const std::optional<std::string>& t = VarText(o.index);
      return t ? *t : std::string();
    }
    case kOperandCall: {
      CallResult r;
      CallOperand(o, 2, r);
      return std::move(r.text);
    }
    case kOperandText: return PoolText(o.index);
    default: return std::nullopt;
  }
}

int32_t CScript::Handle(const Operand& o) const { return o.kind == kOperandVar ? VarWord(o.index) : 0; }

void CScript::DropOperand(const Operand& o) {
  switch (o.type) {
    case kTypeAmount: Amount(o); break;
    case kTypeString: Text(o); break;
    default: Int(o); break;
  }
}

int CScript::CallOperand(const Operand& o, int wantKind, CallResult& r) {
  // An operand of a form a reload replaced meanwhile (a call among its
  // arguments reloaded the script) names a call of that form: the word is
  // then decoded against the file now loaded.
  if (o.index < 0 || size_t(o.index) >= prep_->calls.size() || prep_->calls[size_t(o.index)].word != o.word)
    return Dispatch(o.word, wantKind, r);
  return RunCall(prep_->calls[size_t(o.index)], wantKind, r);
}

double CScript::EvalAmount(int32_t e) {
  const PrepExpr& x = Expr(e);
  double l = Amount(x.l);
  double r = x.r.word == kNoOperand ? 0.0 : Amount(x.r);
  switch (x.op) {
    // Sums and differences on the decimal values: a difference of two large
    // figures carries no binary tail for a step rounding to take as a paisa.
    case kOpPlus: return core::ExactSum(l, r);
    case kOpMinus: return core::ExactDifference(l, r);
    case kOpTimes: return l * r;
    case kOpDiv: return l / r;  // IEEE: an infinite or undefined amount
    case kOpNone: return l;
    default: return 0.0;
  }
}

int32_t CScript::EvalInt(int32_t e) {
  const PrepExpr& x = Expr(e);
  int32_t l = Int(x.l);
  int32_t r = x.r.word == kNoOperand ? 0 : Int(x.r);
  return IntOp(l, r, x.op);
}

std::optional<std::string> CScript::EvalString(int32_t e) {
  const PrepExpr& x = Expr(e);
  std::optional<std::string> l = Text(x.l);
  std::optional<std::string> r = x.r.word == kNoOperand ? std::nullopt : Text(x.r);
  if (x.op == kOpNone) return l;
  if (x.op != kOpPlus) return std::nullopt;
  const size_t size = (l ? l->size() : 0) + (r ? r->size() : 0);
  if (!TextFits(size)) return std::nullopt;
  std::string joined = l ? std::move(*l) : std::string();
  joined.reserve(size);
  if (r) joined += *r;
  return joined;
}

int32_t CScript::EvalOne(int32_t e) {
  const PrepExpr& x = Expr(e);
  int32_t l = Int(x.l);
  if (x.r.word != kNoOperand) DropOperand(x.r);
  return x.op == kOpNone ? l : 0;
}

int32_t CScript::EvalHandle(int32_t e) {
  const PrepExpr& x = Expr(e);
  int32_t l = Handle(x.l);
  if (x.r.word != kNoOperand) DropOperand(x.r);
  return x.op == kOpNone ? l : 0;
}

int CScript::EvalCond(int32_t e) {
  const PrepExpr& x = Expr(e);
  int op = x.op;
  switch (x.l.type) {
    case kTypeAmount: {
      double l = Amount(x.l), r = Amount(x.r);
      // The tolerance of 4 decimals, whatever the company's decimals. An
      // amount that is not a number equals nothing (unlike AmtEq, which
      // counts it as equal).
      bool eq = std::fabs(l - r) < core::AmtTolerance(4);
      switch (op) {
        case kOpLt: return !eq && l < r;
        case kOpGt: return !eq && l > r;
        case kOpGe: return eq || l > r;
        case kOpLe: return eq || l < r;
        case kOpEq: return eq;
        case kOpNe: return !eq;
        default: return 0;
      }
    }
    case kTypeBool: {
      bool l = Int(x.l) != 0, r = Int(x.r) != 0;
      switch (op) {
        case kOpEq: return l == r;
        case kOpNe: return l != r;
        case kOpNot: return !l;
        case kOpOr: return l || r;
        case kOpAnd: return l && r;  // both sides were read: no short cut
        case kOpNone: return l;
        default: return 0;
      }
    }
    case kTypeInt: {
      int32_t l = Int(x.l), r = Int(x.r);
      switch (op) {
        case kOpLt: return l < r;
        case kOpGt: return l > r;
        case kOpGe: return l >= r;
        case kOpLe: return l <= r;
        case kOpEq: return l == r;
        case kOpNe: return l != r;
        default: return 0;
      }
    }
    case kTypeAccount: {
      int32_t l = Int(x.l), r = Int(x.r);
      return op == kOpEq ? l == r : op == kOpNe ? l != r : 0;
    }
    case kTypeString: {
      std::string l = Text(x.l).value_or(""), r = Text(x.r).value_or("");
      bool eq = plat::EqualNoCase(l, r);
      return op == kOpEq ? eq : op == kOpNe ? !eq : 0;
    }
    default:
      // No comparison for this type: the operands are still read.
      DropOperand(x.l);
      DropOperand(x.r);
      return 0;
  }
}

// A call word met while running: its prepared form when it has one, else
// decoded now.
int CScript::Dispatch(int32_t op, int wantKind, CallResult& r) {
  if (op == kNoOperand || OperandKind(op) != kOperandCall || CallRow(op) >= kBuiltinCount) return 0;
  const Prepared& p = *prep_;
  const size_t first = size_t(CallFirstArg(op));
  const int32_t known = first < p.callByFirst.size() ? p.callByFirst[first] : -1;
  if (known >= 0 && p.calls[size_t(known)].word == op) return RunCall(p.calls[size_t(known)], wantKind, r);
  PrepCall c;
  FillCall(p, op, c);
  return RunCall(c, wantKind, r);
}

// Runs a call whose result kind suits the dispatcher: 0 numeric, 1 general,
// 2 text. Returns 1 when the row was run.
int CScript::RunCall(const PrepCall& c, int wantKind, CallResult& r) {
  if (c.kind != wantKind || callDepth_ >= kMaxCallNesting) return 0;
  // One argument block per nesting level, kept between calls: building and
  // destroying ten arguments per call cost more than most built-ins.
  if (size_t(callDepth_) >= argSlots_.size()) argSlots_.push_back(std::make_unique<CallArgs>());
  CallArgs& args = *argSlots_[size_t(callDepth_)];
  // The block is put back as new on the way out, an unwinding call included:
  // the slots the call was given, and every slot after a provider that may
  // write past its own arguments. Only a text there needs letting go.
  struct Release {
    CallArgs& args;
    int dirty;  // slots [0, dirty) may differ from CallArg{}
    ~Release() {
      for (int i = 0; i < dirty; ++i) {
        CallArg& a = args.a[i];
        a.amount = 0;
        a.word = 0;
        if (a.text) a.text.reset();
        a.object = nullptr;
        a.ref = -1;
      }
      args.row = 0;
      args.count = 0;
    }
  } release{args, kMaxBuiltinArgs};
  ++callDepth_;
  args.row = c.row;
  args.count = c.argc;
  for (int i = 0; i < c.argc; ++i) {
    const PrepCall::Arg& from = c.args[i];
    CallArg& a = args.a[i];  // as CallArg{} leaves it (the slots are kept so)
    a.ref = from.ref;
    switch (from.type) {
      case kTypeAmount: a.amount = Amount(from.op); break;
      case kTypeBool:
      case kTypeInt:
      case kTypeAccount:
      case kTypeDate:
      case kTypeGroup: a.word = Int(from.op); break;
      case kTypeString: a.text = Text(from.op); break;
      default:
        // The object is not shared here: one the variable lets go of before
        // the call ends is kept by HoldDropped while a running call takes it.
        if (a.ref >= 0) {
          const VarValue& var = vals_[size_t(a.ref)];
          a.word = plat::GetI32(var.word, 0);
          a.object = var.object.get();
        }
        break;
    }
  }
  const Ran ran = RunRouted(*this, c.route, c.row, args, r);
  if (ran == Ran::kNotRun) ReportMissing(c.row);
  if (ran != Ran::kAnySlot) release.dirty = c.argc;
  if (--callDepth_ == 0) {
    dropped_.clear();
  } else if (!dropped_.empty()) {
    // Kept objects that no call still running takes as an argument go now.
    std::vector<std::shared_ptr<ScriptObject>> done;
    for (auto& o : dropped_)
      if (!IsRunningArg(o.get())) done.push_back(std::move(o));
    std::erase(dropped_, nullptr);
  }
  return 1;
}

bool CScript::IsRunningArg(const ScriptObject* object) const {
  for (int level = 0; level < callDepth_ && size_t(level) < argSlots_.size(); ++level) {
    const CallArgs& args = *argSlots_[size_t(level)];
    for (int i = 0; i < args.count && i < kMaxBuiltinArgs; ++i)
      if (args.a[i].object == object) return true;
  }
  return false;
}

void CScript::HoldDropped(std::shared_ptr<ScriptObject>& object) {
  // Only an argument of a running call is kept: any other object (a voucher
  // lent to a hook, one a loop replaces) goes at once, as its owner expects.
  if (object && IsRunningArg(object.get())) dropped_.push_back(std::move(object));
}

double CScript::CallNumeric(int32_t op) {
  CallResult r;
  Dispatch(op, 0, r);
  return r.amount;
}
int32_t CScript::CallGeneral(int32_t op) {
  CallResult r;
  Dispatch(op, 1, r);
  return r.word;
}
std::optional<std::string> CScript::CallString(int32_t op) {
  CallResult r;
  Dispatch(op, 2, r);
  return std::move(r.text);
}

}  // namespace script

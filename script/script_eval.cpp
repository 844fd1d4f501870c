// Operand words, expression records and built-in calls: how every value of a
// script is read. What a context does not support gives 0, none, an empty
// text or false; the one error is a text grown past kMaxScriptText, which
// stops the run.
#include <cmath>
#include <cstring>

#include "core/values/amount.h"
#include "platform/sys/codec.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/format/stmt_kinds.h"
#include "platform/sys/text.h"

namespace script {
namespace {

struct Ex {
  int32_t l = -1, r = -1, op = -1;
};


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

static Ex ReadExpr(const KsbFile& f, int32_t e) {
  Ex x;
  if (e < 0 || e >= f.Count(kTabExprs)) return x;
  const uint8_t* r = f.Rec(kTabExprs, e);
  x.l = GetWord(r, expr::kLeft);
  x.r = GetWord(r, expr::kRight);
  x.op = GetWord(r, expr::kOp);
  return x;
}

double CScript::EvalAmount(int32_t e) {
  Ex x = ReadExpr(file_, e);
  double l = GetAmount(x.l);
  double r = x.r == kNoOperand ? 0.0 : GetAmount(x.r);
  switch (x.op) {
    case kOpPlus: return l + r;
    case kOpMinus: return l - r;
    case kOpTimes: return l * r;
    case kOpDiv: return l / r;  // IEEE: an infinite or undefined amount
    case kOpNone: return l;
    default: return 0.0;
  }
}

int32_t CScript::EvalInt(int32_t e) {
  Ex x = ReadExpr(file_, e);
  int32_t l = GetInt(x.l);
  int32_t r = x.r == kNoOperand ? 0 : GetInt(x.r);
  return IntOp(l, r, x.op);
}

std::optional<std::string> CScript::EvalString(int32_t e) {
  Ex x = ReadExpr(file_, e);
  std::optional<std::string> l = GetString(x.l);
  std::optional<std::string> r = x.r == kNoOperand ? std::nullopt : GetString(x.r);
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
  Ex x = ReadExpr(file_, e);
  int32_t l = GetInt(x.l);
  if (x.r != kNoOperand) ReadAndDrop(x.r);
  return x.op == kOpNone ? l : 0;
}

int32_t CScript::EvalHandle(int32_t e) {
  Ex x = ReadExpr(file_, e);
  int32_t l = GetHandle(x.l);
  if (x.r != kNoOperand) ReadAndDrop(x.r);
  return x.op == kOpNone ? l : 0;
}

int CScript::EvalCond(int32_t e) {
  Ex x = ReadExpr(file_, e);
  int type = GetType(x.l);
  int op = x.op;
  switch (type) {
    case kTypeAmount: {
      double l = GetAmount(x.l), r = GetAmount(x.r);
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
      bool l = GetInt(x.l) != 0, r = GetInt(x.r) != 0;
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
      int32_t l = GetInt(x.l), r = GetInt(x.r);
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
      int32_t l = GetInt(x.l), r = GetInt(x.r);
      return op == kOpEq ? l == r : op == kOpNe ? l != r : 0;
    }
    case kTypeString: {
      std::string l = GetString(x.l).value_or(""), r = GetString(x.r).value_or("");
      bool eq = plat::EqualNoCase(l, r);
      return op == kOpEq ? eq : op == kOpNe ? !eq : 0;
    }
    default:
      // No comparison for this type: the operands are still read.
      ReadAndDrop(x.l);
      ReadAndDrop(x.r);
      return 0;
  }
}

void CScript::DecodeArgs(int32_t op, CallArgs& a) {
  const BuiltinRow& row = BuiltinAt(CallRow(op));
  a.row = row.row;
  a.count = row.argc;
  int32_t first = CallFirstArg(op);
  for (int i = 0; i < row.argc; ++i) {
    int32_t w = OpWord(first + i);
    CallArg& s = a.a[i];  // as CallArg{} leaves it (Dispatch's slots are kept so)
    bool isVar = w != kNoOperand && OperandKind(w) == kOperandVar && Var(OperandVar(w));
    s.ref = isVar ? OperandVar(w) : -1;
    switch (ArgType(row.args[i])) {
      case kTypeAmount: s.amount = GetAmount(w); break;
      case kTypeBool:
      case kTypeInt:
      case kTypeAccount:
      case kTypeDate:
      case kTypeGroup: s.word = GetInt(w); break;
      case kTypeString: s.text = GetString(w); break;
      default:
        if (isVar) {
          s.word = VarWord(s.ref);
          s.hold = vals_[size_t(s.ref)].object;
          s.object = s.hold.get();
        }
        break;
    }
  }
}

// Runs a call whose result kind suits the dispatcher: 0 numeric, 1 general,
// 2 text. Returns 1 when the row was run.
int CScript::Dispatch(int32_t op, int wantKind, CallResult& r) {
  int row = CallRow(op);
  if (op == kNoOperand || OperandKind(op) != kOperandCall || row >= kBuiltinCount) return 0;
  int type = BuiltinAt(row).result;
  int kind = type == kTypeAmount ? 0 : type == kTypeString ? 2 : 1;
  if (kind != wantKind || callDepth_ >= kMaxCallNesting) return 0;
  // One argument block per nesting level, kept between calls: building and
  // destroying ten arguments per call cost more than most built-ins. The
  // block is put back as new on the way out, so the argument copies (texts,
  // held objects) are released when the call ends, as before, an unwinding
  // call included.
  if (size_t(callDepth_) >= argSlots_.size()) argSlots_.push_back(std::make_unique<CallArgs>());
  CallArgs& args = *argSlots_[size_t(callDepth_)];
  struct Release {
    CallArgs& args;
    ~Release() {
      // Every slot: a built-in may have written past its own arguments. Only
      // a text or a hold there is let go (most slots hold neither).
      for (CallArg& a : args.a) {
        a.amount = 0;
        a.word = 0;
        if (a.text) a.text.reset();
        a.object = nullptr;
        if (a.hold) a.hold.reset();
        a.ref = -1;
      }
      args.row = 0;
      args.count = 0;
    }
  } release{args};
  ++callDepth_;
  DecodeArgs(op, args);
  if (!RunBuiltin(*this, row, args, r)) ReportMissing(row);
  --callDepth_;
  return 1;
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
